#pragma once

// The main program's end of the announcements: takes the receiver name on a D-Bus connection
// (by default the user's session bus) and raises one signal per announcement on the thread
// that owns the object. Calls with the wrong argument types are dropped. Without a bus, or
// when another program holds the name, Listening() is false, Problem() says why and nothing
// is raised.

#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace platform::ipc {

class InstanceReceiver final : public QObject
{
    Q_OBJECT

public:
    explicit InstanceReceiver(QObject *parent = nullptr);
    explicit InstanceReceiver(const QDBusConnection &connection, QObject *parent = nullptr);
    ~InstanceReceiver() override;

    // Takes the name and starts listening; false when that is not possible.
    bool Start();
    // Gives the name back; nothing is raised afterwards.
    void Stop();
    bool Listening() const { return m_listening; }
    // Why the last Start failed, for the user; empty while listening.
    QString Problem() const { return m_problem; }

signals:
    void DBInstalled(const QString &name, const QString &user, const QString &password);
    void DBRefresh(const QString &name);
    void DBRegister(const QString &name, const QString &user, const QString &password);
    void DBPwdChanged(const QString &name, const QString &user, const QString &password);
    void DBRefreshed(const QString &name);
    void WizardClose(qint32 wizard);

private:
    class Object;
    friend class Object;
    void Dispatch(const QString &member, const QVariantList &arguments);

    QDBusConnection m_connection;
    Object *m_object = nullptr;
    bool m_listening = false;
    QString m_problem;
};

} // namespace platform::ipc
