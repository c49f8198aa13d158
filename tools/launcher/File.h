#pragma once

// A program file of the tool list: its name and folder, its file version from the version
// record, and its last-modification date. Reports nothing: a missing file has no version ("?")
// and the date value 0.

#include <QDateTime>
#include <QString>

#include <array>

namespace zemlauncher {

class File final
{
public:
    QString Name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    // Stored without a trailing "/" (the root folder stays "/").
    QString Path() const { return m_path; }
    void SetPath(const QString &path);
    // Path, "/" and Name; Name alone while Path is empty.
    QString FullName() const;
    // The file version as four numbers joined by ".", or "?".
    QString VersionString();
    QDateTime FileDate() const;
    QString FileDateString() const;
    QString FileTimeString() const;
    // An ordinary file that is not hidden.
    bool Exists() const;
    // Reads the version record again.
    void Refresh();

private:
    QString m_name;
    QString m_path;
    std::array<quint16, 4> m_version{};
    bool m_loaded = false;
};

} // namespace zemlauncher
