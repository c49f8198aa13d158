// Not part of the program: renders the launcher's word on a machine hive cut short, and the
// list it leaves, to PNGs in a folder to look at.
// Usage: hivenoticeshot <folder>   (QT_SCALE_FACTOR=2 for the scale 2 shots)

#include "tools/launcher/LauncherTesting_p.h"
#include "tools/launcher/frmPeloxlink.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: hivenoticeshot <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    QTemporaryDir landscape;
    const QString root = landscape.path();
    const QString hive = root + QStringLiteral("/opt/pelox/machine.reg");
    QDir().mkpath(root + QStringLiteral("/opt/pelox"));
    zemlauncher::testing::MakeToolFile(root + QStringLiteral("/opt/pelox/programs/bin/zemanalyzer"),
                                       QStringLiteral("7.6.0.25"));
    zemlauncher::testing::WriteMachineHive(
        hive, root + QStringLiteral("/opt/pelox/programs"), {},
        {QStringLiteral("zemclient.Application=") + root + QStringLiteral("/opt/pelox/programs/zemclient")});
    QFile file(hive);
    file.open(QIODevice::ReadWrite);
    const QByteArray bytes = file.readAll();
    file.resize(bytes.lastIndexOf("LocalServer32") + 5); // cut short by a copy
    file.close();
    qputenv("ZEM_MACHINE_HIVE", QFile::encodeName(hive));

    bool ok = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        ok = box->grab().save(QDir(folder).filePath(QStringLiteral("hive-notice.png")));
        box->accept();
    });
    poll.start(50);
    zemlauncher::frmPeloxlink form;
    form.Load(root);
    form.show();
    QApplication::processEvents();
    ok &= form.grab().save(QDir(folder).filePath(QStringLiteral("hive-notice-list.png")));
    return ok ? 0 : 1;
}
