/*
 * Lays out and runs a modal message box whose size follows its text. The constructor creates the
 * child widgets at their design places. Message then picks the image, wraps and measures the text,
 * hides the buttons outside the set, fixes the window size, lets Form_Resize place the children
 * and blocks in exec. Clicks, Esc and the close box all end in Finish, which stores the result
 * that Message returns. Sums are done in twips, while the widgets hold whole pixels, so values
 * pass through the twips helpers both ways.
 */
#include "assets/frmMessage.h"

#include "assets/Resource.h"
#include "controls/label/Label.h"
#include "platform/com/PropertyBag.h"
#include "platform/win/Gdi.h"
#include "platform/win/Twips.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace zemassets {

namespace {

const char *const OKCaption = "&OK";
const char *const YesCaption = "&Yes";
const char *const NoCaption = "&No";
const char *const CancelCaption = "&Cancel";
const char *const LabelFontName = "MS Sans Serif";
constexpr double LabelFontSize = 8.25;

constexpr qint32 DesignWidth = 6135; // twips; also the widest the dialog gets
constexpr qint32 DesignHeight = 2595;
// Also the image's size when no picture is set: 330 twips are 22 pixels at 15 twips per pixel.
constexpr qint32 ImageSize = 330;
constexpr qint32 LabelLeft = 840;
constexpr qint32 LabelTop = 180;
constexpr qint32 LabelWidth = 5115;
constexpr qint32 LabelHeight = 1695;
constexpr qint32 ButtonWidth = 1035;
constexpr qint32 ButtonHeight = 375;
constexpr qint32 ButtonTop = 2040;
// Kept at the window's edges, between image and text, and between text and buttons; Gap separates
// neighbouring buttons.
constexpr qint32 Margin = 240;
constexpr qint32 Gap = 120;

// Rounds to whole twips, so 14.4 gives 14, and never below 1, because the result is used as a
// divisor throughout.
int WholeTwipsPerPixel(double factor)
{
    return std::max(1, static_cast<int>(std::lround(factor)));
}

} // namespace

frmMessage::frmMessage(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_tppX(WholeTwipsPerPixel(platform::win::TwipsPerPixelX()))
    , m_tppY(WholeTwipsPerPixel(platform::win::TwipsPerPixelY()))
{
    setModal(true);
    imgImage = new QLabel(this);
    lblMessage = new zemlabel::Label(this);
    cmdOK = new QPushButton(tr(OKCaption), this);
    cmdYes = new QPushButton(tr(YesCaption), this);
    cmdNo = new QPushButton(tr(NoCaption), this);
    cmdCancel = new QPushButton(tr(CancelCaption), this);

    // While this is set, resizeEvent leaves the layout alone, so the design geometry below isn't
    // rearranged halfway.
    m_sizing = true;
    resize(DesignWidth / m_tppX, DesignHeight / m_tppY);
    imgImage->setGeometry(180 / m_tppX, 180 / m_tppY, ImageSize / m_tppX, ImageSize / m_tppY);
    lblMessage->setGeometry(LabelLeft / m_tppX, LabelTop / m_tppY, LabelWidth / m_tppX,
                            LabelHeight / m_tppY);
    const qint32 lefts[] = {1500, 2640, 3780, 4920};
    QPushButton *const buttons[] = {cmdOK, cmdYes, cmdNo, cmdCancel};
    for (int index = 0; index < 4; ++index) {
        buttons[index]->setGeometry(lefts[index] / m_tppX, ButtonTop / m_tppY,
                                    ButtonWidth / m_tppX, ButtonHeight / m_tppY);
        // Once the user tabs to another button, Enter presses that one instead of the default
        // chosen in Message.
        buttons[index]->setAutoDefault(true);
    }
    platform::com::PropertyBag stored; // the form's stored label settings
    stored.WriteProperty(QStringLiteral("Appearance"), 0);
    const QFont font = platform::win::FaceFont(QString::fromLatin1(LabelFontName), LabelFontSize);
    stored.WriteProperty(QStringLiteral("Font"), QVariant::fromValue(font));
    lblMessage->ReadProperties(stored);
    m_sizing = false;

    connect(cmdOK, &QPushButton::clicked, this, [this] { Finish(zemResMsgReturnOK); });
    connect(cmdYes, &QPushButton::clicked, this, [this] { Finish(zemResMsgReturnYes); });
    connect(cmdNo, &QPushButton::clicked, this, [this] { Finish(zemResMsgReturnNo); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Finish(zemResMsgReturnCancel); });
}

ZEMRersourceMessageReturnConstants frmMessage::Message(const Resource &oRes, const QString &sText,
                                                       int lImage, int lButtons,
                                                       const QString &sCaption)
{
    // Stands as the answer if exec ends without passing through Finish.
    m_result = zemResMsgReturnCancel;
    setWindowTitle(sCaption);
    // 0 is no image; other numbers outside the list throw before anything is shown
    const int imageSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    const QPixmap picture = lImage == 0
                                ? QPixmap()
                                : oRes.MessageDialogImage(lImage, imageSize, devicePixelRatioF());
    // Without a picture the image label keeps its design size, so the text still starts at 240 +
    // 330 + 240 = 810 twips.
    if (!picture.isNull()) {
        imgImage->setPixmap(picture);
        imgImage->resize(imageSize, imageSize);
    }
    qint32 textHeight = HeightTwips(imgImage);
    // The text wraps at the room the widest dialog leaves beside the image; the label grows
    // from one line up to its text, as it never shrinks by itself.
    lblMessage->resize(std::max(1, (DesignWidth - WidthTwips(imgImage) - 3 * Margin) / m_tppX), 1);
    // The width must be set before the text, and the height read after it, since the wrapping
    // decides the height.
    lblMessage->SetText(sText);
    textHeight = std::max(textHeight, HeightTwips(lblMessage));
    // Three margins: left of the image, between image and text, right of the text. MaxLineWidth is
    // added as twips.
    qint32 width = WidthTwips(imgImage) + Margin + Margin + lblMessage->MaxLineWidth() + Margin;

    const qint32 ok = WidthTwips(cmdOK);
    const qint32 yes = WidthTwips(cmdYes);
    const qint32 no = WidthTwips(cmdNo);
    const qint32 cancel = WidthTwips(cmdCancel);
    // The width the button row needs. With 1035-twip buttons that is 1515 for OK, 2670 for two
    // buttons and 3825 for three. An unknown set leaves it 0, hides nothing and has no default
    // button.
    qint32 minimum = 0;
    QPushButton *defaultButton = nullptr;
    switch (lButtons) {
    case zemResMsgBtnOK:
        // Hidden buttons are not shown again by a later call, so one dialog object serves one
        // button set.
        cmdYes->hide();
        cmdNo->hide();
        cmdCancel->hide();
        defaultButton = cmdOK;
        minimum = ok + Margin + Margin;
        break;
    case zemResMsgBtnOKCancel:
        cmdYes->hide();
        cmdNo->hide();
        defaultButton = cmdOK;
        minimum = ok + Margin + Gap + cancel + Margin;
        break;
    case zemResMsgBtnYesNo:
        cmdOK->hide();
        cmdCancel->hide();
        defaultButton = cmdYes;
        minimum = yes + Margin + Gap + no + Margin;
        break;
    case zemResMsgBtnYesNoCancel:
        cmdOK->hide();
        defaultButton = cmdYes;
        minimum = yes + Margin + Gap + no + Gap + cancel + Margin;
        break;
    default:
        break;
    }
    width = std::max(width, minimum);
    if (defaultButton) {
        defaultButton->setDefault(true);
        defaultButton->setFocus();
    }

    // Form_Resize must not run from the size change, as m_buttons still holds the previous set; it
    // is called explicitly once that is stored.
    m_sizing = true;
    const qint32 innerWidth = std::min(width, DesignWidth);
    const qint32 innerHeight = textHeight + 2 * Margin + HeightTwips(cmdOK) + Margin;
    // Rounds up to whole pixels: 2675 twips become 179 pixels, not 178. Truncating could leave the
    // label narrower than its longest line and make it wrap again.
    setFixedSize((innerWidth + m_tppX - 1) / m_tppX, (innerHeight + m_tppY - 1) / m_tppY);
    m_sizing = false;
    m_buttons = lButtons;
    Form_Resize();
    // The return value of exec isn't needed, as Finish has already put the answer in m_result.
    exec();
    return m_result;
}

// QDialog calls this for Esc and from its close event. Finish ends the dialog itself, so the base
// version isn't called.
void frmMessage::reject()
{
    // Esc and the close box answer as the set's cancel button would
    Finish(CancelRole());
}

// Yes/No has no Cancel button, so dismissing it means No. An OK-only box reports Cancel, which
// tells dismissal from a click on OK.
ZEMRersourceMessageReturnConstants frmMessage::CancelRole() const
{
    return m_buttons == zemResMsgBtnYesNo ? zemResMsgReturnNo : zemResMsgReturnCancel;
}

void frmMessage::Finish(ZEMRersourceMessageReturnConstants result)
{
    // Stored before done, so whatever done triggers already finds the final answer.
    m_result = result;
    done(int(result));
}

void frmMessage::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (!m_sizing)
        Form_Resize();
}

// Places the children from the current pixel width and the present image and label heights. It
// moves widgets but never resizes the window, so it can't trigger itself through resizeEvent.
void frmMessage::Form_Resize()
{
    const qint32 innerWidth = width() * m_tppX;
    MoveTwips(imgImage, Margin, Margin);
    const qint32 imageWidth = WidthTwips(imgImage);
    const qint32 imageHeight = HeightTwips(imgImage);
    const qint32 labelHeight = lblMessage->HeightTwips();
    // A text lower than the image stands at its middle.
    lblMessage->MoveTwips(Margin + imageWidth + Margin,
                          Margin + std::max(0, (imageHeight - labelHeight) / 2),
                          std::max(0, innerWidth - imageWidth - 3 * Margin));
    // With a 480-twip image and a lower text the buttons start at 240 + 480 + 240 = 960, matching
    // the height Message reserved.
    const qint32 buttonTop = Margin + std::max(imageHeight, labelHeight) + Margin;
    const qint32 centre = innerWidth / 2;
    const auto place = [&](QPushButton *button, qint32 left) { MoveTwips(button, left, buttonTop); };
    switch (m_buttons) {
    case zemResMsgBtnOK:
        place(cmdOK, centre - WidthTwips(cmdOK) / 2);
        break;
    case zemResMsgBtnOKCancel:
        // 60 is half of Gap, so the pair is centred: at 2670 wide, OK starts at 1335 - 1095 = 240
        // and Cancel ends 240 before the right edge.
        place(cmdOK, centre - (WidthTwips(cmdOK) + 60));
        // Starts from the neighbour's real pixel position, so rounding can't alter the gap.
        place(cmdCancel, cmdOK->x() * m_tppX + WidthTwips(cmdOK) + Gap);
        break;
    case zemResMsgBtnYesNo:
        place(cmdYes, centre - (WidthTwips(cmdYes) + 60));
        place(cmdNo, cmdYes->x() * m_tppX + WidthTwips(cmdYes) + Gap);
        break;
    case zemResMsgBtnYesNoCancel:
        // No goes first because the other two are placed from its position.
        place(cmdNo, centre - WidthTwips(cmdNo) / 2);
        place(cmdYes, cmdNo->x() * m_tppX - Gap - WidthTwips(cmdYes));
        place(cmdCancel, cmdNo->x() * m_tppX + WidthTwips(cmdNo) + Gap);
        break;
    default:
        break;
    }
}

// Division drops part pixels: 382 twips at 15 per pixel land on pixel 25, which reads back as 375.
void frmMessage::MoveTwips(QWidget *widget, qint32 left, qint32 top) const
{
    widget->move(left / m_tppX, top / m_tppY);
}

qint32 frmMessage::WidthTwips(const QWidget *widget) const
{
    return widget->width() * m_tppX;
}

qint32 frmMessage::HeightTwips(const QWidget *widget) const
{
    return widget->height() * m_tppY;
}

} // namespace zemassets
