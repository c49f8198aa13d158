/*
 * Implements late binding by name: a table maps case-folded member names to callbacks, and calls
 * are looked up, checked for their argument count and passed on. Find and CheckArguments raise the
 * errors for unknown members and wrong counts before a callback runs. The static converters are
 * there for callbacks to turn variants into the types they need, raising type mismatch or
 * overflow. The default Post and PostPut of Dispatch, and the wrapping of objects in variants,
 * live here too.
 */
#include "platform/com/MemberTable.h"

#include "platform/com/AutomationError.h"

namespace platform::com {

namespace {

AutomationError NotSupported()
{
    return AutomationError(ErrMemberNotSupported,
                           QStringLiteral("Object doesn't support this property or method"));
}

AutomationError WrongArguments()
{
    return AutomationError(ErrWrongArgumentCount,
                           QStringLiteral("Wrong number of arguments or invalid property assignment"));
}

AutomationError TypeMismatch()
{
    return AutomationError(ErrTypeMismatch, QStringLiteral("Type mismatch"));
}

// Lists, maps and objects convert to a text only by accident (a one-entry list), never as a
// value: they are a mismatch for a text member.
bool IsSingleValue(const QVariant &value)
{
    // A list of accepted types: whatever is not named here, an invalid variant included, is
    // refused.
    switch (value.metaType().id()) {
    case QMetaType::QString:
    case QMetaType::QChar:
    case QMetaType::QByteArray:
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        return true;
    default:
        return false;
    }
}

} // namespace

void Dispatch::Post(const QString &member, const QVariantList &arguments)
{
    // The call runs to its end on the caller's thread; only its result and an AutomationError are
    // dropped.
    try {
        Invoke(member, arguments);
    } catch (const AutomationError &) {
    }
}

QVariant Dispatch::InvokeByRef(const QString &member, QVariantList &arguments)
{
    return Invoke(member, arguments);
}

void Dispatch::PostPut(const QString &property, const QVariant &value)
{
    try {
        Put(property, value);
    } catch (const AutomationError &) {
    }
}

QVariant ObjectValue(DispatchPtr object)
{
    return QVariant::fromValue(std::move(object));
}

DispatchPtr ObjectOf(const QVariant &value)
{
    // The type must match exactly, so no conversion is tried and other values give null.
    if (value.metaType() != QMetaType::fromType<DispatchPtr>())
        return nullptr;
    return value.value<DispatchPtr>();
}

void MemberTable::AddProperty(const QString &name, Getter getter, Setter setter)
{
    // Inserting under a folded name that is already present replaces the earlier member, whether
    // it was a property or a method.
    m_members.insert(name.toCaseFolded(),
                     Member{std::move(getter), std::move(setter), {}, {}, 0, 0});
}

void MemberTable::AddMethod(const QString &name, int argumentCount, Method method, int required)
{
    // A negative `required` makes all arguments mandatory and a larger one is capped: with
    // argumentCount 3, -1 gives 3, 1 gives 1 and 5 gives 3.
    m_members.insert(name.toCaseFolded(),
                     Member{{},
                            {},
                            std::move(method),
                            {},
                            argumentCount,
                            required < 0 ? argumentCount : qMin(required, argumentCount)});
}

void MemberTable::AddRefMethod(const QString &name, int argumentCount, RefMethod method,
                               int required)
{
    m_members.insert(name.toCaseFolded(),
                     Member{{},
                            {},
                            {},
                            std::move(method),
                            argumentCount,
                            required < 0 ? argumentCount : qMin(required, argumentCount)});
}

// The reference points into m_members, so it holds only while no member is added; a callback must
// not extend the table during its own call.
const MemberTable::Member &MemberTable::Find(const QString &name) const
{
    const auto found = m_members.constFind(name.toCaseFolded());
    if (found == m_members.cend())
        throw NotSupported();
    return *found;
}

void MemberTable::CheckArguments(const Member &member, const QVariantList &arguments) const
{
    // A property read takes no arguments at all; a method with argumentCount 3 and required 1
    // accepts one, two or three.
    if (member.getter
            ? !arguments.isEmpty()
            : arguments.size() > member.argumentCount || arguments.size() < member.required)
        throw WrongArguments();
}

QVariant MemberTable::Invoke(const QString &member, const QVariantList &arguments)
{
    const Member &found = Find(member);
    CheckArguments(found, arguments);
    if (found.getter)
        return found.getter();
    if (found.refMethod) {
        // The callback needs a list it may change, so it gets a copy and the caller's arguments
        // stay as they were.
        QVariantList changed = arguments;
        return found.refMethod(changed);
    }
    return found.method(arguments);
}

QVariant MemberTable::InvokeByRef(const QString &member, QVariantList &arguments)
{
    const Member &found = Find(member);
    // Properties and ordinary methods have nothing to hand back, so they take the normal path,
    // which does its own argument check.
    if (!found.refMethod)
        return Invoke(member, arguments);
    CheckArguments(found, arguments);
    return found.refMethod(arguments);
}

void MemberTable::Put(const QString &property, const QVariant &value)
{
    const Member &found = Find(property);
    // Both a read-only property and a method have no setter, and both give the error for an
    // invalid assignment.
    if (!found.setter)
        throw WrongArguments();
    found.setter(value);
}

QString MemberTable::Text(const QVariant &value)
{
    if (!IsSingleValue(value) || !value.canConvert<QString>())
        throw TypeMismatch();
    return value.toString();
}

qint32 MemberTable::Long(const QVariant &value)
{
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    // Tells the two failures apart: the text "abc" is no number and gives a type mismatch, while
    // 3000000000 converts but exceeds 32 bits and gives an overflow.
    if (!ok || number < INT32_MIN || number > INT32_MAX)
        throw ok ? AutomationError::Overflow() : TypeMismatch();
    return static_cast<qint32>(number);
}

qint16 MemberTable::Integer(const QVariant &value)
{
    // Long does the conversion and its errors first; 40000 passes there and overflows here, above
    // 32767.
    const qint32 number = Long(value);
    if (number < INT16_MIN || number > INT16_MAX)
        throw AutomationError::Overflow();
    return static_cast<qint16>(number);
}

bool MemberTable::Boolean(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<bool>())
        return value.toBool();
    // Numbers are tried before words, so the texts "-1" and "0" give true and false; only what is
    // no number is compared with True and False.
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    if (ok)
        return number != 0;
    const QString text = value.toString().trimmed();
    if (text.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    throw TypeMismatch();
}

} // namespace platform::com
