#pragma once

#include <QString>

namespace zemcommon {

// One entry of a command-line option table: a declared option, an option met on the command
// line without declaration, or an operand (named "O1", "O2", ...).
class clsCmdLineOpt final
{
public:
    // 0 "/", 1 "-", 2 "+".
    qint32 Prefix() const { return m_prefix; }
    void SetPrefix(qint32 prefix) { m_prefix = prefix; }
    // The prefix character of Prefix(); empty for a kind outside 0-2.
    QString PrefixString() const;
    QString Name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    bool IsOptional() const { return m_isOptional; }
    void SetIsOptional(bool isOptional) { m_isOptional = isOptional; }
    // Kept with the entry; names always match without regard to case.
    bool MatchCase() const { return m_matchCase; }
    void SetMatchCase(bool matchCase) { m_matchCase = matchCase; }
    QString ValueDesc() const { return m_valueDesc; }
    void SetValueDesc(const QString &valueDesc) { m_valueDesc = valueDesc; }
    QString Description() const { return m_description; }
    void SetDescription(const QString &description) { m_description = description; }
    QString Value() const { return m_value; }
    void SetValue(const QString &value) { m_value = value; }
    bool InCmdLine() const { return m_inCmdLine; }
    void SetInCmdLine(bool inCmdLine) { m_inCmdLine = inCmdLine; }

    // The prefix text of a kind, empty for a kind outside 0-2.
    static QString PrefixText(qint32 prefix);

private:
    qint32 m_prefix = 1;
    QString m_name;
    bool m_isOptional = true;
    bool m_matchCase = false;
    QString m_valueDesc;
    QString m_description;
    QString m_value;
    bool m_inCmdLine = false;
};

} // namespace zemcommon
