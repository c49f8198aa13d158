#include "views/configuration/frmPPGTermcharSet.h"

#include "assets/Resource.h"
#include "assets/ResourceConstants.h"
#include "objects/configuration/TermcharSet.h"
#include "objects/configuration/TermcharSets.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "platform/basic/Basic.h"
#include "platform/controls/SepLine.h"
#include "platform/win/MsgBox.h"
#include "views/configuration/ctlTermChar.h"
#include "views/core/clsHourglass.h"
#include "views/core/modGlobal.h"
#include "views/core/modZEMError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace zemviews {

namespace {

const QString DesignCaption = QStringLiteral("TermcharSet");
const QString CaptionBase = QStringLiteral("Termcharset Properties");
const QString CaptionNew = QStringLiteral(" - New Termcharset");
const QString CaptionSeparator = QStringLiteral(" - ");
const QString TabGeneral = QStringLiteral("&General");
const QString LabelName = QStringLiteral("&Name:");
const QString LabelType = QStringLiteral("&Code Type:");
const QString LabelEnabled = QStringLiteral("&Enabled:");
const QString LabelTermchar = QStringLiteral("&Termchar:");
const QString TypeAscii = QStringLiteral("ASCII");
const QString TypeEbcdic = QStringLiteral("EBCDIC");
const QString ErrorTitle = QStringLiteral("Error");
const QString DuplicateText = QStringLiteral(
    "A termchar set with the name you specified already exists. Specify a different name.");
const QString DuplicateTitle = QStringLiteral("Error Creating Termchar Set");

constexpr int NameLength = 64;

// The collection's set under the name (without regard to case), or nullptr.
std::shared_ptr<zemobjects::TermcharSet> HeldSet(const zemobjects::TermcharSets &sets,
                                                 const QString &name)
{
    for (const auto &set : sets) {
        if (set->Name().compare(name, Qt::CaseInsensitive) == 0)
            return set;
    }
    return nullptr;
}

} // namespace

frmPPGTermcharSet::frmPPGTermcharSet(QWidget *parent)
    : PropertySheet(parent)
{
    setObjectName(QStringLiteral("frmPPGTermcharSet"));
    setWindowTitle(DesignCaption);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("picTermcharSet"));
    m_imgTermcharset = new QLabel(page);
    m_txtName = new QLineEdit(page);
    m_txtName->setObjectName(QStringLiteral("txtName"));
    m_txtName->setMaxLength(NameLength);
    m_cmbType = new QComboBox(page);
    m_cmbType->setObjectName(QStringLiteral("cmbType"));
    m_cmbType->addItems({TypeAscii, TypeEbcdic});
    m_chkEnabled = new QCheckBox(page);
    m_chkEnabled->setObjectName(QStringLiteral("chkEnabled"));
    m_ctrTermChar = new ctlTermChar(page);
    auto *lblName = new QLabel(LabelName, page);
    lblName->setBuddy(m_txtName);
    auto *lblType = new QLabel(LabelType, page);
    lblType->setBuddy(m_cmbType);
    auto *lblEnabled = new QLabel(LabelEnabled, page);
    lblEnabled->setBuddy(m_chkEnabled);
    auto *lblTermchar = new QLabel(LabelTermchar, page);
    lblTermchar->setBuddy(m_ctrTermChar);

    if (zemassets::Resource *resource = modGlobal::Resource())
        m_imgTermcharset->setPixmap(resource->Image32(zemassets::zemResImg32TermcharSet));
    m_imgTermcharset->setFixedSize(32, 32);

    auto *grid = new QGridLayout(page);
    grid->addWidget(m_imgTermcharset, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(lblName, 0, 1);
    grid->addWidget(m_txtName, 0, 2);
    grid->addWidget(new platform::controls::SepLine(page), 2, 0, 1, 3);
    grid->addWidget(lblType, 3, 1);
    grid->addWidget(m_cmbType, 3, 2, Qt::AlignLeft);
    grid->addWidget(lblEnabled, 4, 1);
    grid->addWidget(m_chkEnabled, 4, 2, Qt::AlignLeft);
    grid->addWidget(lblTermchar, 5, 1, Qt::AlignTop);
    grid->addWidget(m_ctrTermChar, 5, 2);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(2, 1);
    grid->setColumnMinimumWidth(0, 40);
    AddPage(page, TabGeneral);
    resize(440, 520);

    connect(m_cmbType, &QComboBox::activated, this, &frmPPGTermcharSet::cmbType_Click);
    connect(m_ctrTermChar, &CharSetGrid::Change, this, &frmPPGTermcharSet::ctrTermChar_Change);
    connect(m_txtName, &QLineEdit::textChanged, this, &frmPPGTermcharSet::UpdateOKButton);
    connect(m_chkEnabled, &QCheckBox::clicked, this, &frmPPGTermcharSet::ctrTermChar_Change);
}

frmPPGTermcharSet::~frmPPGTermcharSet() = default;

bool frmPPGTermcharSet::NewTermcharSet(std::shared_ptr<zemobjects::Database> db,
                                       std::shared_ptr<zemobjects::TermcharSet> &set)
{
    const bool saved = Run(std::move(db), nullptr, nullptr);
    set = m_target;
    return saved;
}

bool frmPPGTermcharSet::EditTermcharSet(std::shared_ptr<zemobjects::Database> db,
                                        std::shared_ptr<zemobjects::TermcharSet> &set)
{
    return Run(std::move(db), set, nullptr);
}

bool frmPPGTermcharSet::CopyTermcharSet(std::shared_ptr<zemobjects::Database> db,
                                        std::shared_ptr<zemobjects::TermcharSet> &set)
{
    const bool saved = Run(std::move(db), nullptr, set);
    set = m_target;
    return saved;
}

void frmPPGTermcharSet::Prepare(std::shared_ptr<zemobjects::Database> db,
                                std::shared_ptr<zemobjects::TermcharSet> target,
                                std::shared_ptr<zemobjects::TermcharSet> source)
{
    m_database = std::move(db);
    m_target = std::move(target);
    m_source = std::move(source);
    setWindowTitle(CaptionBase + (m_target ? CaptionSeparator + m_target->Name() : CaptionNew));
    FillPage();
}

bool frmPPGTermcharSet::Run(std::shared_ptr<zemobjects::Database> db,
                            std::shared_ptr<zemobjects::TermcharSet> target,
                            std::shared_ptr<zemobjects::TermcharSet> source)
{
    Prepare(std::move(db), std::move(target), std::move(source));
    exec();
    return !Canceled();
}

void frmPPGTermcharSet::showEvent(QShowEvent *event)
{
    PropertySheet::showEvent(event);
    if (!m_focusGiven && m_firstFocus)
        m_firstFocus->setFocus(Qt::OtherFocusReason);
}

bool frmPPGTermcharSet::event(QEvent *event)
{
    const bool handled = PropertySheet::event(event);
    // The remembered control gets the focus once, when the dialog first becomes active.
    if (event->type() == QEvent::WindowActivate && !m_focusGiven && m_firstFocus) {
        m_focusGiven = true;
        m_firstFocus->setFocus(Qt::OtherFocusReason);
    }
    return handled;
}

void frmPPGTermcharSet::ClearPage()
{
    m_changed = false;
    m_txtName->clear();
    m_cmbType->setCurrentIndex(zemobjects::zemTermcharCodeTypeASCII);
    m_chkEnabled->setChecked(false);
    m_ctrTermChar->Grid_Clear();
}

void frmPPGTermcharSet::FillPage()
{
    ClearPage();
    if (!m_target) {
        m_txtName->setReadOnly(false);
        m_txtName->setBackgroundRole(QPalette::Base);
        if (m_source) {
            m_cmbType->setCurrentIndex(m_source->CodeType());
            m_ctrTermChar->Grid_Setup(*m_source);
            m_changed = true;
        } else {
            // The captioned rows of all entries, as for an existing set.
            m_ctrTermChar->Grid_Setup(zemobjects::TermcharSet());
        }
        m_firstFocus = m_txtName;
    } else {
        m_txtName->setText(m_target->Name());
        m_txtName->setReadOnly(true);
        QPalette locked = m_txtName->palette();
        locked.setColor(QPalette::Base, locked.color(QPalette::Button));
        m_txtName->setPalette(locked);
        m_cmbType->setCurrentIndex(m_target->CodeType());
        m_chkEnabled->setChecked(m_target->Enabled());
        m_ctrTermChar->Grid_Setup(*m_target);
        m_firstFocus = m_ctrTermChar;
    }
    UpdateOKButton();
}

void frmPPGTermcharSet::UpdateOKButton()
{
    const bool ready = !platform::basic::Trim(m_txtName->text()).isEmpty() && m_changed;
    SetButtonOKState(ready ? ButtonUsable : ButtonDisabled);
}

void frmPPGTermcharSet::cmbType_Click()
{
    if (m_target && m_cmbType->currentIndex() != m_target->CodeType())
        m_changed = true;
    UpdateOKButton();
}

void frmPPGTermcharSet::ctrTermChar_Change()
{
    m_changed = true;
    UpdateOKButton();
}

std::shared_ptr<zemobjects::TermcharSet> frmPPGTermcharSet::NewSetNamed(const QString &name)
{
    const std::shared_ptr<zemobjects::TermcharSets> sets = m_database->TermcharSets();
    if (const auto held = HeldSet(*sets, name)) {
        // A set dropped or never saved since the last reload is only a stale entry.
        if (held->OnServer()) {
            platform::win::MsgBox(DuplicateText, platform::win::vbExclamation, DuplicateTitle);
            m_txtName->setFocus(Qt::OtherFocusReason);
            return nullptr;
        }
        sets->RemoveSet(held->Name());
    }
    return sets->AddNewSet(name);
}

bool frmPPGTermcharSet::SaveSet()
{
    const QString name = platform::basic::Trim(m_txtName->text());
    const auto type = static_cast<zemobjects::TermcharCodeTypeConstants>(m_cmbType->currentIndex());
    const bool enabled = m_chkEnabled->isChecked();
    if (!m_target || (!m_target->OnServer() && m_target->Name().compare(name, Qt::CaseInsensitive))) {
        // A new set, or one whose first save failed and whose name has changed since: the
        // collection keys it by the name it is saved under.
        if (m_target)
            m_database->TermcharSets()->RemoveSet(m_target->Name());
        m_target = NewSetNamed(name);
        if (!m_target)
            return false;
    }
    m_target->SetName(name);
    m_target->SetCodeType(type);
    m_target->SetEnabled(enabled);
    m_ctrTermChar->Grid_PutTermchars(*m_target);
    Hourglass().Show();
    setEnabled(false);
    const bool saved = m_target->Save();
    setEnabled(true);
    Hourglass().Hide();
    if (!saved)
        modZEMError::ShowLastError(m_database->LastError().get(), ErrorTitle);
    return saved;
}

bool frmPPGTermcharSet::OKClicked()
{
    return SaveSet();
}

} // namespace zemviews
