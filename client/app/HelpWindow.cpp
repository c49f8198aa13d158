/*
 * Shows the HTML pages of one help folder in a text browser, with a button for the contents page
 * and a search box. SetFolder must come before the first ShowPage, because pages are looked up
 * relative to that folder. A page that is not there is replaced by a notice, so the window always
 * has something to show.
 */
#include "client/app/HelpWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace zemclient {

namespace {

const QString Caption = QStringLiteral("Zemwork Help");
const QString FindLabel = QStringLiteral("&Find:");
const QString ContentsText = QStringLiteral("&Contents");
const QString ContentsPage = QStringLiteral("contents.htm");
const QString MissingText = QStringLiteral("<h3>Page not found</h3><p>The help page \"%1\" is not "
                                           "in the help folder \"%2\".</p>");

} // namespace

HelpWindow::HelpWindow(QWidget *owner)
    : QWidget(owner, Qt::Window)
{
    setWindowTitle(Caption);
    // Closing the window deletes it, so whoever keeps a pointer to it must notice that, for
    // instance with a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    m_browser = new QTextBrowser(this);
    m_browser->setOpenExternalLinks(true);
    m_find = new QLineEdit(this);
    auto *findLabel = new QLabel(FindLabel, this);
    findLabel->setBuddy(m_find);
    auto *contents = new QPushButton(ContentsText, this);
    auto *bar = new QHBoxLayout;
    bar->addWidget(contents);
    bar->addStretch();
    bar->addWidget(findLabel);
    bar->addWidget(m_find);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_browser);
    resize(640, 520);

    connect(m_find, &QLineEdit::returnPressed, this, &HelpWindow::Find);
    connect(contents, &QPushButton::clicked, this, [this] { ShowPage(ContentsPage); });
}

void HelpWindow::SetFolder(const QString &folder)
{
    m_folder = folder;
}

void HelpWindow::ShowPage(const QString &page)
{
    // Stored before the file is looked for, so PageShown names the page asked for even when the
    // notice is shown.
    m_page = page;
    const QString path = QDir(m_folder).filePath(page);
    if (QFileInfo(path).isFile()) {
        // Set to the page's own folder, so that files it names relatively are found beside it.
        m_browser->setSearchPaths({QFileInfo(path).absolutePath()});
        m_browser->setSource(QUrl::fromLocalFile(path));
    } else {
        // Both texts go into HTML and are escaped, so that a "<" in a name is shown and not read
        // as markup.
        m_browser->setHtml(MissingText.arg(page.toHtmlEscaped(), m_folder.toHtmlEscaped()));
    }
}

void HelpWindow::FocusFind()
{
    m_find->setFocus();
}

QString HelpWindow::Text() const
{
    return m_browser->toPlainText();
}

void HelpWindow::Find()
{
    // The search runs on from the cursor, so each Enter finds the next match. After the last one
    // it starts again from the top, once.
    if (!m_browser->find(m_find->text())) {
        m_browser->moveCursor(QTextCursor::Start);
        m_browser->find(m_find->text());
    }
}

} // namespace zemclient
