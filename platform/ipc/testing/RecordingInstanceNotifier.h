#pragma once

#include "platform/ipc/InstanceNotifier.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace platform::ipc::testing {

// One announcement as the fake saw it: the member name and its arguments as texts.
struct Announcement
{
    QString member;
    QStringList arguments;
    bool operator==(const Announcement &other) const = default;
};

// Records every announcement in order into a list that outlives the notifier, so a test can
// hand out notifiers through SetInstanceNotifierFactory and still read what they got.
class RecordingInstanceNotifier final : public InstanceNotifier
{
public:
    explicit RecordingInstanceNotifier(std::shared_ptr<std::vector<Announcement>> log)
        : m_log(std::move(log))
    {}

    void AnnounceInstalled(const QString &name, const QString &user,
                           const QString &password) override
    {
        Add(MemberInstalled, {name, user, password});
    }
    void AnnounceRefresh(const QString &name) override { Add(MemberRefresh, {name}); }
    void AnnounceRegister(const QString &name, const QString &user,
                          const QString &password) override
    {
        Add(MemberRegister, {name, user, password});
    }
    void AnnouncePasswordChanged(const QString &name, const QString &user,
                                 const QString &password) override
    {
        Add(MemberPasswordChanged, {name, user, password});
    }
    void AnnounceRefreshed(const QString &name) override { Add(MemberRefreshed, {name}); }
    void AnnounceWizardClose(qint32 wizard) override
    {
        Add(MemberWizardClose, {QString::number(wizard)});
    }

    // Installs a factory that hands out recorders writing into one shared log; returns the log.
    // Also counts the notifiers created, for tests that check "created once".
    static std::shared_ptr<std::vector<Announcement>> InstallFactory(int *created = nullptr)
    {
        auto log = std::make_shared<std::vector<Announcement>>();
        SetInstanceNotifierFactory([log, created]() -> std::unique_ptr<InstanceNotifier> {
            if (created)
                ++*created;
            return std::make_unique<RecordingInstanceNotifier>(log);
        });
        return log;
    }

private:
    void Add(const char *member, QStringList arguments)
    {
        m_log->push_back({QString::fromLatin1(member), std::move(arguments)});
    }

    std::shared_ptr<std::vector<Announcement>> m_log;
};

} // namespace platform::ipc::testing
