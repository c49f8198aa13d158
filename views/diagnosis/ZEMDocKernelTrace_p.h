#pragma once

// The texts the kernel trace view builds from its input, without a window.

#include "platform/basic/Basic.h"

#include <QString>
#include <QStringList>

namespace zemviews::KernelTraceText {

inline bool IsHexText(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (!(c.isDigit() && c.unicode() < 0x80) && !(c >= u'A' && c <= u'F')
            && !(c >= u'a' && c <= u'f'))
            return false;
    }
    return true;
}

// The traced session by the chosen option: "0" all ("*"), "1" the current one ("="), "2" the
// typed number in upper case, a hexadecimal one padded with zeros to 8 digits.
inline QString SessionValue(const QString &tag, const QString &typed)
{
    if (tag == u"0")
        return QStringLiteral("*");
    if (tag == u"1")
        return QStringLiteral("=");
    if (tag != u"2")
        return QString();
    const QString text = platform::basic::Trim(typed).toUpper();
    if (IsHexText(text) && text.size() < 8)
        return text.rightJustified(8, u'0');
    return text;
}

// The stop error by the chosen option: "0" none ("0"), "1" the typed error.
inline QString ErrorValue(const QString &tag, const QString &typed)
{
    if (tag == u"0")
        return QStringLiteral("0");
    if (tag == u"1")
        return platform::basic::Trim(typed);
    return QString();
}

// "Please specify for the Option(s) <names> a trace level."
inline QString LevelPrompt(const QStringList &names)
{
    QString prompt = QStringLiteral("Please specify for the ");
    prompt += names.size() == 1 ? QStringLiteral("Option") : QStringLiteral("Options");
    for (const QString &name : names)
        prompt += u' ' + name;
    return prompt + QStringLiteral(" a trace level.");
}

// The text of a protocol option row: "   [ <key> ]   ".
inline QString ProtOptionText(const QString &key)
{
    return QStringLiteral("   [ ") + key + QStringLiteral(" ]   ");
}

// Keeps what the stop-error field takes: "-", digits, "." and ",".
inline bool IsErrorCharacter(QChar c)
{
    return c == u'-' || c == u'.' || c == u',' || (c >= u'0' && c <= u'9');
}

} // namespace zemviews::KernelTraceText
