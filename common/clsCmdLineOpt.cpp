/*
 * Maps an option's prefix number to its character, for an entry's own number or for one passed in
 * directly.
 */
#include "common/clsCmdLineOpt.h"

namespace zemcommon {

QString clsCmdLineOpt::PrefixString() const
{
    return PrefixText(m_prefix);
}

QString clsCmdLineOpt::PrefixText(qint32 prefix)
{
    switch (prefix) {
    case 0:
        return QStringLiteral("/");
    case 1:
        return QStringLiteral("-");
    case 2:
        return QStringLiteral("+");
    default:
        return QString();
    }
}

} // namespace zemcommon
