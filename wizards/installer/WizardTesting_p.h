#pragma once

// Test helpers of the engine: the step list as the progress page keeps it, and the events.

#include "wizards/installer/Wizard.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &texts, std::ostream *out)
{
    *out << '{' << texts.join(u" | ").toStdString() << '}';
}
QT_END_NAMESPACE

namespace zeminstaller::testing {

// Every announcement closes the row before it with " OK" or " ERROR"; a text adds a row.
struct EventLog
{
    explicit EventLog(Wizard &wizard)
    {
        QObject::connect(&wizard, &Wizard::InstallStateChange, &wizard,
                         [this](QString &text, bool &error) {
                             if (!rows.isEmpty() && !closed)
                                 rows.last() += error ? u" ERROR" : u" OK";
                             closed = text.isEmpty();
                             if (!text.isEmpty())
                                 rows.append(text);
                             if (onStep)
                                 onStep(text);
                         });
        QObject::connect(&wizard, &Wizard::InstallError, &wizard,
                         [this](QString &text) { errors.append(text); });
        QObject::connect(&wizard, &Wizard::InstallCanceled, &wizard, [this] { ++canceled; });
    }

    QStringList rows;
    QStringList errors;
    int canceled = 0;
    bool closed = false;
    std::function<void(const QString &)> onStep;
};

} // namespace zeminstaller::testing
