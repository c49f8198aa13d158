#pragma once

// The wizard state's instance. A wizard's state class derives from it:
//     class WizardData final : public zemwizcommon::WizardDatabase { ... };
// and its pages reach the instance with data.Database(). The members the state declares
// itself end first; then the instance's sessions are closed (Database::CleanUp).

#include <memory>

namespace zemobjects {
class Database;
}

namespace zemwizcommon {

class WizardDatabase
{
public:
    WizardDatabase();
    virtual ~WizardDatabase();
    WizardDatabase(const WizardDatabase &) = delete;
    WizardDatabase &operator=(const WizardDatabase &) = delete;

    // Made on first use and kept for the life of the state.
    std::shared_ptr<zemobjects::Database> Database();

private:
    std::shared_ptr<zemobjects::Database> m_database;
};

} // namespace zemwizcommon
