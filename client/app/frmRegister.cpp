/*
 * Runs a dialog that collects servers and their database instances in a checkable list and enters
 * the checked ones in the configuration. AddServer reads the server and port boxes, and
 * EnumerateServer opens a session and appends one server row followed directly by its instance
 * rows. That row order is the only link between a server and its instances: lvwRegister_ItemCheck
 * and RegisterChecked both depend on it. m_applyingChecks marks check changes made by the code, so
 * that the rules for user clicks stay out of them. Prepare must come before exec(), and Unload
 * ends the dialog once, from done() or the destructor.
 */
#include "client/app/frmRegister.h"

#include "assets/Resource.h"
#include "assets/ResourceConstants.h"
#include "client/app/DialogParts_p.h"
#include "client/app/frmServerProperties.h"
#include "client/app/modNetUtil.h"
#include "common/clsHourglass.h"
#include "common/modDBName.h"
#include "common/modListViewUtil.h"
#include "controls/label/Label.h"
#include "controls/pagehost/Framework.h"
#include "objects/session/EnumDatabase.h"
#include "objects/session/EnumDatabases.h"
#include "objects/session/LastError.h"
#include "objects/session/Server.h"
#include "objects/session/Version.h"
#include "platform/basic/Basic.h"
#include "platform/controls/ListView.h"
#include "settings/Configuration.h"
#include "settings/Database.h"
#include "settings/Databases.h"
#include "settings/Server.h"
#include "settings/Servers.h"
#include "settings/Settings.h"
#include "views/core/modGlobal.h"
#include "views/core/modZEMError.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <optional>

namespace zemclient {

namespace {
const QString Caption = QStringLiteral("Add Database Instance");
const QString HeaderTitle = QStringLiteral("Add Servers/Database Instances");
const QString HeaderSubtitle = QStringLiteral("Select database instance(s) to add.");
const QString SelectText = QStringLiteral(
    "Enter a database server from which you will add database instances to the list below.");
const QString ServerLabel = QStringLiteral("Database &Server:");
const QString PortLabel = QStringLiteral("&Port:");
const QString AddText = QStringLiteral("&Add");
const QString OKText = QStringLiteral("&OK");
const QString LocalServer = QStringLiteral("<Local>");
const QString DefaultPort = QStringLiteral("<Default>");
const QString ErrorTitle = QStringLiteral("Error");
const QString ServerKeyPrefix = QStringLiteral("SRV");
const QString PropertiesTip = QStringLiteral("Server Properties");
const QString SelectAllTip = QStringLiteral("Select All");
const QString UnselectAllTip = QStringLiteral("Unselect All");
const QString ClearTip = QStringLiteral("Clear List");

// The kind is kept in the item's tag. An instance row belongs to the nearest server row above it,
// so the list must not be sorted or have rows put in between.
constexpr int KindServer = 0;
constexpr int KindInstance = 1;
// EnumerateServer leaves out instances whose version number is below this.
constexpr qint32 LowestVersion = 0x07010000;
// Bounds both the numbered server settings, 1 to 10, and the server box, which holds one more
// entry for "<Local>".
constexpr int RecentServers = 10;
// Also has to leave room for "<Default>", which is 9 characters long: setMaxLength cuts text set
// by code too, and a cut text would no longer be recognised by PortNumber.
constexpr int PortDigits = 10;
constexpr int ServerBoxWidth = 260;
constexpr int PageWidth = 460;

// The port of the port box: "<Default>" and blanks give 0; none for a text beyond a port.
std::optional<qint32> PortNumber(const QString &text)
{
    const QString trimmed = platform::basic::Trim(text);
    // 0 is a valid result here and differs from an empty optional. Callers must test whether there
    // is a value, not whether it is non-zero, or the default port would be refused.
    if (trimmed.isEmpty() || trimmed == DefaultPort)
        return 0;
    return zemcommon::modDBName::PortOfDigits(trimmed);
}

int Kind(const platform::controls::ListItem &item)
{
    return item.Tag().toInt();
}

QIcon ToolIcon(const zemassets::Resource *resource, int image)
{
    return resource ? QIcon(resource->Image16(image)) : QIcon();
}

QAction *ToolButton(QToolBar *bar, const QString &key, const QString &tip, const QIcon &icon)
{
    QAction *action = bar->addAction(icon, tip);
    action->setObjectName(key);
    action->setToolTip(tip);
    return action;
}

} // namespace

frmRegister::frmRegister(QWidget *parent)
    : QDialog(parent, dialogparts::FixedDialogFlags)
{
    setWindowTitle(Caption);
    const zemassets::Resource *resource = zemviews::modGlobal::Resource();
    frwRegister = new zempagehost::Framework(this);
    frwRegister->setFixedSize(frwRegister->DefaultWidth() / 15 + 80,
                              frwRegister->DefaultHeight() / 15 + 40);

    fraRegister = new QWidget(frwRegister);
    lblSelect = dialogparts::NewMarkupLabel(fraRegister, PageWidth);
    lblSelect->SetLineSpace(15);
    auto *serverLabel = new QLabel(ServerLabel, fraRegister);
    comServer = new QComboBox(fraRegister);
    comServer->setEditable(true);
    // The box must not add typed text by itself on Enter; RememberServer adds a name only after
    // its server has answered.
    comServer->setInsertPolicy(QComboBox::NoInsert);
    comServer->setMinimumWidth(ServerBoxWidth);
    serverLabel->setBuddy(comServer);
    auto *portLabel = new QLabel(PortLabel, fraRegister);
    txtPort = new QLineEdit(fraRegister);
    txtPort->setMaxLength(PortDigits);
    txtPort->setFixedWidth(txtPort->fontMetrics().horizontalAdvance(DefaultPort) + 16);
    portLabel->setBuddy(txtPort);
    cmdAdd = new QPushButton(AddText, fraRegister);
    // Enter in the two entry fields is handled by eventFilter, so this button need not act as a
    // default button.
    cmdAdd->setAutoDefault(false);
    lvwRegister = new platform::controls::ListView(fraRegister);
    lvwRegister->SetCheckboxes(true);
    lvwRegister->SetHideColumnHeaders(true);
    lvwRegister->SetFullRowSelect(true);
    // Three columns: the name, then OS type and OS name for a server row, or version text and
    // InstRoot for an instance row. RegisterChecked reads these texts back, so they are data and
    // not only display.
    for (int column = 0; column < 3; ++column)
        lvwRegister->ColumnHeaders().Add();
    if (resource)
        lvwRegister->SetSmallIcons(resource->ImageList16());
    tbrSelect = new QToolBar(fraRegister);
    tbrSelect->setIconSize(QSize(16, 16));
    btnProperties = ToolButton(tbrSelect, QStringLiteral("Properties"), PropertiesTip,
                               ToolIcon(resource, zemassets::zemResImg16PROPERTIES));
    btnSelectAll = ToolButton(tbrSelect, QStringLiteral("SelectAll"), SelectAllTip,
                              ToolIcon(resource, zemassets::zemResImg16SELECT_ALL));
    btnUnselectAll = ToolButton(tbrSelect, QStringLiteral("UnselectAll"), UnselectAllTip,
                                ToolIcon(resource, zemassets::zemResImg16SELECT_NONE));
    btnClear = ToolButton(tbrSelect, QStringLiteral("Clear"), ClearTip,
                          ToolIcon(resource, zemassets::zemResImg16CLEAR));

    auto *entry = new QGridLayout;
    entry->addWidget(serverLabel, 0, 0);
    entry->addWidget(portLabel, 0, 1);
    entry->addWidget(comServer, 1, 0);
    entry->addWidget(txtPort, 1, 1);
    entry->addWidget(cmdAdd, 1, 2);
    entry->setColumnStretch(0, 1);
    auto *page = new QVBoxLayout(fraRegister);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(4);
    page->addWidget(lblSelect);
    page->addLayout(entry);
    page->addSpacing(8); // the list keeps its distance from the server box
    page->addWidget(lvwRegister, 1);
    page->addWidget(tbrSelect);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(frwRegister);

    // The page's fields come before the frame's buttons.
    QWidget *const order[] = {comServer, txtPort, cmdAdd, lvwRegister, tbrSelect,
                              frwRegister->Button(zempagehost::wbtUser),
                              frwRegister->Button(zempagehost::wbtCancel)};
    // setTabOrder links two widgets at a time, so the chain has to be laid from front to back.
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    comServer->lineEdit()->installEventFilter(this);
    comServer->installEventFilter(this);
    txtPort->installEventFilter(this);
    connect(comServer, &QComboBox::editTextChanged, this, &frmRegister::UpdateServerActions);
    // activated comes only when the user picks an entry. A new server starts with the default
    // port, while setEditText in AddServer does not trigger this and so leaves a port just taken
    // from the name in place.
    connect(comServer, &QComboBox::activated, this, [this] {
        UpdateServerActions();
        txtPort->setText(DefaultPort);
    });
    // Restores the visible default when the field is left blank; PortNumber treats both texts
    // alike.
    connect(txtPort, &QLineEdit::editingFinished, this, [this] {
        if (platform::basic::Trim(txtPort->text()).isEmpty())
            txtPort->setText(DefaultPort);
    });
    connect(txtPort, &QLineEdit::textChanged, this, &frmRegister::UpdateServerActions);
    connect(cmdAdd, &QPushButton::clicked, this, &frmRegister::AddServer);
    connect(lvwRegister, &platform::controls::ListView::ItemCheck, this,
            &frmRegister::lvwRegister_ItemCheck);
    connect(btnProperties, &QAction::triggered, this, &frmRegister::ShowServerProperties);
    connect(btnSelectAll, &QAction::triggered, this, [this] { CheckAll(true); });
    connect(btnUnselectAll, &QAction::triggered, this, [this] { CheckAll(false); });
    connect(btnClear, &QAction::triggered, this, [this] {
        // With no rows left, nothing is checked and the OK button is switched off.
        lvwRegister->ListItems().Clear();
        UpdateOKState();
    });
    connect(frwRegister, &zempagehost::Framework::ShowPageBefore, this,
            [this](qint32 index, bool &) {
                if (index == 1)
                    InitSelectPage();
            });
    // The checked rows are registered first, because accept() goes through done() and unloads the
    // dialog.
    connect(frwRegister, &zempagehost::Framework::UserClick, this, [this] {
        RegisterChecked();
        accept();
    });
    connect(frwRegister, &zempagehost::Framework::CancelClick, this, &QDialog::reject);
    connect(frwRegister, &zempagehost::Framework::CloseClick, this, &QDialog::reject);
}

frmRegister::~frmRegister()
{
    // The boxes outlive this class's part of the dialog: no events or signals of theirs reach
    // it then (the server box that loses the focus as the dialog goes reports its text).
    comServer->removeEventFilter(this);
    comServer->lineEdit()->removeEventFilter(this);
    txtPort->removeEventFilter(this);
    comServer->disconnect(this);
    txtPort->disconnect(this);
    // Does nothing if done() has already run; it covers a dialog destroyed without being closed.
    Unload();
}

// Break suspends the hourglass for the modal loop and Continue resumes it. AddServer, which runs
// inside that loop, does the reverse around its own work.
void frmRegister::ShowModal(std::shared_ptr<zemsettings::Configuration> configuration,
                            RegisterTarget *target, QWidget *owner)
{
    zemcommon::clsHourglass &hourglass = zemcommon::Hourglass();
    hourglass.Show();
    frmRegister dialog(owner);
    dialog.Prepare(std::move(configuration), target);
    hourglass.Hide();
    hourglass.Break();
    dialog.exec();
    hourglass.Continue();
}

// Loads the server box from the settings and sets up the frame with a single page. The
// configuration may be null: the box then offers only "<Local>", and RegisterChecked does nothing.
void frmRegister::Prepare(std::shared_ptr<zemsettings::Configuration> configuration,
                          RegisterTarget *target)
{
    m_configuration = std::move(configuration);
    m_target = target;
    if (const zemassets::Resource *resource = zemviews::modGlobal::Resource()) {
        frwRegister->SetHeaderImage(resource->ImageHeader());
        frwRegister->SetLogo(
            resource->Image48(zemassets::zemResImg48RegistrationWizard).toImage());
    }
    comServer->clear();
    // "<Local>" has to stay at index 0. RememberServer and Unload start at index 1 to pass over
    // it.
    comServer->addItem(LocalServer);
    const auto settings = m_configuration ? m_configuration->Settings() : nullptr;
    for (qint16 i = 1; settings && i <= RecentServers; ++i) {
        const QString name = settings->Server(i);
        // Empty numbers are skipped, so gaps in the settings close up in the box.
        if (!name.isEmpty())
            comServer->addItem(name);
    }
    comServer->setEditText(LocalServer);
    UpdateServerActions();
    txtPort->setText(DefaultPort);

    frwRegister->SetHeaderTitle(HeaderTitle);
    frwRegister->Pages()->Add(fraRegister, zempagehost::wptInterior, QString());
    frwRegister->SetButtonUserCaption(OKText);
    // The frame's user button serves as OK. It starts visible but not enabled, and UpdateOKState
    // enables it once a row is checked.
    frwRegister->SetButtonUserState(zempagehost::wbsVisible);
    frwRegister->SetButtonNextState(zempagehost::wbsHidden);
    frwRegister->SetButtonBackState(zempagehost::wbsHidden);
    frwRegister->SetButtonFinishState(zempagehost::wbsHidden);
    frwRegister->SetButtonCloseState(zempagehost::wbsHidden);
    frwRegister->SetButtonHelpState(zempagehost::wbsHidden);
    frwRegister->SetButtonUser2State(zempagehost::wbsHidden);
    frwRegister->SetButtonCancelState(zempagehost::wbsEnabled);
    comServer->setFocus();
}

void frmRegister::InitSelectPage()
{
    frwRegister->SetHeaderSubtitle(HeaderSubtitle);
    // The subtitle is set each time the page appears, the text of the page only the first time.
    if (!m_prepared) {
        m_prepared = true;
        dialogparts::SetMarkup(lblSelect, SelectText);
    }
    UpdateOKState();
}

void frmRegister::UpdateServerActions()
{
    const bool any = !platform::basic::Trim(comServer->currentText()).isEmpty();
    // This tests whether PortNumber has a value, so "<Default>" with its port 0 enables Add. A
    // server's properties need only a name.
    cmdAdd->setEnabled(any && PortNumber(txtPort->text()));
    btnProperties->setEnabled(any);
}

void frmRegister::UpdateOKState()
{
    bool any = false;
    // List positions count from 1. The loop stops at the first checked row; server rows count as
    // well as instances.
    for (int i = 1; i <= lvwRegister->ListItems().Count() && !any; ++i)
        any = lvwRegister->ListItems().Item(i).Checked();
    frwRegister->SetButtonUserState(any ? zempagehost::wbsEnabled : zempagehost::wbsVisible);
}

bool frmRegister::eventFilter(QObject *watched, QEvent *event)
{
    const bool port = watched == txtPort;
    // The user's keys reach the server box itself (the focus widget), which hands them to its
    // edit field past any filter there: Enter is taken on both.
    const bool server = watched == comServer || watched == comServer->lineEdit();
    if (!server && !port)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        auto *box = port ? txtPort : comServer->lineEdit();
        // Queued, so that the selection is made after the field has finished with the focus event;
        // otherwise the click that gave the focus could set the cursor and undo it.
        QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter gets here even while the Add button is disabled, which is why AddServer checks
            // the port itself. Returning true keeps the key from the dialog, where it could press
            // a default button.
            AddServer();
            return true;
        }
        // Drops printable characters other than digits: "a" is swallowed, "7" passes, and so do
        // keys whose text is a control character. Pasted text does not come this way and is judged
        // by PortNumber.
        if (port && !key->text().isEmpty() && key->key() != Qt::Key_Backspace) {
            const QChar typed = key->text().at(0);
            if (!(typed >= u'0' && typed <= u'9') && typed.isPrint())
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Takes the server from the boxes, lists it and remembers its name if it could be read. The
// hourglass calls must balance on each way out, so the early return repeats Hide and Break.
void frmRegister::AddServer()
{
    zemcommon::clsHourglass &hourglass = zemcommon::Hourglass();
    hourglass.Continue();
    hourglass.Show();
    QString host;
    QString portText;
    zemcommon::modDBName::SplitServerNameText(platform::basic::Trim(comServer->currentText()),
                                              host, portText);
    // A port given within the server name replaces the one in the port box, since the port is read
    // from that box only afterwards. If the part is not numeric, both boxes stay as they are, but
    // host is still the split-off name.
    if (!portText.isEmpty() && zemcommon::modDBName::IsNumericText(portText)) {
        comServer->setEditText(host);
        txtPort->setText(portText);
    }
    const std::optional<qint32> port = PortNumber(txtPort->text());
    if (!port) {
        hourglass.Hide();
        hourglass.Break();
        return;
    }
    if (EnumerateServer(host, *port))
        RememberServer(host);
    UpdateOKState();
    hourglass.Hide();
    hourglass.Break();
}

// Puts a new name at the top of the recent entries, without regard to case when comparing. A name
// already present keeps its position. The settings are written later, by Unload.
void frmRegister::RememberServer(const QString &host)
{
    if (host.toUpper() == LocalServer.toUpper())
        return;
    for (int i = 1; i < comServer->count(); ++i) {
        if (comServer->itemText(i).toUpper() == host.toUpper())
            return;
    }
    const QString text = comServer->currentText();
    comServer->insertItem(1, host);
    // Ten recent names plus "<Local>" make 11 entries. A full box grows to 12 with the insertion,
    // and the last entry, the oldest, goes.
    while (comServer->count() > RecentServers + 1)
        comServer->removeItem(comServer->count() - 1);
    // Inserting and removing can change the current entry and with it the text in the field, so
    // the user's text is put back.
    comServer->setEditText(text);
}

// Returns true if the server's databases could be enumerated, even when nothing was added. A
// server already listed is not refreshed, and its instances are not added again; clearing the list
// first makes that possible. Errors are shown here, so the caller need not report them. The
// session is closed only if it was opened, while CleanUp runs in both cases.
bool frmRegister::EnumerateServer(const QString &host, qint32 port)
{
    auto server = std::make_shared<zemobjects::Server>();
    server->SetName(host);
    server->SetPort(port);
    bool result = false;
    if (!server->OpenSession(QString(), QString(), QString(), QString(), false)) {
        zemviews::modZEMError::ShowLastError(server->LastError().get(), ErrorTitle);
    } else {
        server->GetInfos();
        if (!server->EnumerateDatabases()) {
            zemviews::modZEMError::ShowLastError(server->LastError().get(), ErrorTitle);
        } else {
            result = true;
            // New items come checked; the check rules are for the user's changes.
            m_applyingChecks = true;
            if (!IsListed(server->Name())) {
                auto &item = lvwRegister->ListItems().Add(ServerKeyPrefix + server->Name(),
                                                          server->Name(),
                                                          zemassets::zemResImg16Server);
                item.SetTag(KindServer);
                item.SetSubItems(1, server->OSType());
                item.SetSubItems(2, server->OSName());
                item.SetChecked(true);
                for (const auto &entry : *server->EnumDatabases()) {
                    // Both tests skip just this entry, and the rest of the enumeration goes on.
                    if (entry->Version()->Number() < LowestVersion
                        || IsListed(entry->Name()))
                        continue;
                    // The key uses the entry's Name(), the visible text its DatabaseName().
                    // IsListed compares keys, so the same database name may appear under several
                    // servers as long as Name() differs.
                    auto &instance = lvwRegister->ListItems().Add(ServerKeyPrefix + entry->Name(),
                                                                  entry->DatabaseName(),
                                                                  zemassets::zemResImg16DB);
                    instance.SetTag(KindInstance);
                    instance.SetSubItems(1, entry->Version()->Text());
                    instance.SetSubItems(2, entry->InstRoot());
                    instance.SetChecked(true);
                    zemcommon::modListViewUtil::SetItemIndent(lvwRegister, instance.Index(), 1);
                }
            }
            m_applyingChecks = false;
        }
        server->CloseSession();
    }
    server->CleanUp();
    zemcommon::modListViewUtil::AutoSizeColumns(lvwRegister, false, true, 0);
    return result;
}

bool frmRegister::IsListed(const QString &name) const
{
    return lvwRegister->ListItems().Find(ServerKeyPrefix + name) != nullptr;
}

// Keeps the rule that a checked instance has a checked server above it. The guard is needed
// because SetChecked raises ItemCheck again.
void frmRegister::lvwRegister_ItemCheck(platform::controls::ListItem *item)
{
    if (m_applyingChecks || !item)
        return;
    m_applyingChecks = true;
    auto &items = lvwRegister->ListItems();
    const int position = item->Index();
    if (Kind(*item) == KindServer) {
        // Covers the rows down to the next server. With server A in row 1, its instances in 2 and
        // 3 and server B in 4, unchecking row 1 unchecks 2 and 3 and stops at 4.
        for (int i = position + 1; i <= items.Count() && Kind(items.Item(i)) == KindInstance; ++i)
            items.Item(i).SetChecked(item->Checked());
    } else {
        // Walks up to the nearest server row and checks it. This happens when an instance is
        // unchecked too, so a server stays checked after its last instance is cleared and can be
        // registered alone.
        for (int i = position - 1; i >= 1; --i) {
            if (Kind(items.Item(i)) == KindServer) {
                items.Item(i).SetChecked(true);
                break;
            }
        }
    }
    m_applyingChecks = false;
    UpdateOKState();
}

void frmRegister::CheckAll(bool state)
{
    // Every row gets the same state, so the rule between server and instances holds without the
    // handler, and the OK button is updated once instead of for each row.
    m_applyingChecks = true;
    for (int i = 1; i <= lvwRegister->ListItems().Count(); ++i)
        lvwRegister->ListItems().Item(i).SetChecked(state);
    m_applyingChecks = false;
    UpdateOKState();
}

void frmRegister::ShowServerProperties()
{
    frmServerProperties::ShowProperties(platform::basic::Trim(comServer->currentText()),
                                        m_configuration ? m_configuration->Servers() : nullptr,
                                        this);
    UpdateOKState();
}

// Goes through the list from top to bottom. current, host and port describe the last checked
// server and apply to the instance rows after it. Entries already in the configuration are looked
// up and updated, so registering the same server twice makes no duplicate.
void frmRegister::RegisterChecked()
{
    if (!m_configuration)
        return;
    zemcommon::clsHourglass &hourglass = zemcommon::Hourglass();
    hourglass.Continue();
    hourglass.Show();
    const auto servers = m_configuration->Servers();
    std::shared_ptr<zemsettings::Server> current;
    QString host;
    qint32 port = 0;
    auto &items = lvwRegister->ListItems();
    for (int i = 1; i <= items.Count(); ++i) {
        const platform::controls::ListItem &item = items.Item(i);
        if (Kind(item) == KindServer) {
            // current still points to the previous server after this. That is harmless to the
            // registration only because no checked instance can follow an unchecked server;
            // without the check rules, instances would be filed under the wrong server.
            if (!item.Checked())
                continue;
            // Starts from 0, the same value PortNumber gives for the default port, so no port of
            // an earlier server is carried into the split.
            port = 0;
            zemcommon::modDBName::SplitServerName(item.Text(), host, port);
            const QString name = zemcommon::modDBName::MakeServerNameByPort(host, port);
            current = servers->ItemByName(name);
            if (!current) {
                current = servers->Add(name);
                // The target hears only of servers that are new to the configuration.
                if (m_target && current)
                    m_target->ServerAdd(current.get());
            }
            // If the entry could not be made, current is null and the instance rows of this server
            // are passed over as well.
            if (!current)
                continue;
            current->SetOSType(item.SubItems(1));
            current->SetOSName(item.SubItems(2));
            const QString comment = modNetUtil::GetServerComment(host);
            // An empty answer leaves a comment already stored as it is.
            if (!comment.isEmpty())
                current->SetComment(comment);
        } else if (current && item.Checked()) {
            const QString name = zemcommon::modDBName::MakeDBNameByPort(host, port, item.Text());
            auto entry = current->Databases()->ItemByName(name);
            if (!entry)
                entry = current->Databases()->Add(
                    zemcommon::modDBName::MakeServerNameByPort(host, port), item.Text(),
                    QString(), QString());
            // Runs for found and new entries alike, so registering an instance again brings its
            // version up to date.
            if (entry)
                entry->SetVersion(item.SubItems(1));
        } else if (current && m_target) {
            m_target->TreeSetServer(current.get());
        }
    }
    if (m_target) {
        m_target->Tree2Combo();
        // current is now the last checked server in the list: with A and B both checked, B ends up
        // selected. If no server was checked, the selection is left alone.
        if (current)
            m_target->ServerSelect(current.get());
    }
    hourglass.Hide();
}

// accept() and reject() both end here, so the recent servers are saved on Cancel as well as on OK.
void frmRegister::done(int result)
{
    Unload();
    QDialog::done(result);
}

void frmRegister::Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    // A dialog that was never prepared has no configuration, and the stored names then stay
    // untouched.
    if (const auto settings = m_configuration ? m_configuration->Settings() : nullptr) {
        // All ten numbers are cleared first, so a shorter list leaves no old names behind. With
        // "<Local>", a and b in the box, 1 becomes a, 2 becomes b, and 3 to 10 stay empty.
        for (qint16 i = 1; i <= RecentServers; ++i)
            settings->SetServer(i, QString());
        for (int i = 1; i < comServer->count() && i <= RecentServers; ++i)
            settings->SetServer(qint16(i), comServer->itemText(i));
    }
    frwRegister->CleanUp();
}

} // namespace zemclient
