#pragma once

#include "wizards/common/ctlWPGConnect.h"

namespace zeminstaller {

class Wizard;

// The installer's side of the connect page: the fields live in the engine's template, the
// session is the engine's. The engine is not owned.
class InstallerConnect final : public zemwizcommon::ConnectTarget
{
public:
    explicit InstallerConnect(Wizard *wizard)
        : m_wizard(wizard)
    {}

    zemwizcommon::ConnectFields Load() override;
    std::shared_ptr<zemobjects::Database> Database() override;
    bool Disconnect() override;
    void Store(const zemwizcommon::ConnectFields &fields) override;
    bool Connect() override;
    void Connected() override;
    void Failed() override;

private:
    Wizard *m_wizard = nullptr;
};

} // namespace zeminstaller
