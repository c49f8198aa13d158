#pragma once

#include <QString>
#include <QStringList>

namespace zemviews {

// The names and locations the medium page proposes for a new medium: built from the instance's
// name and the tape and pipe prefixes of the server's OS, kept only while the location is still
// the last proposal. Device and backup types are the codes of the page's lists (File 0, Tape 1,
// Pipe 2; Complete 0, Incremental 1, Log 2). Rows are numbered from 1.
class MediumDefaults final
{
public:
    MediumDefaults() = default;
    MediumDefaults(const QString &databaseName, bool unixServer);

    QString DatabaseName() const { return m_databaseName; }
    QString TapePrefix() const { return m_tapePrefix; }
    QString PipePrefix() const { return m_pipePrefix; }

    QString ComputeDefaultBase(int deviceType, int backupType) const;
    QString SingleLocation(int deviceType, const QString &base) const;
    static QString ParallelName(int row);
    QString ParallelLocation(int deviceType, const QString &base, int row) const;
    // Whether the location is still the proposal made from the base (an empty one counts).
    bool IsDefaultSingleLocation(const QString &location, const QString &base) const;
    // The same for the rows of a parallel medium; rows without a location are passed over.
    bool IsDefaultParallelLocation(const QStringList &locations, const QString &base) const;

    static constexpr const char16_t *WindowsTapePrefix = u"\\\\.\\tape";
    static constexpr const char16_t *WindowsPipePrefix = u"\\\\.\\pipe\\";

private:
    static QString RowNumber(int row);

    QString m_databaseName;
    QString m_tapePrefix;
    QString m_pipePrefix;
};

} // namespace zemviews
