#pragma once

#include <QApplication>

namespace platform::win {

// The application object of every program: delivers each event under the guard of
// EventGuard.h, so that no error of a handler or slot ends the program.
class GuardedApplication : public QApplication
{
    Q_OBJECT

public:
    GuardedApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace platform::win
