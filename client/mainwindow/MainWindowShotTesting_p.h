#pragma once

// The start of the main window's render programs: the output folder from the command line,
// HOME in a temporary folder, the simulator on a profile, and the window at 1280x800.

#include "client/mainwindow/MainWindowTesting_p.h"
#include "simulator/testing/SimulatorProcess.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

namespace zemclient::testing {

class MainWindowShot
{
public:
    // program names the usage line; Status() tells whether all is ready.
    MainWindowShot(int argc, char **argv, const char *program, const char *profile)
    {
        if (argc < 2) {
            std::fprintf(stderr, "usage: %s <folder>\n", program);
            m_status = 2;
            return;
        }
        m_folder = QString::fromLocal8Bit(argv[1]);
        QDir().mkpath(m_folder);
        qputenv("HOME", m_home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (m_home.path() + QStringLiteral("/.config")).toLocal8Bit());
        zemsim::testing::ProcessOptions options;
        options.profileXml = profile;
        m_sim = std::make_unique<zemsim::testing::SimulatorProcess>(options);
        if (!m_sim->Start()) {
            std::fprintf(stderr, "simulator: %s\n", qPrintable(m_sim->Error()));
            m_status = 1;
        }
    }

    // 0 when ready, else the program's exit code.
    int Status() const { return m_status; }
    const QString &Folder() const { return m_folder; }
    zemsim::testing::SimulatorProcess &Sim() { return *m_sim; }
    QString LandscapeFile() const { return m_home.path() + QStringLiteral("/Landscape.zem"); }

    // Starts the window on the file, shown at 1280x800; nullptr when it did not start.
    frmZEM *Open(Application &application, const QString &file) const
    {
        frmZEM *window = StartMainWindow(application, file);
        if (!window)
            return nullptr;
        window->showNormal();
        window->resize(1280, 800);
        return window;
    }

    // Lets layout and painting settle, then writes the widget as name into the folder.
    bool Save(QWidget *widget, const QString &name) const
    {
        for (int i = 0; i < 20; ++i) {
            QApplication::processEvents();
            QTest::qWait(10);
        }
        const QString path = QDir(m_folder).filePath(name);
        if (!widget->grab().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
        return true;
    }

private:
    int m_status = 0;
    QString m_folder;
    QTemporaryDir m_home;
    std::unique_ptr<zemsim::testing::SimulatorProcess> m_sim;
};

} // namespace zemclient::testing
