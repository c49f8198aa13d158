#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <memory>

namespace zemobjects {

class Database;
class Files;

enum ZEMFileTypeConstants {
    zemFTAscii = 0,
    zemFTBinary = 1,
    zemFTFolder = 2,
    zemFTUnknown = 3,
};

// One entry of the server's file tree with its attributes, a reader for its text and a copy
// to a local file. A folder's contents are the child level Files, created on first use and
// owned by this entry. The holding collection is not owned; CleanUp clears it (and that of
// the child level).
class File final
{
public:
    ~File();

    zemobjects::Files *Parent() const { return m_parent; }
    zemobjects::Database *Database() const;
    qint32 Index() const { return m_index; }
    qint32 Level() const;
    // The name by which the server knows the entry: <parent>#<prefix><name> on level 1,
    // <parent>/<name> below.
    QString FullName() const;
    QString Name() const { return m_name; }
    QString Prefix() const { return m_prefix; }
    ZEMFileTypeConstants FileType() const { return m_fileType; }
    QString FileTypeString() const;
    // Bytes.
    double Size() const { return m_size; }
    QDateTime Modified() const { return m_modified; }
    QString Description() const { return m_description; }
    QString Filename() const { return m_filename; }
    std::shared_ptr<zemobjects::Files> Files();
    QString Line() const { return m_line; }
    QString Text() const { return m_text; }

    bool OpenFile(bool bFolder = false);
    bool ReadLine();
    bool ReadText();
    bool CloseFile();
    // Copies the file to the local Destination with the zemgetf program beside this program
    // (never one found elsewhere: it gets the password) and waits for it; a Boolean: true when
    // the program copied the file. After ZEM_COPY_TIMEOUT_MS milliseconds (default five
    // minutes) the program is stopped and the copy fails.
    QVariant CopyFile(const QString &Destination);
    bool EOF_() const;
    void CleanUp();

    // Library-internal.
    void SetParent(zemobjects::Files *parent) { m_parent = parent; }
    void SetIndex(qint32 index) { m_index = index; }
    void SetName(const QString &name) { m_name = name; }
    void SetPrefix(const QString &prefix) { m_prefix = prefix; }
    void SetFileType(ZEMFileTypeConstants fileType) { m_fileType = fileType; }
    // "ASCII", "BINARY", "FOLDER" or "DIRECTORY", "UNKNOWN" in any case; others change nothing.
    void SetTypeText(const QString &typeText);
    void SetSize(double size) { m_size = size; }
    void SetModified(const QDateTime &modified) { m_modified = modified; }
    void SetDescription(const QString &description) { m_description = description; }
    void SetFilename(const QString &filename) { m_filename = filename; }

private:
    zemobjects::Files *m_parent = nullptr;
    qint32 m_index = 0;
    QString m_name;
    QString m_prefix;
    ZEMFileTypeConstants m_fileType = zemFTAscii;
    double m_size = 0;
    QDateTime m_modified;
    QString m_description;
    QString m_filename;
    std::shared_ptr<zemobjects::Files> m_files;
    QString m_line;
    QString m_text;
};

} // namespace zemobjects
