#pragma once

#include <QDateTime>
#include <QString>

#include <array>

namespace zemclient {

// One local file: its name split into folder and name, whether it exists, its date and the
// file version that the program file carries.
class File final
{
public:
    QString Filename() const { return m_filename; }
    // Splits at the last "/" (or "\"): Path keeps the separator, Name is the rest.
    void SetFilename(const QString &filename);
    QString Name() const { return m_name; }
    QString Path() const { return m_path; }
    // An ordinary file of that name exists (no folder, no hidden file).
    bool Exists() const;
    void Refresh();
    // "7.6.00.25"; "?" when the file carries no version (one refresh is tried first).
    QString VersionString();
    // Last modified when it exists, else the zero date.
    QDateTime FileDate() const;
    QString FileDateString() const;

private:
    QString m_filename;
    QString m_path;
    QString m_name;
    std::array<quint16, 4> m_version{};
    bool m_versionValid = false;
};

} // namespace zemclient
