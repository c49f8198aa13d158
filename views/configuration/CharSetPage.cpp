/*
 * Builds the common frame of the character-set dialogs and decides when OK can be used. The
 * constructor lays out the image, name and code type; a derived page then adds its own controls
 * with AddRow and closes the layout with FinishPage, which turns the container into the tab. Name
 * edits and MarkChanged both lead to UpdateOKButton, which reads the name box and m_changed.
 * Saving goes through SaveWaiting, and the focus is given by the show and activation events.
 */
#include "views/configuration/CharSetPage_p.h"

#include "assets/Resource.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "platform/basic/Basic.h"
#include "platform/controls/SepLine.h"
#include "platform/win/MsgBox.h"
#include "views/core/clsHourglass.h"
#include "views/core/modGlobal.h"
#include "views/core/modZEMError.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <utility>

namespace zemviews {

namespace {

const QString CaptionSeparator = QStringLiteral(" - ");
const QString TabGeneral = QStringLiteral("&General");
const QString LabelName = QStringLiteral("&Name:");
const QString LabelType = QStringLiteral("&Code Type:");
const QString ErrorTitle = QStringLiteral("Error");

constexpr int NameLength = 64;

} // namespace

CharSetPage::CharSetPage(CharSetPageLook look, QWidget *parent)
    : PropertySheet(parent)
    , m_look(std::move(look))
{
    setObjectName(m_look.dialogName);
    setWindowTitle(m_look.designCaption);
    m_page = new QWidget;
    m_page->setObjectName(m_look.pageName);
    m_image = new QLabel(m_page);
    m_txtName = new QLineEdit(m_page);
    m_txtName->setObjectName(QStringLiteral("txtName"));
    m_txtName->setMaxLength(NameLength);
    m_cmbType = new QComboBox(m_page);
    m_cmbType->setObjectName(QStringLiteral("cmbType"));
    auto *lblName = new QLabel(LabelName, m_page);
    lblName->setBuddy(m_txtName);
    auto *lblType = new QLabel(LabelType, m_page);
    lblType->setBuddy(m_cmbType);

    // Without a resource object the label stays empty, but its fixed size below keeps the column
    // in place.
    if (zemassets::Resource *resource = modGlobal::Resource())
        m_image->setPixmap(resource->Image32(m_look.image));
    m_image->setFixedSize(32, 32);

    m_grid = new QGridLayout(m_page);
    // The fixed part takes grid rows 0 to 3, so m_nextRow has to start at 4; another fixed row
    // means raising it.
    m_grid->addWidget(m_image, 0, 0, 2, 1, Qt::AlignTop);
    m_grid->addWidget(lblName, 0, 1);
    m_grid->addWidget(m_txtName, 0, 2);
    m_grid->addWidget(new platform::controls::SepLine(m_page), 2, 0, 1, 3);
    m_grid->addWidget(lblType, 3, 1);
    m_grid->addWidget(m_cmbType, 3, 2, Qt::AlignLeft);

    // Typing a name only rechecks the button. It does not set m_changed.
    connect(m_txtName, &QLineEdit::textChanged, this, &CharSetPage::UpdateOKButton);
}

CharSetPage::~CharSetPage() = default;

void CharSetPage::AddRow(const QString &label, QWidget *control, Qt::Alignment labelAlignment,
                         Qt::Alignment controlAlignment)
{
    auto *caption = new QLabel(label, m_page);
    caption->setBuddy(control);
    m_grid->addWidget(caption, m_nextRow, 1, labelAlignment);
    m_grid->addWidget(control, m_nextRow, 2, controlAlignment);
    ++m_nextRow;
}

void CharSetPage::FinishPage()
{
    // m_nextRow already points past the last row, hence the minus one. Rows added after this call
    // would come below the stretched one.
    m_grid->setRowStretch(m_nextRow - 1, 1);
    m_grid->setColumnStretch(2, 1);
    m_grid->setColumnMinimumWidth(0, 40);
    AddPage(m_page, TabGeneral);
    resize(440, 520);
}

// When edit is true, copy is ignored. Only the edited name gets the separator; captionNew and
// captionCopy are appended as they are and must bring their own.
void CharSetPage::SetModeTitle(bool edit, const QString &editedName, bool copy)
{
    setWindowTitle(m_look.captionBase
                   + (edit ? CaptionSeparator + editedName
                           : (copy ? m_look.captionCopy : m_look.captionNew)));
}

void CharSetPage::LockName(const QString &name)
{
    m_txtName->setText(name);
    m_txtName->setReadOnly(true);
    // Being read-only does not change the box's background by itself, so it is painted in the
    // button colour.
    QPalette locked = m_txtName->palette();
    locked.setColor(QPalette::Base, locked.color(QPalette::Button));
    m_txtName->setPalette(locked);
}

void CharSetPage::ShowNameTaken()
{
    platform::win::MsgBox(m_look.duplicateText, platform::win::vbExclamation,
                          m_look.duplicateTitle);
    m_txtName->setFocus(Qt::OtherFocusReason);
}

void CharSetPage::MarkChanged()
{
    m_changed = true;
    UpdateOKButton();
}

void CharSetPage::UpdateOKButton()
{
    // A name made only of blanks counts as no name.
    const bool ready = !platform::basic::Trim(m_txtName->text()).isEmpty() && m_changed;
    SetButtonOKState(ready ? ButtonUsable : ButtonDisabled);
}

bool CharSetPage::SaveWaiting(zemobjects::Database &database, const std::function<bool()> &save)
{
    Hourglass().Show();
    // Disables the whole dialog, so that nothing can be edited or pressed while the save runs.
    setEnabled(false);
    const bool saved = save();
    setEnabled(true);
    Hourglass().Hide();
    // Reported only after the dialog is enabled and the wait cursor gone, so that the message does
    // not appear in the waiting state.
    if (!saved)
        modZEMError::ShowLastError(database.LastError().get(), ErrorTitle);
    return saved;
}

void CharSetPage::showEvent(QShowEvent *event)
{
    PropertySheet::showEvent(event);
    // m_focusGiven stays false here, so the first activation sets the focus again; after that,
    // showing the dialog once more leaves the focus alone.
    if (!m_focusGiven && m_firstFocus)
        m_firstFocus->setFocus(Qt::OtherFocusReason);
}

bool CharSetPage::event(QEvent *event)
{
    // The base class handles the event first, so its own focus handling cannot override the focus
    // set below.
    const bool handled = PropertySheet::event(event);
    // The remembered control gets the focus once, when the dialog first becomes active.
    if (event->type() == QEvent::WindowActivate && !m_focusGiven && m_firstFocus) {
        m_focusGiven = true;
        m_firstFocus->setFocus(Qt::OtherFocusReason);
    }
    return handled;
}

} // namespace zemviews
