#pragma once

#include <QtGlobal>

#include <memory>

namespace zemobjects {
class Database;
}
namespace zempages {
class Browser;
class Page;
} // namespace zempages

namespace zemclient {

// Shows the information page lPage of the browser for the connected database, as the page
// commands and the connect road ask; the detail pages (history item, system table, parameter,
// SQL table) open from their pages and are not shown here. Returns the page shown or nullptr.
zempages::Page *PageShowTable(zempages::Browser &browser, qint32 lPage,
                              const std::shared_ptr<zemobjects::Database> &database);

} // namespace zemclient
