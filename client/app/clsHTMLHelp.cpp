/*
 * Sends every page request through Open, which reuses one HelpWindow and gives it the folder set
 * at that moment, so a changed folder counts from the next request. Popup text bypasses the window
 * and appears as a tooltip at the cursor.
 */
#include "client/app/clsHTMLHelp.h"

#include "client/app/HelpWindow.h"

#include <QApplication>
#include <QCursor>
#include <QToolTip>

#include <memory>

namespace zemclient {

namespace {

const QString PageExtension = QStringLiteral(".htm");
const QString ContentsPage = QStringLiteral("contents.htm");
const QString IndexPage = QStringLiteral("index.htm");

} // namespace

clsHTMLHelp &HTMLHelp()
{
    static clsHTMLHelp help;
    return help;
}

clsHTMLHelp::clsHTMLHelp() = default;

clsHTMLHelp::~clsHTMLHelp()
{
    CloseAll();
}

void clsHTMLHelp::Open(const QString &page, bool search)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    // The parent is compared on each call, so a changed owner or ShowOnTop replaces the window
    // instead of reusing it.
    QWidget *owner = m_showOnTop ? m_owner.data() : nullptr;
    if (!m_window || m_window->parentWidget() != owner) {
        if (m_window)
            m_window->close();
        m_window = new HelpWindow(owner);
    }
    m_window->SetFolder(m_filename);
    m_window->ShowPage(page);
    m_window->show();
    m_window->raise();
    if (search)
        m_window->FocusFind();
}

void clsHTMLHelp::ShowTopic(const QString &topic)
{
    Open(topic + PageExtension);
}

void clsHTMLHelp::ShowContents()
{
    Open(ContentsPage);
}

void clsHTMLHelp::ShowIndex()
{
    Open(IndexPage);
}

void clsHTMLHelp::ShowSearch()
{
    Open(ContentsPage, true);
}

void clsHTMLHelp::ShowPopupText(const QString &text)
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QToolTip::showText(QCursor::pos(), text);
}

void clsHTMLHelp::CloseAll(QWidget *)
{
    // The help object is a function static and can outlive the application object, after which no
    // widget may be touched.
    if (m_window && QCoreApplication::instance())
        m_window->close();
}

} // namespace zemclient
