/*
 * Builds a frameless white window that serves as about box or splash, depending on properties read
 * when it is first shown. The first show event runs Form_Load, which fills the texts, starts the
 * timer if there is a delay and calls Break on the shared hourglass. Clicks, keys and reject all
 * go through RequestClose, which can refuse, while the timer closes the form directly. Hiding or
 * destroying the form makes the one Continue that answers the Break, with m_suspended keeping the
 * two paired.
 */
#include "client/app/frmAbout.h"

#include "assets/ThemeIcons.h"
#include "client/app/File.h"
#include "common/clsHourglass.h"
#include "platform/shell/Shell.h"
#include "platform/win/Gdi.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zemclient {

namespace {

const QString ApplicationText = QStringLiteral("Zemwork 7.6");
const QString VersionPrefix = QStringLiteral("Version ");
const QString BuildNumber = QStringLiteral("104417");
const QString CloseText = QStringLiteral("&Close");
const QString CloseTip = QStringLiteral("Close");
const QString ProgramFile = QStringLiteral("zemclient");
const QColor TextColour(0x00, 0x33, 0x66);
constexpr int LogoSize = 96;

QPixmap ThemePixmap(const QString &icon, int size, qreal ratio)
{
    // Rendered in device pixels and then marked with the ratio, so the picture stays sharp at its
    // logical size: 16 at a ratio of 1.25 is drawn with 20 pixels and still takes up 16.
    QPixmap pixmap = QPixmap::fromImage(zemassets::RenderThemeIcon(icon, int(size * ratio)));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace

frmAbout::frmAbout(QWidget *parent)
    : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, TextColour);
    setPalette(white);

    imgLogo = new QLabel(this);
    imgLogo->setVisible(false);
    lblApplication = new QLabel(ApplicationText, this);
    lblApplication->setFont(platform::win::FaceFont(QStringLiteral("Arial"), 19.5, QFont::Bold));
    lblVersion = new QLabel(this);
    lblVersion->setFont(platform::win::FaceFont(QStringLiteral("Arial"), 8.25));
    auto *linSeperator = new QFrame(this);
    linSeperator->setFrameShape(QFrame::HLine);
    linSeperator->setFrameShadow(QFrame::Plain);
    linSeperator->setStyleSheet(QStringLiteral("color: #003366;"));
    imgClose = new QPushButton(this);
    imgClose->setFlat(true);
    imgClose->setFocusPolicy(Qt::NoFocus);
    imgClose->setToolTip(CloseTip);
    imgClose->setIcon(ThemePixmap(QStringLiteral("window-close"), 16, devicePixelRatioF()));
    imgClose->setFixedSize(22, 22);
    cmdClose = new QPushButton(CloseText, this);
    cmdClose->setDefault(true);
    timSplash = new QTimer(this);
    timSplash->setSingleShot(false);

    auto *top = new QHBoxLayout;
    top->addWidget(lblApplication);
    top->addStretch();
    top->addWidget(imgClose, 0, Qt::AlignTop);
    auto *body = new QHBoxLayout;
    body->addWidget(imgLogo, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->addWidget(lblVersion);
    texts->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    texts->addLayout(buttons);
    body->addLayout(texts, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 12, 12);
    layout->addLayout(top);
    layout->addWidget(linSeperator);
    layout->addLayout(body);
    setMinimumSize(400, 190);

    // A press on one of these labels asks for a close just as a press on the bare form does.
    for (QWidget *widget : std::initializer_list<QWidget *>{imgLogo, lblApplication, lblVersion})
        widget->installEventFilter(this);
    connect(imgClose, &QPushButton::clicked, this, &frmAbout::RequestClose);
    connect(cmdClose, &QPushButton::clicked, this, &frmAbout::RequestClose);
    connect(timSplash, &QTimer::timeout, this, &frmAbout::timSplash_Timer);
}

frmAbout::~frmAbout()
{
    // Reached when the form is destroyed while still shown: by the time the base class hides it,
    // hideEvent of this class is no longer called.
    if (m_suspended)
        zemcommon::Hourglass().Continue();
}

void frmAbout::SetSplash(bool splash)
{
    m_splash = splash;
    // Changing a window flag makes Qt hide a visible widget, so this belongs before the show.
    setWindowFlag(Qt::WindowStaysOnTopHint, splash);
}

QString frmAbout::VersionText() const
{
    File file;
    file.SetFilename(platform::shell::ProgramFolder() + u'/' + ProgramFile);
    file.Refresh();
    // Two blanks come before the bracket, one from each literal: a file version of 1.2 gives
    // "Version 1.2  (104417)".
    return VersionPrefix + file.VersionString() + u' ' + QStringLiteral(" (") + BuildNumber
           + u')';
}

void frmAbout::Form_Load()
{
    zemcommon::Hourglass().Show();
    // With a delay of 0 or less no timer runs and the form stays until it is closed by other
    // means.
    if (m_delay > 0) {
        timSplash->setInterval(m_delay);
        timSplash->start();
    }
    lblVersion->setText(VersionText());
    imgClose->setVisible(!m_splash);
    cmdClose->setVisible(!m_splash);
    imgLogo->setPixmap(ThemePixmap(QStringLiteral("server-database"), LogoSize, devicePixelRatioF()));
    imgLogo->setVisible(true);
    // Hide ends this method's own Show before Break is called, and the flag then records that a
    // Continue is owed.
    zemcommon::Hourglass().Hide();
    zemcommon::Hourglass().Break();
    m_suspended = true;
}

void frmAbout::showEvent(QShowEvent *event)
{
    // Only the first show loads and centres the form; a later one keeps its texts and place.
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
        // The load gives the texts and the logo their sizes: centred on the owner at the size
        // they make.
        if (const QWidget *owner = parentWidget()) {
            adjustSize();
            QRect frame = frameGeometry();
            frame.moveCenter(owner->window()->frameGeometry().center());
            move(frame.topLeft());
        }
    }
    QDialog::showEvent(event);
}

void frmAbout::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    if (m_suspended) {
        // Cleared before Continue so that neither another hide nor the destructor calls it a
        // second time.
        m_suspended = false;
        zemcommon::Hourglass().Continue();
    }
}

void frmAbout::RequestClose()
{
    // A splash without OnClickClose ignores the request and waits for its timer; the about box
    // always accepts it.
    if (m_splash) {
        if (!m_onClickClose)
            return;
        timSplash->stop();
    }
    done(QDialog::Accepted);
}

void frmAbout::timSplash_Timer()
{
    // The timer is a repeating one and has to be stopped here. Closing skips RequestClose, which
    // would refuse for a splash that does not take clicks.
    timSplash->stop();
    done(QDialog::Accepted);
}

void frmAbout::reject()
{
    // QDialog's own reject would close even a splash that ignores clicks, and with the Rejected
    // result.
    RequestClose();
}

void frmAbout::mousePressEvent(QMouseEvent *event)
{
    QDialog::mousePressEvent(event);
    RequestClose();
}

void frmAbout::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Handled here because a splash hides its Close button, and QDialog answers Enter only by
        // clicking a visible default button.
        RequestClose();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress)
        RequestClose();
    return QDialog::eventFilter(watched, event);
}

void frmAbout::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    // A one-pixel pen draws the right and bottom edges just outside the given size, so a form of
    // 400 by 190 needs a rectangle of 399 by 189 to show all four sides.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace zemclient
