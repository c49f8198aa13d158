/*
 * Checks and converts what is typed on the medium page, without keeping any state between calls.
 * Sizes pass through a clsSize that is set in one unit and read in another; the page's unit
 * positions count from 0 and the units of clsSize from 1, so position 3 (pages) becomes unit 4.
 */
#include "views/backup/MediumPageRules.h"

#include "common/clsSize.h"
#include "platform/basic/Basic.h"

#include <QLocale>

#include <cmath>

namespace zemviews {

namespace {
constexpr qint32 UnitPages = 4;

zemcommon::clsSize Converter(qint32 pageBytes)
{
    zemcommon::clsSize size;
    // A page size of 0 or less is not handed on, and the converter keeps the one it starts with.
    if (pageBytes > 0)
        size.SetPageBytes(pageBytes);
    return size;
}
} // namespace

bool MediumPageRules::IsInputComplete(const QString &name, bool parallel, const QString &location,
                                      const QStringList &rowNames,
                                      const QStringList &rowLocations)
{
    if (platform::basic::Trim(name).isEmpty())
        return false;
    if (!parallel)
        return !platform::basic::Trim(location).isEmpty();
    // The shorter list sets the limit, so a row that lacks one of its cells is never read.
    const qsizetype rows = std::min(rowNames.size(), rowLocations.size());
    for (qsizetype row = 0; row < rows; ++row) {
        if (!rowNames.at(row).isEmpty() && !rowLocations.at(row).isEmpty())
            return true;
    }
    return false;
}

std::optional<std::pair<int, int>> MediumPageRules::FirstEqualLocations(const QStringList &locations)
{
    for (int first = 0; first < locations.size(); ++first) {
        const QString location = platform::basic::Trim(locations.at(first));
        if (location.isEmpty())
            continue;
        // Only later rows are compared, so each pair is met once and the lowest first row wins: A,
        // B, b, a gives 0 and 3.
        for (int later = first + 1; later < locations.size(); ++later) {
            if (location.compare(platform::basic::Trim(locations.at(later)), Qt::CaseInsensitive)
                == 0)
                return std::pair{first, later};
        }
    }
    return std::nullopt;
}

qint32 MediumPageRules::SizeTextToPages(const QString &text, int unitPosition, qint32 pageBytes)
{
    const QString trimmed = platform::basic::Trim(text);
    if (trimmed.isEmpty())
        return 0;
    zemcommon::clsSize size = Converter(pageBytes);
    size.SetValueVar(unitPosition + 1, trimmed);
    return platform::basic::CLng(size.Value(UnitPages));
}

QString MediumPageRules::PagesToSizeText(qint32 pages, int unitPosition, qint32 pageBytes)
{
    if (pages == 0)
        return QString();
    zemcommon::clsSize size = Converter(pageBytes);
    size.SetValue(UnitPages, pages);
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Fifteen significant digits hide the noise of binary fractions: 0.30000000000000004 is
    // written as 0.3.
    return locale.toString(size.Value(unitPosition + 1), 'g', 15);
}

QStringList MediumPageRules::SizeDisplay(const QString &text, int unitPosition, qint32 pageBytes)
{
    zemcommon::clsSize size = Converter(pageBytes);
    size.SetValueVar(unitPosition + 1, text);
    QStringList texts;
    for (qint32 unit = 1; unit <= UnitPages; ++unit)
        texts.append(size.ValueStr(unit, false));
    return texts;
}

qint32 MediumPageRules::DefaultBlockSize(const QString &value)
{
    // The fraction is cut off before CLng could round it: 8.7 gives 8, and 0.9 gives 0 and so ends
    // up as 8.
    const qint32 blockSize = platform::basic::CLng(std::trunc(platform::basic::Val(value)));
    return blockSize == 0 ? 8 : blockSize;
}

qint32 MediumPageRules::BlockSizeFromPage(bool checked, const QString &text)
{
    const QString trimmed = platform::basic::Trim(text);
    // Text that is not a number is turned away here, before CLng has to convert it.
    if (!checked || trimmed.isEmpty() || !platform::basic::IsNumeric(trimmed))
        return 0;
    return platform::basic::CLng(trimmed);
}

QString MediumPageRules::UnsendableReason(const QString &what, const QString &text)
{
    if (!platform::basic::HasCommandBreakers(text))
        return QString();
    return QStringLiteral("The %1 must not hold a double quote or a line break.").arg(what);
}

} // namespace zemviews
