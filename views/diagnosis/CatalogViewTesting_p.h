#pragma once

// Test helpers of the index, statistics, trace and bad volume views.

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <ostream>

// Readable failures for texts.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &texts, std::ostream *out)
{
    *out << '{' << texts.join(QStringLiteral(" | ")).toStdString() << '}';
}

namespace zemviews::testing {

// Runs act on the modal dialog of type Form as soon as it is open (checked every 10 ms, for
// 5 s at most).
template<typename Form>
void WhenModalOpens(std::function<void(Form *)> act)
{
    auto *poll = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, tries, act] {
        if (auto *form = qobject_cast<Form *>(QApplication::activeModalWidget())) {
            poll->deleteLater();
            act(form);
        } else if (++*tries > 500) {
            poll->deleteLater();
        }
    });
    poll->start(10);
}

} // namespace zemviews::testing
