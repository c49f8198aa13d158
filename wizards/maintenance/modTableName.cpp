/*
 * Recognises owner and table names by measuring them. NameLength gives the length of the one name
 * that starts at a position, and IsName and IsTableName accept a text only when the measured parts
 * reach its last character. RefusalText words the message for a refused name.
 */
#include "wizards/maintenance/modTableName.h"

namespace zemmaintenance::modTableName {

namespace {

const QString Refusal = QStringLiteral(
    "'%1' is not a valid name. A name consists of letters, digits and the characters _, $ "
    "and #, or is enclosed in double quotes.");

// Letters and digits are those of Unicode, so an umlaut passes, and a digit may also come first.
bool IsPlainCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

// The length of the name at position; 0 when none stands there.
qsizetype NameLength(const QString &text, qsizetype position)
{
    if (position >= text.size())
        return 0;
    if (text[position] != u'"') {
        qsizetype end = position;
        while (end < text.size() && IsPlainCharacter(text[end]))
            ++end;
        return end - position;
    }
    for (qsizetype at = position + 1; at < text.size(); ++at) {
        if (text[at] != u'"')
            continue;
        // Example: the six characters \"a\"\"b\" meet a doubled quote at index 2, skip to 4 and
        // close at 5, which gives length 6.
        if (at + 1 < text.size() && text[at + 1] == u'"') {
            ++at; // a doubled quote stands for one
            continue;
        }
        return at == position + 1 ? 0 : at + 1 - position; // "" names nothing
    }
    return 0; // no closing quote
}

} // namespace

bool IsName(const QString &name)
{
    const qsizetype length = NameLength(name, 0);
    // Comparing with the whole size refuses trailing text: MY TABLE measures 2 of 8 characters.
    return length > 0 && length == name.size();
}

bool IsTableName(const QString &tableName)
{
    const qsizetype first = NameLength(tableName, 0);
    if (first == 0)
        return false;
    // Must come before the look at the character after the first name, which does not exist when
    // the name fills the text.
    if (first == tableName.size())
        return true;
    if (tableName[first] != u'.')
        return false;
    const qsizetype second = NameLength(tableName, first + 1);
    // Example: SYSDBA.CUSTOMER gives 6 + 1 + 8 = 15, its full size. A.B.C gives 1 + 1 + 1 = 3 of 5
    // and is refused.
    return second > 0 && first + 1 + second == tableName.size();
}

QString RefusalText(const QString &name)
{
    return Refusal.arg(name);
}

} // namespace zemmaintenance::modTableName
