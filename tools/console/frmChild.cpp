#include "tools/console/frmChild.h"

#include "assets/ThemeIcons.h"
#include "platform/win/Twips.h"

#include <QIcon>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTextCursor>

namespace zemconsole {

namespace {

const QString Caption = QStringLiteral("Console");
const QString FontFamily = QStringLiteral("Courier New");
constexpr double FontPoints = 8.25;
constexpr int WidthTwips = 4140;
constexpr int HeightTwips = 1800;

// The text as the box shows it: CR LF and lone LF break the line, a lone CR shows nothing.
QString Shown(const QString &text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.remove(u'\r');
    return shown;
}

} // namespace

QIcon ConsoleIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48}) {
        const QImage image = zemassets::RenderThemeIcon(QStringLiteral("utilities-terminal"), size);
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

frmChild::frmChild(QWidget *parent)
    : QMdiSubWindow(parent)
    , m_txtConsole(new QPlainTextEdit)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption);
    setWindowIcon(ConsoleIcon());
    QFont font(FontFamily);
    font.setPointSizeF(FontPoints);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    m_txtConsole->setFont(font);
    m_txtConsole->setFrameShape(QFrame::NoFrame);
    m_txtConsole->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_txtConsole->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_txtConsole->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWidget(m_txtConsole);
    // A tab stops every eight characters, as in a plain text box.
    m_txtConsole->setTabStopDistance(QFontMetricsF(font).horizontalAdvance(u' ') * 8);
    resize(platform::win::TwipsToPixelsX(WidthTwips), platform::win::TwipsToPixelsY(HeightTwips));
    m_edit.SetTextBox(m_txtConsole);

    connect(m_txtConsole, &QPlainTextEdit::textChanged, this, [this] { TextEdited(); });
}

frmChild::~frmChild()
{
    if (m_unloaded)
        m_unloaded(m_index);
}

// A console opens at three quarters of the main window's workspace (at least at its designed
// size), so that a trace can be read without resizing it first, and a title bar's height
// below and right of the console opened before it, starting over at the corner once the next
// one would leave the workspace.
void frmChild::showEvent(QShowEvent *event)
{
    QMdiSubWindow::showEvent(event);
    if (m_sized || !mdiArea())
        return;
    m_sized = true;
    const QSize workspace = mdiArea()->viewport()->size();
    resize(size().expandedTo(workspace * 3 / 4));
    const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const QSize room = workspace - size();
    const int places = step > 0 ? qMax(1, qMin(room.width(), room.height()) / step + 1) : 1;
    const int opened = static_cast<int>(mdiArea()->subWindowList().size()) - 1;
    const int place = qMax(0, opened) % places;
    move(place * step, place * step);
}

void frmChild::SetText(const QString &text)
{
    m_text = text;
    ShowText(m_text, true);
}

void frmChild::AddText(const QString &s)
{
    Append(s);
}

void frmChild::AddLine(const QString &s)
{
    Append(s + QStringLiteral("\r\n"));
}

void frmChild::AddResult(const QString &s)
{
    QString text = s;
    text.replace(u'\n', QStringLiteral("\r\n"));
    Append(text);
}

void frmChild::Append(const QString &s)
{
    m_text += s;
    if (m_text.size() > ConsoleTextLimit) {
        m_text = m_text.right(ConsoleTextKept);
        ShowText(m_text, true);
    } else {
        ShowText(s, false);
    }
}

// Appending to the box (or replacing its text) starts a new undo history, as setting the text
// of a text box does.
void frmChild::ShowText(const QString &text, bool whole)
{
    m_writing = true;
    QTextDocument *document = m_txtConsole->document();
    document->setUndoRedoEnabled(false);
    if (whole) {
        m_txtConsole->setPlainText(Shown(text));
    } else {
        QTextCursor cursor(document);
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(Shown(text));
    }
    document->setUndoRedoEnabled(true);
    m_txtConsole->moveCursor(QTextCursor::End);
    m_txtConsole->ensureCursorVisible();
    m_writing = false;
}

void frmChild::TextEdited()
{
    if (m_writing)
        return;
    m_text = m_txtConsole->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

} // namespace zemconsole
