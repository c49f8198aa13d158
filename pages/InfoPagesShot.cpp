// Not part of the library: renders the overview (online, data area full, offline), the
// activity and the cache page for instances on the simulator to PNG files to look at.
// Usage: zeminfopagesshot [folder]            (QT_SCALE_FACTOR picks the scale)
//        zeminfopagesshot --pictures <folder>  writes the overview's state pictures

#include "assets/Resource.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "pages/InfoPagesTesting_p.h"
#include "pages/PageInfoActivity.h"
#include "pages/PageInfoCaches.h"
#include "pages/PageMain.h"
#include "simulator/testing/SimulatorProcess.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

// A failed save is printed and returned rather than ending the run, so main can still produce the
// remaining images and report the failure through its exit code.
bool Save(QWidget &widget, const QString &path)
{
    // Delivers the events still queued from showing and filling the widget, so that grab() renders
    // the settled page.
    QApplication::processEvents();
    const bool saved = widget.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

// A ball in the state's colour, a drum for an instance type, a pair of drums for hot standby.
QImage Picture(const QString &name, int size)
{
    // QImage leaves its pixels uninitialised, so the fill has to come before any painting. A name
    // that matches no branch below returns this fully transparent image.
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shapes below are drawn in a 32 by 32 grid whatever the pixel size: size 16 scales by 0.5
    // and size 64 by 2. The divisor is a double because 16 / 32 in integers would be 0.
    painter.scale(size / 32.0, size / 32.0);
    auto ball = [&painter](QColor colour) {
        // The ball has its centre at (16, 16) and radius 12. The gradient starts up and to the
        // left of that, which puts the highlight there. Its radius of 18 nearly reaches the far
        // edge, about 18.4 away.
        QRadialGradient gradient(12, 11, 18);
        gradient.setColorAt(0, colour.lighter(170));
        gradient.setColorAt(1, colour.darker(130));
        painter.setPen(QPen(colour.darker(170), 1));
        painter.setBrush(gradient);
        painter.drawEllipse(QRectF(4, 4, 24, 24));
    };
    auto drum = [&painter](QRectF box, QColor colour) {
        // The lid is an ellipse a fifth of the box high, 5.2 units for a 26 unit drum. The
        // straight sides start and end half a lid inside the box, where the ellipses are widest.
        const qreal lid = box.height() / 5;
        QPainterPath body;
        body.moveTo(box.left(), box.top() + lid / 2);
        body.lineTo(box.left(), box.bottom() - lid / 2);
        // Qt counts angles counterclockwise from three o'clock, so starting at 180 and sweeping
        // 180 follows the lower half of the ellipse from the left side to the right.
        body.arcTo(QRectF(box.left(), box.bottom() - lid, box.width(), lid), 180, 180);
        body.lineTo(box.right(), box.top() + lid / 2);
        body.closeSubpath();
        painter.setPen(QPen(colour.darker(180), 1));
        painter.setBrush(colour);
        painter.drawPath(body);
        // Drawn after the body so that the lid covers its straight top edge.
        painter.setBrush(colour.lighter(140));
        painter.drawEllipse(QRectF(box.left(), box.top(), box.width(), lid));
    };
    if (name == u"Online")
        ball(QColor(0x2E, 0xA0, 0x3C));
    else if (name == u"Admin")
        ball(QColor(0xE8, 0xB8, 0x10));
    else if (name == u"Offline")
        ball(QColor(0xC8, 0x28, 0x28));
    else if (name == u"Unknown")
        ball(QColor(0x90, 0x90, 0x90));
    else if (name == u"OLTP")
        drum(QRectF(6, 3, 20, 26), QColor(0x5A, 0x8C, 0xD2));
    else if (name == u"AMB")
        drum(QRectF(6, 3, 20, 26), QColor(0x9A, 0x6C, 0xC8));
    else if (name == u"Archive")
        drum(QRectF(6, 3, 20, 26), QColor(0xA0, 0x82, 0x5A));
    else if (name == u"HotStandby") {
        // The order sets the depth: the second, lighter drum overlaps the lower right of the
        // first. Both end within the 32 unit grid, the second at 14 + 16 = 30 across and 8 + 22 =
        // 30 down.
        drum(QRectF(2, 2, 16, 22), QColor(0x5A, 0x8C, 0xD2));
        drum(QRectF(14, 8, 16, 22), QColor(0x8C, 0xB4, 0xE6));
    }
    return image;
}

// Returns a process exit code, 0 when all files were written. The folder must exist already,
// because QImage::save does not create directories.
int WritePictures(const QDir &folder)
{
    bool saved = true;
    for (const char *name : {"Online", "Admin", "Offline", "Unknown", "OLTP", "AMB", "Archive", "HotStandby"}) {
        const int size = qstrcmp(name, "HotStandby") == 0 ? 16 : 32;
        const QString base = QStringLiteral("Main") + QString::fromLatin1(name);
        // The &= does not short-circuit, so one failed file does not keep the rest from being
        // written.
        saved &= Picture(QString::fromLatin1(name), size).save(folder.filePath(base + QStringLiteral(".png")));
        saved &= Picture(QString::fromLatin1(name), size * 2).save(folder.filePath(base + QStringLiteral("@2x.png")));
    }
    return saved ? 0 : 1;
}

const QString Cluster = QStringLiteral(R"(<hotstandby official="127.0.0.1" current="nodeA">
        <node number="1" name="nodeA" state="ONLINE"/>
        <node number="2" name="nodeB" state="STANDBY"/>
      </hotstandby>)");

// One image to render. The strings are fragments of XML that go into the simulator's profile, so
// attributes joined together need a blank between them.
struct Shot
{
    const char *file;
    QString release;
    QString attributes;
    QString elements;
    QString server;
    int page; // 0 overview, 1 activity, 2 caches
};

} // namespace

int main(int argc, char *argv[])
{
    // Comes before the arguments are read because QApplication removes the options it handles
    // itself from argc and argv.
    QApplication application(argc, argv);
    if (argc > 2 && qstrcmp(argv[1], "--pictures") == 0)
        return WritePictures(QDir(QString::fromLocal8Bit(argv[2])));
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    // Qt reads this variable on its own; here it just goes into the file names, so that runs at
    // different scales do not overwrite each other.
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
    zemassets::Resource resource;
    // The global refers to a local object, so it is set back to null at the end of the run, before
    // that object is destroyed.
    zempages::modGlobal::SetResource(&resource);
    zempages::testing::TemplateFolder templates;
    bool allSaved = true;

    // Figures for a partly filled instance: 98304 of 262144 data pages is 37.5 percent, 11264 of
    // 51200 log pages is 22 percent.
    const QString busy = QStringLiteral(
        R"(dataMaxPages="262144" dataPages="98304" logMaxPages="51200" logPages="11264" sessions="37" maxUserTasks="100" dataCacheHitRate="99" autosave="ON" commandMonitoring="ON")");
    const Shot shots[] = {
        {"pages-main-online", QStringLiteral("7.6.00.12"), QStringLiteral("state=\"ONLINE\" ") + busy, Cluster, {}, 0},
        {"pages-main-datafull", QStringLiteral("7.4.03.32"),
         QStringLiteral("state=\"ONLINE\" dataFull=\"YES\" badIndexes=\"2\" ") + busy, {}, {}, 0},
        {"pages-main-logoverwrite", QStringLiteral("7.6.00.12"),
         QStringLiteral("state=\"ONLINE\" logOverwrite=\"YES\" ") + busy, {}, {}, 0},
        {"pages-main-offline", QStringLiteral("7.6.00.12"), QStringLiteral("state=\"OFFLINE\""), {}, {}, 0},
        {"pages-activity", QStringLiteral("7.6.00.12"), QStringLiteral("state=\"ONLINE\""), {}, {}, 1},
        {"pages-caches", QStringLiteral("7.6.00.12"), QStringLiteral("state=\"ONLINE\" type=\"AMB\""), {},
         QStringLiteral("os=\"WIN32\""), 2},
    };
    for (const Shot &shot : shots) {
        // Every shot gets a simulator process and session of its own, since release and state are
        // fixed by the profile the process starts with.
        zemsim::testing::ProcessOptions options;
        options.profileXml = zempages::testing::InstanceProfile(shot.release, shot.attributes, shot.elements, shot.server);
        zemsim::testing::SimulatorProcess simulator(options);
        // Without a simulator or a session there is nothing to draw, so either failure ends the
        // run, unlike a failed save.
        if (!simulator.Start()) {
            std::fprintf(stderr, "simulator: %s\n", qPrintable(simulator.Error()));
            return 1;
        }
        auto database = std::make_shared<zemobjects::Database>();
        database->SetName(simulator.Address() + QStringLiteral(":DB1"));
        database->SetUserName(QStringLiteral("dbm"));
        database->SetPassword(QStringLiteral("dbm"));
        if (!database->OpenSession(true)) {
            std::fprintf(stderr, "session: %s\n", qPrintable(database->LastError()->Text()));
            return 1;
        }
        zempages::testing::ReadOverviewObjects(*database);
        zempages::Browser browser;
        browser.SetHTMLPath(templates.Path());
        browser.SetPreferredUnit(1);
        // The height follows the page: 900 for the caches, 640 for the activity, 780 for the
        // overview.
        browser.resize(760, shot.page == 2 ? 900 : shot.page == 1 ? 640 : 780);
        browser.show();
        if (shot.page == 0)
            browser.PageMain()->Show(database);
        else if (shot.page == 1)
            browser.PageInfoActivity()->Show(database);
        else
            browser.PageInfoCaches()->Show(database);
        // Gives names such as pages-main-online-x1.png. A failure stays recorded in allSaved while
        // the loop goes on.
        allSaved &= Save(browser, folder.filePath(QStringLiteral("%1-x%2.png").arg(QString::fromLatin1(shot.file), scale)));
        // The browser lets go of the page before the database is cleaned up, and both happen while
        // the simulator is still running.
        browser.CleanUp();
        database->CleanUp();
    }
    zempages::modGlobal::SetResource(nullptr);
    return allSaved ? 0 : 1;
}
