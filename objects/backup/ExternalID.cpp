/*
 * Turns one line of the server's list of external backup ids into an entry's state, id, label and
 * stamp. ParseLine derives the backup type from the label, while the type's text is converted
 * through Backup's word table.
 */
#include "objects/backup/ExternalID.h"

#include "objects/backup/Backup.h"
#include "objects/backup/Medium.h"
#include "objects/backup/NextKey.h"

#include "platform/basic/Basic.h"

#include <QStringView>

#include <utility>

namespace zemobjects {

namespace {

struct StateWord
{
    QStringView prefix;
    ZEMExternelIDStateConstants state;
    QStringView text;
};
constexpr StateWord StateWords[] = {
    {u"NONE", zemEBIDNone, u"None"},
    {u"AVAI", zemEBIDAvailable, u"Available"},
    {u"UNAV", zemEBIDUnavailable, u"Unavailable"},
    {u"UNKN", zemEBIDUnknown, u"Unknown"},
};

constexpr std::pair<QStringView, ZEMBackupTypeConstants> LabelTypes[] = {
    {u"DAT", zemBackupTypeComplete},
    {u"PAG", zemBackupTypeIncremental},
    {u"LOG", zemBackupTypeLog},
};

} // namespace

// The key is drawn once here; parsing a line again leaves it unchanged.
ExternalID::ExternalID()
    : m_key(GLB::NextKey())
{}

QString ExternalID::BackupTypeText() const
{
    return Backup::BackupTypeText(m_backupType);
}

void ExternalID::SetBackupTypeText(const QString &text)
{
    m_backupType = Backup::BackupTypeConstant(text);
}

void ExternalID::ParseLine(const QString &line)
{
    m_state = zemEBIDNone;
    // Row 0 doubles as the default, so it must stay the "None" row.
    m_stateText = StateWords[0].text.toString();
    m_text.clear();
    m_action.clear();
    m_stamp.clear();
    // Four characters decide: "AVAILABLE" is cut to "AVAI" and matches, while "AV" matches no row
    // and keeps the default.
    const QString prefix = line.left(4).toUpper();
    for (const StateWord &word : StateWords) {
        if (prefix == word.prefix) {
            m_state = word.state;
            m_stateText = word.text.toString();
            break;
        }
    }
    const QList<QStringView> fields = QStringView(line).split(u'|');
    // A short line may lack fields; those read as empty instead of indexing past the end.
    const auto field = [&fields](qsizetype index) {
        return index < fields.size() ? platform::basic::Trim(fields[index]) : QString();
    };
    m_text = field(1);
    m_action = field(2);
    m_stamp = field(3);
    m_backupType = zemBackupTypeUnknown;
    // The label "DAT_1" is cut to "DAT", which gives zemBackupTypeComplete.
    const QString labelPrefix = m_action.left(3).toUpper();
    for (const auto &[word, type] : LabelTypes) {
        if (labelPrefix == word)
            m_backupType = type;
    }
    m_selected = false;
}

} // namespace zemobjects
