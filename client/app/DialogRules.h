#pragma once

// The value rules of the instance dialogs, free of widgets: what a typed text becomes before
// it is sent or stored.

#include <QString>

#include <optional>

namespace zemclient::DialogRules {

// The filling level of the data area extension: a numeric text rounded to a whole number
// (halves to even), else 90; bounded to 1..100.
qint32 AutoExtendPercentage(const QString &text);

// The interval box shows the stored milliseconds as whole seconds, truncated.
QString IntervalSecondsText(qint32 intervalMs);
// The stored milliseconds of an interval text: its value times 1000, rounded, at least 10000.
// None when the text is not numeric or its milliseconds do not fit in 32 bits.
std::optional<qint32> IntervalMilliseconds(const QString &text);
// What a non-numeric interval text is replaced with.
inline const QString IntervalFallbackText = QStringLiteral("60");

// The protocol font size chosen in the font dialog, rounded half to even ("10.5" -> 10).
qint16 FontSizeFromDialog(double pointSize);
// The stored size as the dialog reads it: whole when numeric, else 10.
qint16 FontSizeFromSetting(const QString &text);

// What OK does with the stored logon of one default authorization row, from its trimmed
// user name and password: both given stores them; both cleared deletes the stored logon; only
// one of them given keeps what is stored.
enum class LogonChange { Keep, Store, Delete };
LogonChange DefaultLogonChange(const QString &username, const QString &password);

} // namespace zemclient::DialogRules
