/*
 * Shows the progress of an installation as a list of steps and, if the run fails or is cancelled,
 * a notice in place of the list. The page does no installing itself: the wizard's signals drive it
 * through the three oWizard_ handlers. InitPage connects these once and empties the page on each
 * showing. The list and the notice share the same area, and ShowNotice and InitPage decide which
 * of the two is visible.
 */
#include "wizards/installer/ctlWPGState.h"

#include "assets/Resource.h"
#include "controls/label/Label.h"
#include "controls/label/LabelMarkup.h"
#include "controls/pagehost/Framework.h"
#include "objects/session/Database.h"
#include "objects/session/modDBName.h"
#include "platform/win/MsgBox.h"
#include "settings/InstallTemplate.h"
#include "wizards/installer/Wizard.h"
#include "wizards/installer/modWindow.h"

#include <QListWidget>
#include <QResizeEvent>

namespace zeminstaller {

namespace {
const QString TitleText = QStringLiteral("Creation");
const QString SubtitleText = QStringLiteral("Creating the database instance.");
const QString TopText = QStringLiteral("Creating database instance <b>%1</b>.");
const QString NoticeStart = QStringLiteral("<img 1><xm 12><ym 4><li>");
const QString CanceledText = QStringLiteral("Creation of database instance '%1' canceled.");
const QString CancelQuestion = QStringLiteral("Cancel creation of database instance %1?");
const QString CancelTitle = QStringLiteral("Zemwork");
const QString OkMark = QStringLiteral(" OK");
const QString ErrorMark = QStringLiteral(" ERROR");
// The image number is stored beside the icon, since it cannot be read back from the icon. RowImage
// therefore works without a resource too.
constexpr int ImageRole = Qt::UserRole + 1;
constexpr int TopHeight = 21; // pixels
constexpr int Gap = 8;
constexpr qint32 LineSpace = 30;
} // namespace

ctlWPGState::ctlWPGState(zempagehost::Framework *framework, Wizard *wizard,
                         zemassets::Resource *resource, QWidget *parent)
    : WizardPage(framework, parent)
    , m_wizard(wizard)
    , m_resource(resource)
{
    lblStateTop = new zemlabel::Label(this);
    lblStateTop->SetAppearance(zemlabel::aprFlat);
    lblStateTop->SetBackStyle(zemlabel::basTransparent);
    lvwState = new QListWidget(this);
    lvwState->setSelectionMode(QAbstractItemView::NoSelection);
    lvwState->setFocusPolicy(Qt::NoFocus);
    lblInfo = new zemlabel::Label(this);
    lblInfo->SetAppearance(zemlabel::aprFlat);
    lblInfo->SetBackStyle(zemlabel::basTransparent);
    lblInfo->SetLineSpace(LineSpace);
    lblInfo->SetAutoHeight(true);
    if (m_resource)
        lblInfo->AddImage(m_resource->Message22(zemassets::zemResMsgImgWarning).value<QPixmap>());
    lblInfo->hide();
}

void ctlWPGState::ShowPage(bool &Cancel)
{
    Cancel = false;
    if (Framework()) {
        Framework()->SetHeaderTitle(TitleText);
        Framework()->SetHeaderSubtitle(SubtitleText);
    }
    InitPage();
    ArrangeControls();
    SetFrameworkButtons();
}

void ctlWPGState::InitPage()
{
    // ShowPage calls InitPage each time, but the connections must be made once. A second set would
    // call each handler twice and add two rows per step.
    if (!m_connected) {
        m_connected = true;
        // The handlers take the signal's arguments by reference, so they run directly, while the
        // sender's variables still exist.
        connect(m_wizard, &Wizard::InstallStateChange, this,
                &ctlWPGState::oWizard_InstallStateChange, Qt::DirectConnection);
        connect(m_wizard, &Wizard::InstallError, this, &ctlWPGState::oWizard_InstallError,
                Qt::DirectConnection);
        connect(m_wizard, &Wizard::InstallCanceled, this, &ctlWPGState::oWizard_InstallCanceled,
                Qt::DirectConnection);
    }
    const auto tpl = m_wizard->Template();
    const QString name = zemobjects::modDBName::BuildName2(tpl->ServerName(), tpl->DatabaseName());
    lblStateTop->SetText(TopText.arg(zemlabel::LabelMarkup::Literal(name)));
    lvwState->clear();
    lblInfo->hide();
    lblInfo->SetText(QString());
    lvwState->show();
}

QStringList ctlWPGState::Rows() const
{
    QStringList rows;
    for (int row = 0; row < lvwState->count(); ++row)
        rows.append(lvwState->item(row)->text());
    return rows;
}

int ctlWPGState::RowImage(int row) const
{
    const QListWidgetItem *item = lvwState->item(row);
    // A row that does not exist gives 0, because item() returns null for it.
    return item ? item->data(ImageRole).toInt() : 0;
}

void ctlWPGState::oWizard_InstallStateChange(QString &Text, bool &Error)
{
    // One call closes the last row and opens the next. "Create" adds the row "Create"; a following
    // "Start" without error turns it into "Create OK" and adds "Start". Error belongs to the step
    // that has just ended, not to the one in Text. An empty Text closes the last row and adds
    // none.
    const auto setImage = [this](QListWidgetItem *item, int image) {
        item->setData(ImageRole, image);
        if (m_resource)
            item->setIcon(m_resource->Image16(image));
    };
    QListWidgetItem *shown = nullptr;
    if (lvwState->count() > 0) {
        shown = lvwState->item(lvwState->count() - 1);
        shown->setText(shown->text() + (Error ? ErrorMark : OkMark));
        setImage(shown, Error ? zemassets::zemResImg16ERROR : zemassets::zemResImg16OK);
    }
    if (!Text.isEmpty()) {
        // The item adds itself to the list through its parent argument, and the list owns it from
        // then on.
        shown = new QListWidgetItem(Text, lvwState);
        setImage(shown, zemassets::zemResImg16CLOCK);
    }
    if (shown)
        lvwState->scrollToItem(shown);
    SetFrameworkButtons();
}

void ctlWPGState::ShowNotice(const QString &text)
{
    // Only the outside text goes through Literal; the tags in NoticeStart have to stay markup.
    lblInfo->SetText(NoticeStart + zemlabel::LabelMarkup::Literal(text));
    lblInfo->show();
    lvwState->hide();
    // The new text can change the height of the label, so the page is laid out again before the
    // window comes to the front.
    ArrangeControls();
    SetFrameworkButtons();
    modWindow::BringWindowToTop(window());
}

void ctlWPGState::oWizard_InstallError(QString &Text)
{
    ShowNotice(Text);
}

void ctlWPGState::oWizard_InstallCanceled()
{
    ShowNotice(CanceledText.arg(m_wizard->Template()->Name()));
}

void ctlWPGState::CancelClick(bool &Cancel)
{
    Cancel = false;
    const QString question = CancelQuestion.arg(m_wizard->Database()->Name2());
    // Any answer other than Yes leaves Cancel false and the run untouched.
    if (platform::win::MsgBox(question, platform::win::vbExclamation | platform::win::vbYesNo,
                              CancelTitle)
        != platform::win::vbYes)
        return;
    m_wizard->Cancel();
    Cancel = true;
}

void ctlWPGState::SetFrameworkButtons()
{
    // While the run goes on, only the last button is offered. After an error or a cancel the first
    // one is offered as well, so the user can leave the page backwards.
    if (m_wizard->InstallError_() || m_wizard->InstallCanceled_())
        SetButtons(2, 1, 0, 2);
    else
        SetButtons(0, 0, 0, 2);
}

void ctlWPGState::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

void ctlWPGState::ArrangeControls()
{
    lblStateTop->setGeometry(0, 0, width(), TopHeight);
    lblStateTop->Refresh(); // the label lays its text out only when asked
    // The list and the notice both start at 21 + 8 = 29 pixels. On a page 300 pixels high the list
    // gets 271, and on a page lower than 29 it gets 0 instead of a negative height.
    const int top = TopHeight + Gap;
    lblInfo->setGeometry(0, top, width(), lblInfo->height());
    // The label adjusts its own height, so it is refreshed after it has received the new width.
    lblInfo->Refresh();
    lvwState->setGeometry(0, top, width(), qMax(0, height() - top));
}

} // namespace zeminstaller
