/*
 * Lists the server's sessions with check boxes and kills the marked ones. Refresh() reads the
 * sessions and fills the list; a user's mark updates the count that enables the kill command and
 * the text in the info panel. Killing carries the marks from the rows over to the session objects,
 * lets the session collection do the work and then reads the list again. While the list is filled
 * or cleared by code, a flag keeps check events out of the count.
 */
#include "views/diagnosis/ZEMDocSessions.h"

#include "assets/Resource.h"
#include "common/modListViewUtil.h"
#include "objects/configuration/Session.h"
#include "objects/configuration/Sessions.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "platform/com/AutomationError.h"
#include "platform/controls/ListView.h"
#include "views/core/modGlobal.h"
#include "views/core/modZEMError.h"
#include "views/diagnosis/DrawText.h"
#include "views/diagnosis/InfoPanel.h"

#include <QVBoxLayout>

namespace zemviews {

namespace {

const QString CaptionText = QStringLiteral("Sessions");
const QString KillCaption = QStringLiteral("&Kill Selected Sessions");
const QString ErrorTitle = QStringLiteral("Error");
const QString InfoStart = QStringLiteral("Select the sessions for kill.");
const QString SelectedText = QStringLiteral("Selected sessions:");
const QString SessionsStart = QStringLiteral("<Sessions>");
const QString InfoIdle = QStringLiteral("Select the sessions to be killed. ");
const QString InfoWaiting = QStringLiteral("Please wait while the selected sessions are kill...");
const QString ColumnTitles[] = {QStringLiteral("Name"),       QStringLiteral("Terminal ID"),
                                QStringLiteral("Task ID"),    QStringLiteral("Session ID"),
                                QStringLiteral("Node"),       QStringLiteral("Catalog Cache Size")};
// Task ID, Session ID and Catalog Cache Size.
constexpr int FigureColumns[] = {3, 4, 6};

constexpr int PictureImage = 145; // zemResImg16SESSIONS
constexpr int KillImage = 100;    // zemResImg16OK
constexpr int SelectedGap = 240;  // twips below drtInfo
constexpr int SessionsGap = 120;  // twips below drtSelected
constexpr int KeyF5 = 116;

// The name alone would not do, as one user can have several sessions. Joined without a separator,
// two pairs can still give the same key: "A1" with "2" and "A" with "12" both make "A12".
QString RowKey(const zemobjects::Session &session)
{
    return session.Name() + session.TaskID();
}

} // namespace

ZEMDocSessions::ZEMDocSessions(QWidget *parent)
    : DiagnosisView(parent)
{
    m_picSessions = new QWidget(this);
    m_picSessions->setObjectName(QStringLiteral("picSessions"));
    m_lvwSessions = new platform::controls::ListView(m_picSessions);
    m_lvwSessions->setObjectName(QStringLiteral("lvwSessions"));
    m_lvwSessions->SetCheckboxes(true);
    m_lvwSessions->SetFullRowSelect(true);
    m_lvwSessions->SetHideSelection(false);
    for (const QString &title : ColumnTitles)
        m_lvwSessions->ColumnHeaders().Add(title);
    // Column headers count from 1 with the name as the first, whereas SubItems(1) is already the
    // second column: Task ID is header 3 but SubItems(2).
    for (const int figure : FigureColumns)
        m_lvwSessions->ColumnHeaders().Item(figure).SetAlignment(platform::controls::lvwColumnRight);
    auto *layout = new QVBoxLayout(m_picSessions);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_lvwSessions);

    connect(m_lvwSessions, &platform::controls::ListView::ItemCheck, this,
            &ZEMDocSessions::OnItemCheck);
    connect(m_lvwSessions, &platform::controls::ListView::KeyDown, this,
            &ZEMDocSessions::OnKeyDown);
}

QPixmap ZEMDocSessions::Picture() const
{
    const zemassets::Resource *resource = modGlobal::Resource();
    return resource ? resource->Image16(PictureImage) : QPixmap();
}

QString ZEMDocSessions::Caption() const
{
    return CaptionText;
}

void ZEMDocSessions::Init()
{
    DiagnosisView::Init();
    SplitPanels(m_picSessions, QStringLiteral("SES"));
    // The labels are created once; a further Init() finds m_drtInfo set and adds no second set.
    if (InfoPanel *panel = picInfo(); panel && !m_drtInfo) {
        m_drtInfo = panel->AddLabel();
        m_drtSelected = panel->AddLabel(SelectedGap);
        m_drtSessions = panel->AddLabel(SessionsGap);
        m_drtInfo->SetCaption(InfoStart);
        m_drtSelected->SetCaption(SelectedText);
        m_drtSessions->SetCaption(SessionsStart);
    }
}

std::vector<ViewCommand> ZEMDocSessions::CommandTable() const
{
    return {{false, KillCaption, KillImage, true, true}};
}

void ZEMDocSessions::UpdateCommands()
{
    SetCommandEnabled(cmdSessionsKill, m_markedCount > 0);
}

void ZEMDocSessions::DispatchCommand(qint32 key)
{
    if (key == cmdSessionsKill)
        KillSessions();
}

void ZEMDocSessions::Refresh()
{
    SetBusy(true);
    if (const auto database = Database()) {
        // If the read fails, the rows already shown stay and only the error is reported.
        if (database->Sessions()->Refresh()) {
            FillList();
            SetIdleTexts();
        } else {
            modZEMError::ShowLastError(database->LastError().get(), ErrorTitle);
        }
    }
    SetBusy(false);
}

void ZEMDocSessions::Reset()
{
    // Check events raised while the rows go away must not change the count, which is set to 0
    // afterwards.
    m_filling = true;
    m_lvwSessions->ListItems().Clear();
    m_filling = false;
    m_markedCount = 0;
    DiagnosisView::Reset();
}

// Rebuilds the rows from the session collection. Marks do not survive this, so the count and the
// panel text start afresh.
void ZEMDocSessions::FillList()
{
    const auto sessions = Database()->Sessions();
    {
        // The inner block ends the lock before the columns are sized.
        platform::controls::ListView::RedrawLock lock(m_lvwSessions);
        m_filling = true;
        m_lvwSessions->ListItems().Clear();
        for (qint32 index = 1; index <= sessions->Count(); ++index) {
            const auto session = sessions->Item(index);
            platform::controls::ListItem *row = nullptr;
            try {
                row = &m_lvwSessions->ListItems().Add(RowKey(*session), session->Name());
            } catch (const platform::com::AutomationError &) {
                // A name and task id that make a number or a key in use: the row goes without
                // a key and is found by its task id.
                row = &m_lvwSessions->ListItems().Add(QString(), session->Name());
            }
            // The task id is kept in the tag so that KillSessions() can recognise a row even when
            // it has no key.
            row->SetTag(session->TaskID());
            row->SetSubItems(1, session->TerminalID());
            row->SetSubItems(2, session->TaskID());
            row->SetSubItems(3, session->SessionID());
            row->SetSubItems(4, session->Node());
            row->SetSubItems(5, session->CatalogCacheSize());
        }
        m_filling = false;
    }
    zemcommon::modListViewUtil::AutoSizeColumns(m_lvwSessions, true, false, 0);
    m_markedCount = 0;
    if (m_drtSessions)
        m_drtSessions->SetCaption(SelectionText());
}

void ZEMDocSessions::OnItemCheck(platform::controls::ListItem *item)
{
    if (m_filling || !item)
        return;
    // Relies on one event for each change of a mark; a repeated one would put the count out of
    // step with the rows.
    m_markedCount += item->Checked() ? 1 : -1;
    if (m_drtSessions)
        m_drtSessions->SetCaption(SelectionText());
    SetBusy(false);
}

void ZEMDocSessions::OnKeyDown(int &keyCode, int shift)
{
    if (keyCode == KeyF5 && shift == 0)
        Refresh();
}

// The session objects are marked from the rows, not from the count, so each session must first be
// matched to its own row.
void ZEMDocSessions::KillSessions()
{
    const auto database = Database();
    if (!database)
        return;
    SetBusy(true);
    const auto sessions = database->Sessions();
    for (qint32 index = 1; index <= sessions->Count(); ++index) {
        const auto session = sessions->Item(index);
        platform::controls::ListItem *row = m_lvwSessions->ListItems().Find(RowKey(*session));
        // A key can lead to the wrong row. If "A1" with task 2 holds the key "A12", a lookup for
        // "A" with task 12 finds it too, but its tag "2" differs from "12" and the search by task
        // id takes over.
        if (!row || row->Tag().toString() != session->TaskID()) {
            row = nullptr;
            for (int position = 1; position <= m_lvwSessions->ListItems().Count(); ++position) {
                auto &candidate = m_lvwSessions->ListItems().Item(position);
                if (candidate.Tag().toString() == session->TaskID())
                    row = &candidate;
            }
        }
        // Set for every session, so a mark left from an earlier kill is removed; a session without
        // a row is left unmarked and is not chosen for killing.
        session->SetChecked(row && row->Checked());
    }
    // Shown before Kill() so that the panel speaks of the wait during the call; SetIdleTexts()
    // replaces it once the list has been read again.
    SetWaitingTexts();
    if (!sessions->Kill())
        modZEMError::ShowLastError(database->LastError().get(), ErrorTitle);
    SetBusy(false);
    // Reads again after a failed kill as well, so the list shows which sessions are still there.
    Refresh();
}

void ZEMDocSessions::SetIdleTexts()
{
    // The labels do not exist before Init() has found an info panel, but Refresh() may already be
    // called.
    if (!m_drtInfo)
        return;
    m_drtInfo->SetCaption(InfoIdle);
    m_drtSelected->show();
    m_drtSessions->show();
    m_drtSessions->SetCaption(SelectionText());
}

void ZEMDocSessions::SetWaitingTexts()
{
    if (!m_drtInfo)
        return;
    m_drtInfo->SetCaption(InfoWaiting);
    m_drtSelected->hide();
    m_drtSessions->hide();
}

// Built from the rows in list order, with the task id to tell sessions of the same name apart: two
// marked rows give "DBA (12), DBA (15)". With no mark the text is empty.
QString ZEMDocSessions::SelectionText() const
{
    QStringList marked;
    for (int position = 1; position <= m_lvwSessions->ListItems().Count(); ++position) {
        const auto &row = m_lvwSessions->ListItems().Item(position);
        if (row.Checked())
            marked << row.Text() + QStringLiteral(" (") + row.SubItems(2) + u')';
    }
    return marked.join(QStringLiteral(", "));
}

} // namespace zemviews
