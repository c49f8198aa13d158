/*
 * Reads text files that the server delivers in parts and builds the entries of its file tree. The
 * state of the running read sits in a thread-local Reader that the functions share, so a second
 * OpenFirst on the same thread ends the first read. OpenFirst must come first; the Take functions
 * consume just the part in memory, while the Read functions also fetch what follows. FetchNext
 * replaces the part and ParseHeader strips its head. ReadList uses this reader for a folder, but a
 * single plain command for the top level.
 */
#include "objects/configuration/ZEMSRVFile.h"

#include "objects/configuration/ConfigStatements_p.h"
#include "objects/configuration/File.h"
#include "objects/configuration/Files.h"
#include "objects/session/Database.h"
#include "objects/session/Result.h"
#include "objects/session/ZEMServer.h"

#include "platform/basic/Basic.h"

#include <memory>
#include <utility>

namespace zemobjects::ZEMSRVFile {

namespace basic = platform::basic;

namespace {

// Compared exactly, after trimming; a part with another word in its header counts as the last one.
constexpr char16_t ContinueWord[] = u"CONTINUE";
// A server that keeps sending empty parts must not keep the reader busy for ever.
constexpr int MaxEmptyParts = 100;

// A fresh Reader already counts as ended: data is empty, position 1 lies behind it and
// continueWord is empty.
struct Reader
{
    QString fileName;
    qint32 handle = 0;
    QString continueWord;
    QString data;
    // One-based, as ZEMServer::GetLine takes it; size + 1 means the part is used up. TakeLine and
    // TakeRest subtract 1 for QString indexes.
    qint32 position = 1;
    qint32 parts = 0; // fetched after the first one
    // The database whose session holds the file, to close it when another one is opened.
    zemobjects::Database *owner = nullptr;
    // Tells whether the owner still exists; the raw pointer is just compared, not dereferenced.
    std::weak_ptr<zemobjects::Database> ownerAlive;
};

Reader &State()
{
    thread_local Reader reader;
    return reader;
}

bool PartRead()
{
    // Empty data at position 1 counts as read too, since 1 > 0; EndReading relies on that.
    return State().position > State().data.size();
}

bool MoreParts()
{
    return State().continueWord == ContinueWord;
}

void EndReading()
{
    // With no data and no paging word, AtEnd is true from here on. The handle is left alone, so
    // the callers that send file_close set it to 0 themselves.
    Reader &reader = State();
    reader.data.clear();
    reader.position = 1;
    reader.continueWord.clear();
    reader.parts = 0;
}

// Closes the file on the server and ends the reading, as if the file had ended.
void GiveBack(zemobjects::Database &database)
{
    Reader &reader = State();
    // The result is not looked at: the reading ends here whether or not the server accepts the
    // command.
    database.Command(QStringLiteral("file_close ") + QString::number(reader.handle));
    reader.handle = 0;
    EndReading();
}

// Requests parts while the current one has been read through and more follow.
void FetchWhileRead(zemobjects::Database &database)
{
    // A part can consist of a header alone, so one request may not be enough. When FetchNext
    // returns false here it has already ended the reading, and nothing is left to give back.
    for (int parts = 0; PartRead() && MoreParts() && parts < MaxEmptyParts; ++parts) {
        if (!FetchNext(database))
            return;
    }
    // The server keeps the file open while it says CONTINUE: give it back before stopping.
    if (PartRead() && MoreParts())
        GiveBack(database);
}

// Closes a file that another call left before its end, through the session that opened it.
void CloseAbandoned()
{
    Reader &reader = State();
    // Nothing to close when no file was opened or the last one was read to its end.
    if (reader.handle == 0 || AtEnd())
        return;
    // The lock keeps the Database alive during the command. If it is gone, or was not held by a
    // shared_ptr, just the local state is reset.
    const std::shared_ptr<zemobjects::Database> owner = reader.ownerAlive.lock();
    if (owner && owner.get() == reader.owner)
        owner->Command(QStringLiteral("file_close ") + QString::number(reader.handle));
    reader.handle = 0;
    EndReading();
}

// Both kinds of listing end here, as they carry the same seven fields as text.
std::shared_ptr<File> NewEntry(const QString &name, const QString &typeText, const QString &size,
                               const QString &date, const QString &time, const QString &description,
                               const QString &filename)
{
    auto file = std::make_shared<File>();
    file->SetName(name);
    file->SetTypeText(typeText);
    file->SetSize(basic::Val(size));
    // Cuts a number out of a digit string, counting from 1: "20240131" gives 2024 from (1, 4), 1
    // from (5, 2) and 31 from (7, 2).
    const auto part = [](const QString &text, qsizetype start, qsizetype length) {
        return int(basic::Val(basic::Mid(text, start, length)));
    };
    // A date that is not eight digits gives the empty date; a bad time gives midnight.
    const bool goodDate = date.size() == 8 && detail::IsWholeNumber(date) && !date.startsWith(u'-');
    const bool goodTime = time.size() == 6 && detail::IsWholeNumber(time) && !time.startsWith(u'-');
    QDateTime modified = basic::FromOleDate(0);
    if (goodDate)
        modified = basic::DateTimeSerial(part(date, 1, 4), part(date, 5, 2), part(date, 7, 2),
                                         goodTime ? part(time, 1, 2) : 0,
                                         goodTime ? part(time, 3, 2) : 0,
                                         goodTime ? part(time, 5, 2) : 0);
    // Eight digits need not form a real date, so an invalid result is replaced by the empty date
    // as well.
    file->SetModified(modified.isValid() ? modified : basic::FromOleDate(0));
    file->SetDescription(description);
    file->SetFilename(filename);
    return file;
}

} // namespace

qint32 Handle()
{
    return State().handle;
}

// Both conditions are needed: a used-up part may be followed by another, and the last part may
// still hold unread text.
bool AtEnd()
{
    return PartRead() && !MoreParts();
}

// The head is three lines, the third of which is skipped. For "7\nCONTINUE\n10 20\nabc" the handle
// becomes 7, more parts are expected and "abc" is left to read.
void ParseHeader(zemobjects::Database &database)
{
    Q_UNUSED(database);
    Reader &reader = State();
    reader.position = 1;
    reader.handle = basic::CLng(basic::Trim(ZEMServer::GetLine(reader.data, reader.position)));
    reader.continueWord = basic::Trim(ZEMServer::GetLine(reader.data, reader.position));
    ZEMServer::GetLine(reader.data, reader.position);
}

bool OpenFirst(zemobjects::Database &database, const QString &name)
{
    // Must come before the assignments below, which overwrite the handle that the closing command
    // needs.
    CloseAbandoned();
    Reader &reader = State();
    reader.handle = 0;
    reader.fileName = name;
    EndReading();
    Result result;
    if (!database.Command(QStringLiteral("file_getfirst ") + name, &result))
        return false;
    reader.owner = &database;
    reader.ownerAlive = database.weak_from_this();
    reader.data = result.Data();
    ParseHeader(database);
    // Passes over a first part without content, so that AtEnd can be asked right after opening.
    FetchWhileRead(database);
    return true;
}

// From "ab\r\ncd" the first call gives "ab" and moves position from 1 to 5. The second gives "cd",
// sets unterminated and moves position to 7, one past the six characters.
bool TakeLine(QString &text, bool &unterminated)
{
    text.clear();
    unterminated = false;
    Reader &reader = State();
    if (PartRead())
        return false;
    const qsizetype from = reader.position - 1;
    const qsizetype lineFeed = reader.data.indexOf(u'\n', from);
    if (lineFeed < 0) {
        text = reader.data.mid(from);
        reader.position = qint32(reader.data.size() + 1);
        unterminated = true;
        return true;
    }
    qsizetype end = lineFeed;
    // The lower bound keeps the test inside this line: in an empty line, the character before the
    // line feed belongs to the previous line or does not exist.
    if (end > from && reader.data.at(end - 1) == u'\r')
        --end;
    text = reader.data.mid(from, end - from);
    reader.position = qint32(lineFeed + 2);
    return true;
}

bool TakeRest(QString &text)
{
    text.clear();
    Reader &reader = State();
    if (PartRead())
        return false;
    text = reader.data.mid(reader.position - 1);
    reader.position = qint32(reader.data.size() + 1);
    return true;
}

bool FetchNext(zemobjects::Database &database)
{
    Reader &reader = State();
    if (!MoreParts())
        return false;
    // Counts over the whole file and across calls, unlike the counters in the loops; OpenFirst
    // starts again at 0 through EndReading.
    if (++reader.parts > detail::MaxReplyParts) {
        // A file that never ends.
        GiveBack(database);
        return false;
    }
    Result result;
    if (!database.Command(QStringLiteral("file_getnext ") + reader.fileName + u' '
                              + QString::number(reader.handle),
                          &result)) {
        // The reading ends here, as if the file had ended.
        EndReading();
        return false;
    }
    // Unread text of the old part is lost here, so the callers in this namespace use it up first.
    reader.data = result.Data();
    ParseHeader(database);
    return true;
}

bool ReadLine(zemobjects::Database &database, QString &text)
{
    bool unterminated = false;
    if (!TakeLine(text, unterminated))
        return false;
    // Joins a line cut by a part boundary: "abc" at the end of one part and "def\n" at the start
    // of the next give "abcdef". If no further part can be fetched, the text collected so far is
    // the line, which also covers a last line without a line feed.
    for (int parts = 0, emptyParts = 0; unterminated && emptyParts < MaxEmptyParts
                                        && parts < detail::MaxReplyParts && FetchNext(database);
         ++parts) {
        QString rest;
        bool restUnterminated = true;
        if (TakeLine(rest, restUnterminated)) {
            text += rest;
            unterminated = restUnterminated;
        } else {
            ++emptyParts; // the line goes on in a later part
        }
    }
    FetchWhileRead(database);
    return true;
}

bool ReadRest(zemobjects::Database &database, QString &text)
{
    if (!TakeRest(text))
        return false;
    FetchWhileRead(database);
    return true;
}

bool CloseFile(zemobjects::Database &database)
{
    Reader &reader = State();
    if (AtEnd())
        return true;
    // When the command fails, handle and text are kept, so the file still counts as being read and
    // the next OpenFirst tries to close it again.
    if (!database.Command(QStringLiteral("file_close ") + QString::number(reader.handle)))
        return false;
    reader.handle = 0;
    EndReading();
    return true;
}

bool ReadList(zemobjects::Database &database, zemobjects::Files &files, const QString &parentName)
{
    const QString tab = QStringLiteral("\t");
    if (parentName.isEmpty()) {
        Result result;
        if (!database.Command(QStringLiteral("file_getlist"), &result))
            return false;
        result.SkipLine();
        while (!result.EndOfData()) {
            QString fields[7];
            for (QString &field : fields)
                field = result.GetField1(tab);
            result.NextLine();
            if (!fields[0].isEmpty())
                files.AddItem(NewEntry(fields[0], fields[1], fields[2], fields[3], fields[4],
                                       fields[5], fields[6]),
                              fields[0]);
        }
        return true;
    }

    if (!OpenFirst(database, parentName))
        return false;
    bool first = true;
    while (!AtEnd()) {
        QString line;
        if (!ReadLine(database, line))
            break;
        // The exchange has to stand first: if an empty first line skipped it, the flag would stay
        // set and the next line would be dropped too.
        if (std::exchange(first, false) || line.isEmpty())
            continue;
        QString fields[7];
        qint32 position = 1;
        for (QString &field : fields)
            field = basic::Trim(ZEMServer::GetField(line, tab, position));
        // Cuts off the folder name and one separator. With parentName "ab", the field "ab/c" gives
        // "c", and "ab//c" gives "c" with the prefix "/". A field no longer than that gives an
        // empty name and is skipped below.
        QString name = fields[0].mid(parentName.size() + 1);
        QString prefix;
        if (name.startsWith(u'/') || name.startsWith(u'\\')) {
            prefix = name.left(1);
            name.remove(0, 1);
        }
        if (name.isEmpty())
            continue;
        auto file = NewEntry(name, fields[1], fields[2], fields[3], fields[4], fields[5], fields[6]);
        file->SetPrefix(prefix);
        files.AddItem(file, name);
    }
    return CloseFile(database);
}

} // namespace zemobjects::ZEMSRVFile
