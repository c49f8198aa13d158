#pragma once

#include <QString>

#include <array>

namespace zemobjects {

class Database;
class TermcharSets;

enum TermcharCodeTypeConstants : qint32 {
    zemTermcharCodeTypeASCII = 0,
    zemTermcharCodeTypeEBCDIC = 1,
};

// One terminal character set of the catalog: code type, enabled state and 128 entries that pair
// an internal with an external code. Save creates, alters or drops it on the server. The
// owning collection is not owned; CleanUp clears it, after which every call fails.
class TermcharSet final
{
public:
    static constexpr qint16 Codes = 128;

    zemobjects::TermcharSets *Parent() const { return m_parent; }
    zemobjects::Database *Database() const;
    TermcharCodeTypeConstants CodeType() const;
    // EBCDIC for 1, ASCII for every other value.
    void SetCodeType(TermcharCodeTypeConstants codeType);
    QString CodeTypeStr() const { return m_codeType; }
    // "EBCDIC" or "ASCII" in any case; any other text stores "ASCII".
    void SetCodeTypeStr(const QString &codeType);
    bool Enabled() const { return m_state == u"ENABLED"; }
    void SetEnabled(bool enabled);
    void SetToDelete(bool toDelete) { m_toDelete = toDelete; }
    qint16 MaxCode() const { return Codes; }
    QString Name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    // Reads code type, state and entries from the catalog.
    bool Refresh();
    void Clear();
    // False, and nothing stored, for a comment over 8, a code over 2 characters or an index
    // outside 1 to 128.
    bool SetCode(qint32 Index, const QString &Comment, const QString &Extern, const QString &Intern);
    // The trimmed values of entry Index; false outside 1 to 128.
    bool GetCode(qint32 Index, QString &Comment, QString &Extern, QString &Intern) const;
    // CREATE for a new set, ALTER for one on the server, DROP for one marked for deletion.
    bool Save();
    void CleanUp() { m_parent = nullptr; }

    // Library-internal.
    void SetParent(zemobjects::TermcharSets *parent) { m_parent = parent; }
    bool OnServer() const { return m_onServer; }
    bool ReadSet();
    bool CreateSet();
    bool AlterSet();
    bool DropSet();
    // The entries in use, as " X'<intern>' TO X'<extern>'[ FOR '<comment>']", comma-separated.
    QString EntryList() const;

private:
    struct Entry
    {
        QString intern = QStringLiteral("  ");
        QString external = QStringLiteral("  ");
        QString comment = QStringLiteral("        ");
    };

    bool Used(const Entry &entry) const;
    // False with a library error for a name that is no simple identifier or, withEntries, a
    // used entry whose codes are not hexadecimal.
    bool CheckStatementInput(zemobjects::Database &database, bool withEntries) const;
    // CREATE or ALTER.
    bool WriteSet(const QString &verb);
    bool ReadEntries(zemobjects::Database &database);

    zemobjects::TermcharSets *m_parent = nullptr;
    QString m_name;
    QString m_codeType = QStringLiteral("ASCII");
    QString m_state = QStringLiteral("DISABLED");
    bool m_onServer = false;
    bool m_toDelete = false;
    std::array<Entry, Codes> m_entries{};
};

} // namespace zemobjects
