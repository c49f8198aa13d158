#pragma once

#include "objects/catalog/InfoList_p.h"

#include <QString>

namespace zemobjects {

class Catalog;
class Database;

// The bad volumes of an instance and their reintegration. The Catalog is not owned; CleanUp
// clears the link.
class BadDevSpaces final
{
public:
    zemobjects::Catalog *Parent() const { return m_parent; }
    zemobjects::Database *Database() const;
    // The header line comes untrimmed: its title positions are the columns of the rows.
    bool OpenBadDevSpaces(QString &header, QString &result, bool &more);
    bool FetchBadDevSpaces(QString &header, QString &result, bool &more);
    bool CloseBadDevSpaces();
    // name: the volume as the list shows it in its first column.
    bool ReintegrateBadDevSpace(const QString &name);
    void CleanUp() { m_parent = nullptr; }

    void SetParent(zemobjects::Catalog *parent) { m_parent = parent; }

private:
    zemobjects::Catalog *m_parent = nullptr;
    InfoList m_list;
};

} // namespace zemobjects
