/*
 * Implements a wizard frame: a header band or a side watermark, a page area, and a bottom strip
 * with eight buttons. Geometry is computed in twips and turned into pixels when a widget is moved
 * or something is painted. Clicks, keys and ClickButton all end in ClickSequence, which asks the
 * host through a signal whether to go on, turns the page if AutoPage is set, and then reports the
 * click. m_states holds the wanted state of the buttons apart from their widgets, so a disabled
 * frame can be restored. The default look of a button decides what Enter does; it follows the
 * focus while a frame button has it, and otherwise a fixed order.
 */
#include "controls/pagehost/Framework.h"

#include "platform/com/PropertyBag.h"
#include "platform/win/Gdi.h"
#include "platform/win/Keys.h"
#include "platform/win/SysColors.h"
#include "platform/win/Twips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace zempagehost {

namespace {

// Indexed by button number, like m_buttons, m_states and the other arrays of eight here, so their
// orders must stay the same. The two empty captions belong to the user buttons, which get their
// text from the host.
const char *const ButtonCaptions[8] = {"< &Back", "&Next >", "Finish", "", "Cancel", "Close",
                                       "Help", ""};
const char *const DefaultHeaderTitle = "Header Title";
const char *const DefaultHeaderSubtitle = "Header Subtitle";
const char *const TitleFontName = "MS Sans Serif";
constexpr double TitleFontSize = 8.25;

constexpr qint32 ButtonWidth = 1125; // twips
constexpr qint32 ButtonHeight = 345;
constexpr qint32 HeaderHeight = 900;
constexpr qint32 HeaderImageWidth = 1770;
constexpr qint32 HeaderImageHeight = 885;
constexpr qint32 WatermarkWidth = 2460;
constexpr qint32 TitleHeight = 195;
constexpr qint32 SubtitleHeight = 375;
constexpr qint32 InfoHeight = 315;
constexpr qint32 InfoImageSize = 240;
constexpr qint32 InfoLabelHeight = 195;
constexpr int DefaultWidthPixels = 492;
constexpr int DefaultHeightPixels = 361;

// System colour numbers with the high bit set; TranslateColor resolves them at painting time.
constexpr uint32_t WindowColour = 0x80000005u;
constexpr uint32_t ShadowColour = 0x80000010u;
constexpr uint32_t HighlightColour = 0x80000014u;
constexpr uint32_t FaceColour = 0x8000000Fu;

// Default order for the default-button look and for Enter.
constexpr int CandidateOrder[] = {wbtNext, wbtUser, wbtUser2, wbtFinish, wbtClose, wbtBack};

// Keeps positions and sizes from going negative when the frame is smaller than its fixed parts.
qint32 Clamp(qint32 value)
{
    return std::max<qint32>(0, value);
}

// The result is used as a divisor, so it must be at least 1. At 110 dots per inch 1440 / 110 =
// 13.09 becomes 13.
int WholeTwipsPerPixel(double factor)
{
    return std::max(1, static_cast<int>(std::lround(factor)));
}

// Frame buttons leave Enter to the frame, which decides which button it means.
class FrameButton final : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    // An ignored key event goes on to the parent widget, which is the frame, and so reaches
    // Framework::keyPressEvent.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            event->ignore();
        else
            QPushButton::keyPressEvent(event);
    }
};

} // namespace

Framework::Framework(QWidget *parent)
    : QWidget(parent)
    , m_pages(std::make_unique<zempagehost::Pages>(this))
    , m_tppX(WholeTwipsPerPixel(platform::win::TwipsPerPixelX()))
    , m_tppY(WholeTwipsPerPixel(platform::win::TwipsPerPixelY()))
{
    lblHeaderTitle = new QLabel(tr(DefaultHeaderTitle), this);
    lblHeaderTitle->setFont(
        platform::win::FaceFont(QString::fromLatin1(TitleFontName), TitleFontSize, QFont::Bold));
    lblHeaderSubtitle = new QLabel(tr(DefaultHeaderSubtitle), this);
    // The face and size the suite's forms give the frame, so that the subtitle is never larger
    // than its title and two lines of it fit the band.
    lblHeaderSubtitle->setFont(
        platform::win::FaceFont(QString::fromLatin1(TitleFontName), TitleFontSize, QFont::Normal));
    lblHeaderSubtitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblHeaderSubtitle->setWordWrap(true);
    for (int button = 0; button < 8; ++button) {
        m_buttons[button] = new FrameButton(tr(ButtonCaptions[button]), this);
        // Qt would otherwise let a focused button in a dialog become the default by itself, while
        // this class sets and reads the default look on its own.
        m_buttons[button]->setAutoDefault(false);
    }
    picInfo = new QWidget(this);
    imgInfo = new QLabel(picInfo);
    lblInfo = new QLabel(picInfo);
    picInfo->hide();
    MoveTwips(imgInfo, 0, 0, InfoImageSize, InfoImageSize);

    // Back is shown but cannot be used yet, Next and Cancel can, and the others are hidden. The
    // states are applied directly, so no PropertyChanged is emitted and no default button is
    // chosen during construction.
    const int startStates[8] = {wbsVisible, wbsEnabled, wbsHidden, wbsHidden,
                                wbsEnabled, wbsHidden,  wbsHidden, wbsHidden};
    for (int button = 0; button < 8; ++button)
        ApplyButtonState(button, startStates[button]);

    for (int button = 0; button < 8; ++button)
        connect(m_buttons[button], &QPushButton::clicked, this,
                [this, button] { ClickSequence(button); });
    // This signal covers the whole application, so the slot also hears about focus changes between
    // widgets that are not part of the frame.
    connect(qApp, &QApplication::focusChanged, this, &Framework::OnFocusChanged);
}

// The member arrays are gone by the time the QWidget destructor deletes the child buttons, so a
// focus change arriving then would make OnFocusChanged read destroyed members.
Framework::~Framework()
{
    // the children's focus moves while they are destroyed
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

QPushButton *Framework::Button(int button) const
{
    return button >= 0 && button < 8 ? m_buttons[button] : nullptr;
}

qint32 Framework::InnerWidth() const
{
    return width() * m_tppX;
}

qint32 Framework::InnerHeight() const
{
    return height() * m_tppY;
}

// The divisions cut off fractions: 1125 twips are 75 pixels at 15 twips per pixel, and 86 at 13.
QRect Framework::ToPixels(qint32 left, qint32 top, qint32 width, qint32 height) const
{
    return QRect(left / m_tppX, top / m_tppY, width / m_tppX, height / m_tppY);
}

void Framework::MoveTwips(QWidget *widget, qint32 left, qint32 top, qint32 width,
                          qint32 height) const
{
    widget->setGeometry(ToPixels(left, top, width, height));
}

// Disabling leaves m_states alone, so enabling can put back the state of each button, including
// changes made to m_states in between.
void Framework::SetEnabled(bool enabled)
{
    setEnabled(enabled);
    for (int button = 0; button < 8; ++button) {
        if (enabled)
            ApplyButtonState(button, m_states[button]);
        else
            m_buttons[button]->setEnabled(false);
    }
}

// Gives the width in the container's own unit: 492 for pixels, otherwise twips, such as 492 * 15 =
// 7380. The ambient unit is remembered on first use, so a later change of it has no effect once
// the remembered one is not empty.
qint32 Framework::DefaultWidth()
{
    if (m_containerUnit.isEmpty())
        m_containerUnit = m_ambientScaleUnits;
    if (m_containerUnit.compare(QLatin1String("Pixel"), Qt::CaseInsensitive) == 0)
        return DefaultWidthPixels;
    return DefaultWidthPixels * m_tppX;
}

qint32 Framework::DefaultHeight()
{
    if (m_containerUnit.isEmpty())
        m_containerUnit = m_ambientScaleUnits;
    if (m_containerUnit.compare(QLatin1String("Pixel"), Qt::CaseInsensitive) == 0)
        return DefaultHeightPixels;
    return DefaultHeightPixels * m_tppY;
}

void Framework::SetAutoPage(bool autoPage)
{
    m_autoPage = autoPage;
    emit PropertyChanged(QStringLiteral("AutoPage"));
}

QString Framework::HeaderTitle() const
{
    return lblHeaderTitle->text();
}

void Framework::SetHeaderTitle(const QString &title)
{
    lblHeaderTitle->setText(title);
    emit PropertyChanged(QStringLiteral("HeaderTitle"));
}

QString Framework::HeaderSubtitle() const
{
    return lblHeaderSubtitle->text();
}

void Framework::SetHeaderSubtitle(const QString &subtitle)
{
    lblHeaderSubtitle->setText(subtitle);
    emit PropertyChanged(QStringLiteral("HeaderSubTitle"));
}

void Framework::SetLogo(const QImage &logo)
{
    m_logo = logo;
    // A picture made for a finer screen takes the room of its device-independent size.
    const QSizeF size = logo.deviceIndependentSize();
    // An image 96 pixels wide with ratio 2 counts as 48 pixels, or 720 twips. Only the size
    // changes here; the position comes from PlaceLogo.
    m_logoRect.setSize(QSize(qRound(size.width()) * m_tppX, qRound(size.height()) * m_tppY));
    update();
}

void Framework::SetWatermark(const QImage &watermark)
{
    m_watermark = watermark;
    Layout();
}

void Framework::SetHeaderImage(const QImage &headerImage)
{
    m_headerImage = headerImage;
    Layout();
}

void Framework::SetBackColor(uint32_t colour)
{
    m_backColor = colour;
    update();
    emit PropertyChanged(QStringLiteral("BackColor"));
}

// A number outside 0 to 7 reads as hidden.
int Framework::ButtonState(int button) const
{
    return button >= 0 && button < 8 ? m_states[button] : wbsHidden;
}

void Framework::SetButtonState(int button, int state)
{
    switch (button) {
    case wbtHelp:
        SetButtonHelpState(state);
        break;
    case wbtBack:
    case wbtNext:
    case wbtFinish:
    case wbtUser:
    case wbtCancel:
    case wbtClose:
    case wbtUser2:
        SetCandidateState(button, state);
        break;
    default:
        break;
    }
}

// Help is not among the candidates for the default button, so the choice need not be made again.
void Framework::SetButtonHelpState(int state)
{
    ApplyButtonState(wbtHelp, state);
    emit PropertyChanged(QStringLiteral("ButtonHelpState"));
}

// The button number must be 0 to 7 because it indexes Names directly; SetButtonState makes sure of
// that. The state is applied before the default button is chosen, so that the choice already sees
// it.
void Framework::SetCandidateState(int button, int state)
{
    static const char *const Names[8] = {"ButtonBackState",   "ButtonNextState",
                                         "ButtonFinishState", "ButtonUserState",
                                         "ButtonCancelState", "ButtonCloseState",
                                         "ButtonHelpState",   "ButtonUser2State"};
    ApplyButtonState(button, state);
    SetDefaultButton();
    emit PropertyChanged(QString::fromLatin1(Names[button]));
}

// Changes the state and the widget, with no signal and no new choice of default button, so the
// constructor, SetEnabled and ShowPage can use it for several buttons in a row. A state other than
// the three known ones is stored but leaves visibility and enabling as they were.
void Framework::ApplyButtonState(int button, int state)
{
    m_states[button] = state;
    QPushButton *control = m_buttons[button];
    if (state != wbsEnabled)
        RemoveDefaultStyle(button); // only a button that can act keeps the default look
    switch (state) {
    case wbsHidden:
        control->setVisible(false);
        break;
    case wbsVisible:
        control->setVisible(true);
        control->setEnabled(false);
        break;
    case wbsEnabled:
        control->setVisible(true);
        control->setEnabled(true);
        break;
    default:
        break;
    }
}

QString Framework::ButtonUserCaption() const
{
    return m_buttons[wbtUser]->text();
}

void Framework::SetButtonUserCaption(const QString &caption)
{
    m_buttons[wbtUser]->setText(caption);
    emit PropertyChanged(QStringLiteral("ButtonUserCaption"));
}

QString Framework::ButtonUser2Caption() const
{
    return m_buttons[wbtUser2]->text();
}

void Framework::SetButtonUser2Caption(const QString &caption)
{
    m_buttons[wbtUser2]->setText(caption);
    emit PropertyChanged(QStringLiteral("ButtonUser2Caption"));
}

void Framework::SetInfoVisible(bool visible)
{
    m_infoVisible = visible;
    picInfo->setVisible(visible);
    emit PropertyChanged(QStringLiteral("InfoVisible"));
}

QString Framework::InfoText() const
{
    return lblInfo->text();
}

void Framework::SetInfoText(const QString &text)
{
    lblInfo->setText(text);
}

void Framework::SetInfoImage(const QImage &image)
{
    m_infoImage = image;
    imgInfo->setPixmap(QPixmap::fromImage(image));
    // A null image clears the picture but keeps the old size of the label, which LayoutInfo goes
    // on using.
    if (!image.isNull())
        imgInfo->resize(image.deviceIndependentSize().toSize());
}

// Places everything from the current size, then the selected page and the logo. With a frame of
// 7380 by 5415 twips, Cancel starts at 7380 - 1125 - 135 = 6120, Next at 4845 and Back at 3720.
void Framework::Layout()
{
    const qint32 w = InnerWidth();
    const qint32 h = InnerHeight();
    m_headerImageRect = QRect(Clamp(w - HeaderImageWidth), 0, HeaderImageWidth, HeaderImageHeight);
    // The bottom strip starts 30 twips below the upper separator line and 15 below the second, so
    // both lines stay visible above it.
    m_bottomTop = Clamp(h - 675);
    // The width stops 180 twips short of the header image, so a long title does not run under it.
    MoveTwips(lblHeaderTitle, 195, 135, Clamp(w - 195 - HeaderImageWidth - 180), TitleHeight);
    // The subtitle may take the band down to its bottom margin, so that the descenders of a
    // second line are not cut.
    const qint32 subtitleTop = 135 + TitleHeight + 45;
    // The subtitle starts at 135 + 195 + 45 = 375, so its height is the larger of 375 and 900 -
    // 375 - 45 = 480.
    MoveTwips(lblHeaderSubtitle, 405, subtitleTop, Clamp(w - 405 - HeaderImageWidth - 180),
              qMax(SubtitleHeight, HeaderHeight - subtitleTop - 45));
    m_watermarkRect = QRect(0, 0, WatermarkWidth, Clamp(h - 705));
    m_sepBottomY = Clamp(h - 705);
    const qint32 buttonTop = Clamp(h - 495);
    const qint32 cancelLeft = Clamp(w - ButtonWidth - 135);
    const qint32 nextLeft = Clamp(cancelLeft - ButtonWidth - 150);
    const qint32 backLeft = Clamp(nextLeft - ButtonWidth);
    // Buttons share places: Next, Finish and the first user button; Cancel and Close; Back and the
    // second user button. Two buttons of one place cover each other if both are shown, so the host
    // should hide one.
    const qint32 lefts[8] = {backLeft, nextLeft, nextLeft, nextLeft,
                             cancelLeft, cancelLeft, 150, backLeft};
    for (int button = 0; button < 8; ++button)
        MoveTwips(m_buttons[button], lefts[button], buttonTop, ButtonWidth, ButtonHeight);
    // The info strip starts at the same left edge as Help and ends 200 twips before Back.
    MoveTwips(picInfo, 150, buttonTop, Clamp(backLeft - 350), InfoHeight);
    LayoutInfo();
    // Without a selected page the logo goes where an interior page would have it.
    if (m_pages->Count() == 0 || m_selectedPage < 1) {
        PlaceLogo(wptInterior);
    } else {
        const Page &page = m_pages->Item(m_selectedPage);
        PlacePage(page);
        PlaceLogo(page.PageType());
    }
    update();
    // Emitted last, so that handlers find the new layout in place.
    emit Resize_();
}

// Reads the sizes back from the widgets, so picInfo must have been moved first. A 240-twip image
// in a strip 315 high gets the top (315 - 240) / 2 = 37, which is 2 pixels, and the text starts at
// 240 + 120 = 360.
void Framework::LayoutInfo()
{
    const qint32 innerWidth = picInfo->width() * m_tppX;
    const qint32 innerHeight = picInfo->height() * m_tppY;
    const qint32 imageWidth = imgInfo->width() * m_tppX;
    const qint32 imageHeight = imgInfo->height() * m_tppY;
    MoveTwips(imgInfo, 0, Clamp((innerHeight - imageHeight) / 2), imageWidth, imageHeight);
    MoveTwips(lblInfo, imageWidth + 120, Clamp((innerHeight - InfoLabelHeight) / 2),
              Clamp(innerWidth - imageWidth - 120), InfoLabelHeight);
}

// On welcome and completion pages the logo sits in the upper right corner of the watermark; on
// others it is at the right of the header band, centred in height. A logo 720 twips square goes to
// x 2460 - 720 - 180 = 1560 in the first case and y (900 - 720) / 2 = 90 in the second.
void Framework::PlaceLogo(int pageType)
{
    const QSizeF size = m_logo.deviceIndependentSize();
    const qint32 width = qRound(size.width()) * m_tppX;
    const qint32 height = qRound(size.height()) * m_tppY;
    if (pageType == wptWelcome || pageType == wptCompletion)
        m_logoRect = QRect(Clamp(WatermarkWidth - width - 180), 180, width, height);
    else
        m_logoRect = QRect(Clamp(InnerWidth() - width - 75), Clamp(HeaderHeight - height) / 2,
                           width, height);
    update();
}

// Fits the page's control between the fixed parts. In a frame of 7380 by 5415 the lower separator
// is at 4710: an interior page gets 405, 1080 with size 6885 by 3540, a welcome page 2550, 90 with
// size 4740 by 4530. Both end 90 twips before the right edge and the separator. An unknown page
// type shrinks the control to nothing.
void Framework::PlacePage(const Page &page)
{
    QWidget *control = page.Control();
    if (!control)
        return;
    const qint32 w = InnerWidth();
    const qint32 sepTop = HeaderHeight;
    const qint32 sepBottom = Clamp(InnerHeight() - 705); // also before the first layout
    qint32 left = 0;
    qint32 top = 0;
    qint32 width = 0;
    qint32 height = 0;
    switch (page.PageType()) {
    case wptWelcome:
    case wptCompletion:
        left = WatermarkWidth + 90;
        top = 90;
        width = w - WatermarkWidth - 180;
        height = sepBottom - 180;
        break;
    case wptInterior:
        left = 405;
        top = sepTop + 180;
        width = w - 495;
        height = sepBottom - sepTop - 270;
        break;
    default:
        break;
    }
    MoveTwips(control, left, top, Clamp(width), Clamp(height));
}

// Sets the two flags that paintEvent reads and shows or hides the header labels to match. An
// unknown page type keeps the current look, and only the logo is placed again.
void Framework::ApplyHeader(int pageType)
{
    if (pageType == wptWelcome || pageType == wptCompletion) {
        m_headerShown = false;
        m_watermarkShown = true;
    } else if (pageType == wptInterior) {
        m_headerShown = true;
        m_watermarkShown = false;
    }
    if (pageType == wptWelcome || pageType == wptCompletion || pageType == wptInterior) {
        lblHeaderTitle->setVisible(m_headerShown);
        lblHeaderSubtitle->setVisible(m_headerShown);
    }
    PlaceLogo(pageType);
}

// Page numbers start at 1. ShowPageBefore is emitted before the number is checked, so handlers
// also hear of numbers out of range and of the page already shown. Until the end m_selectedPage
// names the old page, which is needed to hide its control; ShowPage_ comes after the change.
void Framework::ShowPage(qint32 PageNum)
{
    bool cancel = false;
    emit ShowPageBefore(PageNum, cancel);
    if (cancel || PageNum == m_selectedPage || PageNum < 1 || PageNum > m_pages->Count())
        return;
    const Page &page = m_pages->Item(PageNum);
    ApplyHeader(page.PageType());
    PlacePage(page);
    QWidget *control = page.Control();
    if (control)
        control->setVisible(true);
    // The old number may be 0, when nothing was shown yet, or lie past the end if pages have since
    // been removed.
    if (m_selectedPage >= 1 && m_selectedPage <= m_pages->Count()) {
        QWidget *previous = m_pages->Item(m_selectedPage).Control();
        if (previous && previous != control) // one control may serve two page numbers
            previous->setVisible(false);
    }
    // Finish takes the place of Next on the last page, as both share one position, so Next has to
    // be hidden.
    if (page.PageType() == wptCompletion) {
        ApplyButtonState(wbtBack, wbsEnabled);
        ApplyButtonState(wbtNext, wbsHidden);
        ApplyButtonState(wbtFinish, wbsEnabled);
    }
    m_selectedPage = PageNum;
    emit ShowPage_(PageNum);
}

void Framework::Resize(qint32 PageNum)
{
    if (PageNum >= 1 && PageNum <= m_pages->Count())
        PlacePage(m_pages->Item(PageNum));
}

// The Before signal passes cancel by reference, so a handler must be connected directly to answer
// in time. If it sets cancel, neither the page change nor the click signal follows. Help has no
// such question.
void Framework::ClickSequence(int button)
{
    bool cancel = false;
    switch (button) {
    case wbtBack:
        emit BackClickBefore(cancel);
        if (cancel)
            return;
        // The page turns before the click is reported, so a BackClick handler already finds the
        // new page. On page 1 ShowPage rejects number 0, but BackClick is still emitted.
        if (m_autoPage)
            ShowPage(m_selectedPage - 1);
        emit BackClick();
        break;
    case wbtNext:
        emit NextClickBefore(cancel);
        if (cancel)
            return;
        if (m_autoPage)
            ShowPage(m_selectedPage + 1);
        emit NextClick();
        break;
    case wbtFinish:
        emit FinishClickBefore(cancel);
        if (!cancel)
            emit FinishClick();
        break;
    case wbtUser:
        emit UserClickBefore(cancel);
        if (!cancel)
            emit UserClick();
        break;
    case wbtCancel:
        emit CancelClickBefore(cancel);
        if (!cancel)
            emit CancelClick();
        break;
    case wbtClose:
        emit CloseClickBefore(cancel);
        if (!cancel)
            emit CloseClick();
        break;
    case wbtHelp:
        emit HelpClick();
        break;
    case wbtUser2:
        emit User2ClickBefore(cancel);
        if (!cancel)
            emit User2Click();
        break;
    default:
        break;
    }
}

// Lets the host press a button from code, under the same condition a user meets: the button must
// be enabled in m_states.
void Framework::ClickButton(int lButton)
{
    // nothing acts while the host has the frame disabled for a running step
    if (!isEnabled() || lButton < 0 || lButton > 7 || m_states[lButton] != wbsEnabled)
        return;
    ClickSequence(lButton);
}

// Takes key codes and a shift mask by reference and sets both to 0 when the key was used, which is
// how the caller learns of it. A key whose button is not enabled stays untouched. Enter and Escape
// need an empty mask, so Alt with Enter does nothing, while Shift with Enter means Back.
void Framework::KeyDown(int &KeyCode, int &Shift)
{
    if (!isEnabled())
        return;
    constexpr int ShiftBit = 1;
    constexpr int AltBit = 4;
    const auto enabled = [this](int button) { return m_states[button] == wbsEnabled; };
    int act = -1;
    if (KeyCode == 13 && Shift == 0) {
        const int found = FindDefaultButton();
        // The test is isHidden and not isVisible, because isVisible is also false while a parent
        // is not shown. The widget must be enabled too, since its state alone does not tell
        // whether it can act.
        if (found >= 0 && enabled(found) && !m_buttons[found]->isHidden()
            && m_buttons[found]->isEnabled())
            act = found;
    } else if (KeyCode == 27 && Shift == 0) {
        // Cancel comes before Close if both are enabled.
        act = enabled(wbtCancel) ? wbtCancel : enabled(wbtClose) ? wbtClose : -1;
    } else if (KeyCode == 13 && (Shift & ShiftBit)) {
        // Alt with B or N stands for the mnemonics of Back and Next; adding Shift rules them out.
        act = enabled(wbtBack) ? wbtBack : -1;
    } else if (KeyCode == 66 && (Shift & AltBit) && !(Shift & ShiftBit)) {
        act = enabled(wbtBack) ? wbtBack : -1;
    } else if (KeyCode == 78 && (Shift & AltBit) && !(Shift & ShiftBit)) {
        act = enabled(wbtNext) ? wbtNext : -1;
    }
    if (act < 0)
        return;
    KeyCode = 0;
    Shift = 0;
    ClickSequence(act);
}

// Translates the Qt keys that KeyDown knows into its codes and leaves the others to QWidget.
// Escape, for example, becomes 27.
void Framework::keyPressEvent(QKeyEvent *event)
{
    int code = 0;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        code = 13;
        break;
    case Qt::Key_Escape:
        code = 27;
        break;
    case Qt::Key_B:
        code = 66;
        break;
    case Qt::Key_N:
        code = 78;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    int shift = platform::win::ShiftMaskFromQt(modifiers);
    KeyDown(code, shift);
    // An unused key is ignored, so that the parent of the frame gets a chance to handle it.
    if (code == 0)
        event->accept();
    else
        event->ignore();
}

// The default look on the buttons is itself the record of which one Enter means; no member stores
// it. Returns -1 if none has it.
int Framework::FindDefaultButton() const
{
    for (int button = 0; button < 8; ++button) {
        if (m_buttons[button]->isDefault())
            return button;
    }
    return -1;
}

void Framework::RemoveDefaultStyle(int button)
{
    if (m_buttons[button]->isDefault()) {
        m_buttons[button]->setDefault(false);
        m_buttons[button]->update();
    }
}

// Chooses the first enabled button in CandidateOrder: with Next and Finish both enabled, Next
// wins. Cancel and Help are not in that order and so are not chosen here.
void Framework::SetDefaultButton()
{
    // While a frame button has the focus, the focus itself moves to the chosen one. When it does,
    // OnFocusChanged hands over the default look, so nothing else is set here.
    if (m_hasFocus) {
        for (int button : CandidateOrder) {
            if (m_states[button] == wbsEnabled && m_buttons[button]->isEnabled()) {
                m_buttons[button]->setFocus();
                return;
            }
        }
        return;
    }
    int chosen = -1;
    for (int button : CandidateOrder) {
        if (m_states[button] == wbsEnabled) {
            chosen = button;
            break;
        }
    }
    // With no candidate enabled the present look stays as it is.
    if (chosen < 0)
        return;
    const int current = FindDefaultButton();
    if (current >= 0 && current != chosen)
        RemoveDefaultStyle(current);
    m_buttons[chosen]->setDefault(true);
    m_buttons[chosen]->update();
}

// The focused button keeps its look, because it is the one that Enter should press.
void Framework::ClearDefaultButton()
{
    const QWidget *focused = QApplication::focusWidget();
    for (int button = 0; button < 8; ++button) {
        if (m_buttons[button] != focused)
            RemoveDefaultStyle(button);
    }
}

// Only the eight buttons count; a control on a page or a label of the frame does not.
bool Framework::IsOwnElement(const QWidget *widget) const
{
    return ButtonIndex(widget) >= 0;
}

// Gives -1 for null, which Qt passes when the focus leaves the application or comes from outside
// it.
int Framework::ButtonIndex(const QWidget *widget) const
{
    if (!widget)
        return -1;
    const auto found = std::find(m_buttons.begin(), m_buttons.end(), widget);
    return found == m_buttons.end() ? -1 : int(found - m_buttons.begin());
}

// Keeps m_hasFocus and the default look in step with the focus. A move from one frame button to
// another takes the first branch only; a move from Back to a field on the page takes the second,
// and then Next, if enabled, gets the look again.
void Framework::OnFocusChanged(QWidget *old, QWidget *now)
{
    const int focused = ButtonIndex(now);
    if (focused >= 0) {
        m_hasFocus = true;
        ClearDefaultButton();
        // The focused button is the one Enter means, and it shows so.
        if (m_states[focused] == wbsEnabled && !m_buttons[focused]->isDefault()) {
            m_buttons[focused]->setDefault(true);
            m_buttons[focused]->update();
        }
    } else if (m_hasFocus && IsOwnElement(old)) {
        // Must be cleared before SetDefaultButton runs, which would otherwise pull the focus back
        // to a button instead of only setting the look.
        m_hasFocus = false;
        // The look went with the focus; the candidates' order gives it back.
        for (int button = 0; button < 8; ++button)
            RemoveDefaultStyle(button);
        SetDefaultButton();
    }
}

// The number goes back to 0 so that showing page 1 again is not taken for the page already on
// screen.
void Framework::CleanUp()
{
    m_pages->CleanUp();
    m_selectedPage = 0;
}

void Framework::resizeEvent(QResizeEvent *)
{
    Layout();
}

// Works from the stored rectangles and flags, so the order below decides what covers what.
void Framework::paintEvent(QPaintEvent *)
{
    using platform::win::TranslateColor;
    QPainter painter(this);
    const qint32 w = InnerWidth();
    painter.fillRect(rect(), TranslateColor(m_backColor));
    const auto line = [&](qint32 y, uint32_t colour) {
        platform::win::DrawLine(painter, 0, y / m_tppY, w / m_tppX, y / m_tppY,
                                TranslateColor(colour));
    };
    const auto picture = [&](const QImage &image, const QRect &twips) {
        // The image is scaled to the rectangle, whatever its own size.
        if (!image.isNull())
            painter.drawImage(ToPixels(twips.x(), twips.y(), twips.width(), twips.height()), image);
    };
    // back to front
    line(m_sepBottomY, ShadowColour);
    line(Clamp(InnerHeight() - 690), HighlightColour);
    if (m_watermarkShown)
        picture(m_watermark, m_watermarkRect);
    if (m_headerShown) {
        // The extra 15 twips reach past the right edge, so a fraction cut off in the conversion
        // leaves no gap there.
        painter.fillRect(ToPixels(0, 0, w + 15, HeaderHeight), TranslateColor(WindowColour));
        // At 15 twips per pixel the two lines fall on the neighbouring rows 59 and 60. The header
        // image is 885 twips high and ends just above them.
        line(885, ShadowColour);
        line(900, HighlightColour);
    }
    painter.fillRect(ToPixels(0, m_bottomTop, w + 15, InnerHeight() + 15), TranslateColor(FaceColour));
    if (m_headerShown)
        picture(m_headerImage, m_headerImageRect);
    // Drawn last, so that it lies over the watermark or the header image.
    picture(m_logo, m_logoRect);
}

namespace {
// Ties a stored name to its button, for reading and writing alike, so the two cannot drift apart.
// The numbers -1 and -2 are no buttons but mark the two caption entries.
struct StoredState
{
    const char *name;
    int button;
};
constexpr StoredState StoredStates[] = {
    {"ButtonHelpState", wbtHelp},     {"ButtonBackState", wbtBack},
    {"ButtonNextState", wbtNext},     {"ButtonFinishState", wbtFinish},
    {"ButtonUserState", wbtUser},     {"ButtonUserCaption", -1},
    {"ButtonCancelState", wbtCancel}, {"ButtonCloseState", wbtClose},
    {"ButtonUser2State", wbtUser2},   {"ButtonUser2Caption", -2},
};
} // namespace

// Uses the public setters, so a load also lays out the frame and emits PropertyChanged for many
// entries. A missing image reads as a null one and clears what was set.
void Framework::ReadProperties(const platform::com::PropertyBag &bag)
{
    const auto image = [&bag](const char *name) {
        return bag.ReadProperty(QString::fromLatin1(name)).value<QImage>();
    };
    SetLogo(image("Logo"));
    SetWatermark(image("Watermark"));
    SetHeaderImage(image("HeaderImage"));
    SetHeaderTitle(bag.ReadProperty(QStringLiteral("HeaderTitle"), QString()).toString());
    SetHeaderSubtitle(bag.ReadProperty(QStringLiteral("HeaderSubTitle"), QString()).toString());
    SetAutoPage(bag.ReadProperty(QStringLiteral("AutoPage"), false).toBool());
    bool ok = false;
    // Read as 64 bits because a system colour such as 0x8000000F does not fit a signed 32-bit
    // number. A value that is no number leaves the present colour.
    const uint32_t colour = static_cast<uint32_t>(
        bag.ReadProperty(QStringLiteral("BackColor"), qint64(FaceColour)).toLongLong(&ok));
    if (ok)
        SetBackColor(colour);
    for (const StoredState &entry : StoredStates) {
        const QString name = QString::fromLatin1(entry.name);
        if (entry.button == -1) {
            SetButtonUserCaption(bag.ReadProperty(name, QString()).toString());
            continue;
        }
        if (entry.button == -2) {
            SetButtonUser2Caption(bag.ReadProperty(name, QString()).toString());
            continue;
        }
        // A missing entry means visible but disabled. WriteProperties names the same default, and
        // the two must stay equal or a saved frame would come back different.
        const int state = bag.ReadProperty(name, int(wbsVisible)).toInt(&ok);
        if (ok)
            SetButtonState(entry.button, state);
    }
    SetInfoVisible(bag.ReadProperty(QStringLiteral("InfoVisible"), false).toBool());
}

void Framework::WriteProperties(platform::com::PropertyBag &bag) const
{
    bag.WriteProperty(QStringLiteral("Logo"), m_logo);
    bag.WriteProperty(QStringLiteral("Watermark"), m_watermark);
    bag.WriteProperty(QStringLiteral("HeaderImage"), m_headerImage);
    bag.WriteProperty(QStringLiteral("HeaderTitle"), HeaderTitle());
    bag.WriteProperty(QStringLiteral("HeaderSubTitle"), HeaderSubtitle());
    bag.WriteProperty(QStringLiteral("AutoPage"), m_autoPage, false);
    bag.WriteProperty(QStringLiteral("BackColor"), qint64(m_backColor), qint64(FaceColour));
    // Writes m_states and not the look of the widgets, so a frame saved while disabled keeps the
    // states its buttons should return to.
    for (const StoredState &entry : StoredStates) {
        const QString name = QString::fromLatin1(entry.name);
        if (entry.button == -1)
            bag.WriteProperty(name, ButtonUserCaption(), QString());
        else if (entry.button == -2)
            bag.WriteProperty(name, ButtonUser2Caption(), QString());
        else
            bag.WriteProperty(name, m_states[entry.button], int(wbsVisible));
    }
    bag.WriteProperty(QStringLiteral("InfoVisible"), m_infoVisible, false);
}

} // namespace zempagehost
