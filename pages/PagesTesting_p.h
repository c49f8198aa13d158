/*
 * Gives page tests a temporary set of templates and a page that they can steer and then question.
 * A test points a Browser at the folder's path, sets public fields of the page such as the
 * volumes, the warning or the failure switch, and then shows it, because the fields are read while
 * the page is filled. Clicks, commands, fills and hides are recorded in the page for the test to
 * compare afterwards.
 */
#pragma once

// Test helpers of the pages: a template folder with the shipped templates and the frame
// fixture, and a page over that fixture that fills it as the instance pages do.

#include "pages/Browser.h"
#include "pages/InstancePage.h"
#include "pages/ZEMHTMLForm.h"
#include "pages/clsTabStrip.h"
#include "pages/modGlobal.h"
#include "pages/modHTMLPage.h"
#include "platform/com/AutomationError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace zempages::testing {

// The shipped templates (bin/HTML3) and the fixtures, copied to a folder of their own.
class TemplateFolder
{
public:
    // The shipped templates go in first and QFile::copy does not overwrite, so a fixture with the
    // file name of a shipped template is left out. Both source folders are looked up relative to
    // the executable, not to the working directory.
    TemplateFolder()
    {
        const QDir shipped(QCoreApplication::applicationDirPath() + QStringLiteral("/HTML3"));
        for (const QString &name : shipped.entryList(QDir::Files))
            QFile::copy(shipped.filePath(name), m_folder.filePath(name));
        const QDir fixtures(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                            QStringLiteral(ZEMPAGES_TESTDATA));
        for (const QString &name : fixtures.entryList(QDir::Files))
            QFile::copy(fixtures.filePath(name), m_folder.filePath(name));
    }
    QString Path() const { return m_folder.path(); }
    QString FilePath(const QString &name) const { return m_folder.filePath(name); }

private:
    // Removes the folder with its content on destruction, so a path handed out by Path or FilePath
    // is good only while this object lives.
    QTemporaryDir m_folder;
};

// Holds raw numbers; Fill formats them with the document's locale to two decimals.
struct VolumeRow
{
    QString name;
    QString type;
    double sizeMB;
    double usedPercent;
};

// A work-pane page over PageFrame.htm with the tab strip "Sample": the volumes in the table
// of tab 0, a warning when asked, the footer. Click on tab 1 fills its text.
class FramePage final : public InstancePage
{
public:
    QString Name() const override { return QStringLiteral("PageFrame"); }
    ZEMWebBrowserPageConstants PageType() const override { return zemWebBrowserPageDataArea; }
    // The pane comes from a field, so a test can move the page to another pane by changing it
    // before Show.
    ZEMWebBrowserConstants WebBrowser() const override { return pane; }

    void Show() { ShowPage(nullptr); }
    using InstancePage::Commandlist;
    // Records the id first, so clicks also holds ids that nothing reacts to. The result of the tab
    // strip is ignored because it is false in every case; the base class decides the return value.
    bool HandleOnClick(const QString &sID) override
    {
        clicks.push_back(sID);
        tabs.HandleOnClick(sID);
        RaiseGuiCommand(sID);
        if (sID == u"tbsTab1Sample")
            Document()->Item(QStringLiteral("txtUsage")).SetInnerText(QStringLiteral("Usage filled"));
        return InstancePage::HandleOnClick(sID);
    }
    void Command(qint32 lCommand) override { commands.push_back(lCommand); }
    void Hide() override
    {
        ++hides;
        InstancePage::Hide();
    }
    int hides = 0;

    ZEMWebBrowserConstants pane = zemWebBrowserWork;
    std::vector<VolumeRow> volumes;
    QString warning;
    QString warningInfo;
    // Makes Fill throw after the title is set and before a row is added, which leaves a
    // half-filled page.
    bool failFill = false;
    clsTabStrip tabs;
    std::vector<QString> clicks;
    std::vector<qint32> commands;
    int fills = 0;

protected:
    void InitDocument() override { tabs.Init(Document(), QStringLiteral("Sample")); }
    void BuildCommands() override
    {
        AddCommand(1, QStringLiteral("&Refresh"), 14);
        AddCommand(2, QStringLiteral("&Close"), 12);
    }
    bool HasFooter() const override { return true; }
    void Fill() override
    {
        ++fills;
        platform::html::HtmlDocument *document = Document();
        modHTMLPage::SetText(document->Body(), QStringLiteral("txtFormTitle"), QStringLiteral("Data Area - PRODDB"));
        if (failFill)
            throw platform::com::AutomationError(platform::com::ErrObjectNotSet,
                                                 QStringLiteral("Object variable not set"));
        platform::html::HtmlElement section = document->Item(QStringLiteral("tblVolumes")).TBodies().at(0);
        // The first row serves as the model: the volumes are appended as clones of it, and it
        // stays in the table itself.
        const platform::html::HtmlElement model = section.Rows().at(0);
        const platform::html::HtmlLocale &locale = document->Locale();
        for (const VolumeRow &volume : volumes) {
            platform::html::HtmlElement row = section.AppendChild(model.CloneNode(true));
            // The clone carries the model's id, which is cleared so that the id does not occur
            // twice in the document.
            row.SetId(QString());
            SetCellText(row.Cell(0), volume.name);
            SetCellText(row.Cell(1), volume.type);
            SetCellText(row.Cell(2), locale.Number(volume.sizeMB, 2) + QStringLiteral(" MB"));
            SetCellText(row.Cell(3), locale.Number(volume.usedPercent, 2) + u'%');
            row.SetStyleDisplay(QString());
        }
        if (warning.isEmpty())
            Frame()->HideTopWarning();
        else
            Frame()->ShowTopWarning(warning, warningInfo);
        modHTMLPage::SetText(document->Body(), QStringLiteral("txtFormFooter"),
                             QStringLiteral("%1 volumes").arg(volumes.size()));
    }
};

inline std::vector<VolumeRow> SampleVolumes(int count = 4)
{
    // The divisor count + 1 keeps the usage below 100 percent: four rows give 20, 40, 60 and 80
    // percent with sizes from 2048 to 8192 MB. A count of zero or less gives an empty list.
    std::vector<VolumeRow> rows;
    for (int i = 1; i <= count; ++i) {
        rows.push_back({QStringLiteral("DISKD%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("File"),
                        2048.0 * i, 100.0 * i / (count + 1)});
    }
    return rows;
}

} // namespace zempages::testing
