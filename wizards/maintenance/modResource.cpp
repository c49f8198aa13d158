/*
 * Serves the welcome text from memory: type CUSTOM with id 1000 gives the RTF, and any other
 * request gives an empty array.
 */
#include "wizards/maintenance/modResource.h"

namespace zemmaintenance::modResource {

namespace {
// The bullet is written as a Unicode escape with a question mark as its fallback character, so the
// text itself stays plain ASCII.
constexpr char Welcome[]
    = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
      "\\pard\\f0\\fs24\\b Welcome to the Maintenance Wizard.\\b0\\par\\par"
      "\\fs16 This Maintenance Wizard helps you to maintenance database instances. With this "
      "wizard you can:\\par\\par"
      "\\pard\\fi-200\\li400\\tx400 \\u8226?\\tab Check Database Structure.\\par\\par"
      "\\pard To continue, choose 'Next'.\\par}";
} // namespace

QByteArray LoadResData(int id, const QString &type)
{
    if (type != u"CUSTOM" || id != 1000)
        return QByteArray();
    return QByteArray(Welcome);
}

} // namespace zemmaintenance::modResource
