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

    // A read property, read-write with a setter.
    void AddProperty(const QString &name, Getter getter, Setter setter = {});
    // A method of argumentCount arguments, of which the last ones may be left out down to
    // `required` (all by default); the method gets only those given.
    void AddMethod(const QString &name, int argumentCount, Method method, int required = -1);

    QVariant Invoke(const QString &member, const QVariantList &arguments = {}) override;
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
        int argumentCount = 0;
        int required = 0;
    };

    const Member &Find(const QString &name) const;

    QHash<QString, Member> m_members; // case-folded name
};

} // namespace platform::com
