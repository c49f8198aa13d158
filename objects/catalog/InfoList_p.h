#pragma once

#include "objects/catalog/CatalogText_p.h"

#include <QString>

#include <vector>

namespace zemobjects {

class Catalog;
class Database;

// One catalog list read over "info" and "info_next" in the SQL session of the instance: the
// open connects the session and sends the first request, fetches page on, the close releases
// the session again. Shared by the catalog readers; a failure leaves its reason in LastError.
class InfoList final
{
public:
    // A refused request releases the session again; LastError keeps the request's error.
    bool Open(Database *database, const QString &word, const QString &condition, QString &header,
              QString &text, bool &more);
    // False without an open list; a refused request keeps the out-values and the list open.
    // A list the server does not end (see MayReadNextPart) fails here with a library error and
    // more False, before anything is sent.
    bool Fetch(Database *database, QString &header, QString &text, bool &more);
    // True without an open list; a refused release leaves the list open.
    bool Close(Database *database);
    bool IsOpen() const { return m_open; }

private:
    bool m_open = false;
    int m_parts = 0;
    bool m_lastHadRows = false;
};

// What the catalog readers share: the link to the Catalog (not owned; CleanUp clears it) and
// the list they read.
class CatalogList
{
public:
    zemobjects::Catalog *Parent() const { return m_parent; }
    zemobjects::Database *Database() const;
    void CleanUp() { m_parent = nullptr; }

    void SetParent(zemobjects::Catalog *parent) { m_parent = parent; }

protected:
    // Opens the list with the schema filter (titled as the release names it) before the others.
    bool OpenFiltered(const QString &word, const QString &schemaName,
                      const std::vector<CatalogText::Filter> &filters, QString &header,
                      QString &text, bool &more);
    bool FetchList(QString &header, QString &text, bool &more)
    {
        return m_list.Fetch(Database(), header, text, more);
    }
    bool CloseList() { return m_list.Close(Database()); }

private:
    zemobjects::Catalog *m_parent = nullptr;
    InfoList m_list;
};

} // namespace zemobjects
