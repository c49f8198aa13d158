#pragma once

// The main function of a wizard program: its modMain start with the command-line text, then
// the event loop while its window is open, then its end.

#include "client/app/modZEM.h"

#include <QApplication>

namespace zemwizcommon {

template <class Main, class End>
int RunWizardProgram(int argc, char **argv, Main &&main, End &&end)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zemwork"));
    QApplication::setQuitOnLastWindowClosed(true);
    const QString commandLine
        = zemclient::modZEM::CommandLineText(QApplication::arguments().mid(1));
    int result = 0;
    if (main(commandLine))
        result = QApplication::exec();
    end();
    return result;
}

} // namespace zemwizcommon
