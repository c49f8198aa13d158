#pragma once

#include <QString>
#include <QVariant>

#include <array>

namespace zemcommon {

// One size held in one unit (0 bytes, 1 KB, 2 MB, 3 GB, 4 pages), converted into any other
// unit and formatted as text. Format code 5 picks the largest of GB, MB, KB in which the size
// reaches 1, else bytes. Conversions that would divide by a page size of 0 give 0.
class clsSize final
{
public:
    // Places after the decimal point for a unit 0-4; 0 for any other unit.
    qint32 NumDigitsAfterDecimals(qint32 unit) const;
    void SetNumDigitsAfterDecimals(qint32 unit, qint32 digits);
    qint32 PageBytes() const { return m_pageBytes; }
    // Also sets the page size in KB (bytes / 1024, halves to even).
    void SetPageBytes(qint32 pageBytes);
    // The size in the unit; 0 for a unit, or a stored unit, outside 0-4.
    double Value(qint32 unit) const;
    void SetValue(qint32 unit, double value);
    // Stores the unit and the value as a currency number (four places); 0 when the value is
    // no number or out of the currency range.
    void SetValueVar(qint32 unit, const QVariant &value);
    // The size as text in the format 0-5, with the unit's suffix when withUnit; empty for a
    // format outside 0-5.
    QString ValueStr(qint32 format, bool withUnit) const;
    // 0 no rounding, 1 to the nearest whole page count, 2 up to whole pages.
    qint32 RoundToPages() const { return m_roundToPages; }
    void SetRoundToPages(qint32 mode) { m_roundToPages = mode; }
    // Stores value and unit as SetValue does, then returns ValueStr of the format as text.
    QVariant NumberStr(double value, qint32 unit, qint32 format, bool withUnit);

private:
    double ToPages(double value, qint32 unit) const;
    double FromPages(double pages, qint32 unit) const;

    double m_value = 0;
    qint32 m_unit = 0;
    qint32 m_pageBytes = 8192;
    qint32 m_pageKB = 8;
    std::array<qint32, 5> m_digits{0, 0, 2, 2, 0};
    qint32 m_roundToPages = 0;
};

} // namespace zemcommon
