/*
 * Collects the owner, the table name and the options for checking one table, and writes them into
 * the shared CheckData on Start. ShowPage fills in the texts while InitCheckDataTable is false, a
 * flag that Fill sets and the result page's Back resets. The buttons are worked out again at each
 * showing and at each change of the table name. UserClick checks the names before it stores
 * anything, so a refused name leaves the earlier values of the check in place.
 */
#include "wizards/maintenance/ctlWPGCheckDataTable.h"

#include "controls/label/Label.h"
#include "objects/session/Database.h"
#include "objects/session/Version.h"
#include "platform/basic/Basic.h"
#include "platform/win/MsgBox.h"
#include "wizards/maintenance/CheckData.h"
#include "wizards/maintenance/CheckTexts_p.h"
#include "wizards/maintenance/MaintenancePage_p.h"
#include "wizards/maintenance/WizardData.h"
#include "wizards/maintenance/modTableName.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QTimer>

namespace zemmaintenance {

namespace {
const QString Title = QStringLiteral("Check database structure for a selected table");
const QString Subtitle = QStringLiteral("Specify table and make settings.");
const QString StartCaption = QStringLiteral("&Start");
const QString SchemaCaption = QStringLiteral("&Schema Name:");
const QString OwnerCaption = QStringLiteral("&Owner:");
const QString TablenameCaption = QStringLiteral("&Table Name:");
const QString ExtendedCaption = QStringLiteral("&Extended");
const QString WithLongCheckCaption = QStringLiteral("&With Long Check");
const QString CatalogCaption = QStringLiteral("&Catalog");
const QString RefusalTitle = QStringLiteral("Check Database Structure");
constexpr qint32 Version76 = 0x07060000;
constexpr int CaptionWidth = 100; // pixels: the owner and table labels
} // namespace

ctlWPGCheckDataTable::ctlWPGCheckDataTable(zempagehost::Framework *framework, WizardData *data,
                                           QWidget *parent)
    : WizardPage(framework, parent)
    , m_data(data)
{
    lblInfo = MaintenancePage::NewLabel(this);
    lblOwner = new QLabel(OwnerCaption, this);
    txtOwner = new QLineEdit(this);
    lblOwner->setBuddy(txtOwner);
    lblTablename = new QLabel(TablenameCaption, this);
    txtTablename = new QLineEdit(this);
    lblTablename->setBuddy(txtTablename);
    chkExtended = new QCheckBox(ExtendedCaption, this);
    lblExtended = MaintenancePage::NewLabel(this);
    chkWithLongCheck = new QCheckBox(WithLongCheckCaption, this);
    lblWithLongCheck = MaintenancePage::NewLabel(this);
    chkCatalog = new QCheckBox(CatalogCaption, this);
    lblCatalog = MaintenancePage::NewLabel(this);
    // Routes the events of the table name box through eventFilter, which waits for the box to get
    // the focus.
    txtTablename->installEventFilter(this);

    connect(txtTablename, &QLineEdit::textChanged, this,
            &ctlWPGCheckDataTable::SetFrameworkButtons);
    // Catalog excludes the other two options: ticking it clears both, and the handlers below clear
    // it when either of them is ticked. They hang on clicked, which setChecked does not emit, so
    // one handler does not set off another. Unticking a box changes no other box, so all three may
    // be off.
    connect(chkCatalog, &QCheckBox::clicked, this, [this](bool checked) {
        if (!checked)
            return;
        chkExtended->setChecked(false);
        chkWithLongCheck->setChecked(false);
    });
    for (QCheckBox *box : {chkExtended, chkWithLongCheck}) {
        connect(box, &QCheckBox::clicked, this, [this](bool checked) {
            if (checked)
                chkCatalog->setChecked(false);
        });
    }
}

void ctlWPGCheckDataTable::ShowPage(bool &Cancel)
{
    Cancel = false;
    SetHeader(Title, Subtitle);
    if (!m_data->CheckData()->InitCheckDataTable)
        Fill();
    ArrangeControls();
    SetFocusTarget(txtOwner);
    SetFrameworkButtons();
}

// Sets texts but not the typed names or the ticks, so what the user entered on an earlier visit
// stays when the page is filled again.
void ctlWPGCheckDataTable::Fill()
{
    const auto version = m_data->Database()->Version();
    // The label alone depends on the server's version; the same text box takes the schema or the
    // owner.
    lblOwner->setText(version->Number() >= Version76 ? SchemaCaption : OwnerCaption);
    lblInfo->SetText(CheckTexts::Table);
    lblExtended->SetText(CheckTexts::Extended);
    lblWithLongCheck->SetText(CheckTexts::WithLongCheck);
    lblCatalog->SetText(CheckTexts::Catalog);
    m_data->CheckData()->InitCheckDataTable = true;
}

void ctlWPGCheckDataTable::SetFrameworkButtons()
{
    // A name made of blanks counts as empty here because UserClick trims it in the same way before
    // using it.
    const bool named = !platform::basic::Trim(txtTablename->text()).isEmpty();
    SetButtons(Enabled, Hidden, named ? Enabled : Disabled, Enabled, Hidden, StartCaption);
}

bool ctlWPGCheckDataTable::AcceptName(const QString &name)
{
    if (modTableName::IsName(name))
        return true;
    platform::win::MsgBox(modTableName::RefusalText(name), platform::win::vbExclamation,
                          RefusalTitle);
    return false;
}

void ctlWPGCheckDataTable::UserClick(bool &Cancel)
{
    Cancel = false;
    // An empty owner skips its check, while the table name is checked even when empty. A refused
    // owner ends the test before the table name is looked at, so one click brings up at most one
    // message.
    const QString owner = platform::basic::Trim(txtOwner->text());
    const QString table = platform::basic::Trim(txtTablename->text());
    // Nothing typed may add to the statement: a refused name keeps the page.
    if ((!owner.isEmpty() && !AcceptName(owner)) || !AcceptName(table)) {
        Cancel = true;
        return;
    }
    CheckData *check = m_data->CheckData();
    // The name is built anew at each Start, so nothing of the last one remains: owner HOTEL and
    // table CITY give HOTEL.CITY, an empty owner gives CITY.
    check->Tablename.clear();
    if (!owner.isEmpty())
        check->Tablename = owner + u'.';
    check->Tablename += table;
    check->Extended = chkExtended->isChecked();
    check->WithLongCheck = chkWithLongCheck->isChecked();
    check->Catalog = chkCatalog->isChecked();
}

bool ctlWPGCheckDataTable::eventFilter(QObject *watched, QEvent *event)
{
    // The filter runs before the line edit handles the event itself, and a mouse click that gives
    // the focus also places the cursor, which would drop a selection made here. The zero timer
    // puts selectAll off until the event loop runs again.
    if (watched == txtTablename && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtTablename, &QLineEdit::selectAll);
    return WizardPage::eventFilter(watched, event);
}

void ctlWPGCheckDataTable::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

// Stacks the controls downwards, each row starting from the value Place returned for the one
// above. The captions of the two text boxes start lower than the boxes themselves: Twips120
// against Twips90 below the information text, then Twips90 against Twips60 below the owner box.
void ctlWPGCheckDataTable::ArrangeControls()
{
    using namespace MaintenancePage;
    const int infoBottom = Place(lblInfo, 0, 0, width());
    const int boxWidth = width() - CaptionWidth;
    Place(lblOwner, 0, infoBottom + Twips120, CaptionWidth);
    int top = Place(txtOwner, CaptionWidth, infoBottom + Twips90, boxWidth);
    Place(lblTablename, 0, top + Twips90, CaptionWidth);
    top = Place(txtTablename, CaptionWidth, top + Twips60, boxWidth) + Twips120;
    const std::pair<QCheckBox *, zemlabel::Label *> rows[]
        = {{chkExtended, lblExtended}, {chkWithLongCheck, lblWithLongCheck},
           {chkCatalog, lblCatalog}};
    // Here top carries the position from row to row: a label follows its box after Twips30, and
    // the next box follows that label after Twips60.
    for (const auto &[box, label] : rows) {
        top = Place(box, 0, top, width());
        top = Place(label, Twips300, top + Twips30, width() - Twips300) + Twips60;
    }
}

} // namespace zemmaintenance
