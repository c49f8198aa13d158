/*
 * Runs the property sheet in which a backup medium is created, edited or copied, either as a
 * single medium or as a parallel one whose parts fill the rows of two grids. The three public
 * entry points store their settings and meet in Open, which reads the limits and defaults from the
 * database, has PreparePage fill the widgets, and then blocks in exec. Whether m_medium is set
 * separates editing from creating, and m_source carries the medium to copy. While m_filling is
 * set, the backup type and device type handlers return at once, so PreparePage calls them by hand
 * when the page is complete. Backup type, device type and tool type influence one another through
 * these handlers.
 */
#include "views/backup/frmPPGMedium.h"

#include "views/backup/MediaRules.h"
#include "views/backup/MediumPageRules.h"
#include "views/core/clsHourglass.h"
#include "views/core/modGlobal.h"
#include "views/core/modZEMError.h"

#include "assets/Resource.h"
#include "common/modSelectText.h"
#include "controls/grid/Grid.h"
#include "controls/label/Label.h"
#include "objects/backup/Backup.h"
#include "objects/backup/Media.h"
#include "objects/backup/Medium.h"
#include "objects/configuration/Parameters.h"
#include "objects/session/Database.h"
#include "objects/session/Version.h"
#include "platform/basic/Basic.h"
#include "platform/com/PropertyBag.h"
#include "platform/controls/ListView.h"
#include "platform/win/MsgBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace zemviews {

namespace {
using namespace platform::win;
using platform::basic::Trim;

const QString FormCaption = QStringLiteral("Medium");
const QString CaptionPrefix = QStringLiteral("Medium Properties");
const QString CaptionNew = QStringLiteral(" - New Medium");
const QString TabGeneral = QStringLiteral("&General");
const QString TabExtended = QStringLiteral("&Extended");
const QString TabLabel = QStringLiteral("&Label");
const QString NameText = QStringLiteral("&Name:");
const QString BackupTypeText = QStringLiteral("&Backup Type:");
const QString DeviceTypeText = QStringLiteral("&Device Type:");
const QString ToolTypeText = QStringLiteral("Backup &Tool:");
const QString LocationText = QStringLiteral("&Device/&File:");
const QString SizeText = QStringLiteral("&Size:");
const QString UnitText = QStringLiteral("&Unit:");
const QString OverwriteText = QStringLiteral("O&verwrite:");
const QString BlocksizeText = QStringLiteral("&Block Size:");
const QString PagesText = QStringLiteral("Pages");
const QString AutoloaderText = QStringLiteral("&Autoloader:");
const QString OSCommandText = QStringLiteral("&OS Command:");
// Indexed by the backup type codes below, so the order here and the values of CodeComplete,
// CodeIncremental and CodeLog must change together.
const QString BackupTypeNames[] = {QStringLiteral("Complete Data"),
                                   QStringLiteral("Incremental Data"),
                                   QStringLiteral("Log Backup")};
// Indexed by CodeFile, CodeTape and CodePipe in the same way.
const QString DeviceTypeNames[] = {QStringLiteral("File"), QStringLiteral("Tape"),
                                   QStringLiteral("Pipe")};
// The position in this array is the unit number used throughout: it is the index in m_cmbUnit, the
// meaning of m_defaultUnit and the row of the size panel. With 1 as the default unit, sizes are
// shown in MB.
const QString UnitNames[] = {QStringLiteral("KB"), QStringLiteral("MB"), QStringLiteral("GB"),
                             QStringLiteral("Pages")};
const QString GridName = QStringLiteral("Name");
const QString GridLocation = QStringLiteral("Device/File");
const QString GridSize = QStringLiteral("Size");
const QString GridOSCommand = QStringLiteral("OSCommand");
const QString ErrorTitle = QStringLiteral("Error");
const QString ListItemMark = QStringLiteral("<img 0> <li>");
const QString ParameterDevices = QStringLiteral("MAXBACKUPDEVS");
const QString ParameterBlockCount = QStringLiteral("BACKUP_BLOCK_CNT");
const QString DefaultBlockSize = QStringLiteral("medium_put <block_size>");

// These codes serve both as array index and as item data of the combo boxes. ShowMedium looks up
// the medium's own BackupType and DeviceType among them without converting, so the values have to
// agree with those a Medium returns.
constexpr int CodeComplete = 0;
constexpr int CodeIncremental = 1;
constexpr int CodeLog = 2;
constexpr int CodeFile = 0;
constexpr int CodeTape = 1;
constexpr int CodePipe = 2;
constexpr int DefaultRows = 32;
// The grids take column widths in twips, so a width of 48 pixels is passed as 48 * 15 = 720.
constexpr int TwipsPerPixel = 15;
// Page positions count from 1, so 2 is the second AddPage call in the constructor. Reordering the
// tabs means changing this value too.
constexpr int PageExtended = 2;

// The buddy is what makes the & in a caption work: the shortcut letter moves the focus to that
// widget.
QLabel *Caption(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

// All three tabs are built before Connect, because it wires widgets from each of them, among them
// m_cmdReadLabel and m_txtFileNumber, which the General and Extended builders do not create. The
// order of the AddPage calls fixes the positions that PageSwitched compares with.
frmPPGMedium::frmPPGMedium(QWidget *parent)
    : PropertySheet(parent)
{
    setWindowTitle(FormCaption);
    BuildGeneralTab();
    BuildExtendedTab();
    BuildLabelTab();
    AddPage(m_tabGeneral, TabGeneral);
    AddPage(m_tabExtended, TabExtended);
    AddPage(m_tabLabel, TabLabel);
    Connect();
    resize(460, 440);
}

frmPPGMedium::~frmPPGMedium() = default;

void frmPPGMedium::BuildGeneralTab()
{
    m_tabGeneral = new QWidget(this);
    m_imgMedium = new QLabel(m_tabGeneral);
    m_imgMedium->setFixedSize(32, 32);
    m_txtName = new QLineEdit(m_tabGeneral);
    auto *separator = new QFrame(m_tabGeneral);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    m_cmbBackupType = new QComboBox(m_tabGeneral);
    m_txtBackupType = new QLineEdit(m_tabGeneral);
    m_lblBackupType = Caption(BackupTypeText, m_cmbBackupType, m_tabGeneral);
    m_cmbDeviceType = new QComboBox(m_tabGeneral);
    m_txtDeviceType = new QLineEdit(m_tabGeneral);
    m_cmbToolType = new QComboBox(m_tabGeneral);
    m_lblToolType = Caption(ToolTypeText, m_cmbToolType, m_tabGeneral);
    m_lblInfo = new zemlabel::Label(m_tabGeneral);
    // Room for a hint of two lines; the layout would squeeze the label's own height.
    m_lblInfo->setFixedHeight(2 * m_lblInfo->fontMetrics().lineSpacing() + 4);
    m_lblInfo->ReadProperties(platform::com::PropertyBag()); // the label draws once loaded
    m_lblInfo->installEventFilter(this);
    m_lblInfo->hide();
    m_txtLocation = new QLineEdit(m_tabGeneral);
    m_lblLocation = Caption(LocationText, m_txtLocation, m_tabGeneral);
    m_grdGeneral = new zemgrid::Grid(m_tabGeneral);
    SetLocked(m_txtBackupType, true);
    SetLocked(m_txtDeviceType, true);
    m_txtBackupType->hide();
    m_txtDeviceType->hide();
    m_grdGeneral->hide();

    auto *grid = new QGridLayout(m_tabGeneral);
    grid->addWidget(m_imgMedium, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(Caption(NameText, m_txtName, m_tabGeneral), 0, 1);
    grid->addWidget(m_txtName, 0, 2);
    grid->addWidget(separator, 1, 1, 1, 2);
    grid->addWidget(m_lblBackupType, 2, 1);
    grid->addWidget(m_cmbBackupType, 2, 2);
    // Shares its cell with the combo box on purpose: one of the two is hidden at a time, so a
    // fixed backup type appears exactly where the list would be. The device type below works the
    // same way.
    grid->addWidget(m_txtBackupType, 2, 2);
    grid->addWidget(Caption(DeviceTypeText, m_cmbDeviceType, m_tabGeneral), 3, 1);
    grid->addWidget(m_cmbDeviceType, 3, 2);
    grid->addWidget(m_txtDeviceType, 3, 2);
    grid->addWidget(m_lblToolType, 4, 1);
    grid->addWidget(m_cmbToolType, 4, 2);
    grid->addWidget(m_lblInfo, 5, 1, 1, 2);
    grid->addWidget(m_lblLocation, 6, 1);
    grid->addWidget(m_txtLocation, 6, 2);
    grid->addWidget(m_grdGeneral, 7, 1, 1, 2);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(7, 1);
}

void frmPPGMedium::BuildExtendedTab()
{
    m_tabExtended = new QWidget(this);
    m_txtSize = new QLineEdit(m_tabExtended);
    // The pattern limits the characters, not the form of the number, because both comma and point
    // can occur: "1.234,5" passes as well as "10", and so does an empty box.
    m_txtSize->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), m_txtSize));
    m_lblSize = Caption(SizeText, m_txtSize, m_tabExtended);
    m_cmbUnit = new QComboBox(m_tabExtended);
    for (const QString &unit : UnitNames)
        m_cmbUnit->addItem(unit);
    m_lblUnit = Caption(UnitText, m_cmbUnit, m_tabExtended);
    m_picSize = new QFrame(m_tabExtended);
    static_cast<QFrame *>(m_picSize)->setFrameShape(QFrame::Box);
    // Without this the frame would not paint the Window colour that the palette below sets for it.
    m_picSize->setAutoFillBackground(true);
    QPalette tips = m_picSize->palette();
    tips.setColor(QPalette::Window, tips.color(QPalette::ToolTipBase));
    tips.setColor(QPalette::WindowText, tips.color(QPalette::ToolTipText));
    m_picSize->setPalette(tips);
    auto *sizeGrid = new QGridLayout(m_picSize);
    sizeGrid->setContentsMargins(4, 2, 8, 2);
    sizeGrid->setHorizontalSpacing(8);
    sizeGrid->setVerticalSpacing(0);
    // Row order follows UnitNames, and UpdateSizeDisplay writes its values by the same index, so
    // the four numbers line up with their units.
    for (int index = 0; index < 4; ++index) {
        m_lblSizeVal[index] = new QLabel(m_picSize);
        m_lblSizeVal[index]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sizeGrid->addWidget(m_lblSizeVal[index], index, 0);
        sizeGrid->addWidget(new QLabel(UnitNames[index], m_picSize), index, 1);
    }
    sizeGrid->setColumnStretch(2, 1);
    m_chkOverwrite = new QCheckBox(m_tabExtended);
    m_lblOverwrite = Caption(OverwriteText, m_chkOverwrite, m_tabExtended);
    m_chkBlocksize = new QCheckBox(m_tabExtended);
    m_txtBlocksize = new QLineEdit(m_tabExtended);
    // Together with the digits-only validator this caps the entry at 99999.
    m_txtBlocksize->setMaxLength(5);
    m_txtBlocksize->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_txtBlocksize));
    m_txtBlocksize->setMaximumWidth(80);
    m_chkAutoloader = new QCheckBox(m_tabExtended);
    m_lblAutoloader = Caption(AutoloaderText, m_chkAutoloader, m_tabExtended);
    m_txtOSCommand = new QLineEdit(m_tabExtended);
    m_lblOSCommand = Caption(OSCommandText, m_txtOSCommand, m_tabExtended);
    m_grdExtended = new zemgrid::Grid(m_tabExtended);
    m_grdExtended->SetFocusOnShow(false);
    m_grdExtended->hide();

    auto *blocks = new QHBoxLayout;
    blocks->addWidget(m_chkBlocksize);
    blocks->addWidget(m_txtBlocksize);
    blocks->addWidget(new QLabel(PagesText, m_tabExtended));
    blocks->addStretch(1);
    auto *grid = new QGridLayout(m_tabExtended);
    grid->addWidget(m_lblSize, 0, 0);
    grid->addWidget(m_txtSize, 0, 1);
    grid->addWidget(m_lblUnit, 0, 2);
    grid->addWidget(m_cmbUnit, 0, 3);
    grid->addWidget(m_picSize, 1, 1, 1, 3);
    grid->addWidget(m_lblOverwrite, 2, 0);
    grid->addWidget(m_chkOverwrite, 2, 1);
    grid->addWidget(Caption(BlocksizeText, m_chkBlocksize, m_tabExtended), 3, 0);
    grid->addLayout(blocks, 3, 1, 1, 3);
    grid->addWidget(m_lblAutoloader, 4, 0);
    grid->addWidget(m_chkAutoloader, 4, 1);
    grid->addWidget(m_lblOSCommand, 5, 0);
    grid->addWidget(m_txtOSCommand, 5, 1, 1, 3);
    grid->addWidget(m_grdExtended, 6, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(6, 1);
}

// Qt emits currentIndexChanged, toggled and textChanged for changes made by code as well as by the
// user. The handlers therefore also run while the page is being filled, unless they check
// m_filling or the signals are blocked.
void frmPPGMedium::Connect()
{
    connect(m_cmbBackupType, &QComboBox::currentIndexChanged, this,
            &frmPPGMedium::OnBackupTypeClick);
    connect(m_cmbDeviceType, &QComboBox::currentIndexChanged, this,
            &frmPPGMedium::OnDeviceTypeClick);
    connect(m_cmbToolType, &QComboBox::currentIndexChanged, this, &frmPPGMedium::OnToolTypeClick);
    connect(m_cmbUnit, &QComboBox::currentIndexChanged, this, &frmPPGMedium::OnUnitClick);
    connect(m_chkBlocksize, &QCheckBox::toggled, this, &frmPPGMedium::OnBlocksizeClick);
    connect(m_txtName, &QLineEdit::textChanged, this, &frmPPGMedium::OnNameChanged);
    connect(m_txtLocation, &QLineEdit::textChanged, this, &frmPPGMedium::UpdateOKButton);
    connect(m_txtOSCommand, &QLineEdit::textChanged, this, &frmPPGMedium::UpdateOKButton);
    connect(m_txtSize, &QLineEdit::textChanged, this, [this](const QString &text) {
        UpdateOKButton();
        UpdateSizeDisplay(text);
    });
    connect(m_grdGeneral, &zemgrid::Grid::ChangeText, this, &frmPPGMedium::UpdateOKButton);
    // keyAscii arrives by reference, so assigning to it replaces the typed character. Typing "a/b"
    // in the name column gives "a_b", while the location column keeps its slashes because paths
    // need them.
    connect(m_grdGeneral, &zemgrid::Grid::KeyPress, this, [this](int &keyAscii) {
        if (m_grdGeneral->Col() == 0 && (keyAscii == '/' || keyAscii == '\\'))
            keyAscii = '_';
    });
    // For a parallel medium the size panel shows the size cell being edited, since m_txtSize is
    // hidden then. Column 2, the OS command, has no effect on it.
    connect(m_grdExtended, &zemgrid::Grid::ChangeText, this, [this] {
        if (m_grdExtended->Col() == 1)
            UpdateSizeDisplay(m_grdExtended->TextMatrix(m_grdExtended->Row(), 1));
    });
    connect(m_cmdReadLabel, &QPushButton::clicked, this, &frmPPGMedium::ReadLabelClick);
    // These boxes share the filter so that eventFilter can select their whole text when they
    // receive the focus.
    for (QLineEdit *box :
         {m_txtName, m_txtLocation, m_txtSize, m_txtBlocksize, m_txtOSCommand, m_txtFileNumber})
        box->installEventFilter(this);
}

// Reacts to two events without consuming them: both go on to the base class, so normal resize and
// focus handling still takes place.
bool frmPPGMedium::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_lblInfo && event->type() == QEvent::Resize) {
        // The label lays its text out only on request: again for every new width.
        const auto *resize = static_cast<QResizeEvent *>(event);
        // Changes of height alone are ignored, as they do not affect line breaks. The refresh is
        // queued with the label as context object, so it is dropped if the label is destroyed
        // first.
        if (resize->size().width() != resize->oldSize().width())
            QTimer::singleShot(0, m_lblInfo, [label = m_lblInfo] { label->Refresh(); });
    }
    if (event->type() == QEvent::FocusIn) {
        if (auto *box = qobject_cast<QLineEdit *>(watched)) {
            // After the focus change has settled, as a click would move the caret otherwise.
            QTimer::singleShot(0, box, [box] { zemcommon::modSelectText::SelectAllText(box); });
        }
    }
    return PropertySheet::eventFilter(watched, event);
}

// Neither m_medium nor m_source is set here, and PreparePage picks its branch by them, so both
// must be empty on entry. The caller's pointer is overwritten whether or not the sheet was saved.
bool frmPPGMedium::NewMedium(zemobjects::Database *database,
                             std::shared_ptr<zemobjects::Medium> &medium, bool parallel,
                             qint32 mode, bool logToPipe, qint32 defaultUnit)
{
    TakeSettings(database, parallel, mode, logToPipe, defaultUnit);
    const bool saved = Open(Opening::New);
    medium = m_medium;
    return saved;
}

// Returns false for a null medium without touching newName. Otherwise m_medium has to be set
// before Open, which reads it for the window title, the row count and the page contents. Whether
// the sheet is parallel is taken from the medium, not from the caller.
bool frmPPGMedium::EditMedium(zemobjects::Database *database,
                              std::shared_ptr<zemobjects::Medium> &medium, QString &newName,
                              qint32 mode, bool logToPipe, qint32 defaultUnit)
{
    if (!medium)
        return false;
    m_medium = medium;
    TakeSettings(database, medium->IsParallel(), mode, logToPipe, defaultUnit);
    const bool saved = Open(Opening::Edit);
    newName = m_newName;
    return saved;
}

// The original goes into m_source and not into m_medium, so the sheet is filled from it yet still
// counts as a new medium, with the matching title and no label tab. The caller's pointer moves to
// the new medium after a save; on cancel it still refers to the original.
bool frmPPGMedium::CopyMedium(zemobjects::Database *database,
                              std::shared_ptr<zemobjects::Medium> &medium, qint32 mode,
                              bool logToPipe, qint32 defaultUnit)
{
    if (!medium)
        return false;
    m_source = medium;
    TakeSettings(database, medium->IsParallel(), mode, logToPipe, defaultUnit);
    const bool saved = Open(Opening::Copy);
    if (saved)
        medium = m_medium;
    return saved;
}

// The database is kept as a plain pointer, so it must stay valid for as long as the sheet is in
// use.
void frmPPGMedium::TakeSettings(zemobjects::Database *database, bool parallel, qint32 mode,
                                bool logToPipe, qint32 defaultUnit)
{
    m_database = database;
    m_parallel = parallel;
    m_mode = mode;
    m_logToPipe = logToPipe;
    m_defaultUnit = defaultUnit;
}

// The order of the steps matters. Row count, default block size, location defaults and tool types
// must be in place before PreparePage, because it sizes the grids, fills the boxes and runs the
// handlers from them. Returns false without a database, and otherwise true unless the sheet was
// cancelled.
bool frmPPGMedium::Open(Opening opening)
{
    if (!m_database)
        return false;
    Hourglass().Show();
    m_newName.clear();
    if (m_parallel)
        ReadMaxBackupDevices();
    ReadDefaultBlockSize();
    setWindowTitle(CaptionPrefix
                   + (opening == Opening::Edit ? u" - " + m_medium->Name() : CaptionNew));
    m_defaults = MediumDefaults(m_database->DatabaseName(),
                                m_database->OS() == zemobjects::zemOSUnix);
    FillToolTypes();
    PreparePage();
    // The hourglass has to end before exec, which does not return until the sheet is closed.
    Hourglass().Hide();
    Hourglass().Break();
    exec();
    // All three conditions are needed: a medium that was merely opened for editing must stay in
    // the collection when the user cancels. After the reset, NewMedium hands its caller a null
    // pointer.
    if (Canceled() && m_createdHere && m_medium) {
        // A medium made by an OK whose save failed was never stored: it leaves the collection.
        const auto media = m_database->Backup()->Media();
        if (media->Exists(m_medium->Key()))
            media->Remove(m_medium->Key());
        m_medium.reset();
    }
    return !Canceled();
}

// Sets m_rows, the number of parts the two grids have room for. A parameter value below 1 counts
// as 1, and if the parameter cannot be read, the error is shown and 32 rows are used.
void frmPPGMedium::ReadMaxBackupDevices()
{
    QString value;
    if (m_database->Parameters()->GetParameter(ParameterDevices, value, true)) {
        m_rows = platform::basic::CLng(Trim(value));
        if (m_rows < 1)
            m_rows = 1;
    } else {
        m_rows = DefaultRows;
        modZEMError::ShowLastError(m_database->LastError().get(), ErrorTitle);
    }
    // A stored medium may have more parts than the parameter now allows. With a limit of 4 and a
    // medium of 6 parts, m_rows becomes 6; otherwise ShowMedium would write to grid rows that do
    // not exist.
    const auto &given = m_medium ? m_medium : m_source;
    if (given && given->ParallelCount() > m_rows)
        m_rows = given->ParallelCount();
}

void frmPPGMedium::ReadDefaultBlockSize()
{
    QString value;
    const auto version = m_database->Version();
    // The version decides where the value comes from. If it is unknown, the older way through the
    // database parameter is taken.
    const bool ok = version && version->Number() >= zemobjects::zemVersion76
                        ? m_database->GetDefault(DefaultBlockSize, value)
                        : m_database->Parameters()->GetParameter(ParameterBlockCount, value);
    if (!ok) {
        // After a failure the text is emptied, so that the rule below starts from nothing instead
        // of from a partial answer.
        value.clear();
        modZEMError::ShowLastError(m_database->LastError().get(), ErrorTitle);
    }
    m_defaultBlockSize = MediumPageRules::DefaultBlockSize(value);
}

// Fills the list in the collection's order, because OnToolTypeClick uses the selected position
// directly as the index for ToolTypeDescription. Sorting or filtering the list would show the
// wrong description.
void frmPPGMedium::FillToolTypes()
{
    // Adding the first item selects it and would run OnToolTypeClick on a half-prepared page.
    // PreparePage calls that handler itself once everything is filled.
    m_cmbToolType->blockSignals(true);
    m_cmbToolType->clear();
    const auto media = m_database->Backup()->Media();
    for (qint32 index = 0; index < media->ToolTypeCount(); ++index)
        m_cmbToolType->addItem(media->ToolTypeKey(index).toString());
    if (m_cmbToolType->count() > 0)
        m_cmbToolType->setCurrentIndex(0);
    m_cmbToolType->blockSignals(false);
    const bool shown = m_cmbToolType->count() > 0;
    m_lblToolType->setVisible(shown);
    m_cmbToolType->setVisible(shown);
}

// A locked box is read-only, not disabled, so its text can still be selected and copied. The
// button colour marks it as locked, and unlocking takes the normal colour from the application,
// because the box's own palette has been overwritten.
void frmPPGMedium::SetLocked(QLineEdit *box, bool locked)
{
    box->setReadOnly(locked);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, locked ? palette.color(QPalette::Button)
                                            : QApplication::palette().color(QPalette::Base));
    box->setPalette(palette);
}

// An empty selection must be told apart here, because toInt on missing data yields 0, which would
// pass for CodeFile or CodeComplete.
int frmPPGMedium::SelectedCode(const QComboBox *list) const
{
    return list->currentIndex() < 0 ? -1 : list->currentData().toInt();
}

// A code that the list does not offer leaves the current selection unchanged.
void frmPPGMedium::SelectCode(QComboBox *list, int code)
{
    const int index = list->findData(code);
    if (index >= 0)
        list->setCurrentIndex(index);
}

// Offers a choice of backup types when m_mode is 0, and otherwise fixes the type and shows it as
// read-only text. A parallel medium is not offered the log backup.
void frmPPGMedium::FillBackupTypes()
{
    m_cmbBackupType->clear();
    const auto version = m_database->Version();
    // An AMB instance with an unknown version or one below 7.4 gets no choice either. In mode 0 it
    // ends up with the complete data backup.
    const bool olderMemory = m_database->InstanceType() == zemobjects::zemInstanceTypeAMB
                             && (!version || version->Number() < zemobjects::zemversion74);
    if (m_mode == 0 && !olderMemory) {
        m_cmbBackupType->addItem(BackupTypeNames[CodeComplete], CodeComplete);
        m_cmbBackupType->addItem(BackupTypeNames[CodeIncremental], CodeIncremental);
        if (!m_parallel)
            m_cmbBackupType->addItem(BackupTypeNames[CodeLog], CodeLog);
        m_cmbBackupType->setCurrentIndex(0);
        m_cmbBackupType->show();
        m_txtBackupType->hide();
        return;
    }
    // Mode 2 gives incremental and mode 3 gives log; the remaining values give complete. The list
    // still receives this one item although it is hidden, because SelectedCode reads the backup
    // type from it.
    const int code = m_mode == 2 ? CodeIncremental : m_mode == 3 ? CodeLog : CodeComplete;
    m_cmbBackupType->addItem(BackupTypeNames[code], code);
    m_cmbBackupType->setCurrentIndex(0);
    m_cmbBackupType->hide();
    m_txtBackupType->setText(BackupTypeNames[code]);
    m_txtBackupType->show();
}

void frmPPGMedium::AddDeviceType(int code)
{
    m_cmbDeviceType->addItem(DeviceTypeNames[code], code);
}

// Puts back the stored device type of the shown medium when it is not one of the standard entries.
// It has to run after each rebuild of the list; the lookup prevents a second entry, and a negative
// m_ownDeviceCode adds nothing.
void frmPPGMedium::AddOwnDeviceType()
{
    if (m_ownDeviceCode >= 0 && m_cmbDeviceType->findData(m_ownDeviceCode) < 0)
        m_cmbDeviceType->addItem(m_ownDeviceText, m_ownDeviceCode);
}

// A no-rewind device counts as tape, so it gets the tape picture and keeps the autoloader and OS
// command usable.
bool frmPPGMedium::IsTapeCode(int code) const
{
    return code == CodeTape || code == zemobjects::zemDTNoRewind;
}

// Rebuilds the device list for a backup type and keeps the selected device if it is still offered.
// A log backup cannot go to tape, and to a pipe only if m_logToPipe is set.
void frmPPGMedium::FillDeviceTypes(int backupCode)
{
    const int selected = SelectedCode(m_cmbDeviceType);
    // Clearing and refilling the list emits index changes that must not reach OnDeviceTypeClick.
    // The old value is restored at the end instead of false, so a call made while the page is
    // already being filled does not end that state early.
    const bool filling = std::exchange(m_filling, true);
    m_cmbDeviceType->clear();
    AddDeviceType(CodeFile);
    if (backupCode != CodeLog) {
        AddDeviceType(CodeTape);
        AddDeviceType(CodePipe);
    } else if (m_logToPipe) {
        AddDeviceType(CodePipe);
    }
    AddOwnDeviceType();
    // The search goes by code because positions shift: the pipe is at index 2 in the full list but
    // at 1 in the log list. If tape was selected and log is chosen, nothing is found and the
    // selection falls back to file at index 0.
    const int index = m_cmbDeviceType->findData(selected);
    m_cmbDeviceType->setCurrentIndex(index >= 0 ? index : 0);
    m_filling = filling;
}

// Brings the widgets into the state for this opening. Filling runs with m_filling set, and the
// handlers are called afterwards, since the changes made in between did not take effect on the
// dependent fields.
void frmPPGMedium::PreparePage()
{
    m_filling = true;
    const auto version = m_database->Version();
    m_txtName->setMaxLength(MediaRules::NameLengthMax(version ? version->Number() : 0));
    m_cmbDeviceType->clear();
    AddDeviceType(CodeFile);
    if (m_mode != 3) {
        AddDeviceType(CodeTape);
        AddDeviceType(CodePipe);
    } else if (m_logToPipe) {
        AddDeviceType(CodePipe);
    }
    // Must come before ShowMedium, which asks whether the backup type list is visible to decide if
    // there is a type to select.
    FillBackupTypes();
    m_lblLocation->setVisible(!m_parallel);
    m_txtLocation->setVisible(!m_parallel);
    m_lblSize->setVisible(!m_parallel);
    m_txtSize->setVisible(!m_parallel);
    m_lblOSCommand->setVisible(!m_parallel);
    m_txtOSCommand->setVisible(!m_parallel);
    m_grdGeneral->setVisible(m_parallel);
    m_grdExtended->setVisible(m_parallel);
    if (m_parallel) {
        // The unit takes the place of the size.
        auto *grid = static_cast<QGridLayout *>(m_tabExtended->layout());
        // The size caption and box were hidden above, so their cells are free for the unit.
        grid->addWidget(m_lblUnit, 0, 0);
        grid->addWidget(m_cmbUnit, 0, 1);
    }
    if (!m_medium) {
        m_pendingFocus = m_txtName;
        if (m_source)
            ShowMedium(*m_source);
        else
            ClearPage();
        // A medium that has not been stored yet gets no label tab. RemovePage counts from 1 while
        // indexOf counts from 0, hence the + 1.
        RemovePage(Tabs()->indexOf(m_tabLabel) + 1);
    } else {
        ShowMedium(*m_medium);
        ShowLabelTabRows();
        // The sheet is not visible yet, so the focus is only noted here and set in showEvent. For
        // a parallel medium the cell editor in the grid is opened as well.
        m_pendingFocus = m_parallel ? static_cast<QWidget *>(m_grdGeneral) : m_txtLocation;
        m_pendingCellEditor = m_parallel;
    }
    // From here on the handlers work again. They are called directly because the selection may be
    // unchanged, in which case no signal would come to set the enabled fields, picture and default
    // location.
    m_filling = false;
    OnBackupTypeClick();
    OnDeviceTypeClick();
    OnToolTypeClick();
    UpdateSizeDisplay(m_txtSize->text());
    UpdateOKButton();
}

// Puts the page into its starting state for a new medium. The location is not filled here;
// ApplyDefaultLocation takes care of it when the handlers run after filling.
void frmPPGMedium::ClearPage()
{
    if (m_parallel) {
        SetUpGeneralGrid(false);
        SetUpExtendedGrid();
    }
    m_txtName->clear();
    if (m_cmbBackupType->count() > 0)
        m_cmbBackupType->setCurrentIndex(0);
    m_cmbDeviceType->setCurrentIndex(0);
    if (m_cmbToolType->count() > 0)
        m_cmbToolType->setCurrentIndex(0);
    m_txtSize->clear();
    m_cmbUnit->setCurrentIndex(m_defaultUnit);
    // The tag repeats the unit index as text. It is set explicitly because OnUnitClick, which also
    // sets it, is not called when the index stays the same.
    m_cmbUnit->setProperty("Tag", QString::number(m_defaultUnit));
    m_chkBlocksize->setChecked(false);
    m_txtBlocksize->setText(QString::number(m_defaultBlockSize));
    SetLocked(m_txtBlocksize, true);
}

// Lays out the name and location grid with row 0 as the heading and rows 1 to m_rows for the
// parts. With fixedName, used for a medium that is edited or copied, the name column is fixed and
// the starting cell moves to the location column.
void frmPPGMedium::SetUpGeneralGrid(bool fixedName)
{
    m_grdGeneral->Clear();
    m_grdGeneral->SetCols(2);
    m_grdGeneral->SetRows(1 + m_rows);
    m_grdGeneral->SetFixedRows(1);
    m_grdGeneral->SetFixedCols(fixedName ? 1 : 0);
    m_grdGeneral->SetColWidth(0, 48 * TwipsPerPixel);
    m_grdGeneral->SetColWidth(1, 96 * TwipsPerPixel);
    m_grdGeneral->SetTextMatrix(0, 0, GridName);
    m_grdGeneral->SetTextMatrix(0, 1, GridLocation);
    for (int column = 0; column < 2; ++column) {
        m_grdGeneral->SetColAlignment(column, 1); // left, centred vertically
        m_grdGeneral->SetColType(column, fixedName && column == 0 ? zemgrid::flexDefault
                                                                  : zemgrid::flexText);
    }
    m_grdGeneral->SetRow(1);
    m_grdGeneral->SetCol(fixedName ? 1 : 0);
}

// Lays out size and OS command with the same row numbers as the general grid, so row n describes
// the same part in both. Its name column is a copy, refreshed by PageSwitched.
void frmPPGMedium::SetUpExtendedGrid()
{
    m_grdExtended->Clear();
    m_grdExtended->SetCols(3);
    m_grdExtended->SetRows(1 + m_rows);
    m_grdExtended->SetFixedRows(1);
    m_grdExtended->SetFixedCols(1);
    m_grdExtended->SetColWidth(0, 48 * TwipsPerPixel);
    m_grdExtended->SetColWidth(1, 72 * TwipsPerPixel);
    m_grdExtended->SetColWidth(2, 72 * TwipsPerPixel);
    m_grdExtended->SetTextMatrix(0, 0, GridName);
    m_grdExtended->SetTextMatrix(0, 1, GridSize);
    m_grdExtended->SetTextMatrix(0, 2, GridOSCommand);
    for (int column = 0; column < 3; ++column)
        m_grdExtended->SetColAlignment(column, 1);
    m_grdExtended->SetColType(0, zemgrid::flexDefault);
    m_grdExtended->SetColType(1, zemgrid::flexText);
    m_grdExtended->SetColType(2, zemgrid::flexText);
    m_grdExtended->SetRow(1);
    m_grdExtended->SetCol(1);
}

// Falls back to 8192 bytes when no page size is known, so size conversions do not work with zero.
// With that value 1 MB is 128 pages.
qint32 frmPPGMedium::PageBytes() const
{
    return m_database && m_database->PageSize() > 0 ? m_database->PageSize() : 8192;
}

// Fills the page from a medium for both editing and copying. Name, location, size and OS command
// are shown per part in parallel mode, while device type, backup type, tool, block size and the
// two check boxes come from part 0 and stand for the whole medium.
void frmPPGMedium::ShowMedium(zemobjects::Medium &medium)
{
    if (m_parallel) {
        SetUpGeneralGrid(true);
        SetUpExtendedGrid();
    }
    m_txtName->setText(medium.Name());
    // What the lists do not offer stays as it is stored instead of turning into a file or a
    // complete data backup on OK.
    if (medium.DeviceType(0) == zemobjects::zemDTUnknown
        || medium.DeviceType(0) == zemobjects::zemDTNoRewind) {
        m_ownDeviceCode = medium.DeviceType(0);
        m_ownDeviceText = medium.DeviceTypeText(0);
        AddOwnDeviceType();
    }
    SelectCode(m_cmbDeviceType, medium.DeviceType(0));
    // isVisible would be false here because the sheet is not open yet. isVisibleTo tells whether
    // the list would appear once its tab is shown.
    const bool typeList = m_cmbBackupType->isVisibleTo(m_tabGeneral);
    // FillBackupTypes leaves the log backup out for a parallel medium, so a stored one that has it
    // gets the entry added before the selection.
    if (typeList && medium.BackupType(0) == zemobjects::zemBackupTypeLog
        && m_cmbBackupType->findData(CodeLog) < 0)
        m_cmbBackupType->addItem(BackupTypeNames[CodeLog], CodeLog);
    if (typeList)
        SelectCode(m_cmbBackupType, medium.BackupType(0));
    if (m_cmbToolType->count() > 0) {
        const int index = m_cmbToolType->findText(medium.ToolType(0));
        m_cmbToolType->setCurrentIndex(index >= 0 ? index : 0);
    }
    const qint32 pageBytes = PageBytes();
    m_cmbReadLabel->clear();
    if (m_parallel) {
        // Part i goes to row i + 1 because row 0 holds the headings.
        for (int i = 0; i < medium.ParallelCount(); ++i) {
            m_grdGeneral->SetTextMatrix(i + 1, 0, medium.SubName(i));
            m_grdGeneral->SetTextMatrix(i + 1, 1, medium.Location(i));
            m_grdExtended->SetTextMatrix(
                i + 1, 1, MediumPageRules::PagesToSizeText(medium.SizePages(i), m_defaultUnit,
                                                           pageBytes));
            m_grdExtended->SetTextMatrix(i + 1, 2, medium.OSCommand(i));
            m_cmbReadLabel->addItem(medium.SubName(i) + u" - " + medium.Location(i));
        }
        // The rows beyond the existing parts receive default names but no location. A medium with
        // 3 parts in a grid of 8 rows gets names in rows 4 to 8.
        for (int row = medium.ParallelCount() + 1; row <= m_rows; ++row)
            m_grdGeneral->SetTextMatrix(row, 0, MediumDefaults::ParallelName(row));
        if (m_cmbReadLabel->count() > 0)
            m_cmbReadLabel->setCurrentIndex(0);
    } else {
        m_txtLocation->setText(medium.Location(0));
        m_txtSize->setText(
            MediumPageRules::PagesToSizeText(medium.SizePages(0), m_defaultUnit, pageBytes));
        m_txtOSCommand->setText(medium.OSCommand(0));
    }
    // The sizes above were converted to m_defaultUnit, so the list has to show that same unit or
    // the numbers would be read wrongly.
    m_cmbUnit->setCurrentIndex(m_defaultUnit);
    m_cmbUnit->setProperty("Tag", QString::number(m_defaultUnit));
    const qint32 blocks = medium.Blocksize(0);
    // A stored 0 means that no block size was given. If the default is 8, stored values of 0 and 8
    // leave the box unticked and locked on 8, whereas 16 ticks it and opens the field.
    const bool own = blocks != 0 && blocks != m_defaultBlockSize;
    m_chkBlocksize->setChecked(own);
    m_txtBlocksize->setText(QString::number(own ? blocks : m_defaultBlockSize));
    SetLocked(m_txtBlocksize, !own);
    m_chkAutoloader->setChecked(medium.AutoLoader(0) == zemobjects::zemAutoLoaderYes);
    m_chkOverwrite->setChecked(medium.Overwrite(0) == zemobjects::zemOverwriteYes);
}

// Returns the data rows without the heading, so entry 0 of the list is grid row 1. The second
// condition covers a grid that has not been set up with m_rows rows yet.
QStringList frmPPGMedium::GridColumn(const zemgrid::Grid *grid, int column) const
{
    QStringList cells;
    for (int row = 1; row <= m_rows && row < grid->Rows(); ++row)
        cells.append(grid->TextMatrix(row, column));
    return cells;
}

// Proposes a location for the chosen device and backup type, but only while the present one still
// counts as a default. A path the user has typed is therefore kept when the type changes.
void frmPPGMedium::ApplyDefaultLocation()
{
    const int device = SelectedCode(m_cmbDeviceType);
    const int backup = SelectedCode(m_cmbBackupType);
    if (!m_parallel) {
        if (!m_defaults.IsDefaultSingleLocation(m_txtLocation->text(), m_singleBase))
            return;
        // The base is remembered because the next call needs it to recognise the location written
        // here as a default and not as user input.
        m_singleBase = m_defaults.ComputeDefaultBase(device, backup);
        m_txtLocation->setText(m_defaults.SingleLocation(device, m_singleBase));
        return;
    }
    if (!m_defaults.IsDefaultParallelLocation(GridColumn(m_grdGeneral, 1), m_parallelBase))
        return;
    m_parallelBase = m_defaults.ComputeDefaultBase(device, backup);
    // In parallel mode the names are rewritten along with the locations, across all m_rows rows.
    for (int row = 1; row <= m_rows; ++row) {
        m_grdGeneral->SetTextMatrix(row, 0, MediumDefaults::ParallelName(row));
        m_grdGeneral->SetTextMatrix(row, 1, m_defaults.ParallelLocation(device, m_parallelBase, row));
    }
    // The single location reaches this check through the textChanged signal of its box; the grid
    // cells are written by code, so the check is called here.
    UpdateOKButton();
}

// Adapts the page to the backup type. A log backup has no size, unit or overwrite setting, so
// these are emptied or unticked as well as disabled, and no old value stays behind in them.
void frmPPGMedium::OnBackupTypeClick()
{
    if (m_filling)
        return;
    const int backup = SelectedCode(m_cmbBackupType);
    // Comes first because it may replace the selected device, and the default location below
    // depends on that device.
    FillDeviceTypes(backup);
    const bool log = backup == CodeLog;
    m_lblSize->setEnabled(!log);
    SetLocked(m_txtSize, log);
    if (log)
        m_txtSize->clear();
    m_cmbUnit->setEnabled(!log);
    m_lblOverwrite->setEnabled(!log);
    m_chkOverwrite->setEnabled(!log);
    if (log)
        m_chkOverwrite->setChecked(false);
    if (IsNewMedium() && SelectedCode(m_cmbDeviceType) == CodeFile)
        ApplyDefaultLocation();
    // The rebuilt device list may have changed the device type without a click of its own.
    OnDeviceTypeClick();
}

// Adapts picture, tape settings and default location to the device type. Autoloader and OS command
// are usable for tape alone; their contents are kept, so switching from tape to file and back
// loses nothing.
void frmPPGMedium::OnDeviceTypeClick()
{
    if (m_filling)
        return;
    const int device = SelectedCode(m_cmbDeviceType);
    // Without a resource object the picture stays as it was.
    if (const auto *resource = modGlobal::Resource())
        m_imgMedium->setPixmap(resource->Image32(IsTapeCode(device) ? zemassets::zemResImg32Tape
                                                 : device == CodePipe ? zemassets::zemResImg32Pipe
                                                                      : zemassets::zemResImg32File));
    const bool tape = IsTapeCode(device);
    m_lblAutoloader->setEnabled(tape);
    m_chkAutoloader->setEnabled(tape);
    m_lblOSCommand->setEnabled(tape);
    m_txtOSCommand->setEnabled(tape);
    SetLocked(m_txtOSCommand, !tape);
    // Column 2 takes the place of m_txtOSCommand, which is hidden in parallel mode, so it follows
    // the same tape test.
    if (m_parallel)
        m_grdExtended->SetColType(2, tape ? zemgrid::flexText : zemgrid::flexDefault);
    if (IsNewMedium())
        ApplyDefaultLocation();
}

// The first entry, index 0, stands for no special tool. Any later one works through a pipe, so the
// device list is replaced by fixed text and the pipe is selected behind it; that selection runs
// OnDeviceTypeClick if it changes. Returning to index 0 shows the list again with the pipe still
// selected.
void frmPPGMedium::OnToolTypeClick()
{
    const int index = m_cmbToolType->currentIndex();
    if (m_cmbToolType->count() > 0 && index > 0) {
        const auto media = m_database->Backup()->Media();
        SetInfo(ListItemMark + media->ToolTypeDescription(index).toString());
        m_cmbDeviceType->hide();
        const int pipe = m_cmbDeviceType->findData(CodePipe);
        m_cmbDeviceType->setCurrentIndex(pipe >= 0 ? pipe : 0);
        m_txtDeviceType->setText(DeviceTypeNames[CodePipe]);
        m_txtDeviceType->show();
    } else {
        // When there are no tool types, the info label belongs to the name hint from
        // OnNameChanged, so it must not be emptied here.
        if (m_cmbToolType->count() > 0)
            SetInfo(QString());
        m_cmbDeviceType->show();
        m_txtDeviceType->hide();
    }
}

void frmPPGMedium::SetInfo(const QString &text)
{
    m_lblInfo->SetText(text);
    m_lblInfo->setVisible(!text.isEmpty());
}

// Corrects the name while it is typed and then updates what depends on it.
void frmPPGMedium::OnNameChanged()
{
    const QString text = m_txtName->text();
    const QString replaced = MediaRules::ReplaceSlashes(text);
    // setText calls this method again through the signal, and that inner call does the remaining
    // work. This ends only because ReplaceSlashes leaves an already corrected text unchanged.
    if (replaced != text) {
        // setText moves the caret to the end, so its position is saved and restored to let the
        // user go on typing in the middle of the name.
        const int cursor = m_txtName->cursorPosition();
        m_txtName->setText(replaced);
        m_txtName->setCursorPosition(cursor);
        return; // the new text comes back here
    }
    UpdateOKButton();
    if (m_cmbToolType->count() == 0)
        SetInfo(MediaRules::ToolHintForName(text));
}

// The entered number is not converted, only read in the new unit: 10 with MB becomes 10 with GB,
// and the size panel shows the new amounts.
void frmPPGMedium::OnUnitClick()
{
    m_cmbUnit->setProperty("Tag", QString::number(m_cmbUnit->currentIndex()));
    UpdateSizeDisplay(m_txtSize->text());
}

// Unticking discards a typed block size and shows the default again; ticking opens the field with
// the default as the starting value.
void frmPPGMedium::OnBlocksizeClick()
{
    const bool own = m_chkBlocksize->isChecked();
    SetLocked(m_txtBlocksize, !own);
    if (!own)
        m_txtBlocksize->setText(QString::number(m_defaultBlockSize));
}

// Only the grids need work on a tab change, so a single medium returns at once.
void frmPPGMedium::PageSwitched(qint32 position)
{
    if (!m_parallel)
        return;
    // A grid on a tab that was hidden at the first paint gets its width only now.
    m_grdGeneral->FitLastColumn();
    m_grdExtended->FitLastColumn();
    if (position != PageExtended)
        return;
    m_grdGeneral->Update();
    // The extended grid has no link to the names in the general grid. They are copied when its tab
    // is opened, so that names changed in the meantime appear beside the right size.
    for (int row = 1; row <= m_rows; ++row)
        m_grdExtended->SetTextMatrix(row, 0, m_grdGeneral->TextMatrix(row, 0));
}

void frmPPGMedium::UpdateSizeDisplay(const QString &text)
{
    const QStringList values
        = MediumPageRules::SizeDisplay(text, m_cmbUnit->currentIndex(), PageBytes());
    // value returns an empty text for a missing entry, so a label is cleared when the size yields
    // fewer than four values.
    for (int index = 0; index < 4; ++index)
        m_lblSizeVal[index]->setText(values.value(index));
}

// Whether OK is usable depends on the name and the locations, or on the two grid columns in
// parallel mode. Run after each change to these fields, since the button has no other check here.
void frmPPGMedium::UpdateOKButton()
{
    const bool complete = MediumPageRules::IsInputComplete(
        m_txtName->text(), m_parallel, m_txtLocation->text(),
        m_parallel ? GridColumn(m_grdGeneral, 0) : QStringList(),
        m_parallel ? GridColumn(m_grdGeneral, 1) : QStringList());
    SetButtonOKState(complete ? ButtonUsable : ButtonDisabled);
}

// Finishes what needs a visible sheet. The timer lets the show event complete first, so the grids
// have their real width and the focus is not taken away again.
void frmPPGMedium::showEvent(QShowEvent *event)
{
    PropertySheet::showEvent(event);
    QTimer::singleShot(0, this, [this] {
        if (m_parallel) {
            m_grdGeneral->FitLastColumn();
            m_grdExtended->FitLastColumn();
        }
        // The exchange empties the request as it is read, so showing the sheet a second time does
        // not move the focus away from where the user is working.
        if (QWidget *focus = std::exchange(m_pendingFocus, nullptr))
            focus->setFocus();
        // Follows the focus change on purpose, so that the editor opens in a grid that already has
        // the focus. The cell is row 1, column 1, the first location, as chosen in
        // SetUpGeneralGrid.
        if (std::exchange(m_pendingCellEditor, false))
            m_grdGeneral->EnterCell_();
    });
}

} // namespace zemviews
