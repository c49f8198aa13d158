#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace zemobjects {
class Database;
}
namespace zempages {
class Browser;
class Page;
} // namespace zempages

namespace zemclient {

class frmZEM;

// What later parts of the main window plug in: the detail pages of the browser, the dialogs,
// the wizard starts and the folder and server actions. An empty hook does nothing, so the
// command that uses it ends without effect (its enabling is still decided by the rules).
struct MainWindowSeams
{
    // Shows browser page lPage (2 and up) for the database in place of the page table;
    // returns the page object or nullptr.
    std::function<zempages::Page *(zempages::Browser &browser, qint32 lPage,
                                   std::shared_ptr<zemobjects::Database> database)>
        showPage;
    // The action of a command key that this part leaves to others (dialogs, wizards, folders,
    // synchronisation, help, file dialogs of the settings document).
    std::function<void(frmZEM &window, qint32 key)> action;
};

// The hooks every new main window takes; tests and later parts set them before the start.
MainWindowSeams &Seams();

} // namespace zemclient
