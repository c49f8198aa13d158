#pragma once

#include "common/clsCmdLineOpt.h"

#include <QString>

#include <memory>
#include <vector>

namespace zemcommon {

// Option table and parser of a program's command line. The program declares its options with
// Add, then sets Text, then reads each option by name; further words become the operands
// "O1", "O2", ... Entries are shared: one read with Item stays valid after Remove or Clear.
class clsCmdLine final
{
public:
    using Entry = std::shared_ptr<clsCmdLineOpt>;

    QString Text() const { return m_text; }
    // Stores the text without leading and trailing blanks and parses it into the table.
    void SetText(const QString &text);

    int Count() const { return int(m_entries.size()); }
    // By position from 1 or by name (without regard to case); nullptr when there is none.
    Entry Item(int position) const;
    Entry Item(const QString &name) const;
    // The entries in table order (range-for works on the class as well).
    std::vector<Entry> NewEnum() const;
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

    // Declares an option; false when the name is empty or already in the table. The match-case
    // flag is kept with the entry but names always match without regard to case.
    bool Add(qint32 prefix, const QString &name, bool isOptional = true, bool matchCase = false,
             const QString &valueDesc = QString(), const QString &description = QString());
    bool Exists(int position) const;
    bool Exists(const QString &name) const;
    // False when there is no such entry.
    bool Remove(int position);
    bool Remove(const QString &name);
    // Removes every entry; the usage prefix stays.
    void Clear();

    // "<program>[.exe] [-n <node>] ..." CR LF CR LF, then one line per entry; the program is
    // the running program's file name without extension.
    QString UsageText() const;

private:
    const Entry &AddEntry(const QString &key);
    qsizetype IndexOf(const QString &key) const;
    void Parse();
    bool IsOptionStart(qsizetype position, qint32 &kind);
    QString ReadName(qsizetype &position) const;
    QString ReadValue(qsizetype &position);

    QString m_text;
    std::vector<Entry> m_entries;
    std::vector<QString> m_keys; // table keys, parallel to m_entries
    QString m_usagePrefix;
    QString m_parsePrefix;       // empty until the text begins with a prefix character
    qint32 m_parseKind = 0;
};

} // namespace zemcommon
