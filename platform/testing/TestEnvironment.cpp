#include "platform/testing/TestEnvironment.h"

#include <QCoreApplication>

namespace platform::testing {

QString g_testHome; // set once by the test main

QString TestHome()
{
    return g_testHome;
}

QString BinDir()
{
    const QByteArray dir = qgetenv("ZEM_BIN_DIR");
    return dir.isEmpty() ? QCoreApplication::applicationDirPath() : QString::fromLocal8Bit(dir);
}

} // namespace platform::testing
