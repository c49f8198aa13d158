#pragma once

// A wizard's string table: numbered texts, some with "%s" where an argument goes. A wizard
// keeps one constant table and looks texts up through it:
//
//   constexpr zemwizcommon::StringEntry Strings[] = {{1000, "Backup Wizard"},
//                                                    {2301, "Create a medium for %s backup."}};
//   const zemwizcommon::StringTable table(Strings);
//   table.LoadResString(2301, u"log"_s);   // "Create a medium for log backup."

#include <QString>

#include <span>

namespace zemwizcommon {

struct StringEntry
{
    int id;
    const char *text; // Latin-1
};

class StringTable final
{
public:
    explicit constexpr StringTable(std::span<const StringEntry> entries)
        : m_entries(entries)
    {}

    // The text with that number; empty for a number the table does not hold.
    QString LoadResString(int id) const;
    // The text with the argument in place of its first "%s".
    QString LoadResString(int id, const QString &arg) const;
    // The first argument in place of the first "%s" and then, when given, the second in place
    // of the first "%s" left in the table's text. An empty first argument leaves the text as
    // it is.
    QString LoadResString(int id, const QString &arg1, const QString &arg2) const;

    // The text with the argument in place of its first "%s"; a text without one stays.
    static QString SubstituteArg(const QString &text, const QString &arg);

private:
    std::span<const StringEntry> m_entries;
};

} // namespace zemwizcommon
