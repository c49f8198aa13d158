/*
 * Runs a modal dialog that asks for a date and a time and hands back the answer. OnlineUntil
 * drives it: it builds the dialog, fills it through Prepare, runs it and reads Result and Chosen
 * while the dialog still exists. The buttons leave through Finish and Esc through reject, and both
 * set m_result first. There is no layout object: ArrangeControls places the children by hand,
 * after Prepare has set the text and again at each resize.
 */
#include "views/core/frmOnlineUntil.h"

#include "assets/Resource.h"
#include "assets/ResourceConstants.h"
#include "controls/label/Label.h"
#include "controls/label/LabelMarkup.h"
#include "platform/com/AutomationError.h"
#include "platform/controls/DateInput.h"
#include "platform/controls/TimeInput.h"
#include "platform/win/Twips.h"
#include "views/core/clsHourglass.h"
#include "views/core/modGlobal.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>

namespace zemviews {

namespace {
const QString CaptionText = QStringLiteral("Restart Until ");
const QString DateText = QStringLiteral("&Date:");
const QString TimeText = QStringLiteral("&Time:");
const QString OKText = QStringLiteral("&OK");
const QString CancelText = QStringLiteral("&Cancel");
// The bold tag and the quote opened here are closed in ExplainEnd, so the two must stay paired
// around the name.
const QString ExplainStart = QStringLiteral("Enter date and time to restart the database instance <b>'");
const QString ExplainEnd = QStringLiteral("'</b> until a specific time.<br>");
const QString WarningText = QStringLiteral("Data after the specified time will be lost.");
constexpr int WarningImage = 105;
constexpr int IconSize = 32;
constexpr int Margin = 12;
// A twip is 1/1440 inch: at 96 dpi 240 twips make 16 pixels and the 120 below make 8.
constexpr int GapTwips = 240;
constexpr int BottomTwips = 120;
} // namespace

// Defined only here, so the header needs neither input control's header. The pointers do not own:
// both controls are children of the dialog.
struct frmOnlineUntil::Inputs
{
    platform::controls::DateInput *date = nullptr;
    platform::controls::TimeInput *time = nullptr;
};

frmOnlineUntil::frmOnlineUntil(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::CustomizeWindowHint)
    , m_inputs(std::make_unique<Inputs>())
{
    setWindowTitle(CaptionText);
    setModal(true);

    m_imgUntil = new QLabel(this);
    m_imgUntil->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(IconSize, IconSize));
    m_imgUntil->setFixedSize(IconSize, IconSize);
    m_lblUntil = new zemlabel::Label(this);
    m_lblUntil->SetAppearance(0);
    m_lblUntil->SetLineSpace(24);
    m_lblUntil->SetAutoHeight(true);
    m_lblUntilDate = new QLabel(DateText, this);
    m_inputs->date = new platform::controls::DateInput(this);
    // The & in a label's text works only through its buddy: Alt+D moves the focus to the date
    // field.
    m_lblUntilDate->setBuddy(m_inputs->date);
    m_lblUntilTime = new QLabel(TimeText, this);
    m_inputs->time = new platform::controls::TimeInput(this);
    m_lblUntilTime->setBuddy(m_inputs->time);
    m_cmdOK = new QPushButton(OKText, this);
    m_cmdCancel = new QPushButton(CancelText, this);
    m_cmdOK->setDefault(true);
    // Without autoDefault, Cancel does not become the default button when it gets the focus, so
    // Enter still means OK.
    m_cmdCancel->setAutoDefault(false);

    setMinimumWidth(420);
    resize(460, 100); // grows to its contents in ArrangeControls

    connect(m_cmdOK, &QPushButton::clicked, this, [this] { Finish(ResultOK); });
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] { Finish(ResultCancel); });
}

// Must stand where Inputs is complete, since the unique_ptr deletes it here.
frmOnlineUntil::~frmOnlineUntil() = default;

QWidget *frmOnlineUntil::DateInput() const
{
    return m_inputs->date;
}

QWidget *frmOnlineUntil::TimeInput() const
{
    return m_inputs->time;
}

void frmOnlineUntil::Prepare(const QString &sName, const QDateTime &now)
{
    QString warning;
    // Without an image library the warning is shown as text only, and so it is when the lookup of
    // the image throws.
    if (zemassets::Resource *resource = modGlobal::Resource()) {
        m_lblUntil->SetImageList(resource->ImageList16());
        try {
            warning = QStringLiteral("<img ") + QString::number(resource->Image16ID(WarningImage))
                      + QStringLiteral("> ");
        } catch (const platform::com::AutomationError &) {
            warning.clear();
        }
    }
    // The name is outside text: no tag in it may take effect.
    const QString text = ExplainStart + zemlabel::LabelMarkup::Literal(sName) + ExplainEnd
                         + QStringLiteral("<br>") + warning + WarningText;
    // If the label rejects the marked-up text, the escaped name alone is shown, so the dialog
    // still says which instance is meant.
    try {
        m_lblUntil->SetText(text);
    } catch (const platform::com::AutomationError &) {
        m_lblUntil->SetText(zemlabel::LabelMarkup::Literal(sName));
    }
    SetChosen(now);
    // Comes last because the rows below the label depend on the height of the text just set.
    ArrangeControls();
}

QDateTime frmOnlineUntil::Chosen() const
{
    return QDateTime(m_inputs->date->Value(), m_inputs->time->Value());
}

void frmOnlineUntil::SetChosen(const QDateTime &value)
{
    m_inputs->date->SetValue(value.date());
    m_inputs->time->SetValue(value.time());
}

// Works from top to bottom, each row starting from the bottom of the one before. At a width of 460
// the label starts at 12 + 32 + 12 = 56 and is 460 - 56 - 12 = 392 wide.
void frmOnlineUntil::ArrangeControls()
{
    const int gap = platform::win::TwipsToPixelsY(GapTwips);
    const int innerWidth = width() - 2 * Margin;
    m_imgUntil->move(Margin, Margin);
    const int labelLeft = Margin + IconSize + Margin;
    m_lblUntil->setGeometry(labelLeft, Margin, std::max(0, width() - labelLeft - Margin),
                            m_lblUntil->height());
    // The width is set before the refresh and the height read after it, because the automatic
    // height depends on how the text wraps.
    m_lblUntil->Refresh();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. The icon's lower edge,
    // 44, is the least value, so a short text cannot pull the inputs up beside the icon.
    const int labelBottom = std::max(m_lblUntil->geometry().bottom() + 1, Margin + IconSize);

    const int rowTop = labelBottom + gap;
    const int inputHeight = m_inputs->date->sizeHint().height();
    const int labelWidth = std::max(m_lblUntilDate->sizeHint().width(),
                                    m_lblUntilTime->sizeHint().width());
    const int inputWidth = std::max(m_inputs->date->sizeHint().width(), 130);
    int left = labelLeft;
    m_lblUntilDate->setGeometry(left, rowTop, labelWidth, inputHeight);
    left += labelWidth + 6;
    m_inputs->date->setGeometry(left, rowTop, inputWidth, inputHeight);
    left += inputWidth + Margin * 2;
    m_lblUntilTime->setGeometry(left, rowTop, labelWidth, inputHeight);
    left += labelWidth + 6;
    m_inputs->time->setGeometry(left, rowTop, std::max(m_inputs->time->sizeHint().width(), 100),
                                inputHeight);

    const int buttonTop = rowTop + inputHeight + gap;
    const QSize buttonSize(std::max(m_cmdOK->sizeHint().width(), 88), m_cmdOK->sizeHint().height());
    // Placed from the right edge: at a width of 460 with 88-pixel buttons Cancel starts at 12 +
    // 436 - 88 = 360 and OK at 360 - 6 - 88 = 266.
    m_cmdCancel->setGeometry(Margin + innerWidth - buttonSize.width(), buttonTop,
                             buttonSize.width(), buttonSize.height());
    m_cmdOK->setGeometry(m_cmdCancel->x() - 6 - buttonSize.width(), buttonTop, buttonSize.width(),
                         buttonSize.height());

    // The resize can bring control back here through resizeEvent. The width stays the same, so the
    // second pass needs the same height, finds it reached and ends.
    const int needed = buttonTop + buttonSize.height() + platform::win::TwipsToPixelsY(BottomTwips);
    if (height() < needed)
        resize(width(), needed); // grows, never shrinks
}

void frmOnlineUntil::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ArrangeControls();
}

void frmOnlineUntil::Finish(int result)
{
    // Set before done(), which ends exec(): OnlineUntil reads this value, not QDialog's own
    // result.
    m_result = result;
    done(result == ResultOK ? QDialog::Accepted : QDialog::Rejected);
}

// QDialog calls this for Esc, which does not pass through Finish.
void frmOnlineUntil::reject()
{
    m_result = ResultCancel;
    QDialog::reject();
}

bool frmOnlineUntil::OnlineUntil(const QString &sName, QDateTime &dUntil, QWidget *owner)
{
    dUntil = QDateTime::currentDateTime();
    // Drops the milliseconds, so 14:30:05.678 becomes 14:30:05.000.
    dUntil = dUntil.addMSecs(-dUntil.time().msec());
    frmOnlineUntil dialog(owner ? owner : QApplication::activeWindow());
    dialog.Prepare(sName, dUntil);
    // Break and Continue form a pair around the modal loop; an added way out between them must
    // still reach Continue.
    Hourglass().Break();
    dialog.exec();
    Hourglass().Continue();
    if (dialog.Result() != ResultOK)
        return false;
    dUntil = dialog.Chosen();
    return true;
}

} // namespace zemviews
