/*
 * Shows the state of a database instance as icon, texts and filling bars, and switches it between
 * offline, admin and online. DisplayState carries the figures from the Database object to the two
 * child controls; RefreshState has them read from the server first. Command disables the state
 * commands, runs the matching switch method and redraws whatever came of it. The switch methods
 * and RefreshState put ActionBegin and ActionComplete around their work, and CompleteAction adds
 * Change when the state differs. The resource and the event handler are shared through modGlobal,
 * so the host sets the resource before calling Init.
 */
#include "views/core/ZEMDocState.h"

#include "assets/Resource.h"
#include "common/clsSize.h"
#include "commands/CommandItem.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "controls/status/Filling.h"
#include "controls/status/State.h"
#include "controls/status/StatusConstants.h"
#include "objects/backup/AutoLog.h"
#include "objects/configuration/HotStandby.h"
#include "objects/configuration/LogMode.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/State.h"
#include "objects/session/Version.h"
#include "platform/com/AutomationError.h"
#include "platform/com/PropertyBag.h"
#include "platform/win/EventGuard.h"
#include "platform/win/Gdi.h"
#include "platform/win/MsgBox.h"
#include "platform/win/SysColors.h"
#include "platform/win/Twips.h"
#include "platform/win/Win.h"
#include "views/core/frmOnlineUntil.h"
#include "views/core/frmShutdown.h"
#include "views/core/modGlobal.h"
#include "views/core/modZEMError.h"

#include <QKeyEvent>
#include <QLocale>

#include <algorithm>
#include <optional>

namespace zemviews {

namespace {

using namespace zemobjects;

const QString CaptionText = QStringLiteral("Database");
const QString ErrorTitle = QStringLiteral("Error");
const QString ErrorContext = QStringLiteral("the database state view");
const QString FullSuffix = QStringLiteral(" (Full)");
const QString DataFullText = QStringLiteral("Data Area Full");
const QString LogFullText = QStringLiteral("Log Area Full");
const QString WriterOffText = QStringLiteral("Writer is OFF");
const QString OverwriteOnText = QStringLiteral("Overwrite mode is ON");
const QString AutoLogTitle = QStringLiteral("Confirm AutoLog Off");
const QString AutoLogText1 = QStringLiteral("Shut down of database instance '");
const QString AutoLogText2 = QStringLiteral(
    "' is not possible while automatic log backup autolog is activated. ");
const QString AutoLogText3 = QStringLiteral(
    "Choose 'OK' to deactivate automatic log backup continue with shut down.");
const QString ShutdownTitle = QStringLiteral("Confirm Database Shut Down");
const QString ShutdownText = QStringLiteral("Are you sure you want to shut down the database instance '");
const QString UntilTitle = QStringLiteral("Confirm Restart Until");
const QString UntilText = QStringLiteral("Are you sure you want to restart the database instance '");
const QString UntilLost = QStringLiteral("The data after the specified time will be lost.");

constexpr int PictureImage = 14;   // zemResImg16DB
// At 96 dpi this is 240 / 1440 * 96 = 16 pixels.
constexpr int FillingGapTwips = 240;
constexpr int KeyF5 = Qt::Key_F5;

// "#,#": digits grouped by thousands, nothing for 0.
QString GroupedNumber(qint64 value)
{
    if (value == 0)
        return QString();
    QLocale locale;
    // Resets the options so that grouping applies even if the default locale was told to omit
    // separators; 12000 reads "12,000" in an English locale.
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale.toString(value);
}

// An unknown version counts as older than any release, so the callers then take their path for old
// servers.
bool IsVersionAtLeast(Database &database, qint32 release)
{
    const auto version = database.Version();
    return version && version->Number() >= release;
}

} // namespace

ZEMDocState::ZEMDocState(QWidget *parent)
    : ZEMDocView(parent)
{
    // Both controls are children of the view, which deletes them.
    m_dbiState = new zemstatus::State(this);
    m_dbiState->SetAlignment(zemstatus::dbiAlignmentCenter);
    m_dbiState->SetAutosize(zemstatus::dbiAutosizeWidth);
    m_dbiState->SetFont(platform::win::FaceFont(QStringLiteral("MS Sans Serif"), 8.25));
    m_dbiFilling = new zemstatus::Filling(this);
    m_dbiFilling->SetAutosize(zemstatus::dbiAutosizeHeight);
    m_dbiFilling->SetGradient(true);
    m_dbiFilling->SetSessionsPercent(0);
    // Without a focus policy that takes the keyboard, F5 would not reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    // Has to follow the creation of both controls, because it passes the colour on to them.
    SetBackColor(m_backColor);

    // The state control sizes itself to its text, and the filling control starts where it ends, so
    // a new width means a new arrangement.
    connect(m_dbiState, &zemstatus::State::Resize, this, &ZEMDocState::ArrangeControls);
}

ZEMDocState::~ZEMDocState() = default;

ZEMDocEventHandler *ZEMDocState::EventHandler() const
{
    return modGlobal::EventHandler();
}

// The handler is held for the whole library: setting it on one view sets it for the others as
// well.
void ZEMDocState::SetEventHandler(ZEMDocEventHandler *handler)
{
    modGlobal::SetEventHandler(handler);
}

zemassets::Resource *ZEMDocState::Resource() const
{
    return modGlobal::Resource();
}

// Shared like the event handler. Views look it up at each use, so a later change takes effect
// without telling them.
void ZEMDocState::SetResource(zemassets::Resource *resource)
{
    modGlobal::SetResource(resource);
}

QPixmap ZEMDocState::Picture() const
{
    zemassets::Resource *resource = modGlobal::Resource();
    return resource ? resource->Image16(PictureImage) : QPixmap();
}

QString ZEMDocState::Caption() const
{
    return CaptionText;
}

// The base takes the database first because ShowInstanceIcon reads it from there. Just the icon is
// updated; texts and bars wait for Show or Refresh.
void ZEMDocState::SetDatabase(std::shared_ptr<zemobjects::Database> database)
{
    ZEMDocView::SetDatabase(std::move(database));
    ShowInstanceIcon(false);
}

void ZEMDocState::SetCommandList(std::shared_ptr<zemcommands::CommandList> commandList)
{
    // Setting none removes nothing; the base only drops the reference then.
    ZEMDocView::SetCommandList(std::move(commandList));
}

std::vector<ViewCommand> ZEMDocState::CommandTable() const
{
    return {
        {false, QStringLiteral("&Offline"), 41, false, true},
        {false, QStringLiteral("&Admin"), 40, false, true},
        {false, QStringLiteral("O&nline"), 42, false, true},
        {true, QString(), -1, true, true},
        {false, QStringLiteral("Restart &Until"), 109, false, true},
    };
}

// The outcome is dropped here; a caller that needs it uses Command directly.
void ZEMDocState::DispatchCommand(qint32 key)
{
    Command(key);
}

// The palette needs a translated colour, while the two controls get the value as it came. Keeping
// it untranslated in m_backColor lets WriteProperties store what was set.
void ZEMDocState::SetBackColor(uint32_t value)
{
    m_backColor = value;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, platform::win::TranslateColor(value));
    setPalette(palette);
    m_dbiState->SetBackColor(value);
    m_dbiFilling->SetBackColor(value);
}

// Texts already on display keep their old unit until DisplayState runs again.
void ZEMDocState::SetPreferredUnit(qint16 value)
{
    m_preferredUnit = value;
    emit PropertyChanged(QStringLiteral("PreferredUnit"));
}

// SetPadding gives both controls the same value, so asking one of them is enough.
qint32 ZEMDocState::Padding() const
{
    return m_dbiState->Padding();
}

void ZEMDocState::SetPadding(qint32 value)
{
    m_dbiState->SetPadding(value);
    m_dbiFilling->SetPadding(value);
}

bool ZEMDocState::ShowCaption() const
{
    return m_dbiState->ShowCaption();
}

void ZEMDocState::SetShowCaption(bool value)
{
    m_dbiState->SetShowCaption(value);
}

// Reads the resource, so it must be set before. Without one the gradient stays on; it goes off
// just for a display with few colours.
void ZEMDocState::Init()
{
    zemassets::Resource *resource = modGlobal::Resource();
    m_dbiFilling->SetGradient(!(resource && resource->LowColor()));
    m_dbiFilling->SetCold(85);
    m_dbiFilling->SetMedium(90);
    m_dbiFilling->SetHot(95);
}

bool ZEMDocState::Command(qint32 CmdID)
{
    // Disables all four state commands, so that no second switch can be started from them while
    // this one runs.
    UpdateStateCommands(true);
    ShowInstanceIcon(true);
    // Lets the disabled commands and the waiting icon be painted before the switch blocks the
    // thread.
    platform::win::DoEvents();
    bool done = false;
    switch (CmdID) {
    case cmdStateOffline:
        done = SwitchOffline();
        break;
    case cmdStateAdmin:
        done = SwitchAdmin();
        break;
    case cmdStateOnline:
        done = SwitchOnline(false);
        break;
    case cmdStateOnlineUntil:
        done = SwitchOnline(true);
        break;
    default:
        break;
    }
    // Runs after success, failure, a canceled question and an unknown id alike, because it takes
    // back the waiting icon and enables the commands that fit the state.
    DisplayState();
    return done;
}

// Asks the server for the state, unlike Show, which draws what the Database object already holds.
void ZEMDocState::Refresh()
{
    RefreshState();
}

void ZEMDocState::Show()
{
    DisplayState();
}

void ZEMDocState::Reset()
{
    ZEMDocView::Reset();
    m_dbiState->Clear();
    m_dbiFilling->Clear();
}

void ZEMDocState::keyPressEvent(QKeyEvent *event)
{
    // F5 with Shift, Ctrl or Alt is left to the base class.
    if (event->key() == KeyF5 && (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier
                                                        | Qt::AltModifier)) == 0) {
        Refresh();
        event->accept();
        return;
    }
    ZEMDocView::keyPressEvent(event);
}

void ZEMDocState::resizeEvent(QResizeEvent *event)
{
    ZEMDocView::resizeEvent(event);
    ArrangeControls();
}

// Puts the state control at the left edge and gives the filling control the rest of the width.
// With the state control 200 pixels wide at 0 and a gap of 16, a view of 760 puts the bars at 216
// with a width of 544. A view narrower than that gives 0, not a negative width.
void ZEMDocState::ArrangeControls()
{
    const int gap = platform::win::TwipsToPixelsX(FillingGapTwips);
    const int left = m_dbiState->x() + m_dbiState->width() + gap;
    m_dbiState->move(0, m_dbiState->y());
    m_dbiFilling->setGeometry(left, 0, std::max(0, width() - m_dbiState->width() - gap),
                              m_dbiFilling->height());
}

// Converts pages with the page size that DisplayState puts into m_size before it asks for any
// text. ValueStr counts units one higher than the property: a preferred unit of 1 asks for 2.
QString ZEMDocState::SizeText(qint64 pages)
{
    if (!m_size)
        m_size = std::make_unique<zemcommon::clsSize>();
    m_size->SetValue(4, static_cast<double>(pages));
    return m_size->ValueStr(m_preferredUnit + 1, true);
}

// Draws from what the Database object holds and asks for no refresh itself. An error from the
// controls is kept until the end, so that redrawing and the commands are restored first.
void ZEMDocState::DisplayState()
{
    const std::shared_ptr<zemobjects::Database> database = Database();
    if (!database)
        return;
    const std::shared_ptr<zemobjects::State> state = database->State();
    const ZEMDatabaseStateConstants value = state->Value();
    // A figure of the server that the displays cannot take shows what it can and its error
    // after the display is complete.
    std::optional<platform::com::AutomationError> failure;
    // In the other states the levels set earlier are left alone.
    if (value == zemDBStateStandby || value == zemDBStateOnline) {
        qint32 levels[9] = {};
        state->GetFillingLevels(levels[0], levels[1], levels[2], levels[3], levels[4], levels[5],
                                levels[6], levels[7], levels[8]);
        const auto apply = [this](const qint32 *level) {
            m_dbiFilling->SetLevels(level[0], level[1], level[2], level[3], level[4], level[5],
                                    level[6], level[7], level[8]);
        };
        // When a level is refused, all nine are limited to 0 to 100 and set again: 104 becomes 100
        // and -3 becomes 0. The error of the first attempt is still reported at the end.
        try {
            apply(levels);
        } catch (const platform::com::AutomationError &error) {
            failure = error;
            for (qint32 &level : levels)
                level = std::clamp<qint32>(level, 0, 100);
            apply(levels);
        }
    }
    if (!m_size)
        m_size = std::make_unique<zemcommon::clsSize>();
    // Comes before the texts below, since SizeText needs the page size of this database.
    m_size->SetPageBytes(database->PageSize());

    // Painting is held back so that the many changes below appear at once. It is switched on again
    // after the catch, so an error can't leave the controls frozen.
    m_dbiState->SetRedraw(false);
    m_dbiFilling->SetRedraw(false);
    ShowInstanceIcon(false);
    m_dbiState->SetCaption(database->Name2());
    m_dbiState->SetState(state->Text() + (state->IsFull() ? FullSuffix : QString()));

    const bool from72 = IsVersionAtLeast(*database, zemVersion72);
    QString sessionsText;
    try {
        // A full instance whose figures were still read (a server before 7.6 answers them)
        // shows them, as the list and the overview do: only the full area reads 100.
        if (state->IsFull()
            && (!state->InfoAvailable() || IsVersionAtLeast(*database, zemVersion76))) {
            // The full area reads 100 and the other one -1, the value also used below when there
            // are no figures. If both areas are full, the data area is the one reported.
            if (state->DatabaseFull()) {
                m_dbiFilling->SetDataPercent(100);
                m_dbiFilling->SetDataInfo(DataFullText);
                m_dbiFilling->SetLogPercent(-1);
                m_dbiFilling->SetLogInfo(QString());
            } else if (state->LogFull()) {
                m_dbiFilling->SetDataPercent(-1);
                m_dbiFilling->SetDataInfo(QString());
                m_dbiFilling->SetLogPercent(100);
                m_dbiFilling->SetLogInfo(LogFullText);
            }
            m_dbiFilling->SetSessionsPercent(-1);
        } else if (state->InfoAvailable()) {
            // The full flag outranks the computed percentage, so a bar labelled as full can't show
            // less than 100.
            m_dbiFilling->SetDataPercent(state->DatabaseFull() ? 100 : state->DataPercent());
            m_dbiFilling->SetLogPercent(state->LogFull() ? 100 : state->LogPercent());
            m_dbiFilling->SetSessionsPercent(state->SessionsPercent());
            QString dataInfo = QStringLiteral("Total: ") + SizeText(state->DataMaxPages())
                               + QStringLiteral(" Perm: ") + SizeText(state->PermDataPages())
                               + QStringLiteral(" Temp: ") + SizeText(state->TempDataPages())
                               + QStringLiteral(" Used: ") + SizeText(state->DataPages())
                               + u' ';
            if (from72)
                dataInfo += QStringLiteral("Free: ")
                            + SizeText(qint64(state->DataMaxPages()) - state->DataPages()) + u' ';
            m_dbiFilling->SetDataInfo(state->DatabaseFull() ? DataFullText : dataInfo);
            const std::shared_ptr<zemobjects::LogMode> logMode = database->LogMode();
            // The order matters: a stopped writer outranks overwrite mode, and both outrank a full
            // log. In these two modes the log bar is replaced by a text.
            if (logMode && logMode->LogWriter() == zemLMLogWriterDeactivated) {
                m_dbiFilling->SetLogVisible(false);
                m_dbiFilling->SetLogState(WriterOffText);
            } else if (logMode && logMode->OverwriteMode() == zemLMLogOverwriteModeOverwrite) {
                m_dbiFilling->SetLogVisible(false);
                m_dbiFilling->SetLogState(OverwriteOnText);
            } else if (state->LogFull()) {
                m_dbiFilling->SetLogVisible(true);
                m_dbiFilling->SetLogInfo(LogFullText);
            } else {
                // An earlier pass may have hidden the log bar, so it has to be shown again
                // explicitly.
                m_dbiFilling->SetLogVisible(true);
                QString logInfo = QStringLiteral("Total: ") + SizeText(state->LogMaxPages())
                                  + QStringLiteral(" Used: ") + SizeText(state->LogPages()) + u' ';
                if (from72)
                    logInfo += QStringLiteral("Free: ")
                               + SizeText(qint64(state->LogMaxPages()) - state->LogPages()) + u' ';
                m_dbiFilling->SetLogInfo(logInfo);
            }
            // With no sessions GroupedNumber gives nothing, so the text is "Used: " without a
            // figure.
            sessionsText = QStringLiteral("Used: ") + GroupedNumber(state->Sessions()) + u' ';
            if (from72)
                sessionsText += QStringLiteral("Free: ")
                                + GroupedNumber(qint64(state->SessionsMax()) - state->Sessions());
        } else {
            // There are no figures to show, so values and texts of an earlier pass are cleared.
            m_dbiFilling->SetDataPercent(-1);
            m_dbiFilling->SetLogPercent(-1);
            m_dbiFilling->SetSessionsPercent(-1);
            m_dbiFilling->SetDataInfo(QString());
            m_dbiFilling->SetLogInfo(QString());
        }
        // In the branches that made no session text it is still empty, which removes the previous
        // one.
        m_dbiFilling->SetSessionsInfo(sessionsText);
    } catch (const platform::com::AutomationError &error) {
        // The display keeps what it got so far.
        if (!failure)
            failure = error;
    }
    m_dbiState->SetRedraw(true);
    m_dbiFilling->SetRedraw(true);
    // The caption and state text may have changed the width of the state control.
    ArrangeControls();
    UpdateStateCommands(false);
    if (failure)
        platform::win::ShowInternalError(ErrorContext, failure->Number(), failure->Description());
}

// Picks the icon from the connection, the state, the instance type and the hot standby role; bWait
// selects the waiting variant. Without a database or resource the present icon stays.
void ZEMDocState::ShowInstanceIcon(bool bWait)
{
    const std::shared_ptr<zemobjects::Database> database = Database();
    zemassets::Resource *resource = modGlobal::Resource();
    if (!database || !resource)
        return;
    const auto hotStandby = database->HotStandby();
    // True for every node type but none, so a master node is marked as well.
    const bool standbyNode = hotStandby && hotStandby->NodeType(0) != zemHSNTNone;
    int iconState = 2;
    // Checked first, because a state held by an unconnected database says nothing current.
    if (!database->Connected()) {
        iconState = 1;
    } else {
        switch (database->State()->Value()) {
        case zemDBStateOffline:
            iconState = 3;
            break;
        case zemDBStateAdmin:
        case zemDBStateStandby:
            iconState = 4;
            break;
        case zemDBStateOnline:
            iconState = 5;
            break;
        default:
            iconState = 2;
            break;
        }
    }
    const qint32 index = resource->InstanceID(database->InstanceType(), iconState, bWait,
                                              standbyNode);
    // An index below 1 is no image, and the icon shown so far stays.
    if (index >= 1)
        m_dbiState->SetIcon(resource->InstanceImageListIcon(0, index));
}

// Starts with all four commands off and switches on those that lead out of the present state.
// Being busy, having no database or being a hot standby master or standby node therefore disables
// them all.
void ZEMDocState::UpdateStateCommands(bool bBusy)
{
    if (!CommandList())
        return;
    bool offline = false;
    bool admin = false;
    bool online = false;
    bool until = false;
    const std::shared_ptr<zemobjects::Database> database = Database();
    if (!bBusy && database) {
        const auto hotStandby = database->HotStandby();
        const ZEMHotStandbyNodeTypeConstants node = hotStandby ? hotStandby->NodeType(0) : zemHSNTNone;
        if (node != zemHSNTMaster && node != zemHSNTStandby) {
            switch (database->State()->Value()) {
            case zemDBStateUnknown:
            case zemDBStateStandby:
                // From an unknown state every target is offered, as none can be ruled out.
                offline = admin = online = until = true;
                break;
            case zemDBStateStoppedIncorrectly:
            case zemDBStateOffline:
                admin = online = until = true;
                break;
            case zemDBStateAdmin:
                offline = online = until = true;
                break;
            case zemDBStateOnline:
                // A running instance has to be taken down before it can be restarted, so neither
                // online command is offered.
                offline = admin = true;
                break;
            default:
                return; // unchanged
            }
        }
    }
    SetCommandEnabled(cmdStateOffline, offline);
    SetCommandEnabled(cmdStateAdmin, admin);
    SetCommandEnabled(cmdStateOnline, online);
    SetCommandEnabled(cmdStateOnlineUntil, until);
}

bool ZEMDocState::SwitchOffline()
{
    return SwitchDown(false);
}

bool ZEMDocState::SwitchAdmin()
{
    return SwitchDown(true);
}

// Common path to offline and admin. ColdDB leads to admin and OfflineDB to offline, and both take
// the quick choice made by the user. Without a database it returns before ActionBegin, so no
// signal is left unpaired.
bool ZEMDocState::SwitchDown(bool toAdmin)
{
    const std::shared_ptr<zemobjects::Database> database = Database();
    if (!database)
        return false;
    emit ActionBegin();
    // Kept so that CompleteAction can tell whether the state moved.
    const ZEMDatabaseStateConstants before = database->State()->Value();
    // Without a question: Offline from ADMIN or STANDBY, Admin from OFFLINE.
    const bool direct = toAdmin ? before == zemDBStateOffline
                                : (before == zemDBStateAdmin || before == zemDBStateStandby);
    // Separate from done, so that CompleteAction can tell a failed call, which shows an error,
    // from a canceled question or a state with nothing to do, which shows none.
    bool called = false;
    bool done = false;
    if (direct) {
        called = true;
        done = toAdmin ? database->ColdDB(false) : database->OfflineDB(false);
    } else if (before == zemDBStateOnline) {
        bool cancel = false;
        // Servers before 7.2 can't be shut down while the automatic log backup is on, so it is
        // read anew and switched off first if the user agrees.
        if (!IsVersionAtLeast(*database, zemVersion72)) {
            const auto autoLog = database->AutoLog();
            autoLog->Refresh();
            if (autoLog->State() == zemAutoLogOn) {
                ConfirmAutoLogOff(cancel);
                if (!cancel)
                    autoLog->AutoLogOff();
            }
        }
        bool quick = false;
        if (!cancel)
            ConfirmShutdown(cancel, quick);
        if (!cancel) {
            called = true;
            done = toAdmin ? database->ColdDB(quick) : database->OfflineDB(quick);
        }
    }
    CompleteAction(*database, called, done, before);
    return done;
}

// Ends an action that began with ActionBegin. With ran false nothing is redrawn and no error
// appears, but the signals below still follow.
void ZEMDocState::CompleteAction(zemobjects::Database &database, bool ran, bool done,
                                 qint32 before)
{
    if (ran) {
        if (done)
            DisplayState();
        else
            modZEMError::ShowLastError(database.LastError().get(), ErrorTitle);
    }
    // Compared regardless of the result, because a failed call may have changed the state too.
    if (database.State()->Value() != before)
        emit Change();
    // Comes last, so the host gets Change while the action still counts as running.
    emit ActionComplete();
}

void ZEMDocState::ConfirmAutoLogOff(bool &bCancel)
{
    const std::shared_ptr<zemobjects::Database> database = Database();
    const int answer = platform::win::MsgBox(
        AutoLogText1 + database->Name2() + AutoLogText2 + AutoLogText3,
        platform::win::vbExclamation | platform::win::vbOKCancel, AutoLogTitle);
    bCancel = answer == platform::win::vbCancel;
}

// Asks before an online instance is shut down. From 7.4 on, and for AMB instances, a plain Yes/No
// box does and quick is off; older ones get the dialog that also fills bQuick.
void ZEMDocState::ConfirmShutdown(bool &bCancel, bool &bQuick)
{
    bCancel = false;
    const std::shared_ptr<zemobjects::Database> database = Database();
    if (IsVersionAtLeast(*database, zemversion74)
        || database->InstanceType() == zemInstanceTypeAMB) {
        const int answer = platform::win::MsgBox(ShutdownText + database->Name2() + QStringLiteral("'?"),
                                                 platform::win::vbQuestion | platform::win::vbYesNo,
                                                 ShutdownTitle);
        bCancel = answer == platform::win::vbNo;
        bQuick = false;
        return;
    }
    // The dialog suspends the library's wait cursor itself.
    frmShutdown::Shutdown(database->Name2(), bQuick, bCancel, this);
}

// Brings the instance online, on request only up to a point in time. That path asks twice, for the
// moment and then for confirmation, because later data is lost.
bool ZEMDocState::SwitchOnline(bool bUntil)
{
    const std::shared_ptr<zemobjects::Database> database = Database();
    if (!database)
        return false;
    emit ActionBegin();
    QDateTime until;
    bool proceed = true;
    if (bUntil) {
        proceed = frmOnlineUntil::OnlineUntil(database->Name2(), until, this);
        if (proceed) {
            // The date follows the user's locale while the time is always 24-hour with seconds, so
            // half past six in the evening reads 18:30:00.
            const QString moment = QLocale().toString(until.date(), QLocale::ShortFormat) + u' '
                                   + until.time().toString(QStringLiteral("HH:mm:ss"));
            const int answer = platform::win::MsgBox(
                UntilText + database->Name2() + QStringLiteral("' until ") + moment
                    + QStringLiteral("?\r\n\r\n") + UntilLost,
                platform::win::vbExclamation | platform::win::vbYesNo, UntilTitle);
            proceed = answer == platform::win::vbYes;
        }
    }
    if (!proceed) {
        // Nothing ran, so ActionComplete alone closes the action; there is no error to show and no
        // change to announce.
        emit ActionComplete();
        return false;
    }
    // Taken after the questions, right before the call whose effect is measured.
    const ZEMDatabaseStateConstants before = database->State()->Value();
    const bool done = database->OnlineDB(bUntil, bUntil ? until : QDateTime());
    CompleteAction(*database, true, done, before);
    return done;
}

void ZEMDocState::RefreshState()
{
    const std::shared_ptr<zemobjects::Database> database = Database();
    if (!database)
        return;
    emit ActionBegin();
    // Has to be read before Refresh overwrites it, or CompleteAction could not notice a change.
    const ZEMDatabaseStateConstants before = database->State()->Value();
    CompleteAction(*database, true, database->State()->Refresh(true), before);
}

void ZEMDocState::ReadProperties(const platform::com::PropertyBag &bag)
{
    modGlobal::ReadViewProperties(bag, *this);
    bool ok = false;
    // Read as 64 bits because the default 0x8000000F is 2147483663, beyond a signed 32-bit number.
    // A value that can't be converted leaves the current colour, and the properties below are
    // treated alike.
    const qlonglong backColor = bag.ReadProperty(QStringLiteral("BackColor"), qlonglong(0x8000000F))
                                    .toLongLong(&ok);
    if (ok)
        SetBackColor(static_cast<uint32_t>(backColor));
    const int unit = bag.ReadProperty(QStringLiteral("PreferredUnit"), 0).toInt(&ok);
    // Sets the member directly, so loading emits no PropertyChanged.
    if (ok)
        m_preferredUnit = static_cast<qint16>(unit);
    const int padding = bag.ReadProperty(QStringLiteral("Padding"), 0).toInt(&ok);
    if (ok)
        SetPadding(padding);
    const QVariant showCaption = bag.ReadProperty(QStringLiteral("ShowCaption"), true);
    if (showCaption.canConvert<bool>())
        SetShowCaption(showCaption.toBool());
}

// The defaults have to stay equal to those in ReadProperties, otherwise a property absent from the
// bag would come back with another value.
void ZEMDocState::WriteProperties(platform::com::PropertyBag &bag) const
{
    modGlobal::WriteViewProperties(bag, *this);
    bag.WriteProperty(QStringLiteral("BackColor"), qlonglong(m_backColor), qlonglong(0x8000000F));
    bag.WriteProperty(QStringLiteral("PreferredUnit"), int(m_preferredUnit), 0);
    bag.WriteProperty(QStringLiteral("Padding"), Padding(), 0);
    bag.WriteProperty(QStringLiteral("ShowCaption"), ShowCaption(), true);
}

} // namespace zemviews
