#pragma once

// A late-bound automation object, as clients that bind by ProgID and member name see it: an
// object of this program or a proxy for one in another program (see CreateObject). Members
// are named without regard to case. Invoke and Put throw AutomationError; Post and PostPut
// never throw and never wait for the object.

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

namespace platform::com {

class Dispatch
{
public:
    virtual ~Dispatch() = default;

    // Calls a method or reads a property and gives its value (invalid for none; an object as
    // ObjectValue).
    virtual QVariant Invoke(const QString &member, const QVariantList &arguments = {}) = 0;
    // Calls a method that may change its by-reference arguments: they come back in
    // `arguments` (plain values only). By default Invoke, which changes none.
    virtual QVariant InvokeByRef(const QString &member, QVariantList &arguments);
    // Writes a property.
    virtual void Put(const QString &property, const QVariant &value) = 0;
    // Calls a member whose result the caller does not want; errors are dropped.
    virtual void Post(const QString &member, const QVariantList &arguments = {});
    // Writes a property without waiting; errors are dropped.
    virtual void PostPut(const QString &property, const QVariant &value);
    // What the object stands for: objects of one identity are one object to a client in
    // another program.
    virtual const void *Identity() const { return this; }
};

using DispatchPtr = std::shared_ptr<Dispatch>;

// An object result of Invoke or an object argument, and the object of such a value (null for
// any other value).
QVariant ObjectValue(DispatchPtr object);
DispatchPtr ObjectOf(const QVariant &value);

} // namespace platform::com

Q_DECLARE_METATYPE(platform::com::DispatchPtr)
