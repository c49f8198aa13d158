#pragma once

#include "platform/ipc/InstanceNotifier.h"

#include <QDBusConnection>

namespace platform::ipc {

// Sends the announcements over a D-Bus connection (by default the user's session bus).
// Without a bus, or without a receiver, the calls do nothing.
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

private:
    void Send(const char *member, const QVariantList &arguments);

    QDBusConnection m_connection;
};

} // namespace platform::ipc
