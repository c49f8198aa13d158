#pragma once

// Announcements between the programs of the suite: a wizard or the object library tells the
// running main program that an instance was installed, must be refreshed, was registered, got
// a new operator password, was refreshed, or that a wizard closed.
//
// Contract: every call returns at once and reports nothing; an announcement that no main
// program receives is lost silently. The order of delivery is the order of the calls.
// The D-Bus implementation sends each announcement as a method call (no reply awaited) to the
// receiver that owns ReceiverService on the user's session bus, so the password-bearing
// announcements reach the receiver only, never a broadcast. Nothing of an announcement is
// logged; without a session bus the program says once on standard error that its
// announcements cannot be sent.
// GUI thread only.

#include <QString>

#include <functional>
#include <memory>

namespace platform::ipc {

// Where the main program's receiver listens on the session bus.
inline constexpr char ReceiverService[] = "org.zemwork.zemchannel";
inline constexpr char ReceiverPath[] = "/zemchannel";
inline constexpr char ReceiverInterface[] = "org.zemwork.zemchannel";

// D-Bus member names of the six announcements, as the receiver's events are named.
inline constexpr char MemberInstalled[] = "DBInstalled";
inline constexpr char MemberRefresh[] = "DBRefresh";
inline constexpr char MemberRegister[] = "DBRegister";
inline constexpr char MemberPasswordChanged[] = "DBPwdChanged";
inline constexpr char MemberRefreshed[] = "DBRefreshed";
inline constexpr char MemberWizardClose[] = "WizardClose";

// Names are full instance names ("<server>[:<port>]:<instance>").
class InstanceNotifier
{
public:
    virtual ~InstanceNotifier() = default;

    virtual void AnnounceInstalled(const QString &name, const QString &user,
                                   const QString &password)
        = 0;
    virtual void AnnounceRefresh(const QString &name) = 0;
    virtual void AnnounceRegister(const QString &name, const QString &user, const QString &password)
        = 0;
    virtual void AnnouncePasswordChanged(const QString &name, const QString &user,
                                         const QString &password)
        = 0;
    virtual void AnnounceRefreshed(const QString &name) = 0;
    virtual void AnnounceWizardClose(qint32 wizard) = 0;
};

using InstanceNotifierFactory = std::function<std::unique_ptr<InstanceNotifier>()>;

// A new notifier: the session-bus one, or what the installed factory makes (tests). May be
// null when the factory gives nothing; callers then go on without announcements.
std::unique_ptr<InstanceNotifier> CreateInstanceNotifier();
// Installs a factory for CreateInstanceNotifier; an empty one restores the session bus.
void SetInstanceNotifierFactory(InstanceNotifierFactory factory);

} // namespace platform::ipc
