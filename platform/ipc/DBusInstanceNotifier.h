#pragma once

#include "platform/ipc/InstanceNotifier.h"

#include <QDBusConnection>
#include <QString>

#include <functional>
#include <optional>

namespace platform::ipc {

// What a program says, once, when its announcements cannot be sent.
inline constexpr char NoBusProblem[]
    = "announcements to the main program cannot be sent: there is no session bus";

// The bus the announcements travel on, for the notifiers and the receiver made without one:
// the user's session bus, unless a test set another (a bus that is not connected stands for
// a desktop without one). An empty value restores the session bus.
QDBusConnection AnnouncementBus();
void SetAnnouncementBus(std::optional<QDBusConnection> bus);

// What the program does, once, when its announcements cannot be sent: the handler gets the
// text for the user (NoBusProblem); the line on standard error is written either way. Setting
// a handler lets the next failure say it again. An empty handler leaves standard error alone.
using NoBusHandler = std::function<void(const QString &problem)>;
void SetNoBusHandler(NoBusHandler handler);

// Sends the announcements over a D-Bus connection (by default the user's session bus).
// Without a receiver the calls do nothing; without a bus the first call says so (standard
// error and the handler above) and every call does nothing.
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
