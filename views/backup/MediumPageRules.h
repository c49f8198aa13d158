#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace zemviews {

// The checks and conversions of the medium page that need no window. Unit positions are those
// of the page's unit list: 0 KB, 1 MB, 2 GB, 3 Pages.
class MediumPageRules final
{
public:
    MediumPageRules() = delete;

    // OK is usable when the trimmed name is not empty and, for a single medium, the trimmed
    // location is not empty, or, for a parallel medium, one row has a name and a location
    // (cells as they are).
    static bool IsInputComplete(const QString &name, bool parallel, const QString &location,
                                const QStringList &rowNames, const QStringList &rowLocations);
    // The first two rows (0-based) whose trimmed locations are equal without regard to case;
    // rows without a location are passed over.
    static std::optional<std::pair<int, int>> FirstEqualLocations(const QStringList &locations);
    // A typed size in the unit, as whole pages (halves to even); empty or no number gives 0.
    static qint32 SizeTextToPages(const QString &text, int unitPosition, qint32 pageBytes);
    // A stored size in the unit as a plain number (locale's decimal separator, no grouping);
    // empty for 0 pages.
    static QString PagesToSizeText(qint32 pages, int unitPosition, qint32 pageBytes);
    // The size display: the size text in KB, MB, GB and pages, without unit names.
    static QStringList SizeDisplay(const QString &text, int unitPosition, qint32 pageBytes);
    // The leading number of a default block size; 0 and what is no number give 8.
    static qint32 DefaultBlockSize(const QString &value);
    // A block size from the page: the number when the box is checked and the trimmed text is
    // a number, else 0.
    static qint32 BlockSizeFromPage(bool checked, const QString &text);
    // The typed text that cannot go into a command (a double quote or a line break), as the
    // reason to show; empty when it can. What names the field ("medium name", "location",
    // "OS command").
    static QString UnsendableReason(const QString &what, const QString &text);
};

} // namespace zemviews
