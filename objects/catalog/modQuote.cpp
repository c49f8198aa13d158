/*
 * Checks and quotes text for SQL statements. IsNameCarried lets double quotes through because
 * QuoteName doubles them, while IsWordCarried is strict because its text goes in bare.
 */
#include "objects/catalog/modQuote.h"

#include "objects/session/Database.h"
#include "objects/session/Version.h"

#include "platform/basic/Basic.h"

namespace zemobjects::modQuote {

namespace {

constexpr qint32 Version760005 = zemVersion76 + 5;

// True when the inner part of a quoted name holds its double quotes in pairs only.
bool InnerQuotesDoubled(QStringView inner)
{
    for (qsizetype at = 0; at < inner.size(); ++at) {
        if (inner.at(at) != u'"')
            continue;
        if (at + 1 >= inner.size() || inner.at(at + 1) != u'"')
            return false;
        // Skips the second quote of the pair, so three quotes in a row fail: the third has no
        // partner.
        ++at;
    }
    return true;
}

} // namespace

QString QuoteName(const QString &text)
{
    // The size check keeps a lone double quote from counting as both ends, which would also make
    // the slice length -1.
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"')
        && InnerQuotesDoubled(QStringView(text).sliced(1, text.size() - 2)))
        return text;
    return platform::basic::SqlQuotedIdentifier(text);
}

bool ConnectOptionPossible(zemobjects::Database *database)
{
    if (!database)
        return false;
    const auto version = database->Version();
    return version->NumberMain() >= zemVersion76 && version->Number() >= Version760005;
}

bool IsNameCarried(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

bool IsWordCarried(const QString &word)
{
    if (word.isEmpty())
        return false;
    for (const QChar c : word) {
        // isLetterOrNumber follows Unicode, so letters outside ASCII pass too, unlike in
        // IsSimpleIdentifier.
        if (!c.isLetterOrNumber() && c != u'_' && c != u'#' && c != u'@' && c != u'$')
            return false;
    }
    return true;
}

} // namespace zemobjects::modQuote
