/*
 * Splits a reply block into texts held in one array indexed by Key, and derives numbers, dates and
 * types from them on request. SetData fills the array, while SetError and SetReturnCode leave just
 * a return code in it, so the same getters serve replies and failures. A missing value is an empty
 * text, which the number getters read as 0. HasReturnCode is therefore needed to tell a real code
 * 0 from none.
 */
#include "objects/backup/BackupResult.h"

#include "objects/backup/DatabaseOwner.h"
#include "objects/session/Database.h"
#include "objects/session/ZEMServer.h"

#include "platform/basic/Basic.h"

#include <QStringView>

#include <algorithm>
#include <optional>
#include <utility>

namespace zemobjects {

namespace basic = platform::basic;

namespace {

// The order must follow the Key enumeration, since SetData stores a value under the index of its
// matching word. It also loops up to Key::Count, so a key added there without a word here would
// read past the end.
constexpr QStringView KeyWords[] = {
    u"Returncode",
    u"Date",
    u"Time",
    u"Database",
    u"Server",
    u"Kernel Version",
    u"Pages Transferred",
    u"Pages Left",
    u"Volumes",
    u"Medianame",
    u"Location",
    u"Errortext",
    u"Label",
    u"Is Consistent",
    u"First LOG Page",
    u"Last LOG Page",
    u"DB Stamp 1 Date",
    u"DB Stamp 1 Time",
    u"DB Stamp 2 Date",
    u"DB Stamp 2 Time",
    u"Page Count",
    u"Devices Used",
    u"Database ID",
    u"Max Used Data Page",
    u"Redo Transactions Read",
    u"Redo Transactions Done",
};

constexpr std::pair<qint32, ZEMBackupResultTypeConstants> ResultTypes[] = {
    {0, zemBackupResultTypeOK},
    {-123, zemBackupResultTypeNoLog},
    {-903, zemBackupResultTypeIOError},
    {-3004, zemBackupResultTypeWrongVolume},
    {-7075, zemBackupResultTypeSkipped},
    {-7076, zemBackupResultTypeVolumeEnd},
    {-8003, zemBackupResultTypeWrongLog},
    {-8020, zemBackupResultTypeNextVolume},
};

// A part of a date or time text as a number; kept within a range that the date routines
// roll over without overflowing.
int Part(const QString &text, qsizetype start, qsizetype length)
{
    // Clamping happens on the double, before the cast, because converting a double outside the int
    // range is undefined.
    return int(std::clamp(basic::Val(basic::Mid(text, start, length)), -100000.0, 100000.0));
}

// The OLE date of a YYYYMMDD text; none for an empty text or a date out of range.
std::optional<double> DateOf(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    // "20240315" splits into 2024, 3 and 15; positions count from 1.
    const QDate date = basic::DateSerial(Part(text, 1, 4), Part(text, 5, 2), Part(text, 7, 2));
    if (!date.isValid())
        return std::nullopt;
    return basic::ToOleDate(QDateTime(date, QTime(0, 0)));
}

// The day fraction of a 00HHMMSS text; none for an empty text.
std::optional<double> TimeOf(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    // The first two characters are skipped. "00123000" gives 12 * 3600 + 30 * 60 + 0 = 45000
    // seconds, about 0.52 of a day.
    const double seconds
        = Part(text, 3, 2) * 3600.0 + Part(text, 5, 2) * 60.0 + Part(text, 7, 2);
    return seconds / 86400.0;
}

} // namespace

zemobjects::Database *BackupResult::Database() const
{
    return m_parent ? m_parent->Database() : nullptr;
}

ZEMBackupResultTypeConstants BackupResult::ResultType() const
{
    const qint32 code = ReturnCode();
    // For example, -8020 gives zemBackupResultTypeNextVolume, and a code not listed falls through
    // to the error type.
    for (const auto &[returnCode, type] : ResultTypes) {
        if (code == returnCode)
            return type;
    }
    return zemBackupResultTypeError;
}

QDateTime BackupResult::DateVal() const
{
    // A missing part counts as 0, so a time without a date lands on the OLE base day, 1899-12-30.
    return basic::FromOleDate(DateOf(Text(Key::Date)).value_or(0)
                              + TimeOf(Text(Key::Time)).value_or(0));
}

qint16 BackupResult::Percent() const
{
    const QString &left = Text(Key::PagesLeft);
    // Held as a double so that the multiplication by 100 below cannot overflow 32 bits.
    const double transferred = TransferredPages();
    // In 64 bits: the sum of two page counts may pass the 32-bit range.
    const qint64 divisor = !left.isEmpty() && basic::IsNumeric(left)
                               ? qint64(TransferredPages()) + qint64(ParseLong(left))
                               : qint64(MaxPages());
    // Without a usable total there is nothing to divide by, so progress reads 0.
    if (divisor <= 0)
        return 0;
    // With 300 pages transferred and 100 left, the divisor is 400 and the result 75.
    const double percent = basic::RoundHalfEven(transferred * 100.0 / double(divisor));
    // More pages transferred than the total, such as 500 of 400, still reports 100. The lower
    // bound keeps the cast within 16 bits.
    return qint16(std::clamp(percent, -32768.0, 100.0));
}

qint32 BackupResult::LabelNum() const
{
    // The number starts at the fifth character: "LOG_00012" gives 12.
    return basic::CLng(basic::Val(basic::Mid(Label(), 5)));
}

ZEMBackupTypeConstants BackupResult::BackupType() const
{
    // Case is ignored. Any other prefix, and an empty label, means a complete save.
    const QString prefix = basic::Left(Label(), 3).toUpper();
    if (prefix == u"PAG")
        return zemBackupTypeIncremental;
    if (prefix == u"LOG")
        return zemBackupTypeLog;
    return zemBackupTypeComplete;
}

void BackupResult::SetData(const QString &data)
{
    // Clearing first keeps values of an earlier reply from showing through where the new one lacks
    // a key.
    Clear();
    const QString tab = QStringLiteral("\t");
    // GetLine has to move this on, even past a blank line, because the loop has no other step.
    qint32 position = 1;
    while (position <= data.size()) {
        const QString line = basic::Trim(ZEMServer::GetLine(data, position));
        if (line.isEmpty())
            continue;
        // The first GetField call advances this past the key, so the second reads the value.
        qint32 field = 1;
        const QString key = basic::Trim(ZEMServer::GetField(line, tab, field));
        const QString value = basic::Trim(ZEMServer::GetField(line, tab, field));
        for (size_t index = 0; index < size_t(Key::Count); ++index) {
            // The match is exact, including case. Unknown keys are dropped, and the last of a
            // repeated key wins.
            if (key == KeyWords[index]) {
                m_values[index] = value;
                break;
            }
        }
    }
}

void BackupResult::Clear()
{
    m_values.fill(QString());
}

qint32 BackupResult::ParseLong(const QString &text)
{
    return !text.isEmpty() && basic::IsNumeric(text) ? basic::CLng(QStringView(text)) : 0;
}

bool BackupResult::ParseBoolean(const QString &text)
{
    return text.toUpper() == u"TRUE";
}

void BackupResult::SetError(const ZEMServer &session)
{
    Clear();
    // An SQL error takes precedence; the session's return code is used only when there is none.
    const qint32 code = session.SQLErrorNumber() != 0 ? session.SQLErrorNumber()
                                                      : session.ReturnCode();
    m_values[size_t(Key::Returncode)] = QString::number(code);
}

void BackupResult::SetReturnCode(qint32 code)
{
    Clear();
    m_values[size_t(Key::Returncode)] = QString::number(code);
}

bool BackupResult::HasReturnCode() const
{
    // Digits with an optional sign, in the range of a code: "0.4", "1e3", a control character
    // in front or twenty digits are no server's code.
    const QString &code = Text(Key::Returncode);
    const qsizetype digits = code.startsWith(u'-') || code.startsWith(u'+') ? 1 : 0;
    bool inRange = false;
    code.toInt(&inRange);
    // The digit test is needed besides toInt, which ignores surrounding whitespace. ReturnCode
    // alone would not do either: it rounds "0.4" to 0, which looks like success.
    return inRange && code.size() > digits
           && std::all_of(code.cbegin() + digits, code.cend(),
                          [](QChar c) { return c >= u'0' && c <= u'9'; });
}

qint64 BackupResult::KB(qint32 pages) const
{
    const zemobjects::Database *database = Database();
    if (!database)
        return 0;
    // Widened before multiplying: 300,000,000 pages of 8192 bytes make 2,400,000,000 KB, too many
    // for 32 bits.
    return qint64(pages) * (database->PageSize() / 1024);
}

QDateTime BackupResult::Stamp(Key date, Key time) const
{
    // Unlike in DateVal, a time without a valid date is ignored and the OLE base date is returned.
    const std::optional<double> day = DateOf(Text(date));
    if (!day)
        return basic::FromOleDate(0);
    return basic::FromOleDate(*day + TimeOf(Text(time)).value_or(0));
}

QVariant BackupResult::DateVariant(const QString &text, bool date)
{
    // The empty variant lets callers tell a missing value from midnight or the base date, which
    // Stamp cannot show.
    const std::optional<double> value = date ? DateOf(text) : TimeOf(text);
    if (!value)
        return QVariant();
    return QVariant(basic::FromOleDate(*value));
}

} // namespace zemobjects
