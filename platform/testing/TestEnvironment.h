#pragma once

#include <QLocale>
#include <QString>

#include <string>

namespace platform::testing {

// The temporary folder that HOME and XDG_CONFIG_HOME point at for this test process.
// Created by the test main before any test runs and removed when the process ends.
QString TestHome();

// Folder of the built programs and libraries (build/bin).
QString BinDir();

// While it lives, the default QLocale formats figures as under LC_ALL=C ("16,000", "7.81"),
// for tests that compare texts the user's locale would format otherwise.
class FigureLocale final
{
public:
    FigureLocale();
    ~FigureLocale();
    FigureLocale(const FigureLocale &) = delete;
    FigureLocale &operator=(const FigureLocale &) = delete;

private:
    QLocale m_previous;
};

// While it lives, the C library runs under the named locale (setlocale LC_ALL); Set() tells
// whether the machine has it (scripts/setup makes the locales the suite is run under).
class CLocale final
{
public:
    explicit CLocale(const char *name);
    ~CLocale();
    CLocale(const CLocale &) = delete;
    CLocale &operator=(const CLocale &) = delete;
    bool Set() const { return m_set; }

private:
    std::string m_previous;
    bool m_set = false;
};

} // namespace platform::testing
