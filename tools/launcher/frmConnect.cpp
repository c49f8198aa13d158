/*
 * Shows the modal dialog that asks for server, database, user and the options of one tool, and
 * keeps the answers in m_data. The constructor builds the widgets for every tool type once, with
 * the option panels hidden. Connect then runs the cycle: Prepare fills the fields from m_data and
 * shows the panel for its ApplicationType, exec waits for the user, and StoreAnswers writes back
 * only after OK. The type therefore has to be in m_data before Connect. While the dialog is open,
 * text changes run ApplyOkRule, which enables or disables OK.
 */
#include "tools/launcher/frmConnect.h"

#include "platform/win/MsgBox.h"
#include "platform/shell/Shell.h"
#include "tools/launcher/BrowseForFolder.h"
#include "tools/launcher/ProgramSearch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zemlauncher {

namespace {

const QString Caption = QStringLiteral("Pelox Connect");
const QString DatabaseFrame = QStringLiteral("Connect to database:");
const QString ServerLabel = QStringLiteral("&Server:");
const QString DatabaseLabel = QStringLiteral("&Database:");
const QString UserFrame = QStringLiteral("Authorisation:");
const QString UserLabel = QStringLiteral("&User Name:");
const QString PasswordLabel = QStringLiteral("&Password:");
const QString OkText = QStringLiteral("&OK");
const QString CancelText = QStringLiteral("&Cancel");
const QString OptionsFrame = QStringLiteral("Options");
const QString OracleText = QStringLiteral("co&nnect mode \"Oracle\"");
const QString AutoCommitText = QStringLiteral("connect mode \"Auto Commit Off\"");
const QString ConfigFileLabel = QStringLiteral("&Configuration &File:");
const QString IntervalLabel = QStringLiteral("&Interval (sec):");
const QString NumberLabel = QStringLiteral("&Number:");
const QString OutDirLabel = QStringLiteral("O&utput Directory:");
const QString OutLevelLabel = QStringLiteral("Output &Level:");
const QString ClearOutLabel = QStringLiteral("Cl&ear Output Dir.:");
const QString ArgumentsLabel = QStringLiteral("Co&mmand Line Arguments:");
const QString BrowseText = QStringLiteral("...");
// Position and first character must agree: Prepare uses the stored level as the index into this
// list, and StoreAnswers stores the first character of the chosen entry. A new entry therefore
// goes at the end and needs a single digit.
const QString OutLevels[] = {QStringLiteral("0 - None"), QStringLiteral("1 - General"),
                             QStringLiteral("2 - + Conditions, Values"), QStringLiteral("3 - + User Action"),
                             QStringLiteral("4 - + Description")};
const QString ConfigFileTitle = QStringLiteral("Select the Configuration File for DB Analyzer");
const QString ConfigFileFilter = QStringLiteral("Configuration Files(*.cfg)|*.cfg|All Files|*.*");
const QString OutDirTitle = QStringLiteral("Please select a folder for DB Analyzer protocol files:");
const QString PasswordVisible = QStringLiteral(
    "This tool takes the password on its command line, where other users of this machine can see it while the tool runs.");

// Separate bits, joined with | in cmd3ConfigFile_Click; together they make 0x5804.
constexpr int cdlOFNHideReadOnly = 0x4;
constexpr int cdlOFNPathMustExist = 0x800;
constexpr int cdlOFNFileMustExist = 0x1000;
constexpr int cdlOFNShareAware = 0x4000;

// A field that selects its whole text when it receives the focus.
class SelectingLineEdit final : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        QLineEdit::focusInEvent(event);
        // The selection waits until the current event is done. When a mouse click brings the
        // focus, the press is handled after this event and would place the cursor and clear a
        // selection made here.
        QTimer::singleShot(0, this, [this] { selectAll(); });
    }
};

// Digits only, at most five; a text of "0" alone is emptied at once.
QLineEdit *DigitsField(QWidget *parent)
{
    auto *field = new SelectingLineEdit(parent);
    field->setMaxLength(5);
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
    // textChanged also fires for setText, so a "0" set by Prepare is emptied as well. clear()
    // raises the signal once more with an empty text, which fails the comparison and ends the
    // chain.
    QObject::connect(field, &QLineEdit::textChanged, field, [field](const QString &text) {
        if (text == QStringLiteral("0"))
            field->clear();
    });
    return field;
}

// The up-down control beside a digits field: one up or down, an empty field counting as 0.
QWidget *UpDown(QLineEdit *field, const QString &name)
{
    auto *control = new QWidget(field->parentWidget());
    control->setObjectName(name);
    auto *layout = new QVBoxLayout(control);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const int step : {1, -1}) {
        auto *button = new QToolButton(control);
        button->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(16, field->sizeHint().height() / 2);
        layout->addWidget(button);
        QObject::connect(button, &QToolButton::clicked, field, [field, step] {
            // An empty field reads as 0, so one up gives 1 and one down gives -1, which is raised
            // to 0 and shown as empty. At 99999 a further up stays there, which keeps the text
            // within the field's five digits.
            const int value = qBound(0, field->text().toInt() + step, 99999);
            field->setText(value == 0 ? QString() : QString::number(value));
        });
    }
    return control;
}

// Trims as StoreAnswers does, so a field of blanks counts as empty here and cannot pass the OK
// rule only to be stored as an empty answer.
bool Filled(const QString &text)
{
    return !text.trimmed().isEmpty();
}

// Must name the same types for which BuildToolCommand calls ConnectionPart with passwordInUser
// true; otherwise the notice in the dialog would not match what the tool is given.
bool HasPasswordOnCommandLine(int type)
{
    return type == toolQuerdesk || type == toolAnalyzer || type == toolCommandLine;
}

} // namespace

// The order of the steps matters: fraOptions must exist before the Make methods, which use it as
// parent, and these must run before the tab order is set, because they create the option fields
// listed there. Labels and frames that Prepare changes later are members; the others stay local
// and belong to their Qt parents.
frmConnect::frmConnect(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(Caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    auto *picInfo = new QFrame(this);
    // A plain child frame does not paint its own background unless asked to. Text is set to black
    // along with the white, so the header stays readable under a dark colour scheme.
    picInfo->setAutoFillBackground(true);
    QPalette white = picInfo->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    picInfo->setPalette(white);
    picInfo->setFrameShape(QFrame::StyledPanel);
    m_imgProgram = new QLabel(picInfo);
    m_imgProgram->setFixedSize(32, 32);
    m_lblProgram = new QLabel(QStringLiteral("<Program>"), picInfo);
    m_lblVersion = new QLabel(QStringLiteral("<Version>"), picInfo);
    m_lblDate = new QLabel(QStringLiteral("<Date>"), picInfo);
    m_lblPath = new QLabel(QStringLiteral("<Path>"), picInfo);
    QFont bold = m_lblProgram->font();
    bold.setBold(true);
    m_lblProgram->setFont(bold);
    m_lblVersion->setFont(bold);

    auto *fraDatabase = new QGroupBox(DatabaseFrame, this);
    txtServer = new SelectingLineEdit(fraDatabase);
    txtDatabase = new SelectingLineEdit(fraDatabase);
    auto *lblServer = new QLabel(ServerLabel, fraDatabase);
    m_lblDatabase = new QLabel(DatabaseLabel, fraDatabase);
    lblServer->setBuddy(txtServer);
    m_lblDatabase->setBuddy(txtDatabase);

    m_fraUser = new QGroupBox(UserFrame, this);
    txtUser = new SelectingLineEdit(m_fraUser);
    txtPassword = new SelectingLineEdit(m_fraUser);
    txtPassword->setEchoMode(QLineEdit::Password);
    auto *lblUser = new QLabel(UserLabel, m_fraUser);
    auto *lblPassword = new QLabel(PasswordLabel, m_fraUser);
    lblUser->setBuddy(txtUser);
    lblPassword->setBuddy(txtPassword);
    lblPasswordVisible = new QLabel(PasswordVisible, this);
    lblPasswordVisible->setWordWrap(true);
    lblPasswordVisible->hide();

    cmdOK = new QPushButton(OkText, this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(CancelText, this);

    fraOptions = new QGroupBox(OptionsFrame, this);
    fraOptions->hide();

    // Layout
    auto *header = new QGridLayout(picInfo);
    header->addWidget(m_imgProgram, 0, 0, 2, 1, Qt::AlignTop);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    titleRow->addWidget(m_lblProgram);
    titleRow->addWidget(m_lblVersion);
    titleRow->addWidget(m_lblDate);
    titleRow->addStretch();
    header->addLayout(titleRow, 0, 1);
    header->addWidget(m_lblPath, 1, 1);
    header->setColumnStretch(1, 1);

    auto *databaseForm = new QFormLayout(fraDatabase);
    databaseForm->addRow(lblServer, txtServer);
    databaseForm->addRow(m_lblDatabase, txtDatabase);
    auto *userForm = new QFormLayout(m_fraUser);
    userForm->addRow(lblUser, txtUser);
    userForm->addRow(lblPassword, txtPassword);

    auto *fields = new QVBoxLayout;
    fields->addWidget(fraDatabase);
    fields->addWidget(m_fraUser);
    fields->addWidget(lblPasswordVisible);
    auto *buttons = new QVBoxLayout;
    buttons->addSpacing(8);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    auto *middle = new QHBoxLayout;
    middle->addLayout(fields, 1);
    middle->addLayout(buttons);

    auto *optionsLayout = new QVBoxLayout(fraOptions);
    // All three panels go into the layout now; a hidden one takes no space, so the frame later
    // fits the panel that Prepare shows.
    optionsLayout->addWidget(MakeSqlPanel());
    optionsLayout->addWidget(MakeAnalyzerPanel());
    optionsLayout->addWidget(MakeArgumentsPanel());

    auto *main = new QVBoxLayout(this);
    main->addWidget(picInfo);
    main->addLayout(middle);
    main->addWidget(fraOptions);
    // Ties the dialog's size to its layout, so it grows by itself when Prepare shows the options
    // frame or the password notice, and the user cannot resize it.
    main->setSizeConstraint(QLayout::SetFixedSize);

    // Both frames' fields start at one edge.
    int labelWidth = 0;
    for (QLabel *label : {lblServer, m_lblDatabase, lblUser, lblPassword})
        labelWidth = qMax(labelWidth, label->sizeHint().width());
    for (QLabel *label : {lblServer, m_lblDatabase, lblUser, lblPassword})
        label->setMinimumWidth(labelWidth);

    // Fields in reading order, the buttons last.
    QWidget *order[] = {txtServer, txtDatabase, txtUser, txtPassword, chk2Oracle, chk4AutoCommitOff,
                        txt3ConfigFile, txt3Interval, txt3Number, txt3OutDir, cmb3OutLevel, chk3ClearOut,
                        txt5Arguments, cmdOK, cmdCancel};
    // Each call links one neighbouring pair, so the 15 entries need 14 calls, starting at index 1.
    // Tab passes over hidden fields, so one chain serves every tool type.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Connections
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // These are the five texts that OkAllowed reads; a field added to the rule has to be added
    // here too, or OK would not follow its changes.
    for (QLineEdit *field : {txtServer, txtDatabase, txtUser, txtPassword, txt3OutDir})
        connect(field, &QLineEdit::textChanged, this, &frmConnect::ApplyOkRule);
}

QWidget *frmConnect::MakeSqlPanel()
{
    auto *panel = new QWidget(fraOptions);
    chk2Oracle = new QCheckBox(OracleText, panel);
    chk4AutoCommitOff = new QCheckBox(AutoCommitText, panel);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(chk2Oracle);
    layout->addWidget(chk4AutoCommitOff);
    // Prepare finds the panel by this object name, so the text has to match the one there; the
    // same holds for picOptions3 and picOptions5.
    panel->setObjectName(QStringLiteral("picOptions2"));
    panel->hide();
    return panel;
}

QWidget *frmConnect::MakeAnalyzerPanel()
{
    auto *panel = new QWidget(fraOptions);
    txt3ConfigFile = new SelectingLineEdit(panel);
    auto *cmd3ConfigFile = new QToolButton(panel);
    cmd3ConfigFile->setText(BrowseText);
    cmd3ConfigFile->setObjectName(QStringLiteral("cmd3ConfigFile"));
    txt3Interval = DigitsField(panel);
    lbl3IntervalInfo = new QLabel(panel);
    txt3Number = DigitsField(panel);
    txt3OutDir = new SelectingLineEdit(panel);
    auto *cmd3OutDir = new QToolButton(panel);
    cmd3OutDir->setText(BrowseText);
    cmd3OutDir->setObjectName(QStringLiteral("cmd3OutDir"));
    cmb3OutLevel = new QComboBox(panel);
    for (const QString &level : OutLevels)
        cmb3OutLevel->addItem(level);
    chk3ClearOut = new QCheckBox(panel);

    auto *form = new QFormLayout(panel);
    form->setContentsMargins(0, 0, 0, 0);
    // Puts the field and its extra controls side by side in one form row. The caption is built by
    // hand because addRow with a layout sets no buddy, and the label's shortcut key needs one to
    // reach the field.
    const auto row = [&](const QString &label, QWidget *field, std::initializer_list<QWidget *> extras) {
        auto *line = new QHBoxLayout;
        line->addWidget(field, 1);
        for (QWidget *extra : extras)
            line->addWidget(extra);
        auto *caption = new QLabel(label, panel);
        caption->setBuddy(field);
        form->addRow(caption, line);
    };
    row(ConfigFileLabel, txt3ConfigFile, {cmd3ConfigFile});
    row(IntervalLabel, txt3Interval, {UpDown(txt3Interval, QStringLiteral("upd3Interval")), lbl3IntervalInfo});
    row(NumberLabel, txt3Number, {UpDown(txt3Number, QStringLiteral("updNumber"))});
    row(OutDirLabel, txt3OutDir, {cmd3OutDir});
    row(OutLevelLabel, cmb3OutLevel, {});
    row(ClearOutLabel, chk3ClearOut, {});
    // Reserves room for the longest text the five digits allow, 99999 seconds, so the row does not
    // shift while the user types.
    lbl3IntervalInfo->setMinimumWidth(lbl3IntervalInfo->fontMetrics().horizontalAdvance(QStringLiteral("27h 46m 39s ")));
    txt3Interval->setMaximumWidth(txt3Interval->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 40);
    txt3Number->setMaximumWidth(txt3Interval->maximumWidth());
    panel->setObjectName(QStringLiteral("picOptions3"));
    panel->hide();

    connect(cmd3ConfigFile, &QToolButton::clicked, this, &frmConnect::cmd3ConfigFile_Click);
    connect(cmd3OutDir, &QToolButton::clicked, this, &frmConnect::cmd3OutDir_Click);
    connect(txt3Interval, &QLineEdit::textChanged, this,
            [this](const QString &seconds) { lbl3IntervalInfo->setText(IntervalInfo(seconds.toInt())); });
    return panel;
}

// One field serves three tool types; StoreAnswers decides by type whether its text becomes
// PingArguments or DCLArguments.
QWidget *frmConnect::MakeArgumentsPanel()
{
    auto *panel = new QWidget(fraOptions);
    txt5Arguments = new SelectingLineEdit(panel);
    auto *caption = new QLabel(ArgumentsLabel, panel);
    caption->setBuddy(txt5Arguments);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption);
    layout->addWidget(txt5Arguments);
    panel->setObjectName(QStringLiteral("picOptions5"));
    panel->hide();
    return panel;
}

void frmConnect::SetHeader(const QPixmap &picture, const QString &program, const QString &version,
                           const QString &date, const QString &path)
{
    m_imgProgram->setPixmap(picture);
    m_lblProgram->setText(program);
    m_lblVersion->setText(version);
    m_lblDate->setText(date);
    m_lblPath->setText(path);
}

// Splits the seconds into hours, minutes and seconds and leaves out parts that are zero: 3605
// gives "1h 5s ". For 99999 the hours are 27, the remainder 2799 gives 46 minutes, and 39 seconds
// are left. Each part ends in a blank; zero or less gives an empty text.
QString frmConnect::IntervalInfo(int seconds)
{
    QString info;
    if (seconds <= 0)
        return info;
    if (const int hours = seconds / 3600; hours > 0)
        info += QString::number(hours) + QStringLiteral("h ");
    if (const int minutes = seconds % 3600 / 60; minutes > 0)
        info += QString::number(minutes) + QStringLiteral("m ");
    if (const int rest = seconds % 60; rest > 0)
        info += QString::number(rest) + QStringLiteral("s ");
    return info;
}

// The two route checkers need only a server. Every other type needs database, user and password,
// while the server may stay empty. The analyzer also needs an output folder once a server is
// given: with srv1 and no folder the result is false, with neither it is true.
bool frmConnect::OkAllowed(int applicationType, const QString &server, const QString &database,
                           const QString &user, const QString &password, const QString &outDir)
{
    if (applicationType == toolXProbe || applicationType == toolSqlProbe)
        return Filled(server);
    if (!Filled(database) || !Filled(user) || !Filled(password))
        return false;
    return applicationType != toolAnalyzer || !Filled(server) || Filled(outDir);
}

// Reads the fields and not m_data, which keeps the old answers until OK; only the tool type comes
// from there.
void frmConnect::ApplyOkRule()
{
    cmdOK->setEnabled(OkAllowed(m_data.ApplicationType, txtServer->text(), txtDatabase->text(),
                                txtUser->text(), txtPassword->text(), txt3OutDir->text()));
}

// After Cancel m_data is as it was before the call, because Prepare only reads it and StoreAnswers
// is skipped.
bool frmConnect::Connect()
{
    Prepare();
    const bool confirmed = exec() == QDialog::Accepted;
    if (confirmed)
        StoreAnswers();
    return confirmed;
}

// Types without options, such as toolZemwork, get no panel name, and the options frame stays
// hidden.
void frmConnect::Prepare()
{
    const int type = m_data.ApplicationType;
    const char *panelName = type == toolQuerdesk ? "picOptions2"
                            : type == toolAnalyzer ? "picOptions3"
                            : (type == toolXProbe || type == toolSqlProbe || type == toolCommandLine) ? "picOptions5"
                                                                                                   : nullptr;
    if (panelName) {
        m_panel = fraOptions->findChild<QWidget *>(QString::fromLatin1(panelName));
        m_panel->show();
        fraOptions->show();
    }
    const bool routed = !m_data.VARNRouter.isEmpty();
    // A router string takes the place of the server and is locked, with the button colour as a
    // sign. StoreAnswers reads this same field, so after OK m_data.Server holds the router string.
    txtServer->setText(routed ? m_data.VARNRouter : m_data.Server);
    txtServer->setReadOnly(routed);
    QPalette serverPalette = txtServer->palette();
    serverPalette.setColor(QPalette::Base, palette().color(routed ? QPalette::Button : QPalette::Base));
    txtServer->setPalette(serverPalette);
    txtDatabase->setText(m_data.Database);
    txtUser->setText(m_data.User);
    txtPassword->setText(m_data.Password);
    if (type == toolAnalyzer) {
        txt3Interval->setText(m_data.DBAInterval);
        // Set directly as well, because setText with an unchanged text emits no textChanged and
        // the label would keep its old content.
        lbl3IntervalInfo->setText(IntervalInfo(txt3Interval->text().toInt()));
        txt3Number->setText(m_data.DBANumber);
        txt3OutDir->setText(m_data.DBAOutDir);
        // A stored "3" selects index 3. An empty, non-numeric or out-of-range level, such as "9"
        // with five entries, falls back to index 0.
        const int level = m_data.DBAOutLevel.isEmpty() ? 0 : m_data.DBAOutLevel.toInt();
        cmb3OutLevel->setCurrentIndex(level >= 0 && level < cmb3OutLevel->count() ? level : 0);
    }
    lblPasswordVisible->setVisible(HasPasswordOnCommandLine(type));
    // The signals alone are not enough: when the stored answers equal what the fields already
    // hold, none is emitted, yet the rule also depends on the tool type.
    ApplyOkRule();
    // Picks the first empty connection field: with server and database filled in and no user, the
    // focus goes to txtUser. It stays null when all four are filled and for the route checkers,
    // and Qt's own choice of focus then stands.
    m_firstFocus = nullptr;
    if (type == toolXProbe || type == toolSqlProbe) {
        m_lblDatabase->setEnabled(false);
        txtDatabase->setEnabled(false);
        m_fraUser->setEnabled(false);
    } else {
        for (QLineEdit *field : {txtServer, txtDatabase, txtUser, txtPassword}) {
            if (field->text().isEmpty()) {
                m_firstFocus = field;
                break;
            }
        }
    }
    m_firstPaint = true;
}

// Writes the connection fields for every type but only the options of the current one; those of
// other tools keep their earlier values in m_data.
void frmConnect::StoreAnswers()
{
    m_data.Server = txtServer->text().trimmed();
    m_data.Database = txtDatabase->text().trimmed();
    m_data.User = txtUser->text().trimmed();
    m_data.Password = txtPassword->text().trimmed();
    switch (m_data.ApplicationType) {
    case toolQuerdesk:
        m_data.SQLOracle = chk2Oracle->isChecked();
        m_data.SQLAutoCommitOff = chk4AutoCommitOff->isChecked();
        break;
    case toolAnalyzer:
        // Every answer is taken as chosen, "0 - None" and an empty interval included.
        m_data.DBAConfigFile = txt3ConfigFile->text().trimmed();
        m_data.DBAInterval = txt3Interval->text().trimmed();
        m_data.DBANumber = txt3Number->text().trimmed();
        m_data.DBAOutDir = txt3OutDir->text().trimmed();
        // Keeps only the digit, so "2 - + Conditions, Values" is stored as "2", the form that
        // Prepare reads back and BuildToolCommand passes after -c.
        m_data.DBAOutLevel = cmb3OutLevel->currentText().left(1);
        m_data.DBAClearOut = chk3ClearOut->isChecked();
        break;
    case toolXProbe:
    case toolSqlProbe:
        m_data.PingArguments = txt5Arguments->text().trimmed();
        break;
    case toolCommandLine:
        m_data.DCLArguments = txt5Arguments->text().trimmed();
        break;
    default:
        break;
    }
}

// The focus is set here because a field counts as visible only once the window is shown; Prepare
// can do no more than remember it. The flag limits this to the first show after Prepare, so a
// later show event does not pull the focus away from where the user is.
void frmConnect::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_firstPaint)
        return;
    m_firstPaint = false;
    if (m_firstFocus && m_firstFocus->isVisible())
        m_firstFocus->setFocus(Qt::OtherFocusReason);
}

// request.fileName works both ways: it goes in as the stored file and comes back as the chosen
// one. The choice reaches only the field; m_data gets it from StoreAnswers after OK, and the field
// stays as it is when FileDialog returns false.
void frmConnect::cmd3ConfigFile_Click()
{
    platform::win::FileDialogRequest request;
    request.save = false;
    request.title = ConfigFileTitle;
    request.initDir = m_data.DBAConfigPath;
    request.fileName = m_data.DBAConfigFile;
    request.filter = ConfigFileFilter;
    request.filterIndex = 1;
    request.flags = cdlOFNHideReadOnly | cdlOFNPathMustExist | cdlOFNFileMustExist | cdlOFNShareAware;
    if (platform::win::Dialogs()->FileDialog(request))
        txt3ConfigFile->setText(request.fileName);
}

void frmConnect::cmd3OutDir_Click()
{
    QString start = txt3OutDir->text().trimmed();
    // With nothing entered yet, browsing begins at the program folder.
    if (start.isEmpty())
        start = platform::shell::ProgramFolder();
    txt3OutDir->setText(BrowseForFolder::BrowseForFolder(this, OutDirTitle, start));
}

} // namespace zemlauncher
