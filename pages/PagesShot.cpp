// Not part of the library: renders the start page and a page frame with its tab strip,
// warning and footer in the Browser to PNG files to look at.
// Usage: zempagesshot [folder]   (default: the current folder; QT_SCALE_FACTOR picks the scale)

#include "pages/Browser.h"
#include "pages/PageDefault.h"
#include "pages/PagesTesting_p.h"
#include "platform/html/HtmlView.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

namespace {

bool Save(QWidget &widget, const QString &path)
{
    QApplication::processEvents();
    const bool saved = widget.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
    zempages::testing::TemplateFolder templates;
    bool allSaved = true;

    zempages::Browser browser;
    browser.SetHTMLPath(templates.Path());
    browser.resize(720, 420);
    browser.show();
    browser.PageDefault()->Show();
    allSaved &= Save(browser, folder.filePath(QStringLiteral("pages-start-x%1.png").arg(scale)));

    zempages::testing::FramePage page;
    page.SetBrowser(&browser);
    page.volumes = zempages::testing::SampleVolumes(6);
    page.warning = QStringLiteral("Data Area Full");
    page.warningInfo = zempages::modGlobal::AreaFullWarningFor(5, true, true, false).info;
    page.Show();
    allSaved &= Save(browser, folder.filePath(QStringLiteral("pages-frame-x%1.png").arg(scale)));
    browser.WBR(1)->Document()->Item(QStringLiteral("tbsTab1Sample")).Click();
    allSaved &= Save(browser, folder.filePath(QStringLiteral("pages-frame-tab1-x%1.png").arg(scale)));
    page.CleanUp();
    browser.CleanUp();
    return allSaved ? 0 : 1;
}
