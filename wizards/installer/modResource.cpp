/*
 * Supplies the wizard's texts by resource number. String table texts come from the instance type
 * page, while the two welcome texts are put together on each call from one shared RTF head and
 * tail with a plain sentence between them.
 */
#include "wizards/installer/modResource.h"

#include "wizards/installer/ctlWPGInstanceType.h"


namespace zeminstaller::modResource {

namespace {

constexpr char WelcomeHead[] = "{\\rtf1\\ansi\\ansicpg1252\\deff0"
                               "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
                               "\\pard\\f0\\fs24\\b Welcome to the Instance Wizard.\\b0\\par\\par\\fs16 ";
constexpr char WelcomeTail[] = "\\par\\par To continue, click Next.\\par}";
// Goes into the RTF unescaped, so it must stay free of backslashes and braces.
constexpr char CreateText[]
    = "This wizard helps you to create a database instance. It asks you what type of "
      "database instance you want to create and offers several options for creating it.";
constexpr char InitializeText[]
    = "This wizard helps you to initialize the selected database instance. It offers several "
      "options for initializing it.";

} // namespace

QString LoadResString(int id)
{
    // The string table holds the instance type descriptions, kept with their page.
    return ctlWPGInstanceType::DescriptionText(id);
}

QByteArray LoadResData(int id, const QString &type)
{
    // Type and number must both match; after this test 1001 is the only number left besides 1000.
    if (type != u"CUSTOM" || (id != 1000 && id != 1001))
        return QByteArray();
    return QByteArray(WelcomeHead) + (id == 1000 ? CreateText : InitializeText) + WelcomeTail;
}

} // namespace zeminstaller::modResource
