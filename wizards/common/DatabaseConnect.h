#pragma once

// The connect page's adapter for a wizard whose connection data is its Database itself: the
// page shows the session's fields, takes the typed fields over (encryption only with a server
// name), opens the session with OpenSession(True) and shows a failure in the "Error" box; a
// failed logon keeps what the user typed. A wizard gives it the function that returns its
// Database and hands it to ctlWPGConnect:
//
//   m_connect = std::make_unique<zemwizcommon::DatabaseConnect>([data] { return data->Database(); });
//   new zemwizcommon::ctlWPGConnect(frame, m_connect.get(), frame);

#include "wizards/common/ctlWPGConnect.h"

#include <functional>
#include <memory>

namespace zemwizcommon {

class DatabaseConnect final : public ConnectTarget
{
public:
    using DatabaseSource = std::function<std::shared_ptr<zemobjects::Database>()>;

    explicit DatabaseConnect(DatabaseSource database)
        : m_database(std::move(database))
    {}

    ConnectFields Load() override;
    std::shared_ptr<zemobjects::Database> Database() override;
    bool Disconnect() override;
    void Store(const ConnectFields &fields) override;
    bool Connect() override;
    void Connected() override {}
    void Failed() override {}

private:
    DatabaseSource m_database;
};

// Opens the session of a wizard's Database; a failure is shown in the "Error" box with the
// error number and text and gives false.
bool OpenSessionOrReport(zemobjects::Database &database);

} // namespace zemwizcommon
