#pragma once

#include <QString>

namespace zemobjects {

class Database;

// The info sections of the administration server.
enum ZEMInfoTypeConstants {
    zemInfoState = 1,
    zemInfoUsers = 2,
    zemInfoDevSpaces = 3,
    zemInfoIO = 4,
    zemInfoCaches = 5,
    zemInfoData = 6,
    zemInfoLog = 7,
    zemInfoLocks = 8,
    zemInfoVersions = 9,
    zemInfoBadDevspaces = 10,
    zemInfoOMSCaches = 11,
    zemInfoOMSMonitor = 12,
    zemInfoOMSClasscontainers = 13,
};

// Column types of the description line ("N", "S", "D", "B").
enum ZEMInfoColumnTypeConstants {
    zemInfoColTypeUnknown = 0,
    zemInfoColTypeNumeric = 1,
    zemInfoColTypeString = 2,
    zemInfoColTypeDate = 3,
    zemInfoColTypeBoolean = 4,
};

// One info section as its last successful Refresh read it, whole (every part of a paged
// section), with a reader for the columns of its header and one for its data lines.
// The parent is the Database whose session reads the section; not owned, cleared by CleanUp.
class Info final
{
public:
    zemobjects::Database *Parent() const { return m_parent; }
    zemobjects::Database *Database() const { return m_parent; }
    qint32 Index() const { return m_index; }
    ZEMInfoTypeConstants InfoType() const { return m_infoType; }
    // The section had more parts than one reply; after Refresh read them all, false.
    bool Continue() const { return m_continue; }
    QString Description() const { return m_description; }
    QString Header() const { return m_header; }
    QString Text() const { return m_text; }

    // Reads the section with its description line, inside the SQL session of the database
    // (opened for this call when none is open). False keeps the fields of the last success.
    bool Refresh();

    void BeginReadColumns();
    // The next column name of the header, with its number, type, position and width there;
    // "" and the outputs untouched behind the end of the header.
    QString ReadColumn(qint16 &ColNum, ZEMInfoColumnTypeConstants &ColType, qint16 &ColPos,
                       qint16 &ColLen);
    bool EndOfReadColumns() const;
    void BeginReadLines();
    // The next data line (a CR before its LF stays), cut before a NUL; "" behind the end.
    QString ReadLine();
    bool EndOfReadLines() const;
    void CleanUp() { m_parent = nullptr; }

    void SetParent(zemobjects::Database *parent) { m_parent = parent; }
    void SetIndex(qint32 index) { m_index = index; }
    void SetInfoType(ZEMInfoTypeConstants infoType) { m_infoType = infoType; }
    void SetContinue(bool value) { m_continue = value; }
    void SetDescription(const QString &value) { m_description = value; }
    void SetHeader(const QString &value) { m_header = value; }
    void SetText(const QString &value) { m_text = value; }

    // The name sent for a section type; "" outside 1 to 13.
    static QString SectionName(ZEMInfoTypeConstants infoType);

private:
    zemobjects::Database *m_parent = nullptr;
    qint32 m_index = 0;
    ZEMInfoTypeConstants m_infoType = ZEMInfoTypeConstants(0);
    bool m_continue = false;
    QString m_description;
    QString m_header;
    QString m_text;
    qint32 m_linePos = 1;   // 1-based character position in the text
    qint32 m_columnPos = 1; // 1-based character position in the header
    qint16 m_columnNumber = 0;
};

} // namespace zemobjects
