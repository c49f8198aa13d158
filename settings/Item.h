#pragma once

#include <QString>

namespace pugi {
class xml_node;
}

namespace zemsettings {

// Any number a file gives is kept and written back.
enum ZEMXML2ItemTypeConstants : qint32 { zemxml2ItemTypeDatabase = 0 };

// An entry of a folder of the folder tree: one registered instance by its full name.
class Item final
{
public:
    qint32 Index() const { return m_index; }
    void SetIndex(qint32 index) { m_index = index; }
    QString Name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    ZEMXML2ItemTypeConstants ItemType() const { return m_itemType; }
    void SetItemType(ZEMXML2ItemTypeConstants itemType) { m_itemType = itemType; }
    // The PathName of the folder that holds the entry.
    QString Path() const { return m_path; }
    QString PathName() const { return m_path + u'/' + m_name; }
    void Rename(const QString &newName) { m_name = newName; }
    // Copies Index, Name, ItemType and Path into the given entry.
    void Copy(zemsettings::Item *item) const;

    // Library-internal.
    void SetPath(const QString &path) { m_path = path; }
    void ReadXml(pugi::xml_node element);
    void WriteXml(pugi::xml_node parent) const;

private:
    qint32 m_index = 0;
    QString m_name;
    ZEMXML2ItemTypeConstants m_itemType = zemxml2ItemTypeDatabase;
    QString m_path;
};

} // namespace zemsettings
