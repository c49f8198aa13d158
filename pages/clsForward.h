#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

namespace zempages {

// Forwards a call of its default member to a named method of a stored object. The method is
// an invokable member without arguments; the object is not owned.
class clsForward final
{
public:
    void SetDestination(QObject *oInObject, const QString &sInMethod);
    // False when the forwarder is not armed, the object is gone or lacks the method.
    bool TheDefaultMethod();
    bool operator()() { return TheDefaultMethod(); }

private:
    QPointer<QObject> m_object;
    QByteArray m_method;
    bool m_armed = false;
};

} // namespace zempages
