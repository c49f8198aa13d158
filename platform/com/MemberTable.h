#pragma once

#include "platform/com/Dispatch.h"

#include <QHash>

#include <functional>

namespace platform::com {

// The run time's numbers for a member an object does not have and for a wrong argument count.
constexpr int ErrTypeMismatch = 13;
constexpr int ErrMemberNotSupported = 438;
constexpr int ErrWrongArgumentCount = 450;

// A Dispatch made of a table of properties and methods, for the objects a program exports.
// Each getter, setter or method may throw AutomationError to its caller.
class MemberTable : public Dispatch
{
public:
    using Getter = std::function<QVariant()>;
    using Setter = std::function<void(const QVariant &)>;
    using Method = std::function<QVariant(const QVariantList &)>;
    // A method with by-reference arguments: it changes the arguments it was given.
    using RefMethod = std::function<QVariant(QVariantList &)>;

    // A read property, read-write with a setter.
    void AddProperty(const QString &name, Getter getter, Setter setter = {});
    // A method of argumentCount arguments, of which the last ones may be left out down to
    // `required` (all by default); the method gets only those given.
    void AddMethod(const QString &name, int argumentCount, Method method, int required = -1);
    // The same for a method whose changes to its arguments go back to the caller through
    // InvokeByRef (Invoke drops them).
    void AddRefMethod(const QString &name, int argumentCount, RefMethod method, int required = -1);

    QVariant Invoke(const QString &member, const QVariantList &arguments = {}) override;
    QVariant InvokeByRef(const QString &member, QVariantList &arguments) override;
    void Put(const QString &property, const QVariant &value) override;

    // Arguments converted as the member declares them; a type mismatch error otherwise.
    static QString Text(const QVariant &value);
    static qint32 Long(const QVariant &value);
    static qint16 Integer(const QVariant &value);
    static bool Boolean(const QVariant &value);

private:
    struct Member
    {
        Getter getter;
        Setter setter;
        Method method;
        RefMethod refMethod;
        int argumentCount = 0;
        int required = 0;
    };

    const Member &Find(const QString &name) const;
    void CheckArguments(const Member &member, const QVariantList &arguments) const;

    QHash<QString, Member> m_members; // case-folded name
};

} // namespace platform::com
