/*
 * Fills the log area page from the database's LogArea object: volume rows with their header
 * totals, then settings, usage, I/O and activity. Data flows one way, from the catalog and
 * configuration objects through size, percent and count formatting into template elements found by
 * id. The settings are filled without a check of the instance, whereas the other three tabs first
 * ask OnlineTab and stay as they are when it declines. Release numbers decide which settings
 * elements and which parameter name apply.
 */
#include "pages/PageLogArea.h"

#include "objects/catalog/InfoActivity.h"
#include "objects/catalog/LogArea.h"
#include "objects/configuration/LogMode.h"
#include "objects/configuration/Volume.h"
#include "objects/configuration/Volumes.h"
#include "objects/session/Database.h"
#include "objects/session/Version.h"
#include "pages/Browser.h"
#include "pages/modHTMLPage.h"
#include "pages/modPageFormat.h"

PAGE_PROPERTY(PageLogArea, zemWebBrowserPageLogArea)

namespace zempages {

using platform::html::HtmlElement;
using namespace zemobjects;

namespace {
// 7.4.03 by the release without its patch level.
constexpr qint32 Revision7403 = zemVersion7403;
} // namespace

bool PageLogArea::RefreshArea()
{
    return m_database->LogArea()->Refresh();
}

void PageLogArea::FillVolumes()
{
    const auto volumes = m_database->LogArea()->Volumes();
    const HtmlElement header = Table(QStringLiteral("tabVolumeHeader"));
    modHTMLPage::SetText(header, QStringLiteral("txtCurrentCount"), QString::number(volumes->UsedLogVolumes()));
    modHTMLPage::SetText(header, QStringLiteral("txtMaxCount"), QString::number(volumes->MaxLogVolumes()));
    modHTMLPage::SetText(header, QStringLiteral("txtCurrentSize"), Size(volumes->LogPages()));
    FillVolumeRows(*volumes, zemVolumeClassLog);
}

void PageLogArea::FillDetails()
{
    FillSettings();
    FillUsage();
    FillIO();
    FillActivity();
}

void PageLogArea::FillSettings()
{
    const auto mode = m_database->LogArea()->LogMode();
    const qint32 version = VersionNumber();
    // Both bounds are exclusive: a release equal to zemversion74 or to zemVersion7403 has its
    // modes shown, and those in between get the wrong-version elements instead.
    const bool modeUnknownInRelease = version > zemversion74 && version < zemVersion7403;
    // Clearing the inline display reveals an element. Nothing in this method hides the
    // alternatives, so they have to start out hidden.
    auto show = [&](const QString &id) { Table(id).SetStyleDisplay(QString()); };
    // Any value other than 1 or 2 falls back to the unknown element. With an OverwriteMode of 2,
    // for example, the id is tabLogOverwriteOverwrite.
    auto pick = [](int value, const char *unknown, const char *one, const char *two) {
        return QString::fromLatin1(value == 1 ? one : value == 2 ? two : unknown);
    };
    if (modeUnknownInRelease) {
        show(QStringLiteral("tabLogModeWrongVersion"));
        show(QStringLiteral("tabLogOverwriteWrongVersion"));
    } else {
        show(pick(mode->LogMode_(), "tabLogModeUnknown", "tabLogModeSingle", "tabLogModeMirrored"));
        show(pick(mode->OverwriteMode(), "tabLogOverwriteUnknown", "tabLogOverwriteNormal",
                  "tabLogOverwriteOverwrite"));
    }
    if (version < zemversion7402)
        show(QStringLiteral("tabRedoLogWrongVersion"));
    else
        show(pick(mode->LogWriter(), "tabRedoLogUnknown", "tabRedoLogActivated", "tabRedoLogDeactivated"));

    // The comparison is strict, so 7.4.03 itself still asks for MAXARCHIVELOGS and MAXLOGVOLUMES
    // starts with the release after it.
    const QString count = VersionNumberRevision() > Revision7403 ? QStringLiteral("MAXLOGVOLUMES")
                                                                 : QStringLiteral("MAXARCHIVELOGS");
    FillParameterRows(Table(QStringLiteral("tabSettingsParams")), {count, QStringLiteral("LOG_SEGMENT_SIZE")});
}

void PageLogArea::FillUsage()
{
    // The numbers 2, 3 and 4 passed to OnlineTab here and below are the tabs that
    // TabsDisabledWhenFull lists, so renumbering a tab means changing both places.
    if (!OnlineTab(2))
        return;
    const auto area = m_database->LogArea();
    const HtmlElement header = Table(QStringLiteral("tabUsageHeader"));
    modHTMLPage::SetText(header, QStringLiteral("txtCurrentSize"), Size(area->Volumes()->LogPages()));
    modHTMLPage::SetText(header, QStringLiteral("txtCurrentSizePct"), modPageFormat::PercentValueText(100));
    // The shares below are all taken of this total, read from the area's values and not from the
    // volumes' page count shown above as 100 percent.
    const double total = double(area->Value(zemLAVTotal));
    const std::pair<const char *, int> rows[] = {{"txtSegmentSize", zemLAVSegmentSize},
                                                 {"txtFree", zemLAVFree},
                                                 {"txtUsed", zemLAVUsed},
                                                 {"txtUnsaved", zemLAVUnsaved},
                                                 {"txtSinceBackup", zemLAVSinceBackup}};
    for (const auto &[id, type] : rows) {
        const double value = double(area->Value(type));
        const QString element = QString::fromLatin1(id);
        modHTMLPage::SetText(header, element, Size(value));
        // The percent element is found by suffix: the size in txtFree goes with the share in
        // txtFreePct, so a new row needs both ids in the template.
        modHTMLPage::SetText(header, element + QStringLiteral("Pct"), modPageFormat::PercentText(total, value));
    }
}

void PageLogArea::FillIO()
{
    if (!OnlineTab(3))
        return;
    FillIORows(*m_database->LogArea()->Volumes(), zemVolumeClassLog);
}

void PageLogArea::FillActivity()
{
    if (!OnlineTab(4))
        return;
    const auto activity = m_database->InfoActivity();
    const HtmlElement table = Table(QStringLiteral("tabActivity"));
    const std::pair<const char *, int> rows[] = {{"txtLogPagesWritten", zemIALVPagesWritten},
                                                 {"txtWaitForLogWriter", zemIALVWaitForWriter},
                                                 {"txtGroupCommits", zemIALVGroupCommits},
                                                 {"txtIOQueueOverflow", zemIALVIOQueueOverflows}};
    for (const auto &[id, type] : rows)
        modHTMLPage::SetText(table, QString::fromLatin1(id), modPageFormat::FormatCount(activity->LogValue(type)));
}

} // namespace zempages
