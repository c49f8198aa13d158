// From process start to the first paint of the main window, on a settings file of 100 and of
// 1,000 registered instances in 10 folders on 5 servers (none connected), next to a bare
// QMainWindow with a QTreeWidget tree and a QTreeWidget list holding the same entries, in the
// same run. Each iteration starts this program twice, as a child that opens the main window
// and as one that opens the bare one, in turn (which goes first alternates), and each child
// reports its first paint on standard output; the parent times the child from its start.
// Both windows show every instance in their list: the main window starts on the tree's "All"
// node. Prints both times, their ratio and the 1,000/100 ratio. Runs on the offscreen platform.
// `mainwindow_start --shot FOLDER` renders the main window on the 1,000 instances to
// FOLDER/mainwindow-1000.png instead.

#include "client/mainwindow/MainWindowTesting_p.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>
#include <cstring>
#include <map>

namespace {

constexpr int FolderCount = 10;
constexpr int ServerCount = 5;
const char ChildFlag[] = "--child";

std::vector<zemclient::testing::LandscapeEntry> Landscape(int count)
{
    std::vector<zemclient::testing::LandscapeEntry> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back({QStringLiteral("host%1:DB%2").arg(i % ServerCount).arg(i, 4, 10, QChar(u'0')),
                           QStringLiteral("Folder %1").arg(i % FolderCount),
                           QStringLiteral("7.6.00.12"), 0, false});
    return entries;
}

// Reports the first paint of a window and ends the child.
class FirstPaint final : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            std::fputs("painted\n", stdout);
            std::fflush(stdout);
            QMetaObject::invokeMethod(qApp, [] { std::_Exit(0); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool m_done = false;
};

int RunBare(int count)
{
    QMainWindow window;
    auto *splitter = new QSplitter(&window);
    auto *tree = new QTreeWidget(splitter);
    auto *list = new QTreeWidget(splitter);
    tree->setHeaderHidden(true);
    list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Server"), QStringLiteral("Instance"),
                           QStringLiteral("Version"), QStringLiteral("State")});
    auto *folders = new QTreeWidgetItem(tree, {QStringLiteral("My Folders")});
    for (int f = 0; f < FolderCount; ++f)
        new QTreeWidgetItem(folders, {QStringLiteral("Folder %1").arg(f)});
    auto *servers = new QTreeWidgetItem(tree, {QStringLiteral("Servers")});
    for (int s = 0; s < ServerCount; ++s)
        new QTreeWidgetItem(servers, {QStringLiteral("host%1").arg(s)});
    new QTreeWidgetItem(tree, {QStringLiteral("Hot-Standbys")});
    new QTreeWidgetItem(tree, {QStringLiteral("All")});
    folders->setExpanded(true);
    for (const auto &entry : Landscape(count)) {
        const QStringList parts = entry.name.split(u':');
        new QTreeWidgetItem(list, {entry.name, parts[0], parts[1], entry.version, QString()});
    }
    window.setCentralWidget(splitter);
    FirstPaint probe;
    list->viewport()->installEventFilter(&probe);
    window.resize(1024, 700);
    window.show();
    return qApp->exec();
}

// Saves the main window to a PNG once it has painted.
class Snapshot final : public QObject
{
public:
    explicit Snapshot(QString png) : m_png(std::move(png)) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            QMetaObject::invokeMethod(
                qApp,
                [this] {
                    for (QWidget *window : QApplication::topLevelWidgets())
                        if (window->inherits("QMainWindow") && window->isVisible())
                            window->grab().save(m_png);
                    std::_Exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QString m_png;
    bool m_done = false;
};

int RunMain(const QString &file, const QString &png = QString())
{
    zemclient::Application application;
    FirstPaint firstPaint;
    Snapshot snapshot(png);
    QObject &probe = png.isEmpty() ? static_cast<QObject &>(firstPaint) : snapshot;
    zemclient::InstallMainWindow();
    zemclient::SetTheApplication(&application);
    application.SetCommandLine(QStringLiteral("-f \"%1\" -nologo").arg(file));
    // The window paints after ShowForm returns; catch the first paint of any of its widgets.
    qApp->installEventFilter(&probe);
    application.ShowForm();
    return qApp->exec();
}

int Child(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString kind = QString::fromLocal8Bit(argv[2]);
    if (kind == u"bare")
        return RunBare(QString::fromLocal8Bit(argv[3]).toInt());
    return RunMain(QString::fromLocal8Bit(argv[3]),
                   argc >= 5 ? QString::fromLocal8Bit(argv[4]) : QString());
}

QTemporaryDir &Home()
{
    static QTemporaryDir home;
    return home;
}

QString SettingsFile(int count)
{
    const QString path = Home().path() + QStringLiteral("/Landscape%1.zem").arg(count);
    if (!QFile::exists(path))
        zemclient::testing::WriteLandscape(path, Landscape(count), QStringLiteral("ALL"));
    return path;
}

std::map<std::string, double> &Means()
{
    static std::map<std::string, double> means;
    return means;
}

// Starts the child with the arguments; the seconds to its first paint, or < 0 when it did not paint.
double StartChild(const QStringList &arguments)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), Home().path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Home().path() + QStringLiteral("/.config"));
    child.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    child.start(QCoreApplication::applicationFilePath(), QStringList{QString::fromLatin1(ChildFlag)} + arguments);
    bool painted = false;
    while (child.waitForReadyRead(30000)) {
        if (child.readAll().contains("painted")) {
            painted = true;
            break;
        }
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    child.waitForFinished(10000);
    return painted ? seconds : -1;
}

// Both windows in turn, the one started first taking turns too, so that a change of the
// machine's load falls on both alike. The iteration time is the main window's.
void BM_StartInTurn(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QStringList main{QStringLiteral("main"), SettingsFile(count)};
    const QStringList bare{QStringLiteral("bare"), QString::number(count)};
    double mainTotal = 0, bareTotal = 0;
    bool mainFirst = true;
    for (auto _ : state) {
        const double first = StartChild(mainFirst ? main : bare);
        const double second = StartChild(mainFirst ? bare : main);
        if (first < 0 || second < 0) {
            state.SkipWithError("a child did not paint");
            return;
        }
        const double mainSeconds = mainFirst ? first : second;
        mainTotal += mainSeconds;
        bareTotal += mainFirst ? second : first;
        state.SetIterationTime(mainSeconds);
        mainFirst = !mainFirst;
    }
    const double iterations = double(state.iterations());
    Means()["main" + std::to_string(count)] = mainTotal / iterations;
    Means()["bare" + std::to_string(count)] = bareTotal / iterations;
    state.counters["bare_ms"] = 1000 * bareTotal / iterations;
}

BENCHMARK(BM_StartInTurn)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 4 && std::strcmp(argv[1], ChildFlag) == 0)
        return Child(argc, argv);
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--shot") == 0) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), Home().path());
        child.setProcessEnvironment(environment);
        const QString png
            = QString::fromLocal8Bit(argv[2]) + QStringLiteral("/mainwindow-1000.png");
        child.start(
            QCoreApplication::applicationFilePath(),
            {QString::fromLatin1(ChildFlag), QStringLiteral("main"), SettingsFile(1000), png});
        return child.waitForFinished(60000) && QFile::exists(png) ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto &means = Means();
    for (int count : {100, 1000}) {
        const std::string n = std::to_string(count);
        if (means.count("main" + n) && means.count("bare" + n))
            std::printf("%5d instances: main window %.3f s, bare window %.3f s, ratio %.2f\n", count,
                        means["main" + n], means["bare" + n], means["main" + n] / means["bare" + n]);
    }
    if (means.count("main100") && means.count("main1000"))
        std::printf("main window 1,000/100 ratio %.2f (bare %.2f)\n", means["main1000"] / means["main100"],
                    means.count("bare100") ? means["bare1000"] / means["bare100"] : 0.0);
    return 0;
}
