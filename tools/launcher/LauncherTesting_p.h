#pragma once

// Test and render helpers: tool files with a version record, and a machine hive of the
// product's folders and class registrations made in a folder of the test's own.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

namespace zemlauncher::testing {

// Writes a tool file (made executable) carrying the version, or none when version is empty.
inline bool MakeToolFile(const QString &path, const QString &version)
{
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("#!/bin/sh\n");
    if (!version.isEmpty())
        file.write("# \x7fZEMFILEVERSION:" + version.toLatin1() + "\n");
    file.close();
    return file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

// The text of a .reg file that registers each "ProgID=program file" pair.
inline QByteArray ClassRegistrations(const QStringList &registrations)
{
    QByteArray text;
    int number = 0;
    for (const QString &entry : registrations) {
        const QString progId = entry.section(u'=', 0, 0);
        const QString program = entry.section(u'=', 1);
        const QByteArray id = "{0000000" + QByteArray::number(++number) + "-0000-0000-0000-000000000000}";
        text += "[HKEY_CLASSES_ROOT\\" + progId.toUtf8() + "\\CLSID]\n@=\"" + id + "\"\n\n";
        text += "[HKEY_CLASSES_ROOT\\CLSID\\" + id + "\\LocalServer32]\n@=\"" + program.toUtf8() + "\"\n\n";
    }
    return text;
}

// A machine hive with the product folder (none when empty), the installation folders and the
// class registrations.
inline bool WriteMachineHive(const QString &path, const QString &programFolder, const QStringList &installations,
                             const QStringList &registrations)
{
    QByteArray text = "REGEDIT4\n\n";
    const QByteArray product = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Varn\\Varn Quillon";
    text += "[" + product + "]\n";
    if (!programFolder.isEmpty())
        text += "\"IndepPrograms\"=\"" + programFolder.toUtf8() + "\"\n";
    text += "\n[" + product + "\\Installations]\n\n";
    for (const QString &installation : installations)
        text += "[" + product + "\\Installations\\" + installation.toUtf8() + "]\n\n";
    text += ClassRegistrations(registrations);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace zemlauncher::testing
