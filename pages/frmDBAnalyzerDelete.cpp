/*
 * Asks for a date in a modal dialog and hands it to the caller; nothing is deleted here.
 * DeleteProtSets builds the dialog on the stack, lets Prepare fill and lay it out, runs exec and
 * then reads Result and Chosen. The buttons end in Finish, Escape and the title bar's close button
 * in reject, and both paths record m_result. Positions are computed by hand in ArrangeControls,
 * which runs from Prepare and again on each resize.
 */
#include "pages/frmDBAnalyzerDelete.h"

#include "assets/Resource.h"
#include "common/clsHourglass.h"
#include "controls/label/Label.h"
#include "pages/modGlobal.h"
#include "platform/com/AutomationError.h"
#include "platform/controls/DateInput.h"
#include "platform/win/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

namespace zempages {

namespace {
constexpr int WarningImage = 105;
constexpr int Margin = 12;
constexpr int GapTwips = 240;
constexpr int BottomTwips = 120;
} // namespace

frmDBAnalyzerDelete::frmDBAnalyzerDelete(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Delete Protocol Sets"));
    setModal(true);
    m_lblInfo = new zemlabel::Label(this);
    m_lblInfo->SetAppearance(0);
    m_lblInfo->SetAutoHeight(true);
    m_lblDate = new QLabel(QStringLiteral("&Date:"), this);
    m_inpDate = new platform::controls::DateInput(this);
    m_lblDate->setBuddy(m_inpDate);
    m_cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    m_cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cmdOK->setDefault(true);
    // Without autoDefault, Cancel does not take over the default role when it gets the focus, so
    // OK stays the default button.
    m_cmdCancel->setAutoDefault(false);
    setTabOrder(m_inpDate, m_cmdOK);
    setTabOrder(m_cmdOK, m_cmdCancel);
    setMinimumWidth(400);
    resize(420, 100); // grows to its contents in ArrangeControls
    connect(m_cmdOK, &QPushButton::clicked, this, [this] { Finish(ResultOK); });
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] { Finish(ResultCancel); });
}

void frmDBAnalyzerDelete::Prepare(const QDate &today)
{
    // Stays empty when there is no resource object or the image lookup throws; the text then
    // appears without the icon.
    QString warning;
    if (zemassets::Resource *resource = modGlobal::Resource()) {
        m_lblInfo->SetImageList(resource->ImageList16());
        try {
            warning = QStringLiteral("<img ") + QString::number(resource->Image16ID(WarningImage))
                      + QStringLiteral("> ");
        } catch (const platform::com::AutomationError &) {
            warning.clear();
        }
    }
    m_lblInfo->SetText(QStringLiteral("To delete Database Analyzer protocol sets specify a date below.")
                       + QStringLiteral("<br><br>") + warning
                       + QStringLiteral("All protocol set until the specified date will have deleted."));
    m_inpDate->SetValue(today);
    // Has to follow SetText: the label's height, and with it the position of the rows below,
    // depends on the text.
    ArrangeControls();
    m_inpDate->setFocus();
}

QDate frmDBAnalyzerDelete::Chosen() const
{
    return m_inpDate->Value();
}

void frmDBAnalyzerDelete::ArrangeControls()
{
    const int gap = platform::win::TwipsToPixelsY(GapTwips);
    const int innerWidth = width() - 2 * Margin;
    m_lblInfo->setGeometry(Margin, Margin, std::max(0, innerWidth), m_lblInfo->height());
    m_lblInfo->Refresh();
    // QRect::bottom() is top + height - 1, hence the + 1: a label at y 12 with height 50 has
    // bottom() 61, and the next free line is 62.
    const int labelBottom = m_lblInfo->geometry().bottom() + 1;
    const int rowTop = labelBottom + gap;
    const int inputHeight = m_inpDate->sizeHint().height();
    const int labelWidth = m_lblDate->sizeHint().width();
    m_lblDate->setGeometry(Margin, rowTop, labelWidth, inputHeight);
    m_inpDate->setGeometry(Margin + labelWidth + 6, rowTop, std::max(m_inpDate->sizeHint().width(), 130),
                           inputHeight);
    const int buttonTop = rowTop + inputHeight + gap;
    const QSize buttonSize(std::max(m_cmdOK->sizeHint().width(), 88), m_cmdOK->sizeHint().height());
    // Right-aligned, placed from the right edge inwards. At width 420 innerWidth is 396, so 88
    // pixel wide buttons put Cancel at x 320 and OK at 226.
    m_cmdCancel->setGeometry(Margin + innerWidth - buttonSize.width(), buttonTop, buttonSize.width(),
                             buttonSize.height());
    m_cmdOK->setGeometry(m_cmdCancel->x() - 6 - buttonSize.width(), buttonTop, buttonSize.width(),
                         buttonSize.height());
    const int needed = buttonTop + buttonSize.height() + platform::win::TwipsToPixelsY(BottomTwips);
    // While the dialog is visible, resize leads back here through resizeEvent. The width is
    // unchanged, so needed is the same and the second pass stops at this condition.
    if (height() < needed)
        resize(width(), needed); // grows, never shrinks
}

void frmDBAnalyzerDelete::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ArrangeControls();
}

void frmDBAnalyzerDelete::Finish(int result)
{
    m_result = result;
    done(result == ResultOK ? QDialog::Accepted : QDialog::Rejected);
}

// Resetting the result keeps a dialog that is shown again from still reporting an earlier OK.
void frmDBAnalyzerDelete::reject()
{
    m_result = ResultCancel;
    QDialog::reject();
}

bool frmDBAnalyzerDelete::DeleteProtSets(QDate &dDate, QWidget *owner)
{
    // Overwrites whatever the caller passed in; the incoming date is not used as a preset.
    dDate = QDate::currentDate();
    frmDBAnalyzerDelete dialog(owner ? owner : QApplication::activeWindow());
    dialog.Prepare(dDate);
    // Break and Continue form a pair around exec, so a return placed between them would leave the
    // wait cursor suspended.
    zemcommon::Hourglass().Break();
    dialog.exec();
    zemcommon::Hourglass().Continue();
    if (dialog.Result() != ResultOK)
        return false;
    dDate = dialog.Chosen();
    return true;
}

} // namespace zempages
