#pragma once

// The automation objects of the main program are tables of members over the part each stands
// for; the settings objects and the object-library objects share these pieces.

#include "platform/com/AutomationError.h"
#include "platform/com/MemberTable.h"

#include <functional>
#include <memory>

namespace zemclient::objects {

using platform::com::DispatchPtr;
using platform::com::MemberTable;
using platform::com::ObjectValue;

// A settings part with its members; the members reach the part through a pointer that the
// object keeps valid.
template <typename T> class PartObject final : public MemberTable
{
public:
    explicit PartObject(std::shared_ptr<T> part) : m_part(std::move(part)) {}

    const void *Identity() const override { return m_part.get(); }
    const std::shared_ptr<T> &Part() const { return m_part; }
    T *Raw() const { return m_part.get(); }

    void Text(const char *name, QString (T::*get)() const,
              void (T::*set)(const QString &) = nullptr)
    {
        T *part = Raw();
        AddProperty(
            QLatin1StringView(name), [part, get] { return QVariant((part->*get)()); },
            set ? Setter(
                [part, set](const QVariant &value) { (part->*set)(MemberTable::Text(value)); })
                : Setter());
    }
    void Long(const char *name, qint32 (T::*get)() const, void (T::*set)(qint32) = nullptr)
    {
        T *part = Raw();
        AddProperty(
            QLatin1StringView(name), [part, get] { return QVariant((part->*get)()); },
            set ? Setter(
                [part, set](const QVariant &value) { (part->*set)(MemberTable::Long(value)); })
                : Setter());
    }
    void Flag(const char *name, bool (T::*get)() const, void (T::*set)(bool) = nullptr)
    {
        T *part = Raw();
        AddProperty(
            QLatin1StringView(name), [part, get] { return QVariant((part->*get)()); },
            set ? Setter(
                [part, set](const QVariant &value) { (part->*set)(MemberTable::Boolean(value)); })
                : Setter());
    }
    template <typename Child, typename Make>
    void Object(const char *name, std::shared_ptr<Child> (T::*get)(), Make make)
    {
        T *part = Raw();
        AddProperty(QLatin1StringView(name),
                    [part, get, make] { return Value((part->*get)(), make); });
    }
    void Call(const char *name, int argumentCount, Method method, int required = -1)
    {
        AddMethod(QLatin1StringView(name), argumentCount, std::move(method), required);
    }

    // An object result: Nothing for none.
    template <typename Child, typename Make>
    static QVariant Value(std::shared_ptr<Child> child, Make make)
    {
        return ObjectValue(child ? make(std::move(child)) : nullptr);
    }

private:
    std::shared_ptr<T> m_part;
};

template <typename T> std::shared_ptr<PartObject<T>> Make(std::shared_ptr<T> part)
{
    return std::make_shared<PartObject<T>>(std::move(part));
}

// The part an object of these stands for; null for any other object or none.
template <typename T> std::shared_ptr<T> PartOf(const DispatchPtr &object)
{
    const auto *part = dynamic_cast<const PartObject<T> *>(object.get());
    return part ? part->Part() : nullptr;
}

// An object argument that must be a part of that kind.
template <typename T> std::shared_ptr<T> PartArgument(const QVariant &argument)
{
    std::shared_ptr<T> part = PartOf<T>(platform::com::ObjectOf(argument));
    if (!part)
        throw platform::com::AutomationError::ObjectRequired();
    return part;
}

inline MemberTable::Method Void(std::function<void(const QVariantList &)> call)
{
    return [call = std::move(call)](const QVariantList &arguments) {
        call(arguments);
        return QVariant();
    };
}

// An object property that takes an object of the given kind or Nothing; any other value is a
// type mismatch.
template <typename Child>
MemberTable::Setter ObjectSetter(std::function<void(std::shared_ptr<Child>)> set)
{
    return [set = std::move(set)](const QVariant &value) {
        if (value.metaType() != QMetaType::fromType<DispatchPtr>())
            throw platform::com::AutomationError(platform::com::ErrTypeMismatch,
                                                 QStringLiteral("Type mismatch"));
        const DispatchPtr object = platform::com::ObjectOf(value);
        std::shared_ptr<Child> child = PartOf<Child>(object);
        if (object && !child)
            throw platform::com::AutomationError(platform::com::ErrTypeMismatch,
                                                 QStringLiteral("Type mismatch"));
        set(std::move(child));
    };
}

} // namespace zemclient::objects
