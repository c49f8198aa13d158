#pragma once

// The operational-state page's rule for a wizard whose next step needs the instance in one of
// some states: Next is enabled when the state's bit (OFFLINE 1, ADMIN 2, ONLINE 4) is among the
// required-state flags, and the page's label shows TextRightState or TextWrongState. A wizard
// derives from it to give its header (and, where its texts differ, InfoText), or uses it as it
// stands with fixed texts:
//
//   m_rule = std::make_unique<zemwizcommon::RequiredStateRule>(
//       [data] { return data->Database(); }, [this] { RefreshInstanceInfo(); });
//   m_rule->SetRequiredStates(zemwizcommon::RequiredOnline);   // again whenever it changes
//   new zemwizcommon::ctlWPGDBState(frame, m_rule.get(), resource, notifier, frame);

#include "wizards/common/ctlWPGDBState.h"

#include <QString>

#include <functional>
#include <memory>

namespace zemwizcommon {

enum RequiredStateFlags { RequiredOffline = 1, RequiredAdmin = 2, RequiredOnline = 4 };

class RequiredStateRule : public DBStateRule
{
public:
    using DatabaseSource = std::function<std::shared_ptr<zemobjects::Database>()>;

    // refresh: where the window redraws its instance line; may be empty.
    RequiredStateRule(DatabaseSource database, std::function<void()> refresh = {},
                      int requiredStates = 0);

    int RequiredStates() const { return m_required; }
    void SetRequiredStates(int flags) { m_required = flags; }
    void SetHeader(const QString &title, const QString &subtitle);

    QString HeaderTitle() const override { return m_title; }
    QString HeaderSubtitle() const override { return m_subtitle; }
    std::shared_ptr<zemobjects::Database> Database() override;
    // TextRightState when the instance is in a required state, else TextWrongState.
    QString InfoText() override;
    bool NextEnabled() override { return InRequiredState(); }
    void RefreshInstanceInfo() override;

    // The state's bit: zemDBStateOffline 1, zemDBStateAdmin 2, zemDBStateOnline 4, else 0.
    static int StateBit(qint32 stateValue);
    bool InRequiredState();
    QString TextRightState();
    QString TextWrongState();
    // "OFFLINE", "ADMIN", "ONLINE" of the flags, in this order, joined by " or ".
    static QString RequiredStateNames(int flags);

private:
    DatabaseSource m_database;
    std::function<void()> m_refresh;
    int m_required = 0;
    QString m_title;
    QString m_subtitle;
};

} // namespace zemwizcommon
