#pragma once

#include <QString>

namespace zemobjects {

class Database;

// One catalog list read over "info" and "info_next" in the SQL session of the instance: the
// open connects the session and sends the first request, fetches page on, the close releases
// the session again. Shared by the catalog readers; a failure leaves its reason in LastError.
class InfoList final
{
public:
    // A refused request releases the session again; LastError keeps the request's error.
    bool Open(Database *database, const QString &word, const QString &condition,
              QString &header, QString &text, bool &more);
    // False without an open list; a refused request keeps the out-values and the list open.
    bool Fetch(Database *database, QString &header, QString &text, bool &more);
    // True without an open list; a refused release leaves the list open.
    bool Close(Database *database);
    bool IsOpen() const { return m_open; }

private:
    bool m_open = false;
};

} // namespace zemobjects
