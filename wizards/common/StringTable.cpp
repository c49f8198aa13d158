/*
 * Looks texts up by number in a fixed table and fills their "%s" places from left to right. Lookup
 * is a linear search in which the first entry with the number wins.
 */
#include "wizards/common/StringTable.h"

namespace zemwizcommon {

namespace {
const QString Placeholder = QStringLiteral("%s");
} // namespace

QString StringTable::LoadResString(int id) const
{
    for (const StringEntry &entry : m_entries) {
        if (entry.id == id)
            return QString::fromLatin1(entry.text);
    }
    return QString();
}

QString StringTable::SubstituteArg(const QString &text, const QString &arg)
{
    const qsizetype at = text.indexOf(Placeholder);
    if (at < 0)
        return text;
    QString result = text;
    // Only the first "%s" goes, so one inside the argument stays as text.
    return result.replace(at, Placeholder.size(), arg);
}

QString StringTable::LoadResString(int id, const QString &arg) const
{
    return SubstituteArg(LoadResString(id), arg);
}

QString StringTable::LoadResString(int id, const QString &arg1, const QString &arg2) const
{
    const QString text = LoadResString(id);
    if (arg1.isEmpty())
        return text;
    // The second "%s" is looked for in the table's text, never in the first argument.
    const qsizetype first = text.indexOf(Placeholder);
    if (first < 0)
        return text;
    const QString head = text.left(first) + arg1;
    const QString rest = text.mid(first + Placeholder.size());
    // With "%s of %s", "a%s" and "b" the result is "a%s of b". An empty second argument leaves its
    // "%s" standing.
    return head + (arg2.isEmpty() ? rest : SubstituteArg(rest, arg2));
}

} // namespace zemwizcommon
