#pragma once

// The field helpers that the connect page shares with the installer's name page.

#include "common/modDBName.h"
#include "platform/basic/Basic.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>


namespace zemwizcommon {

inline QString Trimmed(const QLineEdit *box)
{
    return platform::basic::Trim(box->text());
}

// A port text of digits only; more than a signed 32-bit port can hold gives -1.
inline qint32 PortValue(const QString &text)
{
    return zemcommon::modDBName::PortOfDigits(text).value_or(-1);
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
