#include "client/app/modNetUtil.h"

namespace zemclient::modNetUtil {

namespace {
constexpr qsizetype MaxCommentUnits = 256;
} // namespace

QString GetServerComment(const QString &sServer)
{
    Q_UNUSED(sServer);
    return QString();
}

QString CommentFromUnits(const QString &units)
{
    QString comment;
    const qsizetype count = std::min(units.size(), MaxCommentUnits);
    for (qsizetype i = 0; i < count; ++i) {
        const char16_t low = units.at(i).unicode() & 0xFF;
        if (low == 0)
            break;
        // The low byte in the Latin-1 code page, which maps bytes to the same code points.
        comment.append(QChar(low));
    }
    return comment;
}

} // namespace zemclient::modNetUtil
