#pragma once

// The field helpers that the connect page shares with the installer's name page.

#include "platform/basic/Basic.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>

#include <limits>

namespace zemwizcommon {

inline QString Trimmed(const QLineEdit *box)
{
    return platform::basic::Trim(box->text());
}

// A port text of digits only; more than a signed 32-bit port can hold gives -1.
inline qint32 PortValue(const QString &text)
{
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value > std::numeric_limits<qint32>::max())
        return -1;
    return qint32(value);
}

inline QLabel *Heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace zemwizcommon
