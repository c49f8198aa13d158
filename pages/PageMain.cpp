/*
 * Drives the main page of one database instance: it shows state, filling levels, properties,
 * warnings and hot standby nodes, and carries out the commands that change the state. Show either
 * refills the document already loaded or has the browser load it. Filling runs through FillPage,
 * which turns exceptions into an error message, and ends by enabling the commands that suit the
 * state. A state command disables the items, asks for confirmation where needed, calls the
 * database, and then refills the page or just enables the items again. The elements are found by
 * id, so code and template have to agree on their names.
 */
#include "pages/PageMain.h"

#include "assets/Resource.h"
#include "commands/CommandConstants.h"
#include "commands/CommandItem.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "objects/backup/AutoLog.h"
#include "objects/catalog/Snapshot.h"
#include "objects/configuration/DBAnalyzer.h"
#include "objects/configuration/HotStandby.h"
#include "objects/configuration/LogMode.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/State.h"
#include "objects/session/Version.h"
#include "objects/session/modCheckCommands.h"
#include "pages/Browser.h"
#include "pages/ZEMHTMLForm.h"
#include "pages/modGlobal.h"
#include "platform/com/AutomationError.h"
#include "platform/html/HtmlView.h"
#include "platform/win/MsgBox.h"
#include "views/core/clsHourglass.h"
#include "views/core/frmOnlineUntil.h"
#include "views/core/frmShutdown.h"
#include "views/core/modZEMError.h"

#include <QCoreApplication>
#include <QLocale>
#include <QScrollBar>

#include <utility>

PAGE_PROPERTY(PageMain, zemWebBrowserPageMain)

namespace zempages {

namespace {

using namespace zemobjects;
using platform::html::HtmlElement;

// The major release is counted in units of 16777216 and the minor one in units of 65536: 7 *
// 16777216 + 2 * 65536 = 117571584. A plain numeric comparison therefore orders the releases.
constexpr qint32 Release72 = 117571584;
constexpr qint32 Release73 = 117637120;
constexpr qint32 Release74 = 117702656;
// Reported for standard exceptions, which carry no error number of their own.
constexpr qint32 ErrAutomation = 440;

const QString ErrorTitle = QStringLiteral("Error");

// The order matters in three ways: it is the index into ImageIds and m_images, the first three
// entries are compared directly with the instance type, and imgUnknown to imgOnline form the run
// that ShowStateImages loops over. Insert new entries with all of these in mind.
enum StateImage { imgOLTP, imgAMB, imgArchive, imgUnknown, imgOffline, imgAdmin, imgOnline, imgHotStandby };
const char *const ImageIds[] = {"imgOLTP",  "imgAMB",   "imgArchive", "imgUnknown",
                                "imgOffline", "imgAdmin", "imgOnline",  "imgHotStandby"};

// Throws the error type that FillPage catches first, so a missing object ends the filling with a
// message that names it.
[[noreturn]] void Missing(const QString &what)
{
    throw platform::com::AutomationError(platform::com::ErrObjectNotSet,
                                         QStringLiteral("Object variable not set (%1)").arg(what));
}

// Passes a found element through and throws for a null one, which lets callers chain a setter
// directly onto the lookup.
HtmlElement Need(HtmlElement element, const QString &what)
{
    if (element.IsNull())
        Missing(what);
    return element;
}

// An empty value removes the inline setting, so the style sheet's own display applies again; a
// fixed "block" would break table rows.
void SetDisplay(HtmlElement element, bool shown)
{
    element.SetStyleDisplay(shown ? QString() : QStringLiteral("none"));
}

// Unlike SetDisplay this keeps the element's space in the layout, so switching between the state
// pictures does not move what surrounds them.
void SetVisibility(HtmlElement element, bool visible)
{
    element.SetStyleVisibility(visible ? QStringLiteral("visible") : QStringLiteral("hidden"));
}

} // namespace

void PageMain::Show(std::shared_ptr<zemobjects::Database> oDatabase)
{
    m_database = std::move(oDatabase);
    // The page size has to be set before filling, because PagesText turns page counts into sizes
    // through m_size.
    if (m_database)
        m_size.SetPageBytes(m_database->PageSize());
    // The loaded document is reused when the main browser still stands at the address noted in
    // InitDocument. If the browser has moved on to another page, the addresses differ and the page
    // is loaded again below.
    if (m_document && Owner() && Owner()->WBR(zemWebBrowserMain)
        && Owner()->WBR(zemWebBrowserMain)->LocationURL() == m_documentUrl) {
        FillPage();
        // Another instance is read from its top, as a page newly loaded is.
        const QString name = m_database ? m_database->Name() : QString();
        // Stores the new name and compares it with the old one in a single step. Showing the same
        // instance again thus keeps the scroll position.
        if (name != std::exchange(m_shownName, name)) {
            platform::html::HtmlView *view = Owner()->WBR(zemWebBrowserMain);
            view->verticalScrollBar()->setValue(0);
            view->horizontalScrollBar()->setValue(0);
        }
        Owner()->ShowOnTop(zemWebBrowserMain);
        return;
    }
    // Noted here as well, so that the next Show for the same instance does not count as a change
    // and jump to the top.
    m_shownName = m_database ? m_database->Name() : QString();
    if (Owner())
        Owner()->Show(this, zemWebBrowserMain);
}

void PageMain::Hide()
{
    // Forgets the address so that the next Show does not take the shortcut of refilling in place
    // but goes through a full load.
    m_documentUrl.clear();
    InstancePage::Hide();
}

void PageMain::InitDocument()
{
    m_documentUrl = m_document->Url();
    // The pictures are looked up once per document and kept by StateImage index. A picture that is
    // not found stays null here and raises an error when its turn comes in ShowStateImages or the
    // hot standby check. The bound of 8 has to follow the length of ImageIds.
    for (int i = 0; i < 8; ++i)
        m_images[i] = m_document->Item(QString::fromLatin1(ImageIds[i]));
    // The state pictures lie beside the template.
    if (Owner() && Owner()->WBR(zemWebBrowserMain))
        Owner()->WBR(zemWebBrowserMain)->setSearchPaths({Owner()->HTMLPath()});
}

void PageMain::BuildCommands()
{
    zemcommands::CommandList *list = Commandlist();
    zemassets::Resource *resource = modGlobal::Resource();
    // Without a resource object the commands are still added, with an empty variant in place of
    // the picture.
    auto image = [resource](int id) -> QVariant {
        return resource ? QVariant(resource->Image16ID(id)) : QVariant();
    };
    using namespace zemcommands;
    list->CommandItems()->Add(cmdTypeDefault, cmdOffline, QStringLiteral("&Offline"), image(41), false, true, 0, 0);
    list->CommandItems()->Add(cmdTypeDefault, cmdAdmin, QStringLiteral("&Admin"), image(40), false, true, 0, 0);
    list->CommandItems()->Add(cmdTypeDefault, cmdOnline, QStringLiteral("&Online"), image(42), false, true, 0, 0);
    list->CommandItems()->Add(cmdTypeSeperator, cmdOnlineUntilSep, QString(), QVariant(), true, true, 0, 0);
    list->CommandItems()->Add(cmdTypeDefault, cmdOnlineUntil, QStringLiteral("Restart &Until"), image(109), false,
                              true, 0, 0);
}

// Keeps exceptions from reaching the callers, Show and Command. When Fill throws, the remaining
// steps are skipped, so elements filled before that point keep their new content while later ones
// keep the old.
void PageMain::FillPage()
{
    try {
        Fill();
        Frame()->ShowContent(false);
    } catch (const platform::com::AutomationError &error) {
        modGlobal::ShowInternalError(Name(), error.Number(), error.Description());
    } catch (const std::exception &error) {
        modGlobal::ShowInternalError(Name(), ErrAutomation, QString::fromLocal8Bit(error.what()));
    }
}

// The commands come last because they depend on the same database state that the steps before them
// display. Without a database the method throws before it touches the document.
void PageMain::Fill()
{
    if (!m_database)
        Missing(QStringLiteral("Database"));
    modGlobal::ShowAreaFullWarning(m_database.get(), Frame());
    FillStateAndFilling();
    FillElements(m_document->Body());
    FillHotStandbyTable();
    EnableCommands(false);
}

// Uses the shared m_size as a converter: the value set here is read back at once, so nothing may
// rely on what m_size held before. Without an owner the preferred unit counts as 0.
QString PageMain::PagesText(double pages)
{
    m_size.SetValue(4, pages);
    return m_size.ValueStr((Owner() ? Owner()->PreferredUnit() : 0) + 1, true);
}

QString PageMain::CountText(double value) const
{
    // "#,#": grouped digits, nothing for 0.
    if (value == 0)
        return QString();
    return m_document->Locale().Number(value, 0, true);
}

void PageMain::FillStateAndFilling()
{
    zemobjects::Database &database = *m_database;
    const auto st = database.State();
    platform::html::HtmlDocument *document = m_document;
    const bool info = st->InfoAvailable();
    // Just these two states give data and log figures. In other states their bars are cleared and
    // their texts become a blank, even if state information is available.
    const bool up = st->Value() == zemDBStateStandby || st->Value() == zemDBStateOnline;
    const qint32 v = database.Version()->Number();
    auto item = [document](const QString &id) { return Need(document->Item(id), id); };

    item(QStringLiteral("txtName")).SetInnerText(database.Name2());
    ShowStateImages();
    item(QStringLiteral("txtState")).SetInnerText(st->Text() + (st->IsFull() ? QStringLiteral(" (Full)") : QString()));

    // Marked from the level at which the instance list turns its bars from warm to hot, so
    // that a nearly full area is marked as a full one is, here and there alike.
    qint32 dataCold = 0, dataMedium = 0, dataHot = 0, logCold = 0, logMedium = 0, logHot = 0;
    qint32 sessionsCold = 0, sessionsMedium = 0, sessionsHot = 0;
    st->GetFillingLevels(dataCold, dataMedium, dataHot, logCold, logMedium, logHot, sessionsCold,
                         sessionsMedium, sessionsHot);
    // The order of the tests is the rule: an instance that is not up yields -1, meaning no figure;
    // a full area yields 100 whatever the percentage says; otherwise the reported percentage is
    // used when there is one. An instance that is online, not full and at 85 percent passes 85,
    // which is marked high when dataMedium is 85 or less.
    SetFillBar(!up ? -1 : st->DatabaseFull() ? 100 : info ? st->DataPercent() : -1, QStringLiteral("Data"),
               dataMedium);
    QString data = QStringLiteral(" ");
    if (up && st->DatabaseFull()) {
        data = QStringLiteral("Data Area Full");
    } else if (up && info) {
        data = QStringLiteral("Total: ") + PagesText(st->DataMaxPages()) + QStringLiteral(" Perm: ")
               + PagesText(st->PermDataPages()) + QStringLiteral(" Temp: ") + PagesText(st->TempDataPages())
               + QStringLiteral(" Used: ") + PagesText(st->DataPages()) + u' ';
        // The conversion to double comes before the subtraction, so the difference is formed in
        // floating point and not in the counters' own type.
        if (v >= Release72)
            data += QStringLiteral("Free: ") + PagesText(double(st->DataMaxPages()) - st->DataPages()) + u' ';
    }
    item(QStringLiteral("txtData")).SetInnerText(data);

    const auto logMode = database.LogMode();
    const bool writerOff = logMode->LogWriter() == zemLMLogWriterDeactivated;
    const bool overwrite = logMode->OverwriteMode() == zemLMLogOverwriteModeOverwrite;
    // Without figures there is no log mode to show: the rows of the instance shown before go.
    const bool modeKnown = up && info;
    // At most one of the three log rows is visible, and a writer that is off takes precedence.
    // With the writer off and overwrite mode on, just State.LogWriteOff.Row appears.
    SetDisplay(item(QStringLiteral("State.LogWriteOff.Row")), modeKnown && writerOff);
    SetDisplay(item(QStringLiteral("State.LogAutoOwerwrite.Row")), modeKnown && !writerOff && overwrite);
    SetDisplay(item(QStringLiteral("State.Log.Row")), modeKnown && !writerOff && !overwrite);

    SetFillBar(!up ? -1 : st->LogFull() ? 100 : info ? st->LogPercent() : -1, QStringLiteral("Log"),
               logMedium);
    QString log = QStringLiteral(" ");
    if (up && st->LogFull()) {
        log = QStringLiteral("Log Area Full");
    } else if (up && info) {
        // An overwritten log still fills and has its figures, as its bar shows; a log that
        // is not written has none.
        if (writerOff) {
            log = QString();
        } else {
            log = QStringLiteral("Total: ") + PagesText(st->LogMaxPages()) + QStringLiteral(" Used: ")
                  + PagesText(st->LogPages()) + u' ';
            if (v >= Release72)
                log += QStringLiteral("Free: ") + PagesText(double(st->LogMaxPages()) - st->LogPages()) + u' ';
        }
    }
    // An empty text here is meant: no figures while the log is not written.
    item(QStringLiteral("txtLog")).SetInnerText(log);

    // Sessions depend on the available information alone and not on the state being standby or
    // online, unlike the data and log figures above.
    SetFillBar(info ? st->SessionsPercent() : -1, QStringLiteral("Sessions"), sessionsMedium);
    QString sessions = QStringLiteral(" ");
    if (info) {
        sessions = QStringLiteral("Used: ") + CountText(st->Sessions()) + u' ';
        if (v >= Release72)
            sessions += QStringLiteral("Free: ") + CountText(double(st->SessionsMax()) - st->Sessions());
    }
    item(QStringLiteral("txtSessions")).SetInnerText(sessions);
}

// Draws one bar from elements whose ids are the prefix plus a part name, such as Datapct and
// Databar0. A percent of -1 means that no figure exists: the bar looks as empty as at 0, but the
// text is a blank instead of "0%".
void PageMain::SetFillBar(qint32 percent, const QString &prefix, qint32 highFrom)
{
    auto part = [this, &prefix](const char *name) {
        const QString id = prefix + QString::fromLatin1(name);
        return Need(m_document->Item(id), id);
    };
    part("pct").SetInnerText(percent == -1 ? QStringLiteral(" ") : QString::number(percent) + u'%');
    // The test for more than 0 keeps an empty or unknown bar from being marked when the level
    // itself is 0 or lower.
    const bool high = percent > 0 && percent >= highFrom;
    part("pct").SetClassName(high ? QStringLiteral("zemBarPctHigh") : QStringLiteral("zemBarPct"));
    part("barused").SetClassName(high ? QStringLiteral("zemBarUsedPartHigh")
                                      : QStringLiteral("zemBarUsedPart"));
    // A full bar consists of the background alone. The widths of bar0 and bar1 are left as they
    // were, which does no harm because the other two branches set again what they display.
    if (percent >= 100) {
        SetDisplay(part("barbg"), true);
        SetDisplay(part("barfg"), false);
    } else if (percent > 0) {
        SetDisplay(part("barbg"), true);
        SetDisplay(part("barfg"), true);
        SetDisplay(part("bar1"), true);
        // The two parts share the width: 30 percent gives bar0 30% and bar1 70%.
        part("bar0").SetStyleWidth(QString::number(percent) + u'%');
        part("bar1").SetStyleWidth(QString::number(100 - percent) + u'%');
    } else {
        SetDisplay(part("barbg"), false);
        SetDisplay(part("barfg"), true);
        // Nothing is used, so bar0 fills the whole width without the used background and bar1 is
        // taken out.
        part("bar0").SetStyleWidth(QStringLiteral("100%"));
        SetDisplay(part("bar1"), false);
    }
}

void PageMain::ShowStateImages()
{
    zemobjects::Database &database = *m_database;
    const qint32 type = database.InstanceType();
    // Relies on the instance type values matching the first three StateImage entries. For a type
    // outside the range the pictures stay as they are.
    if (type >= zemInstanceTypeOLTP && type <= zemInstanceTypeArchive) {
        for (int i = imgOLTP; i <= imgArchive; ++i)
            SetVisibility(Need(m_images[i], QString::fromLatin1(ImageIds[i])), i == type);
    }
    // While there is no connection the state pictures keep their visibility from before. With one,
    // exactly one of the four is shown: standby shares the admin picture, and states without a
    // case here, such as stopped incorrectly, get the unknown one.
    if (database.Connected()) {
        int chosen = imgUnknown;
        switch (database.State()->Value()) {
        case zemDBStateOffline:
            chosen = imgOffline;
            break;
        case zemDBStateAdmin:
        case zemDBStateStandby:
            chosen = imgAdmin;
            break;
        case zemDBStateOnline:
            chosen = imgOnline;
            break;
        default:
            break;
        }
        for (int i = imgUnknown; i <= imgOnline; ++i)
            SetVisibility(Need(m_images[i], QString::fromLatin1(ImageIds[i])), i == chosen);
    }
    SetDisplay(Need(m_images[imgHotStandby], QStringLiteral("imgHotStandby")),
               database.HotStandby()->NodeType(0) != zemHSNTNone);
}

// Walks the tree depth first and fills an element before asking for its children, so the walk sees
// the content as it is after the filling. Elements without an id are passed over, but their
// children are still visited.
void PageMain::FillElements(HtmlElement element)
{
    // Document order, as the body's element collection lists them.
    for (const HtmlElement &child : element.Children()) {
        if (!child.Id().isEmpty())
            FillElement(child);
        FillElements(child);
    }
}

// Chooses by element id what to do: ids ending in Row or Tab are shown or hidden, and ids ending
// in Val receive a value. An id without a branch is left alone, so the template may leave out or
// add elements without an error. Values whose condition fails are not cleared; they rely on their
// row or tab being hidden.
void PageMain::FillElement(HtmlElement element)
{
    zemobjects::Database &database = *m_database;
    const auto st = database.State();
    const QString id = element.Id();
    const bool info = st->InfoAvailable();
    const bool amb = database.InstanceType() == zemInstanceTypeAMB;
    const qint32 v = database.Version()->Number();

    auto show = [&element](bool condition) { SetDisplay(element, condition); };
    // The value is worked out by the caller before the condition is tested. Where the reading
    // itself should be skipped, the branches below put an if around the call.
    auto text = [&element](bool condition, const QString &value) {
        if (condition)
            element.SetInnerText(value);
    };
    auto date = [&element](bool condition, const QDateTime &value) {
        if (condition)
            element.SetInnerValue(value);
    };
    auto logMode = [&database] { return database.LogMode(); };
    // True when HistoryLost is set, the log is not in overwrite mode and the log writer is not
    // deactivated; it is the condition that makes the warning appear. The log mode is requested
    // just when HistoryLost holds, because the tests stop at the first false one.
    auto histOK = [&] {
        return st->HistoryLost().toBool() && logMode()->OverwriteMode() != zemLMLogOverwriteModeOverwrite
               && logMode()->LogWriter() != zemLMLogWriterDeactivated;
    };

    if (id == u"General.Name.Val") {
        text(true, database.Name2()
                       + (database.Port() > 0 ? QStringLiteral(" (%1)").arg(database.Port()) : QString()));
    } else if (id == u"General.Version.Val") {
        text(true, database.Version()->Text());
    } else if (id == u"General.OS.Val") {
        text(true, database.OSName() + QStringLiteral(" (") + database.OSType() + u')');
    } else if (id == u"General.RunDir.Val") {
        text(true, database.RunDirectory());
    } else if (id == u"General.StartOn.Row") {
        show(info);
    } else if (id == u"General.StartOn.Val") {
        date(info, st->StartOn());
    } else if (id == u"General.AutoLog.Row") {
        show(info);
    } else if (id == u"General.AutoLog.Val") {
        text(info, modGlobal::OnOffText(st->AutoLog()));
    } else if (id == u"General.CmdMon.Row") {
        show(info);
    } else if (id == u"General.CmdMon.Val") {
        text(info, modGlobal::OnOffText(st->CommandMonitoring()));
    } else if (id == u"General.ResMon.Row") {
        show(info);
    } else if (id == u"General.ResMon.Val") {
        text(info, modGlobal::OnOffText(st->ResourceMonitor()));
    } else if (id == u"General.OMSMemAna.Row") {
        show(amb && info);
    } else if (id == u"General.OMSMemAna.Val") {
        text(amb && info, modGlobal::OnOffText(st->OMSMemoryAnalysis()));
    } else if (id == u"General.DBTrace.Row") {
        show(info);
    } else if (id == u"General.DBTrace.Val") {
        text(info, modGlobal::OnOffText(st->KernelTrace()));
    } else if (id == u"General.DBAnalyzer.Row") {
        show(info && v >= Release74);
    } else if (id == u"General.DBAnalyzer.Val") {
        // The analyzer object is asked for from 7.4 on, and its unknown state is kept apart
        // because an on/off text could not express it.
        if (info && v >= Release74) {
            const qint32 state = database.DBAnalyzer()->State();
            text(true, state == zemDBAnalyzerStateUnknown ? QStringLiteral("Unknown")
                                                          : modGlobal::OnOffText(state == zemDBAnalyzerStateRunning));
        }
    } else if (id == u"General.AutoExtend.Row") {
        show(modCheckCommands::HasAutoExtend(&database));
    } else if (id == u"General.AutoExtend.Val") {
        text(modCheckCommands::HasAutoExtend(&database), modGlobal::UnknownOffOnText(st->AutoExtend()));
    } else if (id == u"General.AutoUpdateStatistics.Row") {
        show(modCheckCommands::HasAutoUpdateStatistics(&database));
    } else if (id == u"General.AutoUpdateStatistics.Val") {
        text(modCheckCommands::HasAutoUpdateStatistics(&database),
             modGlobal::UnknownOffOnText(st->AutoUpdateStatistics()));
    } else if (id == u"DataCache.Tab") {
        show(info);
    } else if (id == u"DataCache.Total.Val") {
        if (info)
            text(true, PagesText(st->DataCacheSize()));
    } else if (id == u"DataCache.Used.Row") {
        show(amb && info);
    } else if (id == u"DataCache.Used.Val") {
        if (amb && info)
            text(true, PagesText(st->DataCacheUsed()));
    } else if (id == u"DataCache.HitRate.Val") {
        // The shared prefix is tested first, so the snapshot object is fetched for these ids and
        // not for the rest of the page.
        text(info, QString::number(st->DataCacheHitRate()) + QStringLiteral(" %"));
    } else if (id.startsWith(u"Snapshot.")) {
        const auto snapshot = database.Snapshot();
        const bool exists = snapshot->Exists();
        if (id == u"Snapshot.Tab") {
            show(exists);
        } else if (id == u"Snapshot.ID.Val") {
            text(exists, snapshot->ID());
        } else if (id == u"Snapshot.Created.Val") {
            date(exists, snapshot->Created());
        } else if (id == u"Snapshot.Size.Val" && exists) {
            // Not done through PagesText, because the size is set with a different first argument
            // there.
            m_size.SetValue(1, snapshot->UsedSize());
            text(true, m_size.ValueStr((Owner() ? Owner()->PreferredUnit() : 0) + 1, true));
        }
    } else if (id == u"Warnings.Tab") {
        show(info && (st->DatabaseFull() || st->LogFull() || st->BadDevSpaces() != 0 || st->BadIndexes() != 0
                      || histOK()));
    } else if (id == u"Warnings.DBFull.Row") {
        show(info && st->DatabaseFull());
    } else if (id == u"Warnings.DBFull.Val") {
        text(info && st->DatabaseFull(), modGlobal::YesNoText(st->DatabaseFull()));
    } else if (id == u"Warnings.LogFull.Row") {
        // This row starts with 7.3, while the one for bad volumes below ends before 7.4, so a 7.3
        // instance can show both.
        show(v >= Release73 && info && st->LogFull());
    } else if (id == u"Warnings.LogFull.Val") {
        text(v >= Release73 && info && st->LogFull(), modGlobal::YesNoText(st->LogFull()));
    } else if (id == u"Warnings.BadVol.Row") {
        show(v < Release74 && st->BadDevSpaces() > 0 && info);
    } else if (id == u"Warnings.BadVol.Val") {
        text(v < Release74 && st->BadDevSpaces() >= 1 && info, QString::number(st->BadDevSpaces()));
    } else if (id == u"Warnings.BadIdx.Row") {
        show(st->BadIndexes() > 0 && info);
    } else if (id == u"Warnings.BadIdx.Val") {
        text(st->BadIndexes() >= 1 && info, QString::number(st->BadIndexes()));
    } else if (id == u"Warnings.HistLost.Row") {
        show(info && histOK());
    } else if (id == u"Warnings.HistLost.Val") {
        text(info && histOK(), modGlobal::YesNoText(!st->HistoryLost().toBool()));
    }
}

// Rebuilds the node rows from two pattern rows in the template. The table is hidden for an
// instance without a hot standby role, and in that case its rows are not touched.
void PageMain::FillHotStandbyTable()
{
    zemobjects::Database &database = *m_database;
    HtmlElement table = Need(m_document->Item(QStringLiteral("tabHotStandby")), QStringLiteral("tabHotStandby"));
    const std::vector<HtmlElement> bodies = table.TBodies();
    if (bodies.empty())
        Missing(QStringLiteral("tabHotStandby body"));
    HtmlElement section = bodies.front();
    const qint32 nodeType = database.HSNodeType();
    if (nodeType == zemHSNTNone) {
        SetDisplay(table, false);
        return;
    }
    SetDisplay(table, true);
    const bool direct = database.HSDirect();
    const auto hotStandby = database.HotStandby();
    SetDisplay(Need(section.Item(QStringLiteral("rowHotStandbyWarning")), QStringLiteral("rowHotStandbyWarning")),
               direct);
    HtmlElement official =
        Need(section.Item(QStringLiteral("rowHotStandbyOfficial")), QStringLiteral("rowHotStandbyOfficial"));
    HtmlElement cell0 = Need(official.Cell(0), QStringLiteral("rowHotStandbyOfficial cell"));
    cell0.SetClassName(nodeType == zemHSNTOfficial ? QStringLiteral("zemTblCellAltArrowLeft")
                                                   : QStringLiteral("zemTblCellAltNoImage"));
    cell0.SetInnerText(QStringLiteral("Virtual Server Name"));
    Need(official.Cell(1), QStringLiteral("rowHotStandbyOfficial cell")).SetInnerText(hotStandby->OfficialNode());
    SetDisplay(official, true);

    // Removes the node rows of an earlier filling and keeps the first five. The index stays at 5
    // because the following rows move up after each deletion: with 8 rows, three deletions at 5
    // leave rows 0 to 4. The patterns have to be among those five, since they are looked up
    // afterwards.
    for (qsizetype n = section.Rows().size(); n > 5; --n)
        section.DeleteRow(5);

    const HtmlElement pattern =
        Need(section.Item(QStringLiteral("rowHotStandbyNode")), QStringLiteral("rowHotStandbyNode"));
    const HtmlElement unknownPattern =
        Need(section.Item(QStringLiteral("rowHotStandbyNodeUnknown")), QStringLiteral("rowHotStandbyNodeUnknown"));
    // Nodes are numbered from 1 up to and including NodeCount.
    for (qint32 i = 1; i <= hotStandby->NodeCount(); ++i) {
        std::shared_ptr<zemobjects::Database> node;
        // With direct access the nodes' own database objects are not fetched, so node stays null.
        // Later uses of it have to be guarded by the same flag, as the test for unknown does by
        // checking direct first.
        if (!direct) {
            node = hotStandby->NodeDatabase(i);
            if (!node)
                Missing(QStringLiteral("node %1").arg(i));
        }
        const QString nodeState = hotStandby->NodeState(i);
        const bool unknown = !direct && node->State()->Value() == zemDBStateStandby
                             && nodeState.toUpper() == u"UNKNOWN";
        // The pattern for unknown nodes has one more cell before the name, which shifts the
        // columns: the name goes into cell 1 normally and into cell 2 here, the state into cell 3
        // or 4.
        const int offset = unknown ? 1 : 0;
        HtmlElement row = section.AppendChild((unknown ? unknownPattern : pattern).CloneNode(true));
        // A clone carries the id of its pattern, so it gets one of its own, such as
        // rowHotStandbyNode2 for the second node.
        row.SetId(QStringLiteral("rowHotStandbyNode%1").arg(i));
        auto cell = [&row](int index) { return Need(row.Cell(index), QStringLiteral("node cell")); };
        // The arrow marks the node whose name equals the computer name of this database,
        // regardless of case.
        cell(0).SetClassName(hotStandby->NodeName(i).compare(database.ComputerName(), Qt::CaseInsensitive) == 0
                                 ? QStringLiteral("zemTblCellAltArrowLeft")
                                 : QStringLiteral("zemTblCellAltNoImage"));
        cell(0).SetInnerText(QStringLiteral("Node #%1").arg(i));
        cell(offset + 1).SetInnerText(hotStandby->NodeName(i));
        if (direct) {
            cell(offset + 2).SetInnerText(QStringLiteral(" "));
            cell(offset + 3).SetInnerText(QStringLiteral(" "));
        } else {
            // For a type that is neither master nor standby the cell keeps the text copied from
            // the pattern.
            const qint32 type = hotStandby->NodeType(i);
            if (type == zemHSNTMaster)
                cell(offset + 2).SetInnerText(QStringLiteral("Master"));
            else if (type == zemHSNTStandby)
                cell(offset + 2).SetInnerText(QStringLiteral("Standby"));
            QString stateText = node->State()->Text();
            if (!nodeState.isEmpty() && nodeState.toUpper() != u"UNKNOWN")
                stateText += QStringLiteral(" (") + nodeState + u')';
            cell(offset + 3).SetInnerText(stateText);
        }
        // The clone also copies the inline style of its pattern, so a hidden pattern would give a
        // hidden row without this.
        SetDisplay(row, true);
    }
}

// With bBusy set, the four state commands are all disabled; otherwise they follow the database
// state. For a master or standby node they are disabled as well, unless the access is direct.
void PageMain::EnableCommands(bool bBusy)
{
    zemcommands::CommandList *list = Commandlist();
    if (!list || !m_database)
        return;
    const qint32 nodeType = m_database->HSNodeType();
    const bool allowed = (nodeType != zemHSNTMaster && nodeType != zemHSNTStandby) || m_database->HSDirect();
    auto set = [list](qint32 key, bool enabled) {
        if (const auto item = list->CommandItems()->Item(key))
            item->SetEnabled(enabled);
    };
    if (!allowed || bBusy) {
        for (qint32 key : {cmdOffline, cmdAdmin, cmdOnline, cmdOnlineUntil})
            set(key, false);
        return;
    }
    // The state already reached is not offered as a target: online allows offline and admin, for
    // example. Restart until goes together with online. A state without a case leaves the items as
    // they were.
    bool offline = false, admin = false, online = false;
    switch (m_database->State()->Value()) {
    case zemDBStateUnknown:
    case zemDBStateStandby:
        offline = admin = online = true;
        break;
    case zemDBStateStoppedIncorrectly:
    case zemDBStateOffline:
        admin = online = true;
        break;
    case zemDBStateAdmin:
        offline = online = true;
        break;
    case zemDBStateOnline:
        offline = admin = true;
        break;
    default:
        return;
    }
    set(cmdOffline, offline);
    set(cmdAdmin, admin);
    set(cmdOnline, online);
    set(cmdOnlineUntil, online);
}

// Refresh and close are handled up front and raise no action events. For other commands
// RaiseActionBegin is matched by RaiseActionComplete at the end, including when the user cancels,
// since a cancelled action merely returns false.
void PageMain::Command(qint32 lCommand)
{
    if (lCommand == cmdRefresh) {
        Refresh();
        return;
    }
    if (lCommand == cmdClose) {
        Close();
        return;
    }
    if (Owner())
        Owner()->RaiseActionBegin();
    EnableCommands(true);
    // Lets pending events run so that the disabled items can be drawn before the database call
    // holds up this thread. The items have to be disabled first, as events handled here may
    // include clicks.
    QCoreApplication::processEvents();
    bool done = true;
    switch (lCommand) {
    case cmdOffline:
        done = DoOffline();
        break;
    case cmdAdmin:
        done = DoAdmin();
        break;
    case cmdOnline:
        done = DoOnline(false);
        break;
    case cmdOnlineUntil:
        done = DoOnline(true);
        break;
    default:
        break;
    }
    // A refill enables the commands again as its last step. After a failed or cancelled action the
    // page content is kept and just the commands are enabled anew.
    if (done && m_document)
        FillPage();
    else
        EnableCommands(false);
    if (Owner())
        Owner()->RaiseActionComplete(done);
}

bool PageMain::HandleOnClick(const QString &sID)
{
    RaiseGuiCommand(sID);
    return InstancePage::HandleOnClick(sID);
}

// Closes a database call: a failure brings up the instance's last error, and the result is handed
// on unchanged. Cancelled actions return false without coming through here, so that no error is
// shown for them.
bool PageMain::Finished(bool done)
{
    if (!done)
        zemviews::modZEMError::ShowLastError(m_database->LastError().get(), ErrorTitle);
    return done;
}

// From admin or standby the instance goes offline without a question, while an online one takes
// the confirmed way through ShutDown.
bool PageMain::DoOffline()
{
    if (!m_database)
        return false;
    switch (m_database->State()->Value()) {
    case zemDBStateAdmin:
    case zemDBStateStandby:
        return Finished(m_database->OfflineDB(false));
    case zemDBStateOnline:
        return ShutDown(false);
    default:
        return false;
    }
}

bool PageMain::DoAdmin()
{
    if (!m_database)
        return false;
    switch (m_database->State()->Value()) {
    case zemDBStateOffline:
        return Finished(m_database->AdminDB(false));
    case zemDBStateOnline:
        return ShutDown(true);
    default:
        return false;
    }
}

// Takes an online instance to admin or offline after the user agrees. Before 7.2 a running
// automatic log backup has to be dealt with first; its state is refreshed because a stored one
// could be out of date.
bool PageMain::ShutDown(bool toAdmin)
{
    bool cancel = false;
    if (m_database->Version()->Number() < Release72) {
        const auto autoLog = m_database->AutoLog();
        autoLog->Refresh();
        if (autoLog->State() == zemAutoLogOn) {
            ConfirmAutoLogOff(cancel);
            if (cancel)
                return false;
            // The server refuses the shut-down while the log backup runs: stop here when it
            // could not be switched off.
            if (!autoLog->AutoLogOff())
                return Finished(false);
        }
    }
    bool quick = false;
    ConfirmShutdown(cancel, quick);
    if (cancel)
        return false;
    return Finished(toAdmin ? m_database->AdminDB(quick) : m_database->OfflineDB(quick));
}

bool PageMain::DoOnline(bool bUntil)
{
    if (!m_database)
        return false;
    // Stays invalid for a plain restart. With bUntil the dialog fills it in, and the text made
    // from it below is just for the question, so the database gets the moment itself and not its
    // shortened form.
    QDateTime until;
    if (bUntil) {
        if (!zemviews::frmOnlineUntil::OnlineUntil(m_database->Name(), until, Owner()))
            return false;
        const QString moment = QLocale().toString(until, QLocale::ShortFormat);
        const int answer = platform::win::MsgBox(
            QStringLiteral("Are you sure you want to restart the database instance '") + m_database->Name()
                + QStringLiteral("' until ") + moment + QStringLiteral("?\r\n\r\nData after the specified time will be lost."),
            platform::win::vbYesNo | platform::win::vbExclamation, QStringLiteral("Confirm Restart Until"));
        if (answer == platform::win::vbNo)
            return false;
    }
    return Finished(m_database->OnlineDB(bUntil, bUntil ? until : QDateTime()));
}

void PageMain::ConfirmAutoLogOff(bool &bCancel)
{
    const int answer = platform::win::MsgBox(
        QStringLiteral("Shut down of database instance '") + m_database->Name()
            + QStringLiteral("' is not possible while automatic log backup is activated. ")
            + QStringLiteral("Choose 'OK' to turn automatic log backup off and continue with shut down."),
        platform::win::vbOKCancel | platform::win::vbExclamation, QStringLiteral("Confirm Automatic Log Backup Off"));
    bCancel = answer == platform::win::vbCancel;
}

// Sets both results before asking, so a plain yes/no question leaves bQuick false. A quick
// shutdown can be chosen just in the dialog, which is used for releases before 7.4 that are not of
// type AMB.
void PageMain::ConfirmShutdown(bool &bCancel, bool &bQuick)
{
    bCancel = false;
    bQuick = false;
    if (m_database->Version()->Number() >= Release74 || m_database->InstanceType() == zemInstanceTypeAMB) {
        const int answer = platform::win::MsgBox(QStringLiteral("Are you sure you want to shut down the database instance '")
                                                     + m_database->Name() + QStringLiteral("'?"),
                                                 platform::win::vbYesNo | platform::win::vbQuestion,
                                                 QStringLiteral("Confirm Database Shut Down"));
        bCancel = answer == platform::win::vbNo;
        return;
    }
    // The wait cursor is suspended while the dialog needs the user's input and resumes afterwards
    // for the shutdown itself.
    zemviews::Hourglass().Break();
    zemviews::frmShutdown::Shutdown(m_database->Name(), bQuick, bCancel, Owner());
    zemviews::Hourglass().Continue();
}

} // namespace zempages
