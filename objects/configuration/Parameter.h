/*
 * Holds the state of one kernel parameter as texts from the server, with getters that turn them
 * into flags, enums and limits on each call. The object starts empty apart from what the
 * collection sets; Refresh fills it, and the Put methods and Save send changes. Plain setters
 * change the object alone, and the status getters tell what the last Save found.
 */
#pragma once

#include "objects/configuration/ZEMSRVParam.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace zemobjects {

class Database;
class Parameters;

// The server's words NO, YES, OFFLINE and RUNNING. No is also the answer while nothing has been
// read.
enum ZEMParameterChangeType {
    zemParamChangeTypeNo = 0,
    zemParamChangeTypeYes = 1,
    zemParamChangeTypeOffline = 2,
    zemParamChangeTypeRunning = 3,
};

// One kernel parameter as the server describes it: value, type, properties, help texts and,
// when asked, its change history. Made only by Parameters. The owning collection is not
// owned; CleanUp clears it, after which every method fails.
class Parameter final
{
public:
    zemobjects::Parameters *Parent() const { return m_parent; }
    zemobjects::Database *Database() const;
    QString Name() const { return m_name; }
    QString Value() const { return m_value; }
    // Changes the local copy only; nothing reaches the server until one of the Put methods or Save
    // is called with a value.
    void SetValue(const QString &value) { m_value = value; }
    QString Comment() const { return m_comment; }
    void SetComment(const QString &comment) { m_comment = comment; }
    QString ParamType() const { return m_type; }
    QString Default() const { return m_default; }
    bool IsNumericVal() const;
    bool IsStringVal() const;
    // A crypt value is neither numeric nor a string for the tests above, and has no maximum length
    // here.
    bool IsCryptVal() const { return m_type == u"crypt"; }
    qint32 MaxValue() const;
    // The same for each type; the bound that the server names for this parameter is the text in
    // Min.
    qint32 MinValue() const { return 0; }
    qint32 MaxLength() const;
    QString Help() const { return m_help; }
    QString Explain() const { return m_explain; }
    bool Changeable() const { return ChangeType() != zemParamChangeTypeNo; }
    ZEMParameterChangeType ChangeType() const;
    // This flag and those below are true only for the exact word YES: "yes", an empty text and a
    // property that was never sent all count as false.
    bool Intern() const { return m_intern == u"YES"; }
    bool Mandatory() const { return m_mandatory == u"YES"; }
    bool Clear() const { return m_clear == u"YES"; }
    bool Dynamic() const { return m_dynamic == u"YES"; }
    bool Casesensitive() const { return m_caseSensitive == u"YES"; }
    bool Override() const { return m_override == u"YES"; }
    bool DevSpace() const { return m_devSpace == u"YES"; }
    bool Modifyable() const { return m_modify == u"YES"; }
    ZEMParameterGroupsConstants Group() const;
    QString GroupString() const { return m_group; }
    // The server need not send a display name, so the plain name stands in for it.
    QString Displayname() const { return m_displayName.isEmpty() ? m_name : m_displayName; }
    bool IsValueSet() const { return !m_valueSet.isEmpty(); }
    QString ValueSet() const { return m_valueSet; }
    // 0-based; "" outside the entries.
    QString ValueSetValue(qint32 Index);
    // Not const, because the entries are split from the text when first asked for.
    qint32 ValueSetCount();
    QString Min() const { return m_min; }
    QString Max() const { return m_max; }
    QString LastValue() const { return m_lastValue; }
    QString ActiveValue() const { return m_activeValue; }
    // Stays 0 until a Refresh is called with WithHistory.
    qint32 HistoryCount() const { return qint32(m_history.size()); }
    // 0-based; an index outside the history raises AutomationError 9.
    QDateTime HistoryDate(qint32 Index) const;
    QString HistoryValue(qint32 Index) const;
    QString HistoryComment(qint32 Index) const;
    // Meaningful after Save; Refresh and Reset do not touch it or the three details below.
    ZEMParameterStatusConstants Status() const { return m_status; }
    QString BadParam() const { return m_badParam; }
    QString UserValue() const { return m_userValue; }
    QString CompValue() const { return m_compValue; }

    void Reset();
    bool Refresh(bool ValueOnly = false, bool WithHistory = false);
    // By default the change is permanent and leaves the running instance alone.
    bool Save(const QString &sNewValue, const QString &sNewComment = QString(),
              bool bPermanent = true, bool bRunning = false);
    bool PutOnly(const QString &sNewValue, const QString &sNewComment = QString(),
                 bool bPermanent = true, bool bRunning = false);
    // Has no flags, since the direct command carries no options.
    bool PutDirect(const QString &sNewValue, const QString &sNewComment = QString());
    void CleanUp() { m_parent = nullptr; }

    // Library-internal.
    void SetParent(zemobjects::Parameters *parent) { m_parent = parent; }
    void SetName(const QString &name) { m_name = name; }
    void SetParamType(const QString &type) { m_type = type; }
    void SetDefault(const QString &value) { m_default = value; }
    void SetHelp(const QString &help) { m_help = help; }
    void SetExplain(const QString &explain) { m_explain = explain; }

private:
    // One change: when it was made, the value set then, and the comment if the release delivers
    // one.
    struct HistoryRecord
    {
        QDateTime date;
        QString value;
        QString comment;
    };

    void ParseProperties(const QString &properties);
    void ClearHistory() { m_history.clear(); }
    void SplitValueSet();
    void CopyIntoDatabase(zemobjects::Database &database, const QString &value) const;
    bool ReadHistory(zemobjects::Database &database);

    // Not owned; the way to the Database leads through it.
    zemobjects::Parameters *m_parent = nullptr;
    QString m_name;
    QString m_type;
    QString m_value;
    QString m_default;
    QString m_help;
    QString m_explain;
    // From here to the active value, the raw property texts as ParseProperties stores them; the
    // last known good and the active value are also set from the value itself.
    QString m_change;
    QString m_intern;
    QString m_mandatory;
    QString m_clear;
    QString m_dynamic;
    QString m_caseSensitive;
    QString m_override;
    QString m_devSpace;
    QString m_modify;
    QString m_group;
    QString m_displayName;
    QString m_valueSet;
    QString m_min;
    QString m_max;
    QString m_lastValue;
    QString m_activeValue;
    QString m_comment;
    std::vector<HistoryRecord> m_history;
    QStringList m_valueSetEntries;
    // Tells a set that has been split from one still to be split, so repeated calls do not append
    // the entries again.
    bool m_valueSetSplit = false;
    ZEMParameterStatusConstants m_status = zemPSOK;
    // The parameter, the value asked for and the value it clashed with, as the last failed check
    // or commit named them.
    QString m_badParam;
    QString m_userValue;
    QString m_compValue;
};

} // namespace zemobjects
