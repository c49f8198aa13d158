/*
 * Lists database users and user groups, and creates, edits, copies, renames and deletes them
 * through dialogs and the Users() collection. One list shows two levels: groups and users, or,
 * while m_openGroup is set, the members of that group. FillList picks the entries and lists the
 * first rows; a timer then drives FillStep for the remaining rows and the column widths, so
 * StopFill runs before each refill and before the user list is closed. Rows lead back to their
 * entries by the exact name in their tag. SetFrameworkButtons adapts the toolbar to the selection
 * and the current user's rights.
 */
#include "wizards/configurator/pages/ctlWPGSQLUser.h"

#include "assets/Resource.h"
#include "assets/ResourceConstants.h"
#include "common/modListViewUtil.h"
#include "controls/label/Label.h"
#include "controls/label/LabelMarkup.h"
#include "controls/pagehost/Framework.h"
#include "objects/catalog/SQLUser.h"
#include "objects/catalog/SQLUsers.h"
#include "objects/session/Database.h"
#include "platform/com/AutomationError.h"
#include "platform/controls/ListView.h"
#include "platform/win/MsgBox.h"
#include "platform/win/Win.h"
#include "views/core/DateTimeText.h"
#include "wizards/configurator/SQLUser.h"
#include "wizards/configurator/WizardData.h"
#include "wizards/configurator/pages/ConfigPage_p.h"
#include "wizards/configurator/pages/frmPPGSQLUser.h"
#include "wizards/configurator/pages/frmSQLUserDelete.h"

#include <QAction>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QResizeEvent>
#include <QTimer>
#include <QToolBar>

namespace zemconfigurator {

namespace {

using platform::controls::ListItem;
using Entry = zemobjects::SQLUser;

const QString Subtitle = QStringLiteral("Create a new database user.");
const QString InfoHead = QStringLiteral("<img 0> <li>");
const QString InfoText = QStringLiteral("The user '%1' becomes the owner of the newly created "
                                        "database user.");
const QString DeleteTitle = QStringLiteral("Confirm Database User Delete");
const QString DeleteInGroupText = QStringLiteral("Are you sure you want to delete database"
                                                 " user '%1' from user group '%2'?");
const QString TypeTexts[] = {QStringLiteral("User"), QStringLiteral("User Group"),
                             QStringLiteral("User in Group")};
const char *const ColumnTexts[] = {"Name", "Type", "Class", "Connection Mode", "Modified"};

// The rows listed at once when a list is filled (a screenful and more, and all of a short
// list), then in each turn of the event loop at least SliceRows and as many more as fit
// SliceMs.
constexpr size_t FirstRows = 200;
constexpr size_t SliceRows = 20;
constexpr qint64 SliceMs = 10;

// Windows virtual key codes, as the list's KeyDown delivers them; TakesKey gets Qt key codes
// instead.
constexpr int KeyEnter = 13;
constexpr int KeyEscape = 27;
constexpr int KeyDelete = 46;
constexpr qint32 ModeAdmin = 1;          // users of this class are never listed
constexpr qint32 ConnectNotExclusive = 1; // shown as an empty cell
// Between the name and the number of a row key whose name another row already holds in other
// letter case: the list compares its keys without case, the server its names with case.
const QChar KeyCaseMark = QChar(0x1F);

// A button's number is its position counted from 1, and the separator counts too: PROPERTIES is 6,
// COPY 7, DELETE 8 and RENAME 9. Inserting or moving a line shifts these numbers, which the btn
// constants have to match.
const struct
{
    const char *key;
    const char *tip;
    int image;
    bool shown;
} Buttons[] = {
    {"NEWUSER", "New User", zemassets::zemResImg16NewUser, true},
    {"NEWUSERGROUP", "New User Group", zemassets::zemResImg16NewUsergroup, true},
    {"CLOSEGROUP", "Close User Group", zemassets::zemResImg16FOLDER_UP, false},
    {"NEWUSERINGROUP", "New User for User Group", zemassets::zemResImg16NewUser, false},
    {nullptr, nullptr, 0, true},
    {"PROPERTIES", "Properties", zemassets::zemResImg16PROPERTIES, true},
    {"COPY", "Copy", zemassets::zemResImg16COPY, true},
    {"DELETE", "Delete", zemassets::zemResImg16DELETE, true},
    {"RENAME", "Rename", zemassets::zemResImg16RENAME, true},
};

// The name as the server keeps it: a name in double quotes without them and with its inner
// quotes single, any other as it stands.
QString ServerName(const QString &typed)
{
    // For example, "a""b" typed with its outer quotes becomes a"b, and "Bob without a closing
    // quote becomes Bob. A name that does not start with a quote is returned unchanged; folding it
    // to upper case is left to the caller.
    if (!typed.startsWith(u'"'))
        return typed;
    QString inner = typed.mid(1);
    if (inner.endsWith(u'"'))
        inner.chop(1);
    return inner.replace(QStringLiteral("\"\""), QStringLiteral("\""));
}

// The text a row shows for the entry.
QString RowText(const Entry &entry)
{
    return entry.ItemType() == zemobjects::zemSQLUserItemTypeGroup ? entry.Groupname()
                                                                   : entry.UserName();
}

} // namespace

// Neither data nor resource is owned. The resource may be null, in which case toolbar and rows go
// without icons; data is used without a test.
ctlWPGSQLUser::ctlWPGSQLUser(zempagehost::Framework *framework, WizardData *data,
                             zemassets::Resource *resource, QWidget *parent)
    : WizardPage(framework, parent), m_data(data), m_resource(resource)
{
    lblInfo = ConfigPage::NewLabel(this);
    lvwSQLUser = new platform::controls::ListView(this);
    lvwSQLUser->SetFullRowSelect(true);
    lvwSQLUser->SetHideSelection(false);
    lvwSQLUser->SetLabelEdit(platform::controls::lvwManual);
    for (const char *header : ColumnTexts)
        lvwSQLUser->ColumnHeaders().Add(QString::fromLatin1(header));
    if (m_resource)
        lvwSQLUser->SetSmallIcons(m_resource->ImageList16());

    tbrSQLUser = new QToolBar(this);
    tbrSQLUser->setIconSize(QSize(16, 16));
    tbrSQLUser->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (int index = 1; index <= int(std::size(Buttons)); ++index) {
        const auto &button = Buttons[index - 1];
        if (!button.key) {
            tbrSQLUser->addSeparator();
            continue;
        }
        QAction *action = tbrSQLUser->addAction(QString::fromLatin1(button.tip));
        // The number travels with the action, so one handler can serve the whole toolbar. Position
        // 5, the separator, never gets an entry in m_buttons.
        action->setData(index);
        action->setVisible(button.shown);
        if (m_resource)
            action->setIcon(m_resource->Image16(button.image));
        m_buttons[size_t(index)] = action;
    }

    connect(tbrSQLUser, &QToolBar::actionTriggered, this,
            [this](QAction *action) { tbrSQLUser_ButtonClick(action->data().toInt()); });
    connect(lvwSQLUser, &platform::controls::ListView::ItemClick, this,
            [this](ListItem *) { SetFrameworkButtons(); });
    connect(lvwSQLUser, &platform::controls::ListView::MouseDown, this,
            [this](int, int, double x, double y) {
                // Remembered for the double-click, which brings no position of its own: without
                // it, a double-click on the empty area would open the row that happens to be
                // selected.
                m_hit = lvwSQLUser->HitTest(x, y) != nullptr;
            });
    connect(lvwSQLUser, &platform::controls::ListView::DblClick, this, [this] {
        if (m_hit)
            Activate();
    });
    connect(lvwSQLUser, &platform::controls::ListView::KeyDown, this, [this](int &keyCode, int) {
        // Whatever Shift, Ctrl or Alt.
        if (keyCode == KeyEnter && lvwSQLUser->SelectedItem()) {
            Activate();
        } else if (keyCode == KeyDelete) {
            // DeleteEntry itself tests only for a selection, so the button state is what keeps the
            // key from deleting system users or acting without DBA rights.
            if (Button(btnDelete)->isEnabled())
                DeleteEntry();
        } else if (keyCode == KeyEscape && m_openGroup) {
            CloseGroup();
        } else {
            return;
        }
        // Reached only by keys that were handled; the others return above and keep their code.
        keyCode = 0;
    });
    connect(lvwSQLUser, &platform::controls::ListView::AfterLabelEdit, this,
            [this](bool &cancel, QString &newString) {
                QString name = newString.trimmed();
                // Unquoted names are folded to upper case: bob becomes BOB, while "Bob" in quotes
                // keeps its case and loses the quotes later in ServerName.
                if (!name.startsWith(u'"'))
                    name = name.toUpper();
                newString = name;
                // The second argument is also an output: on success RenameEntry replaces the typed
                // text with the name the row is to show. A failed rename cancels the edit.
                cancel = !RenameEntry(name, newString);
            });

    // The meaning of the last argument depends on the mode: for a new or edited entry it is the
    // open group, or null at the top level, and for a copy it is the source entry. The item type
    // is used for new entries only. A true result makes the callers add the entry or refresh its
    // row.
    m_openSheet = [this](SheetMode mode, const std::shared_ptr<Entry> &entry, qint32 itemType,
                         const std::shared_ptr<Entry> &other) {
        const auto database = m_data->Database();
        switch (mode) {
        case SheetNew:
            return frmPPGSQLUser::NewSQLUser(database, entry, itemType, other, m_resource, this);
        case SheetCopy:
            return frmPPGSQLUser::CopySQLUser(database, entry, other, m_resource, this);
        case SheetEdit:
            break;
        }
        return frmPPGSQLUser::EditSQLUser(database, entry, other, m_resource, this);
    };
    m_askDelete = [this](const Entry &entry, bool &bRestrict) {
        return frmSQLUserDelete::Delete(entry, bRestrict, m_resource, this);
    };
    m_fillTimer = new QTimer(this);
    // An interval of 0 fires once per turn of the event loop, so input and painting get their turn
    // between two slices.
    m_fillTimer->setInterval(0);
    connect(m_fillTimer, &QTimer::timeout, this, &ctlWPGSQLUser::FillStep);
}

ctlWPGSQLUser::~ctlWPGSQLUser()
{
    // The list is a child and is destroyed only in the base class destructor, when the members of
    // this class are already gone. A signal it sent then would run a handler on them.
    lvwSQLUser->disconnect(this);
    lvwSQLUser->SetSmallIcons(nullptr);
}

// Gives null for a number outside the table. The callers use the result without a test, so they
// may pass only numbers of real buttons, not the separator's.
QAction *ctlWPGSQLUser::Button(int index) const
{
    return index >= 0 && index < int(m_buttons.size()) ? m_buttons[size_t(index)] : nullptr;
}

zemobjects::SQLUsers &ctlWPGSQLUser::Users() const
{
    return *m_data->Database()->SQLUsers();
}

void ctlWPGSQLUser::ShowPage(bool &Cancel)
{
    Cancel = false;
    if (Framework())
        Framework()->SetHeaderSubtitle(Subtitle);
    InitPage();
    // The label reads markup, so the user name is escaped: a '<' in it would otherwise start a
    // tag. The text is set before ArrangeControls, since the label's height depends on it.
    lblInfo->SetText(InfoHead
                     + InfoText.arg(zemlabel::LabelMarkup::Literal(m_data->SQLUser()->Username)));
    ArrangeControls();
    SetFocusTarget(lvwSQLUser);
    SetFrameworkButtons();
}

void ctlWPGSQLUser::InitPage()
{
    m_openGroup.reset();
    ShowGroupButtons(false);
    FillList(QString());
    AutoSize();
}

void ctlWPGSQLUser::BackClick(bool &bCancel)
{
    StopFill();
    if (m_openGroup)
        CloseGroup();
    // CloseGroup has just started to fill the top level again, so the fill is stopped a second
    // time before the user list is closed.
    StopFill();
    if (!Users().CloseSQLUsers())
        ConfigPage::ShowError(*m_data->Database());
    // A failed close is reported but does not hold the user on the page.
    bCancel = false;
}

void ctlWPGSQLUser::CloseClick(bool &bCancel)
{
    StopFill();
    if (!Users().CloseSQLUsers())
        ConfigPage::ShowError(*m_data->Database());
    bCancel = false;
}

// An empty groupName lists the top level, groups first and then users; otherwise the members of
// exactly that group are listed. The row named by select is selected once it is listed, which may
// be in a later turn.
void ctlWPGSQLUser::FillList(const QString &groupName, const QString &select)
{
    StopFill();
    lvwSQLUser->ListItems().Clear();
    m_widestKey.clear();
    m_widestName = -1;
    zemobjects::SQLUsers &users = Users();
    const qint32 count = users.Count();
    const auto pass = [&](const std::function<bool(const Entry &)> &listed) {
        for (qint32 index = 1; index <= count; ++index) {
            auto entry = users.Item(index);
            // The entries themselves are queued, not their indexes, so adding or removing a user
            // between two slices does not shift what is still to be listed.
            if (listed(*entry))
                m_fillEntries.push_back(std::move(entry));
        }
    };
    if (groupName.isEmpty()) {
        pass([](const Entry &entry) {
            return entry.ItemType() == zemobjects::zemSQLUserItemTypeGroup;
        });
        pass([](const Entry &entry) {
            return entry.ItemType() == zemobjects::zemSQLUserItemTypeUser
                   && entry.UserMode() != ModeAdmin;
        });
    } else {
        pass([&groupName](const Entry &entry) {
            return entry.ItemType() == zemobjects::zemSQLuserItemTypeUserInGroup
                   && entry.Groupname() == groupName;
        });
    }
    m_fillSelect = select;
    FillSlice(FirstRows);
    // With 1000 entries and a slow machine, 200 rows are listed here and the timer brings the
    // other 800. A list that is finished at once needs no timer, and StopFill just drops the used
    // queue.
    if (RowsPending()) {
        lvwSQLUser->setCursor(Qt::BusyCursor);
        m_fillTimer->start();
    } else {
        StopFill();
    }
}

void ctlWPGSQLUser::FillSlice(size_t atLeast)
{
    QElapsedTimer clock;
    clock.start();
    const QFontMetrics metrics = lvwSQLUser->fontMetrics();
    {
        platform::controls::ListView::RedrawLock lock(lvwSQLUser);
        // Both limits have to be exhausted before the loop ends: at least atLeast rows are listed
        // even if that takes longer than SliceMs, and a fast machine lists more until the time is
        // up.
        for (size_t listed = 0;
             RowsPending() && (listed < atLeast || clock.elapsed() < SliceMs); ++listed) {
            const std::shared_ptr<Entry> entry = std::move(m_fillEntries[m_fillNext++]);
            ListItem &row = AddListItem(*entry);
            // The other columns hold a few words and dates of one width.
            const int name = metrics.horizontalAdvance(row.Text());
            // Measuring the text alone is cheap. Only the widest row found this way is later asked
            // for its full size, with icon and margins.
            if (name > m_widestName) {
                m_widestName = name;
                m_widestKey = row.Key();
            }
            if (!m_fillSelect.isEmpty() && entry->Name() == m_fillSelect) {
                lvwSQLUser->SetSelectedItem(&row);
                m_fillSelect.clear();
                // The caller of FillList may have set the buttons long before this row was listed,
                // so they are brought up to date here.
                SetFrameworkButtons();
            }
        }
    }
}

void ctlWPGSQLUser::FillStep()
{
    // Column sizing goes before pending rows. After AutoSize during a long fill, the columns are
    // first fitted to the rows listed so far, one per turn, then listing goes on, and the columns
    // are fitted once more at the end.
    if (m_sizeNext >= 0) {
        // A column each turn: to the widest of its rows and its caption.
        const QAbstractItemView *view = lvwSQLUser;
        // Asked through the base class, because Qt's tree views declare this function protected.
        // They measure only a limited number of rows, hence the separate look at the widest name
        // below.
        int width = std::max(view->sizeHintForColumn(m_sizeNext),
                             lvwSQLUser->header()->sectionSizeHint(m_sizeNext));
        if (m_sizeNext == 0)
            width = std::max(width, WidestNameWidth());
        lvwSQLUser->ColumnHeaders().Item(m_sizeNext + 1).SetWidthPixels(std::max(1, width));
        if (++m_sizeNext >= lvwSQLUser->ColumnHeaders().Count())
            m_sizeNext = -1;
    } else if (RowsPending()) {
        FillSlice(SliceRows);
        // Listed to the end: the columns fit the last rows too.
        if (!RowsPending())
            m_sizeNext = 0;
    }
    if (!Filling())
        StopFill();
}

// Ends a fill in any state and may be called when none is running. Rows already listed stay, and a
// selection still waiting for its row is dropped.
void ctlWPGSQLUser::StopFill()
{
    m_fillTimer->stop();
    m_fillEntries.clear();
    m_fillNext = 0;
    m_fillSelect.clear();
    m_sizeNext = -1;
    lvwSQLUser->unsetCursor();
}

int ctlWPGSQLUser::WidestNameWidth() const
{
    ListItem *widest = lvwSQLUser->ListItems().Find(m_widestKey);
    const QAbstractItemView *view = lvwSQLUser;
    // A row that was removed or got a new key since it was measured is not found; 0 then leaves
    // the width to the caller's other measure.
    return widest ? view->sizeHintForIndex(lvwSQLUser->indexFromItem(widest)).width() : 0;
}

// Finds a key no other row holds. If Bob is listed as KBob, then BOB finds KBOB taken and gets
// KBOB, the mark and 2. The row passed as self does not count as a holder, so renaming Bob to BOB
// needs no number.
QString ctlWPGSQLUser::RowKey(const QString &name, const ListItem *self) const
{
    const QString key = QStringLiteral("K") + name;
    const auto free = [&](const QString &candidate) {
        const ListItem *holder = lvwSQLUser->ListItems().Find(candidate);
        return !holder || holder == self;
    };
    if (free(key))
        return key;
    for (int number = 2;; ++number) {
        const QString candidate = key + KeyCaseMark + QString::number(number);
        if (free(candidate))
            return candidate;
    }
}

ListItem &ctlWPGSQLUser::AddListItem(Entry &entry)
{
    int image = zemassets::zemResImg16UserBlue;
    if (entry.ItemType() == zemobjects::zemSQLUserItemTypeGroup)
        image = zemassets::zemResImg16Usergroup;
    else if (entry.ItemType() == zemobjects::zemSQLUserItemTypeUser && entry.IsSystemUser())
        image = zemassets::zemResImg16UserRed;
    ListItem &row = lvwSQLUser->ListItems().Add(RowKey(entry.Name(), nullptr), RowText(entry),
                                                m_resource ? m_resource->Image16ID(image) : 0);
    // The exact name: the key cannot tell names apart that differ in case only.
    row.SetTag(entry.Name());
    // The clamp keeps a type outside the table from reading past its ends.
    row.SetSubItems(1, TypeTexts[std::clamp(int(entry.ItemType()), 0, 2)]);
    SetListItem(row, entry);
    return row;
}

// Sets only the columns that editing an entry can change; name and type are set when the row is
// added.
void ctlWPGSQLUser::SetListItem(ListItem &row, Entry &entry)
{
    row.SetSubItems(2, entry.UserModeString());
    row.SetSubItems(3, entry.UserConnect() == ConnectNotExclusive
                           ? QString()
                           : entry.UserConnectString(true));
    row.SetSubItems(4, zemviews::DateTimeText(entry.AlterDate()));
}

std::shared_ptr<Entry> ctlWPGSQLUser::EntryOf(const ListItem *row) const
{
    if (!row)
        return nullptr;
    // Looked up by name on each call rather than held in the row, so a refreshed user list gives
    // its current entry.
    return Users().ItemByName(row->Tag().toString());
}

// Compares the tags one by one, as a search by key would ignore case and could return the wrong
// row. Null also means that a running fill has not reached the entry yet.
ListItem *ctlWPGSQLUser::RowOf(const QString &name) const
{
    const auto &rows = lvwSQLUser->ListItems();
    for (int index = 1; index <= rows.Count(); ++index) {
        if (rows.Item(index).Tag().toString() == name)
            return &rows.Item(index);
    }
    return nullptr;
}

std::shared_ptr<Entry> ctlWPGSQLUser::SelectedEntry() const
{
    return EntryOf(lvwSQLUser->SelectedItem());
}

void ctlWPGSQLUser::tbrSQLUser_ButtonClick(int index)
{
    switch (index) {
    case btnNewUser:
        NewEntry(zemobjects::zemSQLUserItemTypeUser);
        break;
    case btnNewUserGroup:
        NewEntry(zemobjects::zemSQLUserItemTypeGroup);
        break;
    case btnCloseGroup:
        CloseGroup();
        break;
    case btnNewUserInGroup:
        NewEntry(zemobjects::zemSQLuserItemTypeUserInGroup);
        break;
    case btnProperties:
        EditEntry();
        break;
    case btnCopy:
        CopyEntry();
        break;
    case btnDelete:
        DeleteEntry();
        break;
    case btnRename:
        StartRename();
        break;
    default:
        break;
    }
}

// Enter and the double-click: a group opens, a user shows its properties.
void ctlWPGSQLUser::Activate()
{
    const auto entry = SelectedEntry();
    if (!entry)
        return;
    if (entry->ItemType() == zemobjects::zemSQLUserItemTypeGroup)
        OpenGroup();
    else if (Button(btnProperties)->isEnabled())
        EditEntry();
}

void ctlWPGSQLUser::AddReturned(const std::shared_ptr<Entry> &entry)
{
    try {
        Users().Add(entry);
    } catch (const platform::com::AutomationError &) {
        // Another entry of the same name: the server's list tells which stands.
        if (!Users().RefreshSQLUsers())
            ConfigPage::ShowError(*m_data->Database());
        FillList(m_openGroup ? m_openGroup->Groupname() : QString());
        // Runs after FillList, so for a long list it only schedules the column sizing for the
        // timer.
        AutoSize();
        return;
    }
    lvwSQLUser->SetSelectedItem(&AddListItem(*entry));
    AutoSize();
}

void ctlWPGSQLUser::NewEntry(qint32 lItemType)
{
    const auto entry = Users().NewItem();
    if (m_openSheet(SheetNew, entry, lItemType, m_openGroup))
        AddReturned(entry);
    SetFrameworkButtons();
}

void ctlWPGSQLUser::EditEntry()
{
    const auto entry = SelectedEntry();
    if (!entry)
        return;
    if (m_openSheet(SheetEdit, entry, entry->ItemType(), m_openGroup)) {
        // The row is looked up only now, because rows can change while the sheet is open; the
        // shared pointer keeps the entry alive meanwhile.
        if (ListItem *row = RowOf(entry->Name()))
            SetListItem(*row, *entry);
        AutoSize();
    }
    SetFrameworkButtons();
}

void ctlWPGSQLUser::CopyEntry()
{
    const auto source = SelectedEntry();
    if (!source)
        return;
    const auto entry = Users().NewItem();
    // A copy is made as a plain user, matching the Copy button, which is enabled for that type
    // only.
    if (m_openSheet(SheetCopy, entry, zemobjects::zemSQLUserItemTypeUser, source))
        AddReturned(entry);
    SetFrameworkButtons();
}

void ctlWPGSQLUser::DeleteEntry()
{
    const auto entry = SelectedEntry();
    if (!entry)
        return;
    bool bRestrict = false;
    bool confirmed = false;
    if (entry->ItemType() == zemobjects::zemSQLuserItemTypeUserInGroup)
        confirmed = platform::win::MsgBox(DeleteInGroupText.arg(entry->UserName(),
                                                                entry->Groupname()),
                                          platform::win::vbQuestion | platform::win::vbYesNo,
                                          DeleteTitle)
                    == platform::win::vbYes;
    else
        confirmed = m_askDelete(*entry, bRestrict);
    if (confirmed) {
        BeginWork();
        if (entry->Delete(bRestrict)) {
            const QString name = entry->Name();
            const bool group = entry->ItemType() == zemobjects::zemSQLUserItemTypeGroup;
            zemobjects::SQLUsers &users = Users();
            users.Remove(entry->Index());
            // The members went with their group; their entries go too, so that a new group
            // of the same name does not show them.
            for (qint32 index = users.Count(); group && index >= 1; --index) {
                const auto member = users.Item(index);
                if (member->ItemType() == zemobjects::zemSQLuserItemTypeUserInGroup
                    && member->Groupname() == name)
                    users.Remove(index);
            }
            if (ListItem *row = RowOf(name))
                lvwSQLUser->ListItems().Remove(row);
            // The list may have moved to a neighbouring row; it is marked as selected so that the
            // user sees what the next command applies to.
            if (ListItem *row = lvwSQLUser->SelectedItem())
                row->SetSelected(true);
        } else {
            ConfigPage::ShowError(*m_data->Database());
        }
        EndWork();
    }
    SetFrameworkButtons();
}

void ctlWPGSQLUser::StartRename()
{
    if (lvwSQLUser->SelectedItem())
        lvwSQLUser->StartLabelEdit();
}

// Returns true when the new label may stand, false when the edit is to be cancelled. The new name
// is compared with the shown text, not with Name(), which for a member holds the group name too.
// An unchanged name makes no server call, but the label still loses its quotes.
bool ctlWPGSQLUser::RenameEntry(const QString &name, QString &label)
{
    ListItem *row = lvwSQLUser->SelectedItem();
    const auto entry = EntryOf(row);
    if (!entry)
        return false;
    const QString newName = ServerName(name);
    if (newName == RowText(*entry)) {
        label = newName;
        return true;
    }
    BeginWork();
    const bool ok = entry->Rename(newName);
    if (ok) {
        if (entry->ItemType() == zemobjects::zemSQLUserItemTypeGroup) {
            // The members' display names hold the group name.
            if (!Users().RefreshSQLUsers())
                ConfigPage::ShowError(*m_data->Database());
        } else {
            try {
                // Files the entry under its new name in the collection. If that is refused, the
                // list is read from the server again instead.
                Users().Rename(entry->Index());
            } catch (const platform::com::AutomationError &) {
                if (!Users().RefreshSQLUsers())
                    ConfigPage::ShowError(*m_data->Database());
            }
        }
        // Key and tag have to follow the rename: EntryOf finds the entry by the tag, and the old
        // name would no longer lead to it.
        row->SetKey(RowKey(entry->Name(), row));
        row->SetTag(entry->Name());
        label = RowText(*entry);
    } else {
        ConfigPage::ShowError(*m_data->Database());
    }
    EndWork();
    return ok;
}

void ctlWPGSQLUser::OpenGroup()
{
    const auto entry = SelectedEntry();
    if (!entry || entry->ItemType() != zemobjects::zemSQLUserItemTypeGroup)
        return;
    m_openGroup = entry;
    FillList(entry->Groupname());
    ShowGroupButtons(true);
    AutoSize();
    SetFrameworkButtons();
}

void ctlWPGSQLUser::CloseGroup()
{
    // Taken before m_openGroup is reset, so that the group just left is selected again in the top
    // level. Without an open group the name is empty and nothing gets selected.
    const QString name = m_openGroup ? m_openGroup->Name() : QString();
    FillList(QString(), name);
    ShowGroupButtons(false);
    m_openGroup.reset();
    AutoSize();
    SetFrameworkButtons();
}

// Claims Escape while it has a use here: on the list to close a group or end a name edit, and in
// the name editor, which is a widget inside the list.
bool ctlWPGSQLUser::TakesKey(const QObject *receiver, int key) const
{
    if (key != Qt::Key_Escape)
        return false;
    if (receiver == lvwSQLUser)
        return m_openGroup || lvwSQLUser->IsEditingLabel();
    // The editor of a name.
    const auto *widget = qobject_cast<const QWidget *>(receiver);
    return widget && lvwSQLUser->IsEditingLabel() && lvwSQLUser->isAncestorOf(widget);
}

void ctlWPGSQLUser::ShowGroupButtons(bool open)
{
    Button(btnCloseGroup)->setVisible(open);
    Button(btnNewUserInGroup)->setVisible(open);
    Button(btnNewUser)->setVisible(!open);
    Button(btnNewUserGroup)->setVisible(!open);
}

void ctlWPGSQLUser::SetFrameworkButtons()
{
    // Without a current user everything that depends on an entry or on rights is disabled.
    // Properties needs just a selected entry; the other commands need DBA rights, and changing an
    // entry also requires that it is not a system user.
    const auto current = Users().Current();
    const bool dba = current && current->IsDBAUser();
    Button(btnNewUser)->setEnabled(dba);
    Button(btnNewUserGroup)->setEnabled(dba);
    const auto entry = current ? SelectedEntry() : nullptr;
    const bool changeable = entry && dba && !entry->IsSystemUser();
    Button(btnProperties)->setEnabled(bool(entry));
    Button(btnCopy)->setEnabled(changeable
                                && entry->ItemType() == zemobjects::zemSQLUserItemTypeUser);
    Button(btnDelete)->setEnabled(changeable);
    Button(btnRename)->setEnabled(changeable);
    SetButtons(Enabled, Disabled, Hidden, Hidden, Enabled);
    // Enter opens a group or the properties in this list, so no wizard button is kept as the
    // default for it.
    if (Framework())
        Framework()->ClearDefaultButton();
}

// Blocks input during a server call. Each call needs its EndWork on every path, or the window
// stays disabled; EndWork undoes the steps in reverse order.
void ctlWPGSQLUser::BeginWork()
{
    platform::win::SetMousePointer(platform::win::vbHourglass);
    if (Framework())
        Framework()->SetEnabled(false);
    window()->setEnabled(false);
}

void ctlWPGSQLUser::EndWork()
{
    window()->setEnabled(true);
    if (Framework())
        Framework()->SetEnabled(true);
    platform::win::SetMousePointer(platform::win::vbDefault);
}

void ctlWPGSQLUser::AutoSize()
{
    // While a long list is filled, its turns size the columns one by one.
    if (Filling()) {
        m_sizeNext = 0;
        return;
    }
    // The utility sizes all columns, then the first is widened if the widest name noted while
    // listing needs more room.
    zemcommon::modListViewUtil::AutoSizeColumns(lvwSQLUser, true, false, 0);
    const int widest = WidestNameWidth();
    if (widest > lvwSQLUser->columnWidth(0))
        lvwSQLUser->ColumnHeaders().Item(1).SetWidthPixels(widest);
}

void ctlWPGSQLUser::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

void ctlWPGSQLUser::ArrangeControls()
{
    // The list starts below the label, whose height depends on the width, so both are placed again
    // on each resize.
    const int top = ConfigPage::PlaceLabel(lblInfo, 0, 0, width()) + ConfigPage::Gap();
    ConfigPage::PlaceListOverBar(this, lvwSQLUser, tbrSQLUser, top);
}

} // namespace zemconfigurator
