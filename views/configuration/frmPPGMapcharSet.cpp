#include "views/configuration/frmPPGMapcharSet.h"

#include "assets/Resource.h"
#include "assets/ResourceConstants.h"
#include "objects/configuration/MapcharSet.h"
#include "objects/configuration/MapcharSets.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "platform/basic/Basic.h"
#include "platform/controls/SepLine.h"
#include "platform/win/MsgBox.h"
#include "views/configuration/ctlMapChar.h"
#include "views/core/clsHourglass.h"
#include "views/core/modGlobal.h"
#include "views/core/modZEMError.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace zemviews {

namespace {

const QString DesignCaption = QStringLiteral("Mapchar Set");
const QString CaptionBase = QStringLiteral("Mapchar Set Properties");
const QString CaptionNew = QStringLiteral(" - New Mapchar Set");
const QString CaptionCopy = QStringLiteral(" - New Mapcharset");
const QString CaptionSeparator = QStringLiteral(" - ");
const QString TabGeneral = QStringLiteral("&General");
const QString LabelName = QStringLiteral("&Name:");
const QString LabelType = QStringLiteral("&Code Type:");
const QString LabelMapchar = QStringLiteral("&Mapchar:");
const QString TypeAscii = QStringLiteral("ASCII");
const QString TypeUnicode = QStringLiteral("UNICODE");
const QString ErrorTitle = QStringLiteral("Error");
const QString DuplicateText = QStringLiteral(
    "A mapchar set with the name you specified already exists. Specify a different name.");
const QString DuplicateTitle = QStringLiteral("Error Creating Mapchar Set");

constexpr int NameLength = 64;

} // namespace

frmPPGMapcharSet::frmPPGMapcharSet(QWidget *parent)
    : PropertySheet(parent)
{
    setObjectName(QStringLiteral("frmPPGMapcharSet"));
    setWindowTitle(DesignCaption);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("picMapcharSet"));
    m_imgMapcharset = new QLabel(page);
    m_txtName = new QLineEdit(page);
    m_txtName->setObjectName(QStringLiteral("txtName"));
    m_txtName->setMaxLength(NameLength);
    m_cmbType = new QComboBox(page);
    m_cmbType->setObjectName(QStringLiteral("cmbType"));
    m_cmbType->setMinimumContentsLength(9);
    m_ctrMapchar = new ctlMapChar(page);
    auto *lblName = new QLabel(LabelName, page);
    lblName->setBuddy(m_txtName);
    auto *lblType = new QLabel(LabelType, page);
    lblType->setBuddy(m_cmbType);
    auto *lblMapchar = new QLabel(LabelMapchar, page);
    lblMapchar->setBuddy(m_ctrMapchar);

    if (zemassets::Resource *resource = modGlobal::Resource())
        m_imgMapcharset->setPixmap(resource->Image32(zemassets::zemResImg32MapcharSet));
    m_imgMapcharset->setFixedSize(32, 32);

    auto *grid = new QGridLayout(page);
    grid->addWidget(m_imgMapcharset, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(lblName, 0, 1);
    grid->addWidget(m_txtName, 0, 2);
    grid->addWidget(new platform::controls::SepLine(page), 2, 0, 1, 3);
    grid->addWidget(lblType, 3, 1);
    grid->addWidget(m_cmbType, 3, 2, Qt::AlignLeft);
    grid->addWidget(lblMapchar, 4, 1, Qt::AlignTop);
    grid->addWidget(m_ctrMapchar, 4, 2);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(2, 1);
    grid->setColumnMinimumWidth(0, 40);
    AddPage(page, TabGeneral);
    resize(440, 520);

    connect(m_cmbType, &QComboBox::currentIndexChanged, this, &frmPPGMapcharSet::cmbType_Click);
    connect(m_ctrMapchar, &CharSetGrid::Change, this, &frmPPGMapcharSet::ctrMapchar_Change);
    connect(m_txtName, &QLineEdit::textChanged, this, &frmPPGMapcharSet::txtName_Change);
}

frmPPGMapcharSet::~frmPPGMapcharSet() = default;

bool frmPPGMapcharSet::NewMapcharSet(std::shared_ptr<zemobjects::Database> db,
                                     std::shared_ptr<zemobjects::MapcharSet> &set)
{
    const bool saved = Run(std::move(db), nullptr, nullptr);
    set = m_newSet;
    return saved;
}

bool frmPPGMapcharSet::EditMapcharSet(std::shared_ptr<zemobjects::Database> db,
                                      std::shared_ptr<zemobjects::MapcharSet> &set)
{
    return Run(std::move(db), set, nullptr);
}

bool frmPPGMapcharSet::CopyMapcharSet(std::shared_ptr<zemobjects::Database> db,
                                      std::shared_ptr<zemobjects::MapcharSet> &set)
{
    const bool saved = Run(std::move(db), nullptr, set);
    set = m_newSet;
    return saved;
}

void frmPPGMapcharSet::Prepare(std::shared_ptr<zemobjects::Database> db,
                               std::shared_ptr<zemobjects::MapcharSet> target,
                               std::shared_ptr<zemobjects::MapcharSet> source)
{
    m_database = std::move(db);
    m_target = std::move(target);
    m_source = std::move(source);
    m_newSet.reset();
    setWindowTitle(CaptionBase
                   + (m_target ? CaptionSeparator + m_target->Name()
                               : (m_source ? CaptionCopy : CaptionNew)));
    FillPage();
}

bool frmPPGMapcharSet::Run(std::shared_ptr<zemobjects::Database> db,
                           std::shared_ptr<zemobjects::MapcharSet> target,
                           std::shared_ptr<zemobjects::MapcharSet> source)
{
    Prepare(std::move(db), std::move(target), std::move(source));
    exec();
    return !Canceled();
}

void frmPPGMapcharSet::showEvent(QShowEvent *event)
{
    PropertySheet::showEvent(event);
    if (!m_focusGiven && m_firstFocus)
        m_firstFocus->setFocus(Qt::OtherFocusReason);
}

bool frmPPGMapcharSet::event(QEvent *event)
{
    const bool handled = PropertySheet::event(event);
    // The remembered control gets the focus once, when the dialog first becomes active.
    if (event->type() == QEvent::WindowActivate && !m_focusGiven && m_firstFocus) {
        m_focusGiven = true;
        m_firstFocus->setFocus(Qt::OtherFocusReason);
    }
    return handled;
}

void frmPPGMapcharSet::ClearPage()
{
    m_changed = false;
    m_txtName->clear();
    {
        const QSignalBlocker blocker(m_cmbType);
        m_cmbType->clear();
    }
    m_ctrMapchar->Grid_Clear();
}

void frmPPGMapcharSet::FillPage()
{
    ClearPage();
    {
        // Filling the list is no choice of the user; SelectCodeType raises the click.
        const QSignalBlocker blocker(m_cmbType);
        m_cmbType->addItem(TypeAscii);
        if (m_database && m_database->UNICODE())
            m_cmbType->addItem(TypeUnicode);
    }
    if (!m_target) {
        m_txtName->setReadOnly(false);
        if (!m_source) {
            SelectCodeType(TypeAscii);
            m_ctrMapchar->Grid_Setup(nullptr);
        } else {
            SelectCodeType(m_source->CodeTypeStr());
            m_ctrMapchar->Grid_Setup(m_source.get());
            m_changed = true;
        }
        m_firstFocus = m_txtName;
    } else {
        m_txtName->setText(m_target->Name());
        m_txtName->setReadOnly(true);
        QPalette locked = m_txtName->palette();
        locked.setColor(QPalette::Base, locked.color(QPalette::Button));
        m_txtName->setPalette(locked);
        SelectCodeType(m_target->CodeTypeStr());
        m_ctrMapchar->Grid_Setup(m_target.get());
        m_firstFocus = m_ctrMapchar;
    }
    UpdateOKButton();
}

void frmPPGMapcharSet::SelectCodeType(const QString &text)
{
    for (int index = 0; index < m_cmbType->count(); ++index) {
        if (m_cmbType->itemText(index).compare(text, Qt::CaseInsensitive) != 0)
            continue;
        if (index == m_cmbType->currentIndex())
            cmbType_Click();
        else
            m_cmbType->setCurrentIndex(index);
        return;
    }
}

void frmPPGMapcharSet::UpdateOKButton()
{
    const bool ready = !platform::basic::Trim(m_txtName->text()).isEmpty() && m_changed;
    SetButtonOKState(ready ? ButtonUsable : ButtonDisabled);
}

void frmPPGMapcharSet::cmbType_Click()
{
    const QString selected = m_cmbType->currentText();
    if (m_target && m_target->CodeTypeStr() != selected.toUpper())
        m_changed = true;
    m_ctrMapchar->SetUnicode(selected == TypeUnicode);
    UpdateOKButton();
}

void frmPPGMapcharSet::txtName_Change()
{
    UpdateOKButton();
}

void frmPPGMapcharSet::ctrMapchar_Change()
{
    m_changed = true;
    UpdateOKButton();
}

bool frmPPGMapcharSet::SaveSet()
{
    const QString name = platform::basic::Trim(m_txtName->text());
    const QString type = m_cmbType->currentText();
    const std::shared_ptr<zemobjects::MapcharSets> sets = m_database->MapcharSets();
    std::shared_ptr<zemobjects::MapcharSet> toSave = m_target;
    if (!m_target) {
        if (sets->Exists(name)) {
            platform::win::MsgBox(DuplicateText, platform::win::vbExclamation, DuplicateTitle);
            m_txtName->setFocus(Qt::OtherFocusReason);
            return false;
        }
        m_newSet = sets->AddNewSet(name);
        m_newSet->SetName(name);
        toSave = m_newSet;
    }
    toSave->SetCodeTypeStr(type);
    m_ctrMapchar->Grid_PutMapchars(*toSave);
    Hourglass().Show();
    setEnabled(false);
    const bool saved = toSave->Save();
    if (!saved && !m_target) {
        sets->Remove(name);
        m_newSet.reset();
    }
    setEnabled(true);
    Hourglass().Hide();
    if (!saved)
        modZEMError::ShowLastError(m_database->LastError().get(), ErrorTitle);
    return saved;
}

bool frmPPGMapcharSet::OKClicked()
{
    return SaveSet();
}

} // namespace zemviews
