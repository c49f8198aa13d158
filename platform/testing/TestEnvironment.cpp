/*
 * Gives tests their folders and lets a test change the default QLocale or the C locale for one
 * scope, with the earlier one put back on destruction.
 */
#include "platform/testing/TestEnvironment.h"

#include <QCoreApplication>

#include <clocale>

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

FigureLocale::FigureLocale()
{
    // m_previous was default-constructed before this body, so it already holds the default locale
    // of that moment.
    QLocale figures = QLocale::c();
    figures.setNumberOptions(QLocale::DefaultNumberOptions); // as the C system locale: grouped
    QLocale::setDefault(figures);
}

FigureLocale::~FigureLocale()
{
    QLocale::setDefault(m_previous);
}

CLocale::CLocale(const char *name)
{
    // Copied before the change, because the next setlocale call may overwrite the string this one
    // returns.
    if (const char *current = std::setlocale(LC_ALL, nullptr))
        m_previous = current;
    m_set = std::setlocale(LC_ALL, name) != nullptr;
}

CLocale::~CLocale()
{
    std::setlocale(LC_ALL, m_previous.empty() ? "C" : m_previous.c_str());
}

} // namespace platform::testing
