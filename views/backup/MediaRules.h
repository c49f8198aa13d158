#pragma once

#include <QString>

namespace zemviews {

// The rules of the media view and the medium page that need no window: which media a mode
// lists, the texts and keys of a row, the preparation of a typed name and the prefixes of
// the names of external backup tools.
class MediaRules final
{
public:
    MediaRules() = delete;

    // Mode: ZEMMediaModeConstants; backup type: ZEMBackupTypeConstants of sub-medium 0.
    static bool MediumMatchesMode(qint32 mode, qint32 backupType);
    // "K", the medium type digit (0 single, 1 parallel) and the name.
    static QString RowKey(qint32 mediumType, const QString &name);
    static QString BackupTypeText(qint32 backupType, bool autoLog);
    // A name holds at most 8 characters below release 7.2, else 64.
    static qint32 NameLengthMax(qint32 versionNumber);
    // Every "/" and "\" becomes "_".
    static QString ReplaceSlashes(QString text);
    // The text of an in-place rename: trimmed, cut to the release's length, trimmed again,
    // slashes replaced.
    static QString PrepareRenameText(const QString &text, qint32 versionNumber);
    // The upper-cased name begins with "NSR", "ADSM" or "BACK".
    static bool HasExternalToolPrefix(const QString &name);
    // The hint of the medium page for a server without tool types: the mark-up text for a
    // name that begins with "BACK", "ADSM" or "NSR" in any letter case, else empty.
    static QString ToolHintForName(const QString &name);
};

} // namespace zemviews
