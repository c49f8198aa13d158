/*
 * Shows one database parameter on a modal page and saves a new value, comment and durability for
 * it. BuildPage creates the controls once; EditParameter then stores the database and the
 * parameter, has FillParameterPage set the fields and runs the sheet. The fill remembers the value
 * and comment it started with, and edits lead to UpdateParameterOKState, which hands old and new
 * entries to a shared rule that sets the OK button. The text box m_txtNewValue holds the value to
 * be saved even while the list is shown, so a choice in the list has to be copied into it. The
 * database pointer is set only while the sheet runs.
 */
#include "views/configuration/frmPPGParameter.h"

#include "assets/Resource.h"
#include "objects/configuration/Parameter.h"
#include "objects/session/Database.h"
#include "objects/session/State.h"
#include "objects/session/modCheckCommands.h"
#include "platform/controls/SepLine.h"
#include "views/configuration/ConfigPage_p.h"
#include "views/core/modGlobal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zemviews {

using namespace Qt::StringLiterals;
using namespace zemobjects;

namespace {

const QString CaptionDesign = u"Parameter"_s;
const QString CaptionOpen = u"Parameter Properties"_s;
const QString TagGeneral = u"&General"_s;
const QString LabelName = u"&Name:"_s;
// The online state picks between this caption and LabelValue: online the read-only box shows the
// value in effect, otherwise the stored one.
const QString LabelActiveValue = u"&Active Value:"_s;
const QString LabelValue = u"&Value:"_s;
const QString LabelNewValue = u"&New Value:"_s;
const QString CaptionDefault = u"D&efault"_s;
const QString CaptionDurability = u"&Durability"_s;
const QString CaptionPermanent = u"&Permanent"_s;
const QString CaptionRunning = u"&Running"_s;
const QString LabelComment = u"&Comment:"_s;
const QString TitleError = u"Error"_s;
const QString TipPermanent
    = u"The change is only made in the database parameter file. "_s
      + u"It is not effective immediately, only on restart of the database instance."_s;
const QString TipRunning
    = u"The change only lasts until the database instance is next put in the operational state OFFLINE, "_s
      + u"in other words, until the database is next restarted or transferred to the operational state ADMIN. "_s
      + u"Afterwards the parameter reverts to ist original value."_s;

} // namespace

frmPPGParameter::frmPPGParameter(QWidget *parent) : PropertySheet(parent)
{
    setWindowTitle(CaptionDesign);
    configpage::ShowOKAndCancel(*this);
    BuildPage();
    AddPage(m_picParameter, TagGeneral);
    m_chkPermanent->setToolTip(TipPermanent);
    m_chkRunning->setToolTip(TipRunning);
}

frmPPGParameter::~frmPPGParameter() = default;

// Creates and connects the controls once, in a neutral state. Which of them appear is decided in
// FillParameterPage, so a control added here also needs its place in the show and hide branches
// there.
void frmPPGParameter::BuildPage()
{
    m_picParameter = new QWidget(this);
    m_imgParameter = new QLabel(m_picParameter);
    m_imgParameter->setFixedSize(32, 32);
    auto *lblName = new QLabel(LabelName, m_picParameter);
    m_txtName = configpage::ReadOnlyText(m_picParameter, false, true);
    lblName->setBuddy(m_txtName);
    auto *sep0 = new platform::controls::SepLine(m_picParameter);
    m_lblActiveValue = new QLabel(LabelActiveValue, m_picParameter);
    m_txtActiveValue = configpage::ReadOnlyText(m_picParameter, false, true);
    m_txtActiveValue->setText(u"<Active Value>"_s);
    m_lblActiveValue->setBuddy(m_txtActiveValue);
    m_lblNewValue = new QLabel(LabelNewValue, m_picParameter);
    // The fill replaces this text only for a changeable parameter. For a fixed one it stays in the
    // hidden box and is also taken as m_oldValue, so old and new value agree.
    m_txtNewValue = new QLineEdit(u"<New Value>"_s, m_picParameter);
    m_lblNewValue->setBuddy(m_txtNewValue);
    m_txtNewValue->hide();
    m_cmbNewValue = new QComboBox(m_picParameter);
    m_cmbNewValue->hide();
    m_cmdDefault = new QPushButton(CaptionDefault, m_picParameter);
    m_fraDurability = new QGroupBox(CaptionDurability, m_picParameter);
    m_chkPermanent = new QCheckBox(CaptionPermanent, m_fraDurability);
    // Permanent starts checked so that one durability is set before the first click;
    // OnDurabilityClick keeps it that way afterwards.
    m_chkPermanent->setChecked(true);
    m_chkRunning = new QCheckBox(CaptionRunning, m_fraDurability);
    auto *durability = new QHBoxLayout(m_fraDurability);
    durability->addWidget(m_chkPermanent);
    durability->addWidget(m_chkRunning);
    durability->addStretch();
    m_lblComment = new QLabel(LabelComment, m_picParameter);
    m_txtComment = new QLineEdit(m_picParameter);
    m_lblComment->setBuddy(m_txtComment);
    m_lblComment->hide();
    m_txtComment->hide();
    auto *sep1 = new platform::controls::SepLine(m_picParameter);
    m_txtParamHelp = new QPlainTextEdit(m_picParameter);
    m_txtParamHelp->setReadOnly(true);
    m_txtParamHelp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A read-only text edit still paints its background with the Base colour; giving that role the
    // Window colour makes the help text blend into the page.
    QPalette helpPalette = m_txtParamHelp->palette();
    helpPalette.setColor(QPalette::Base, helpPalette.color(QPalette::Window));
    m_txtParamHelp->setPalette(helpPalette);

    auto *layout = new QGridLayout(m_picParameter);
    layout->setColumnStretch(1, 1);
    layout->addLayout(configpage::NameRow(m_imgParameter, lblName, m_txtName), 0, 0, 1, 3);
    layout->addWidget(sep0, 1, 0, 1, 3);
    layout->addWidget(m_lblActiveValue, 2, 0);
    layout->addWidget(m_txtActiveValue, 2, 1, 1, 2);
    layout->addWidget(m_lblNewValue, 3, 0);
    // The text box and the list share one grid cell. The fill shows at most one of them, so they
    // never overlap.
    layout->addWidget(m_txtNewValue, 3, 1);
    layout->addWidget(m_cmbNewValue, 3, 1);
    layout->addWidget(m_cmdDefault, 3, 2);
    layout->addWidget(m_fraDurability, 4, 0, 1, 3);
    layout->addWidget(m_lblComment, 5, 0);
    layout->addWidget(m_txtComment, 5, 1, 1, 2);
    layout->addWidget(sep1, 6, 0, 1, 3);
    layout->addWidget(m_txtParamHelp, 7, 0, 1, 3);
    layout->setRowStretch(7, 1);
    m_picParameter->setMinimumSize(420, 330);

    // textChanged also fires for setText from code, so the fill runs this handler while it is
    // still half done; its own last call settles the button.
    connect(m_txtNewValue, &QLineEdit::textChanged, this, &frmPPGParameter::UpdateParameterOKState);
    connect(m_txtComment, &QLineEdit::textChanged, this, &frmPPGParameter::UpdateParameterOKState);
    // activated comes only from a choice by the user, not from setCurrentIndex. The copy into the
    // text box is what makes the choice reach SaveParameterValue, which does not read the list.
    connect(m_cmbNewValue, &QComboBox::activated, this, [this] {
        m_txtNewValue->setText(m_cmbNewValue->currentText());
        UpdateParameterOKState();
    });
    connect(m_cmdDefault, &QPushButton::clicked, this, &frmPPGParameter::OnDefaultClick);
    // clicked, unlike toggled, is not sent by setChecked, so the handler can check a box again
    // without calling itself.
    connect(m_chkPermanent, &QCheckBox::clicked, this,
            [this] { OnDurabilityClick(m_chkPermanent); });
    connect(m_chkRunning, &QCheckBox::clicked, this, [this] { OnDurabilityClick(m_chkRunning); });
    m_txtNewValue->installEventFilter(this);
    m_txtComment->installEventFilter(this);
}

// Lets the shared helper look at focus events of the two edit boxes, then passes the event on to
// the base class, whose answer decides whether it is consumed.
bool frmPPGParameter::eventFilter(QObject *watched, QEvent *event)
{
    configpage::SelectAllOnFocusIn(watched, event);
    return PropertySheet::eventFilter(watched, event);
}

// Runs the page for one parameter and returns true unless the sheet was cancelled. A null
// parameter returns false without showing anything.
bool frmPPGParameter::EditParameter(Database &database, std::shared_ptr<Parameter> parameter)
{
    if (!parameter)
        return false;
    m_database = &database;
    m_parameter = std::move(parameter);
    setWindowTitle(CaptionOpen + u" - "_s + m_parameter->Name());
    FillParameterPage();
    exec();
    // The pointer is not owned and must not outlive the call. Handlers that may still run later,
    // such as UpdateParameterOKState, use only m_parameter.
    m_database = nullptr;
    return !Canceled();
}

// Fills the fields from the parameter and picks the way to edit it: list, text or none. It needs
// m_database and m_parameter set, and it must store the old value and comment after the fields are
// filled, because they are read back from the fields.
void frmPPGParameter::FillParameterPage()
{
    Parameter &parameter = *m_parameter;
    if (zemassets::Resource *resource = modGlobal::Resource()) {
        m_imgParameter->setPixmap(resource->Image32(
            parameterrules::ParameterImage32(parameter.Group(), parameter.Changeable())));
    }
    m_txtName->setText(parameter.Displayname());
    const bool online = m_database->State()->Value() == zemDBStateOnline;
    // This check decides two things below: where the active value comes from and whether a
    // durability can be chosen at all.
    const bool from760012 = modCheckCommands::IsOnlineVersion760012(m_database);
    if (online) {
        m_lblActiveValue->setText(LabelActiveValue);
        m_txtActiveValue->setText(from760012 ? parameter.ActiveValue() : parameter.LastValue());
    } else {
        m_lblActiveValue->setText(LabelValue);
        m_txtActiveValue->setText(parameter.Value());
    }
    m_txtComment->setText(parameter.Comment());

    if (parameter.Changeable()) {
        // Filled for a parameter with a value set too, although the box is then hidden, because
        // saving and the comparison with the old value start from this text.
        m_txtNewValue->setText(parameter.Value());
        if (parameter.IsValueSet()) {
            m_cmbNewValue->clear();
            for (qint32 index = 0; index < parameter.ValueSetCount(); ++index)
                m_cmbNewValue->addItem(parameter.ValueSetValue(index));
            // findText gives -1 for a value that the set does not contain; the list then shows no
            // selection instead of a wrong one.
            m_cmbNewValue->setCurrentIndex(m_cmbNewValue->findText(parameter.Value()));
            m_cmbNewValue->show();
            m_txtNewValue->hide();
            // The label's shortcut follows its buddy, so it has to point to the control that is
            // visible.
            m_lblNewValue->setBuddy(m_cmbNewValue);
            m_editKind = parameterrules::EditList;
        } else {
            m_txtNewValue->show();
            m_cmbNewValue->hide();
            m_lblNewValue->setBuddy(m_txtNewValue);
            m_editKind = parameterrules::EditText;
        }
        m_lblNewValue->show();
        m_cmdDefault->show();
        const bool withComment = modCheckCommands::IsVersion760011(m_database);
        m_lblComment->setVisible(withComment);
        m_txtComment->setVisible(withComment);
        m_fraDurability->setVisible(from760012);
        if (from760012) {
            // Only a parameter of the running change type offers a choice. For others the frame
            // stays visible but disabled, with Permanent checked.
            const bool running = parameter.ChangeType() == zemParamChangeTypeRunning;
            m_fraDurability->setEnabled(running);
            m_chkPermanent->setEnabled(running);
            m_chkRunning->setEnabled(running);
            m_chkPermanent->setChecked(true);
        }
    } else {
        // A parameter that cannot be changed leaves only its name, current value and help text on
        // the page.
        for (QWidget *widget : std::initializer_list<QWidget *>{
                 m_lblNewValue, m_txtNewValue, m_cmdDefault, m_cmbNewValue, m_lblComment,
                 m_txtComment, m_fraDurability}) {
            widget->hide();
        }
        m_editKind = parameterrules::EditNone;
    }

    m_txtParamHelp->setVisible(!parameter.Explain().isEmpty());
    m_txtParamHelp->setPlainText(parameter.Explain());
    // Read from the controls and not from the parameter, so that any change a control makes to the
    // text on setting it does not count as an edit.
    m_oldValue = m_txtNewValue->text();
    m_oldComment = m_txtComment->text();
    // The earlier calls through textChanged compared with the old value and comment from before
    // the fill; this one sees the final state.
    UpdateParameterOKState();
}

// Collects the current entry and the remembered one and lets ParameterOKState decide on the
// button. Without a parameter there is nothing to judge, which covers signals that arrive before
// EditParameter.
void frmPPGParameter::UpdateParameterOKState()
{
    if (!m_parameter)
        return;
    parameterrules::PageEntry entry;
    entry.changeable = m_parameter->Changeable();
    entry.newValue = m_editKind == parameterrules::EditList ? m_cmbNewValue->currentText()
                                                            : m_txtNewValue->text();
    entry.oldValue = m_oldValue;
    entry.comment = m_txtComment->text();
    entry.oldComment = m_oldComment;
    entry.permanent = m_chkPermanent->isChecked();
    entry.running = m_chkRunning->isChecked();
    SetButtonOKState(parameterrules::ParameterOKState(entry));
}

// Puts the default into the entry without saving it; OK is still needed.
void frmPPGParameter::OnDefaultClick()
{
    m_txtNewValue->setText(m_parameter->Default());
    // The list is moved by hand because the text box does not drive it. A default outside the
    // value set leaves the list without a selection.
    if (m_parameter->IsValueSet())
        m_cmbNewValue->setCurrentIndex(m_cmbNewValue->findText(m_parameter->Default()));
    // Setting the text has already run this check, but before the list moved, and setCurrentIndex
    // sends no activated signal. Without this call the button would be judged by the previous list
    // entry.
    UpdateParameterOKState();
}

void frmPPGParameter::OnDurabilityClick(QCheckBox *box)
{
    // One durability stays: the box cleared last comes back.
    if (!m_chkPermanent->isChecked() && !m_chkRunning->isChecked())
        box->setChecked(true);
    UpdateParameterOKState();
}

bool frmPPGParameter::OKClicked()
{
    return m_parameter && SaveParameterValue();
}

// Runs the save through the shared waiting helper, which gets the error title and reports success
// as the result.
bool frmPPGParameter::SaveParameterValue()
{
    return configpage::SaveWithWait(*this, *m_database, TitleError, [this] {
        const QString value = m_txtNewValue->text().trimmed();
        const QString comment = m_txtComment->text().trimmed();
        // Where no durability can be chosen, the hidden check boxes are ignored and the change is
        // saved as permanent only.
        bool permanent = true;
        bool running = false;
        if (modCheckCommands::IsOnlineVersion760012(m_database)) {
            permanent = m_chkPermanent->isChecked();
            running = m_chkRunning->isChecked();
        }
        return m_parameter->Save(value, comment, permanent, running);
    });
}

} // namespace zemviews
