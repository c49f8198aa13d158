/*
 * Shows how the last check ended, from the session's LastError and the result the server returned.
 * Error number zero means success and gives a sentence built from the check's setting and table
 * name; any other number shows the error instead. The result's lines go into a read-only box,
 * which is hidden when the result has no text. BackClick clears the error and the fill flags, so
 * the options pages do not meet the state of the finished run.
 */
#include "wizards/maintenance/ctlWPGFinish.h"

#include "assets/Resource.h"
#include "assets/ResourceConstants.h"
#include "controls/label/Label.h"
#include "controls/label/LabelMarkup.h"
#include "controls/pagehost/Framework.h"
#include "objects/catalog/CheckData.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/Result.h"
#include "wizards/maintenance/CheckData.h"
#include "wizards/maintenance/MaintenancePage_p.h"
#include "wizards/maintenance/WizardData.h"

#include <QPlainTextEdit>
#include <QResizeEvent>

namespace zemmaintenance {

namespace {
const QString ErrorSubtitle = QStringLiteral("An error occurred while checking database structure.");
const QString SuccessSubtitle = QStringLiteral("Checking of database structure successfully finished.");
const QString StartCaption = QStringLiteral("&Start");
const QString Checking = QStringLiteral("Checking of database structure ");
const QString Finished = QStringLiteral("successfully finished.");
} // namespace

ctlWPGFinish::ctlWPGFinish(zempagehost::Framework *framework, WizardData *data,
                           zemassets::Resource *resource, std::function<void()> refresh,
                           QWidget *parent)
    : WizardPage(framework, parent)
    , m_data(data)
    , m_refresh(std::move(refresh))
{
    lblInfo = MaintenancePage::NewLabel(this);
    // The markup in Fill picks an image by its number, so two images are added in either case;
    // empty pixmaps hold the places when there is no resource.
    if (resource) {
        lblInfo->AddImage(resource->Message22(zemassets::zemResMsgImgWarning).value<QPixmap>());
        lblInfo->AddImage(resource->Image16(zemassets::zemResImg16INFO));
    } else {
        lblInfo->AddImage(QPixmap());
        lblInfo->AddImage(QPixmap());
    }
    txtResult = new QPlainTextEdit(this);
    txtResult->setReadOnly(true);
    txtResult->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtResult->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtResult->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtResult->setBackgroundRole(QPalette::Button);
    // Base is the colour a text edit paints behind its text. Taking over the button colour makes
    // the box look like something to read rather than to type in.
    QPalette palette = txtResult->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    txtResult->setPalette(palette);
}

// With the table setting and HOTEL.CITY the middle part becomes "for table 'HOTEL.CITY' "; a
// setting other than ADMIN or table adds nothing. Literal keeps characters of the name from being
// read as label markup.
QString ctlWPGFinish::SuccessText(qint32 setting, const QString &tableName)
{
    QString text = Checking;
    if (setting == ktxCheckDataAdmin)
        text += QStringLiteral("and clear converter ");
    else if (setting == ktxCheckDataTable)
        text += QStringLiteral("for table '") + zemlabel::LabelMarkup::Literal(tableName)
                + QStringLiteral("' ");
    return text + Finished;
}

void ctlWPGFinish::ShowPage(bool &Cancel)
{
    Cancel = false;
    if (m_data->MaintenanceType == ktxMaintenanceTypeCheckData)
        Fill();
    // Calling an empty std::function throws, so a page made without a callback skips the redraw.
    if (m_refresh)
        m_refresh();
    ArrangeControls();
    SetButtons(Enabled, Hidden, Disabled, Hidden, Enabled, StartCaption);
}

void ctlWPGFinish::Fill()
{
    const auto database = m_data->Database();
    const auto error = database->LastError();
    if (error->Number() != 0) {
        if (Framework())
            Framework()->SetHeaderSubtitle(ErrorSubtitle);
        lblInfo->SetText(QStringLiteral("<img 1><xm 12><ym 4><li><b>")
                         + QString::number(error->Number()) + u' '
                         + zemlabel::LabelMarkup::Literal(error->Text())
                         + QStringLiteral("</b><br><br><xp 0><li>"));
    } else {
        if (Framework())
            Framework()->SetHeaderSubtitle(SuccessSubtitle);
        const CheckData *check = m_data->CheckData();
        lblInfo->SetText(SuccessText(check->Setting, check->Tablename));
    }
    const auto result = database->CheckData()->Result();
    // An empty first text stands for an empty result: the loop is then skipped and the box hidden.
    const bool anything = !result->GetText(0).isEmpty();
    QString lines;
    // EndOfData is the loop's one way out once it has started, so it relies on GetLine moving the
    // result forward.
    while (anything && !result->EndOfData())
        lines += result->GetLine() + u'\n';
    txtResult->setPlainText(lines);
    txtResult->setVisible(anything);
}

// Resets all three flags whichever check was run; an options page whose flag stayed true would not
// fill itself again.
void ctlWPGFinish::BackClick(bool &Cancel)
{
    Cancel = false;
    CheckData *check = m_data->CheckData();
    check->InitCheckDataOnline = false;
    check->InitCheckDataAdmin = false;
    check->InitCheckDataTable = false;
    m_data->Database()->LastError()->Clear();
}

void ctlWPGFinish::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

void ctlWPGFinish::ArrangeControls()
{
    const int top = MaintenancePage::Place(lblInfo, 0, 0, width()) + MaintenancePage::Twips240;
    // When the label needs more than the page's height, the box gets height 0 instead of a
    // negative one: height 100 and top 130 give 0, not -30.
    txtResult->setGeometry(0, top, width(), qMax(0, height() - top));
}

} // namespace zemmaintenance
