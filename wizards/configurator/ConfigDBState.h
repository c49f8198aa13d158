#pragma once

#include "wizards/common/ctlWPGDBState.h"
#include "wizards/configurator/modRouter.h"

#include <functional>

namespace zemconfigurator {

class WizardData;

// The configuration wizard's rule for the state page: the states the following page needs by
// task and setting, with the texts that tell whether the instance is in one of them. The state
// is not owned.
class ConfigDBState final : public zemwizcommon::DBStateRule
{
public:
    // refresh: where the window redraws its instance line.
    explicit ConfigDBState(WizardData *data, std::function<void()> refresh = {})
        : m_data(data)
        , m_refresh(std::move(refresh))
    {}

    QString HeaderTitle() const override;
    QString HeaderSubtitle() const override;
    std::shared_ptr<zemobjects::Database> Database() override;
    QString InfoText() override;
    bool NextEnabled() override;
    void RefreshInstanceInfo() override;

    // The label text for an instance of that short name and state, for what the task needs.
    static QString InfoTextFor(const modRouter::RouteState &state, const QString &name2,
                               const QString &stateText);
    static QString TextWrongState(const QString &name2, qint32 requiredStates);
    static QString TextRightState(const QString &name2, const QString &stateText);

private:
    modRouter::RouteState Route() const;

    WizardData *m_data = nullptr;
    std::function<void()> m_refresh;
};

} // namespace zemconfigurator
