#pragma once

#include "platform/ipc/InstanceNotifier.h"

#include <QDBusConnection>

namespace platform::ipc {

// What a program says, once, when its announcements cannot be sent.
inline constexpr char NoBusProblem[]
    = "announcements to the main program cannot be sent: there is no session bus";

// Sends the announcements over a D-Bus connection (by default the user's session bus).
// Without a receiver the calls do nothing; without a bus the first call says so on standard
// error and every call does nothing.
class DBusInstanceNotifier final : public InstanceNotifier
{
public:
    DBusInstanceNotifier();
    explicit DBusInstanceNotifier(const QDBusConnection &connection);

    void AnnounceInstalled(const QString &name, const QString &user,
                           const QString &password) override;
    void AnnounceRefresh(const QString &name) override;
    void AnnounceRegister(const QString &name, const QString &user,
                          const QString &password) override;
    void AnnouncePasswordChanged(const QString &name, const QString &user,
                                 const QString &password) override;
    void AnnounceRefreshed(const QString &name) override;
    void AnnounceWizardClose(qint32 wizard) override;
    // False when there is no bus to send on.
    bool CanSend() const { return m_connection.isConnected(); }

private:
    void Send(const char *member, const QVariantList &arguments);

    QDBusConnection m_connection;
};

} // namespace platform::ipc
