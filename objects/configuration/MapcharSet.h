#pragma once

#include <QString>

#include <array>

namespace zemobjects {

class Database;
class MapcharSets;

enum MapcharCodeTypeConstants : qint32 {
    zemMapcharCodeTypeASCII = 0,
    zemMapcharCodeTypeEBCDIC = 1,
    zemMapcharCodeTypeUNICODE = 2,
};

// One mapping character set of the catalog: code type and 256 entries that map an internal
// code to a map code. Save creates or alters it on the server, Delete drops it. The owning
// collection is not owned; CleanUp clears it, after which every call fails.
class MapcharSet final
{
public:
    static constexpr qint16 Codes = 256;

    zemobjects::MapcharSets *Parent() const { return m_parent; }
    zemobjects::Database *Database() const;
    MapcharCodeTypeConstants CodeType() const;
    // A value other than the three of the enumeration changes nothing.
    void SetCodeType(qint32 codeType);
    QString CodeTypeStr() const { return m_codeType; }
    // "EBCDIC", "ASCII" or "UNICODE" in any case; any other text stores "ASCII".
    void SetCodeTypeStr(const QString &codeType);
    qint16 MaxCode() const { return Codes; }
    QString Name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    // Reads code type and entries from the catalog; a failure is described in sError.
    bool ReQuery(QString &sError);
    void Clear();
    // False, and nothing stored, for an internal code over 4, a map code over 8 characters or
    // an index outside 1 to 256.
    bool SetCode(qint32 nIndex, const QString &sIntern, const QString &sMapCode);
    // The trimmed values of entry nIndex; false outside 1 to 256.
    bool GetCode(qint32 nIndex, QString &sIntern, QString &sMapCode) const;
    // ALTER for a set on the server, else CREATE.
    bool Save();
    // DROP, then removal from the collection.
    bool Delete();
    void CleanUp() { m_parent = nullptr; }

    // Library-internal.
    void SetParent(zemobjects::MapcharSets *parent) { m_parent = parent; }
    bool OnServer() const { return m_onServer; }
    bool ReadSet(QString &sError);
    bool CreateSet();
    bool AlterSet();
    bool DropSet();
    // The entries in use, as " X'<intern>' TO X'<map code>'", comma-separated; codes of sets
    // other than UNICODE are cut to 2 and 4 characters.
    QString EntryList() const;

private:
    struct Entry
    {
        QString intern = QStringLiteral("    ");
        QString mapCode = QStringLiteral("        ");
    };

    bool Used(const Entry &entry) const;
    QString InternSent(const Entry &entry) const;
    QString MapCodeSent(const Entry &entry) const;
    // False with a library error for a name that is no simple identifier or, withEntries, a
    // used entry whose codes are not hexadecimal.
    bool CheckStatementInput(zemobjects::Database &database, bool withEntries) const;
    bool WriteSet(const QString &verb);
    bool ReadEntries(zemobjects::Database &database, QString &sError);

    zemobjects::MapcharSets *m_parent = nullptr;
    QString m_name;
    QString m_codeType = QStringLiteral("ASCII");
    bool m_onServer = false;
    std::array<Entry, Codes> m_entries{};
};

} // namespace zemobjects
