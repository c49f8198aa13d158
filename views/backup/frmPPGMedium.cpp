#include "views/backup/frmPPGMedium.h"

#include "views/backup/MediaRules.h"
#include "views/backup/MediumPageRules.h"
#include "views/core/clsHourglass.h"
#include "views/core/modGlobal.h"
#include "views/core/modZEMError.h"

#include "assets/Resource.h"
#include "client/common/modListViewUtil.h"
#include "client/common/modSelectText.h"
#include "controls/grid/Grid.h"
#include "controls/label/Label.h"
#include "objects/backup/Backup.h"
#include "objects/backup/BackupResult.h"
#include "objects/backup/Media.h"
#include "objects/backup/Medium.h"
#include "objects/configuration/Parameters.h"
#include "objects/session/Database.h"
#include "objects/session/Version.h"
#include "platform/basic/Basic.h"
#include "platform/com/PropertyBag.h"
#include "platform/controls/ListView.h"
#include "platform/win/MsgBox.h"

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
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
const QString ReadLabelText = QStringLiteral("&Read Label");
const QString FileNumberText = QStringLiteral("&Log File Number:");
const QString BackupTypeNames[] = {QStringLiteral("Complete Data"),
                                   QStringLiteral("Incremental Data"),
                                   QStringLiteral("Log Backup")};
const QString DeviceTypeNames[] = {QStringLiteral("File"), QStringLiteral("Tape"),
                                   QStringLiteral("Pipe")};
const QString UnitNames[] = {QStringLiteral("KB"), QStringLiteral("MB"), QStringLiteral("GB"),
                             QStringLiteral("Pages")};
const QString GridName = QStringLiteral("Name");
const QString GridLocation = QStringLiteral("Device/File");
const QString GridSize = QStringLiteral("Size");
const QString GridOSCommand = QStringLiteral("OSCommand");
const QString LabelColumnName = QStringLiteral("Name");
const QString LabelColumnValue = QStringLiteral("Value");
const QString ErrorTitle = QStringLiteral("Error");
const QString SaveErrorTitle = QStringLiteral("Error while Save Medium");
const QString ReadErrorTitle = QStringLiteral("Error while Read Label");
const QString CreateErrorTitle = QStringLiteral("Error Creating Medium");
const QString NameTakenText = QStringLiteral(
    "A medium with the name you specified already exists. Specify a different name.");
const QString SameLocationText
    = QStringLiteral("Specify for each parallel medium its own different location.");
const QString NoNumberTitle = QStringLiteral("No Valid Number");
const QString NoNumberText = QStringLiteral("No valid log file number.");
const QString WhatName = QStringLiteral("medium name");
const QString WhatLocation = QStringLiteral("location");
const QString WhatOSCommand = QStringLiteral("OS command");
const QString ListItemMark = QStringLiteral("<img 0> <li>");
const QString ParameterDevices = QStringLiteral("MAXBACKUPDEVS");
const QString ParameterBlockCount = QStringLiteral("BACKUP_BLOCK_CNT");
const QString DefaultBlockSize = QStringLiteral("medium_put <block_size>");

constexpr int CodeComplete = 0;
constexpr int CodeIncremental = 1;
constexpr int CodeLog = 2;
constexpr int CodeFile = 0;
constexpr int CodeTape = 1;
constexpr int CodePipe = 2;
constexpr int DefaultRows = 32;
constexpr int TwipsPerPixel = 15;
constexpr int PageGeneral = 1;
constexpr int PageExtended = 2;

QLabel *Caption(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

QString DateTimeText(const QDateTime &dateTime)
{
    return QLocale().toString(dateTime, QLocale::ShortFormat);
}
} // namespace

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
    m_txtSize->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), m_txtSize));
    m_lblSize = Caption(SizeText, m_txtSize, m_tabExtended);
    m_cmbUnit = new QComboBox(m_tabExtended);
    for (const QString &unit : UnitNames)
        m_cmbUnit->addItem(unit);
    m_lblUnit = Caption(UnitText, m_cmbUnit, m_tabExtended);
    m_picSize = new QFrame(m_tabExtended);
    static_cast<QFrame *>(m_picSize)->setFrameShape(QFrame::Box);
    m_picSize->setAutoFillBackground(true);
    QPalette tips = m_picSize->palette();
    tips.setColor(QPalette::Window, tips.color(QPalette::ToolTipBase));
    tips.setColor(QPalette::WindowText, tips.color(QPalette::ToolTipText));
    m_picSize->setPalette(tips);
    auto *sizeGrid = new QGridLayout(m_picSize);
    sizeGrid->setContentsMargins(4, 2, 8, 2);
    sizeGrid->setHorizontalSpacing(8);
    sizeGrid->setVerticalSpacing(0);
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

void frmPPGMedium::BuildLabelTab()
{
    m_tabLabel = new QWidget(this);
    m_cmdReadLabel = new QPushButton(ReadLabelText, m_tabLabel);
    m_cmbReadLabel = new QComboBox(m_tabLabel);
    m_txtFileNumber = new QLineEdit(m_tabLabel);
    m_txtFileNumber->setMaxLength(10);
    m_txtFileNumber->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*")), m_txtFileNumber));
    m_lblFileNumber = Caption(FileNumberText, m_txtFileNumber, m_tabLabel);
    m_lvwLabel = new platform::controls::ListView(m_tabLabel);
    m_lvwLabel->ColumnHeaders().Add(LabelColumnName);
    m_lvwLabel->ColumnHeaders().Add(LabelColumnValue);
    m_lvwLabel->SetFullRowSelect(true);
    auto *top = new QHBoxLayout;
    top->addWidget(m_cmbReadLabel, 1);
    top->addWidget(m_lblFileNumber);
    top->addWidget(m_txtFileNumber);
    top->addStretch(0);
    top->addWidget(m_cmdReadLabel);
    auto *layout = new QVBoxLayout(m_tabLabel);
    layout->addLayout(top);
    layout->addWidget(m_lvwLabel, 1);
}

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
    connect(m_grdGeneral, &zemgrid::Grid::KeyPress, this, [this](int &keyAscii) {
        if (m_grdGeneral->Col() == 0 && (keyAscii == '/' || keyAscii == '\\'))
            keyAscii = '_';
    });
    connect(m_grdExtended, &zemgrid::Grid::ChangeText, this, [this] {
        if (m_grdExtended->Col() == 1)
            UpdateSizeDisplay(m_grdExtended->TextMatrix(m_grdExtended->Row(), 1));
    });
    connect(m_cmdReadLabel, &QPushButton::clicked, this, &frmPPGMedium::ReadLabelClick);
    for (QLineEdit *box :
         {m_txtName, m_txtLocation, m_txtSize, m_txtBlocksize, m_txtOSCommand, m_txtFileNumber})
        box->installEventFilter(this);
}

bool frmPPGMedium::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_lblInfo && event->type() == QEvent::Resize) {
        // The label lays its text out only on request: again for every new width.
        const auto *resize = static_cast<QResizeEvent *>(event);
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

bool frmPPGMedium::NewMedium(zemobjects::Database *database,
                             std::shared_ptr<zemobjects::Medium> &medium, bool parallel,
                             qint32 mode, bool logToPipe, qint32 defaultUnit)
{
    m_database = database;
    m_parallel = parallel;
    m_mode = mode;
    m_logToPipe = logToPipe;
    m_defaultUnit = defaultUnit;
    const bool saved = Open(Opening::New);
    medium = m_medium;
    return saved;
}

bool frmPPGMedium::EditMedium(zemobjects::Database *database,
                              std::shared_ptr<zemobjects::Medium> &medium, QString &newName,
                              qint32 mode, bool logToPipe, qint32 defaultUnit)
{
    if (!medium)
        return false;
    m_database = database;
    m_medium = medium;
    m_parallel = medium->IsParallel();
    m_mode = mode;
    m_logToPipe = logToPipe;
    m_defaultUnit = defaultUnit;
    const bool saved = Open(Opening::Edit);
    newName = m_newName;
    return saved;
}

bool frmPPGMedium::CopyMedium(zemobjects::Database *database,
                              std::shared_ptr<zemobjects::Medium> &medium, qint32 mode,
                              bool logToPipe, qint32 defaultUnit)
{
    if (!medium)
        return false;
    m_database = database;
    m_source = medium;
    m_parallel = medium->IsParallel();
    m_mode = mode;
    m_logToPipe = logToPipe;
    m_defaultUnit = defaultUnit;
    const bool saved = Open(Opening::Copy);
    if (saved)
        medium = m_medium;
    return saved;
}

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
    Hourglass().Hide();
    Hourglass().Break();
    exec();
    if (Canceled() && m_createdHere && m_medium) {
        // A medium made by an OK whose save failed was never stored: it leaves the collection.
        const auto media = m_database->Backup()->Media();
        if (media->Exists(m_medium->Key()))
            media->Remove(m_medium->Key());
        m_medium.reset();
    }
    return !Canceled();
}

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
    const auto &given = m_medium ? m_medium : m_source;
    if (given && given->ParallelCount() > m_rows)
        m_rows = given->ParallelCount();
}

void frmPPGMedium::ReadDefaultBlockSize()
{
    QString value;
    const auto version = m_database->Version();
    const bool ok = version && version->Number() >= zemobjects::zemVersion76
                        ? m_database->GetDefault(DefaultBlockSize, value)
                        : m_database->Parameters()->GetParameter(ParameterBlockCount, value);
    if (!ok) {
        value.clear();
        modZEMError::ShowLastError(m_database->LastError().get(), ErrorTitle);
    }
    m_defaultBlockSize = MediumPageRules::DefaultBlockSize(value);
}

void frmPPGMedium::FillToolTypes()
{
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

void frmPPGMedium::SetLocked(QLineEdit *box, bool locked)
{
    box->setReadOnly(locked);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, locked ? palette.color(QPalette::Button)
                                            : QApplication::palette().color(QPalette::Base));
    box->setPalette(palette);
}

int frmPPGMedium::SelectedCode(const QComboBox *list) const
{
    return list->currentIndex() < 0 ? -1 : list->currentData().toInt();
}

void frmPPGMedium::SelectCode(QComboBox *list, int code)
{
    const int index = list->findData(code);
    if (index >= 0)
        list->setCurrentIndex(index);
}

void frmPPGMedium::FillBackupTypes()
{
    m_cmbBackupType->clear();
    const auto version = m_database->Version();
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

void frmPPGMedium::FillDeviceTypes(int backupCode)
{
    const int selected = SelectedCode(m_cmbDeviceType);
    const bool filling = std::exchange(m_filling, true);
    m_cmbDeviceType->clear();
    AddDeviceType(CodeFile);
    if (backupCode != CodeLog) {
        AddDeviceType(CodeTape);
        AddDeviceType(CodePipe);
    } else if (m_logToPipe) {
        AddDeviceType(CodePipe);
    }
    const int index = m_cmbDeviceType->findData(selected);
    m_cmbDeviceType->setCurrentIndex(index >= 0 ? index : 0);
    m_filling = filling;
}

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
        grid->addWidget(m_lblUnit, 0, 0);
        grid->addWidget(m_cmbUnit, 0, 1);
    }
    if (!m_medium) {
        m_pendingFocus = m_txtName;
        if (m_source)
            ShowMedium(*m_source);
        else
            ClearPage();
        RemovePage(Tabs()->indexOf(m_tabLabel) + 1);
    } else {
        ShowMedium(*m_medium);
        ShowLabelTabRows();
        m_pendingFocus = m_parallel ? static_cast<QWidget *>(m_grdGeneral) : m_txtLocation;
        m_pendingCellEditor = m_parallel;
    }
    m_filling = false;
    OnBackupTypeClick();
    OnDeviceTypeClick();
    OnToolTypeClick();
    UpdateSizeDisplay(m_txtSize->text());
    UpdateOKButton();
}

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
    m_cmbUnit->setProperty("Tag", QString::number(m_defaultUnit));
    m_chkBlocksize->setChecked(false);
    m_txtBlocksize->setText(QString::number(m_defaultBlockSize));
    SetLocked(m_txtBlocksize, true);
}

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

qint32 frmPPGMedium::PageBytes() const
{
    return m_database && m_database->PageSize() > 0 ? m_database->PageSize() : 8192;
}

void frmPPGMedium::ShowMedium(zemobjects::Medium &medium)
{
    if (m_parallel) {
        SetUpGeneralGrid(true);
        SetUpExtendedGrid();
    }
    m_txtName->setText(medium.Name());
    SelectCode(m_cmbDeviceType, medium.DeviceType(0));
    if (m_cmbBackupType->isVisibleTo(m_tabGeneral) && medium.BackupType(0) >= 0
        && medium.BackupType(0) < m_cmbBackupType->count())
        m_cmbBackupType->setCurrentIndex(medium.BackupType(0));
    if (m_cmbToolType->count() > 0) {
        const int index = m_cmbToolType->findText(medium.ToolType(0));
        m_cmbToolType->setCurrentIndex(index >= 0 ? index : 0);
    }
    const qint32 pageBytes = PageBytes();
    m_cmbReadLabel->clear();
    if (m_parallel) {
        for (int i = 0; i < medium.ParallelCount(); ++i) {
            m_grdGeneral->SetTextMatrix(i + 1, 0, medium.SubName(i));
            m_grdGeneral->SetTextMatrix(i + 1, 1, medium.Location(i));
            m_grdExtended->SetTextMatrix(
                i + 1, 1, MediumPageRules::PagesToSizeText(medium.SizePages(i), m_defaultUnit,
                                                           pageBytes));
            m_grdExtended->SetTextMatrix(i + 1, 2, medium.OSCommand(i));
            m_cmbReadLabel->addItem(medium.SubName(i) + u" - " + medium.Location(i));
        }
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
    m_cmbUnit->setCurrentIndex(m_defaultUnit);
    m_cmbUnit->setProperty("Tag", QString::number(m_defaultUnit));
    const qint32 blocks = medium.Blocksize(0);
    const bool own = blocks != 0 && blocks != m_defaultBlockSize;
    m_chkBlocksize->setChecked(own);
    m_txtBlocksize->setText(QString::number(own ? blocks : m_defaultBlockSize));
    SetLocked(m_txtBlocksize, !own);
    m_chkAutoloader->setChecked(medium.AutoLoader(0) == zemobjects::zemAutoLoaderYes);
    m_chkOverwrite->setChecked(medium.Overwrite(0) == zemobjects::zemOverwriteYes);
}

QStringList frmPPGMedium::GridColumn(const zemgrid::Grid *grid, int column) const
{
    QStringList cells;
    for (int row = 1; row <= m_rows && row < grid->Rows(); ++row)
        cells.append(grid->TextMatrix(row, column));
    return cells;
}

void frmPPGMedium::ApplyDefaultLocation()
{
    const int device = SelectedCode(m_cmbDeviceType);
    const int backup = SelectedCode(m_cmbBackupType);
    if (!m_parallel) {
        if (!m_defaults.IsDefaultSingleLocation(m_txtLocation->text(), m_singleBase))
            return;
        m_singleBase = m_defaults.ComputeDefaultBase(device, backup);
        m_txtLocation->setText(m_defaults.SingleLocation(device, m_singleBase));
        return;
    }
    if (!m_defaults.IsDefaultParallelLocation(GridColumn(m_grdGeneral, 1), m_parallelBase))
        return;
    m_parallelBase = m_defaults.ComputeDefaultBase(device, backup);
    for (int row = 1; row <= m_rows; ++row) {
        m_grdGeneral->SetTextMatrix(row, 0, MediumDefaults::ParallelName(row));
        m_grdGeneral->SetTextMatrix(row, 1, m_defaults.ParallelLocation(device, m_parallelBase, row));
    }
    UpdateOKButton();
}

void frmPPGMedium::OnBackupTypeClick()
{
    if (m_filling)
        return;
    const int backup = SelectedCode(m_cmbBackupType);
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

void frmPPGMedium::OnDeviceTypeClick()
{
    if (m_filling)
        return;
    const int device = SelectedCode(m_cmbDeviceType);
    if (const auto *resource = modGlobal::Resource())
        m_imgMedium->setPixmap(resource->Image32(device == CodeTape   ? zemassets::zemResImg32Tape
                                                 : device == CodePipe ? zemassets::zemResImg32Pipe
                                                                      : zemassets::zemResImg32File));
    const bool tape = device == CodeTape;
    m_lblAutoloader->setEnabled(tape);
    m_chkAutoloader->setEnabled(tape);
    m_lblOSCommand->setEnabled(tape);
    m_txtOSCommand->setEnabled(tape);
    SetLocked(m_txtOSCommand, !tape);
    if (m_parallel)
        m_grdExtended->SetColType(2, tape ? zemgrid::flexText : zemgrid::flexDefault);
    if (IsNewMedium())
        ApplyDefaultLocation();
}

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

void frmPPGMedium::OnNameChanged()
{
    const QString text = m_txtName->text();
    const QString replaced = MediaRules::ReplaceSlashes(text);
    if (replaced != text) {
        const int cursor = m_txtName->cursorPosition();
        m_txtName->setText(replaced);
        m_txtName->setCursorPosition(cursor);
        return; // the new text comes back here
    }
    UpdateOKButton();
    if (m_cmbToolType->count() == 0)
        SetInfo(MediaRules::ToolHintForName(text));
}

void frmPPGMedium::OnUnitClick()
{
    m_cmbUnit->setProperty("Tag", QString::number(m_cmbUnit->currentIndex()));
    UpdateSizeDisplay(m_txtSize->text());
}

void frmPPGMedium::OnBlocksizeClick()
{
    const bool own = m_chkBlocksize->isChecked();
    SetLocked(m_txtBlocksize, !own);
    if (!own)
        m_txtBlocksize->setText(QString::number(m_defaultBlockSize));
}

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
    for (int row = 1; row <= m_rows; ++row)
        m_grdExtended->SetTextMatrix(row, 0, m_grdGeneral->TextMatrix(row, 0));
}

void frmPPGMedium::UpdateSizeDisplay(const QString &text)
{
    const QStringList values
        = MediumPageRules::SizeDisplay(text, m_cmbUnit->currentIndex(), PageBytes());
    for (int index = 0; index < 4; ++index)
        m_lblSizeVal[index]->setText(values.value(index));
}

void frmPPGMedium::UpdateOKButton()
{
    const bool complete = MediumPageRules::IsInputComplete(
        m_txtName->text(), m_parallel, m_txtLocation->text(),
        m_parallel ? GridColumn(m_grdGeneral, 0) : QStringList(),
        m_parallel ? GridColumn(m_grdGeneral, 1) : QStringList());
    SetButtonOKState(complete ? ButtonUsable : ButtonDisabled);
}

void frmPPGMedium::showEvent(QShowEvent *event)
{
    PropertySheet::showEvent(event);
    QTimer::singleShot(0, this, [this] {
        if (m_parallel) {
            m_grdGeneral->FitLastColumn();
            m_grdExtended->FitLastColumn();
        }
        if (QWidget *focus = std::exchange(m_pendingFocus, nullptr))
            focus->setFocus();
        if (std::exchange(m_pendingCellEditor, false))
            m_grdGeneral->EnterCell_();
    });
}

bool frmPPGMedium::OKClicked()
{
    Hourglass().Continue();
    const bool saved = SaveMedium();
    if (!saved)
        Hourglass().Break();
    return saved;
}

void frmPPGMedium::CancelClicked()
{
    Hourglass().Continue();
}

void frmPPGMedium::ShowCheckError(const QString &text, int page, QWidget *focus)
{
    Hourglass().Break();
    MsgBox(text, vbExclamation | vbOKOnly, CreateErrorTitle);
    ShowPage(page);
    if (focus)
        focus->setFocus();
}

bool frmPPGMedium::CheckTexts()
{
    QString reason = MediumPageRules::UnsendableReason(WhatName, m_txtName->text());
    if (!reason.isEmpty()) {
        ShowCheckError(reason, PageGeneral, m_txtName);
        return false;
    }
    if (!m_parallel) {
        if (!(reason = MediumPageRules::UnsendableReason(WhatLocation, m_txtLocation->text()))
                 .isEmpty()) {
            ShowCheckError(reason, PageGeneral, m_txtLocation);
            return false;
        }
        if (!(reason = MediumPageRules::UnsendableReason(WhatOSCommand, m_txtOSCommand->text()))
                 .isEmpty()) {
            ShowCheckError(reason, PageExtended, m_txtOSCommand);
            return false;
        }
        return true;
    }
    for (int row = 1; row <= m_rows; ++row) {
        const struct
        {
            const zemgrid::Grid *grid;
            int column;
            const QString &what;
            int page;
        } cells[] = {{m_grdGeneral, 0, WhatName, PageGeneral},
                     {m_grdGeneral, 1, WhatLocation, PageGeneral},
                     {m_grdExtended, 2, WhatOSCommand, PageExtended}};
        for (const auto &cell : cells) {
            reason = MediumPageRules::UnsendableReason(cell.what, cell.grid->TextMatrix(row, cell.column));
            if (!reason.isEmpty()) {
                auto *grid = const_cast<zemgrid::Grid *>(cell.grid);
                grid->SetRow(row);
                grid->SetCol(cell.column);
                ShowCheckError(reason, cell.page, grid);
                return false;
            }
        }
    }
    return true;
}

bool frmPPGMedium::SaveMedium()
{
    using namespace zemobjects;
    m_grdGeneral->Update();
    m_grdExtended->Update();
    const QString name = Trim(m_txtName->text());
    m_newName.clear();
    const auto media = m_database->Backup()->Media();
    const auto holder = media->ItemByName(name, m_parallel);
    if (!m_medium || m_createdHere) {
        if (holder && holder != m_medium) {
            ShowCheckError(NameTakenText, PageGeneral, m_txtName);
            return false;
        }
    } else if (name.compare(m_medium->Name(), Qt::CaseInsensitive) != 0) {
        if (holder) {
            ShowCheckError(NameTakenText, PageGeneral, m_txtName);
            return false;
        }
        m_newName = name;
    }
    if (m_parallel) {
        if (MediumPageRules::FirstEqualLocations(GridColumn(m_grdGeneral, 1))) {
            m_grdGeneral->SetRow(1);
            m_grdGeneral->SetCol(1);
            ShowCheckError(SameLocationText, PageGeneral, m_grdGeneral);
            return false;
        }
    }
    if (!CheckTexts())
        return false;

    const int backupCode = SelectedCode(m_cmbBackupType);
    const auto backupType = backupCode == CodeIncremental ? zemBackupTypeIncremental
                            : backupCode == CodeLog       ? zemBackupTypeLog
                                                          : zemBackupTypeComplete;
    const int deviceCode = SelectedCode(m_cmbDeviceType);
    const auto deviceType = deviceCode == CodeTape   ? zemDTTape
                            : deviceCode == CodePipe ? zemDTPipe
                                                     : zemDTFile;
    const QString tool = m_cmbToolType->count() > 0 ? m_cmbToolType->currentText() : QString();
    const auto overwrite = m_chkOverwrite->isChecked() ? zemOverwriteYes : zemOverwriteNo;
    const qint32 blocks
        = MediumPageRules::BlockSizeFromPage(m_chkBlocksize->isChecked(), m_txtBlocksize->text());
    const auto autoLoader = deviceType == zemDTTape && m_chkAutoloader->isChecked()
                                ? zemAutoLoaderYes
                                : zemAutoLoaderNo;
    const int unit = m_cmbUnit->property("Tag").toString().toInt();
    const qint32 pageBytes = PageBytes();

    if (!m_medium) {
        m_medium = media->Add(name);
        m_createdHere = true;
    } else if (m_createdHere || m_newName.isEmpty()) {
        m_medium->SetName(name);
    }
    const auto writeCommon = [&](int i) {
        m_medium->SetDeviceType(deviceType, i);
        m_medium->SetBackupType(backupType, i);
        m_medium->SetToolType(tool, i);
        m_medium->SetOverwrite(overwrite, i);
        m_medium->SetBlocksize(blocks, i);
        m_medium->SetAutoLoader(autoLoader, i);
    };
    if (m_parallel) {
        for (int row = 1; row <= m_rows; ++row) {
            const int i = row - 1;
            m_medium->SetSubName(Trim(m_grdGeneral->TextMatrix(row, 0)), i);
            writeCommon(i);
            m_medium->SetLocation(Trim(m_grdGeneral->TextMatrix(row, 1)), i);
            m_medium->SetSizePages(
                MediumPageRules::SizeTextToPages(m_grdExtended->TextMatrix(row, 1), unit, pageBytes), i);
            m_medium->SetOSCommand(
                deviceType == zemDTTape ? Trim(m_grdExtended->TextMatrix(row, 2)) : QString(), i);
        }
    } else {
        writeCommon(0);
        m_medium->SetLocation(Trim(m_txtLocation->text()), 0);
        m_medium->SetSizePages(MediumPageRules::SizeTextToPages(m_txtSize->text(), unit, pageBytes), 0);
        m_medium->SetOSCommand(deviceType == zemDTTape ? Trim(m_txtOSCommand->text()) : QString(), 0);
    }

    Hourglass().Show();
    setEnabled(false);
    const bool saved = m_medium->Save();
    setEnabled(true);
    Hourglass().Hide();
    if (!saved) {
        Hourglass().Break();
        modZEMError::ShowLastError(m_database->LastError().get(), SaveErrorTitle);
        return false;
    }
    m_createdHere = false;
    return true;
}

void frmPPGMedium::ShowLabelTabRows()
{
    const bool log = m_medium->BackupType(0) == zemobjects::zemBackupTypeLog;
    m_cmbReadLabel->setVisible(!log && m_parallel);
    m_lblFileNumber->setVisible(log);
    m_txtFileNumber->setVisible(log);
}

void frmPPGMedium::ReadLabelClick()
{
    if (!m_medium || !m_database)
        return;
    Hourglass().Continue();
    setEnabled(false);
    m_lvwLabel->ListItems().Clear();
    bool read = false;
    if (m_txtFileNumber->isHidden()) {
        const int sub = m_parallel ? std::max(0, m_cmbReadLabel->currentIndex()) : 0;
        read = m_medium->ReadLabel(sub);
        if (read)
            ShowLabel();
        else
            modZEMError::ShowLastError(m_database->LastError().get(), ReadErrorTitle);
    } else {
        const QString text = Trim(m_txtFileNumber->text());
        const qint32 number = platform::basic::IsNumeric(text) ? platform::basic::CLng(text) : 0;
        if (number == 0) {
            setEnabled(true);
            MsgBox(NoNumberText, vbExclamation | vbOKOnly, NoNumberTitle);
            Hourglass().Break();
            return;
        }
        const qint32 remembered = m_medium->FileNumber();
        m_medium->SetFileNumber(number);
        if (m_medium->ReadLabel(0))
            ShowLabel();
        else
            modZEMError::ShowLastError(m_database->LastError().get(), ReadErrorTitle);
        m_medium->SetFileNumber(remembered);
    }
    setEnabled(true);
    Hourglass().Break();
}

void frmPPGMedium::ShowLabel()
{
    const auto label = m_medium->Label();
    const bool log = label->BackupType() == zemobjects::zemBackupTypeLog;
    QList<std::pair<QString, QString>> rows = {
        {QStringLiteral("Label"), label->Label()},
        {QStringLiteral("Date/Time"), DateTimeText(label->DateVal())},
        {QStringLiteral("Server"), label->Servername()},
        {QStringLiteral("Database"), label->DatabaseName()},
        {QStringLiteral("Device/File"), label->Location()},
        {QStringLiteral("Page Count"), QString::number(label->PageCount())},
        {QStringLiteral("Devices used"), QString::number(label->DevicesUsed())}};
    if (log) {
        rows.append({QStringLiteral("From Page"), QString::number(label->FirstLogPage())});
        rows.append({QStringLiteral("To Page"), QString::number(label->LastLogPage())});
        rows.append({QStringLiteral("First Commit"), DateTimeText(label->DBStamp1())});
        rows.append({QStringLiteral("Last Commit"), DateTimeText(label->DBStamp2())});
    } else {
        rows.append({QStringLiteral("Is consistent"),
                     label->IsConsistent() ? QStringLiteral("True") : QStringLiteral("False")});
        rows.append({QStringLiteral("Log Page"), QString::number(label->FirstLogPage())});
        rows.append({QStringLiteral("Last Savepoint"), DateTimeText(label->DBStamp1())});
    }
    rows.append({QStringLiteral("Version"), label->KernelVersion()});
    rows.append({QStringLiteral("Identifier"), label->DatabaseID()});
    for (const auto &[name, value] : rows)
        m_lvwLabel->ListItems().Add(QString(), name).SetSubItems(1, value);
    zemcommon::modListViewUtil::AutoSizeColumns(m_lvwLabel, true, false, 0);
}

} // namespace zemviews
