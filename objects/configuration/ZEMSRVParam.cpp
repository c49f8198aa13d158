/*
 * Puts together the param_ commands, sends them through Database::Command and cuts the replies
 * into values. Names and values are checked before they are joined, since a stray blank or quote
 * would shift the words of a command. The release of the server decides the wording:
 * HasVolumeWords picks the volume commands, QuotesValues the form of values, and Put adds options
 * only for certain instances. No state is kept here; after a failed check or commit,
 * ParseCheckError takes the outcome from the session, so no other command may come in between.
 */
#include "objects/configuration/ZEMSRVParam.h"

#include "objects/configuration/CommandText_p.h"
#include "objects/session/Database.h"
#include "objects/session/Result.h"
#include "objects/session/Version.h"
#include "objects/session/ZEMServer.h"
#include "objects/session/modCheckCommands.h"

#include "platform/basic/Basic.h"

namespace zemobjects::ZEMSRVParam {

using namespace Qt::StringLiterals;

namespace {

// The one return code whose error data ParseCheckError takes apart.
constexpr qint32 CheckErrorCode = -24973;
const QString Crlf = QStringLiteral("\r\n");

// A missing version counts as 0, so such a server is addressed with the older volume words.
qint32 VersionNumber(zemobjects::Database &database)
{
    const auto version = database.Version();
    return version ? version->Number() : 0;
}

// " <comment in double quotes>", or nothing for an empty comment.
QString CommentPart(const QString &comment)
{
    const QString text = detail::CommentText(comment);
    // The leading blank belongs to the result, so callers append it without a separator of their
    // own.
    return text.isEmpty() ? QString() : u" \"" + text + u'"';
}

// A word of a volume command (class, type letter, size): empty or one word.
bool IsOptionalWord(const QString &text)
{
    return text.isEmpty() || detail::IsCommandWord(text);
}

// Both words are passed with their trailing blank, because the number follows directly.
QString VolumeWord(zemobjects::Database &database, const char16_t *newer, const char16_t *older)
{
    return QString::fromUtf16(HasVolumeWords(database) ? newer : older);
}

} // namespace

// The comment is tested in the form that CommentPart sends. It is left out of the second check
// because CommentPart puts it in quotes on each release, while the value is quoted only on some.
bool CheckPut(zemobjects::Database &database, const QString &name, const QString &value,
              const QString &comment)
{
    return detail::CheckCommandTexts(database, {{u"parameter name", name, true},
                                                {u"parameter value", value},
                                                {u"comment", detail::CommentText(comment)}})
           && detail::CheckQuotableValues(database, {{u"parameter value", value}});
}

bool CheckVolume(zemobjects::Database &database, const QString &classWord, const QString &location,
                 const QString &type, const QString &size)
{
    // Empty words pass. For the first word that is neither empty nor a single word,
    // CheckCommandTexts is called to set the error that names it, and its result ends the check.
    for (const QString &word : {classWord, type, size}) {
        if (!IsOptionalWord(word))
            return detail::CheckCommandTexts(database, {{u"volume setting", word, true}});
    }
    // The location may contain a blank, unlike the three words above, but only where the release
    // takes quoted values.
    return detail::CheckCommandTexts(database, {{u"volume location", location}})
           && detail::CheckQuotableValues(database, {{u"volume location", location}});
}

bool QuotesValues(zemobjects::Database &database)
{
    return detail::TakesQuotedValues(database);
}

bool HasVolumeWords(zemobjects::Database &database)
{
    return VersionNumber(database) >= zemVersion7404;
}

QString QuoteValue(zemobjects::Database &database, const QString &value)
{
    return detail::CommandValue(value, QuotesValues(database));
}

// Takes just the first line of the reply; value keeps its old content when the result is false.
bool GetValue(zemobjects::Database &database, const QString &name, QString &value)
{
    if (!detail::CheckCommandTexts(database, {{u"parameter name", name, true}}))
        return false;
    Result result;
    if (!database.Command(u"param_getvalue " + name, &result))
        return false;
    value = result.GetLine();
    return true;
}

// The reply gives type, default and value in that order, then properties up to the line HELP, help
// up to the line EXPLAIN, and the explanation. After the first three lines, "X=1", "HELP", "h1",
// "h2", "EXPLAIN", "e1" give the properties "X=1\n", the help "h1\r\nh2" and the explanation "e1".
// On failure the output texts are left as they were.
bool GetFull(zemobjects::Database &database, const QString &name, QString &value, QString &type,
             QString &defaultValue, QString &help, QString &explain, QString &properties)
{
    if (!detail::CheckCommandTexts(database, {{u"parameter name", name, true}}))
        return false;
    Result result;
    if (!database.Command(u"param_getfull " + name, &result))
        return false;
    type = result.GetLine();
    defaultValue = result.GetLine();
    value = result.GetLine();
    properties.clear();
    help.clear();
    explain.clear();
    // The loop consumes the marker line without storing it. If HELP does not come, the remaining
    // lines all count as properties, and help and explain end up empty.
    while (!result.EndOfData()) {
        const QString line = result.GetLine();
        if (line == u"HELP")
            break;
        properties += line + u'\n';
    }
    QStringList helpLines;
    while (!result.EndOfData()) {
        const QString line = result.GetLine();
        if (line == u"EXPLAIN")
            break;
        helpLines.append(line);
    }
    // Joining puts breaks between the lines and none after the last, unlike the properties.
    help = helpLines.join(Crlf);
    QStringList explainLines;
    while (!result.EndOfData())
        explainLines.append(result.GetLine());
    explain = explainLines.join(Crlf);
    return true;
}

bool Put(zemobjects::Database &database, const QString &name, const QString &value,
         const QString &comment, bool permanent, bool running)
{
    if (!CheckPut(database, name, value, comment))
        return false;
    QString command = QStringLiteral("param_put");
    // On other instances both flags are dropped without an error, and the plain command is sent.
    if (modCheckCommands::IsOnlineVersion760012(&database)) {
        if (permanent)
            command += u" -permanent";
        if (running)
            command += u" -running";
    }
    // The options have to stand before the name. A permanent change with a comment reads:
    // param_put -permanent NAME "5" "why".
    command += u' ' + name + u' ' + QuoteValue(database, value) + CommentPart(comment);
    return database.Command(command);
}

bool DirectPut(zemobjects::Database &database, const QString &name, const QString &value,
               const QString &comment)
{
    if (!CheckPut(database, name, value, comment))
        return false;
    return database.Command(u"param_directput " + name + u' ' + QuoteValue(database, value)
                            + CommentPart(comment));
}

void ParseCheckError(zemobjects::Database &database, ZEMParameterStatusConstants &status,
                     QString &badParam, QString &userValue, QString &compValue)
{
    badParam.clear();
    userValue.clear();
    compValue.clear();
    // The texts are already emptied here, so an early return cannot leave values from an earlier
    // check behind.
    const auto session = database.GetZEMServer();
    if (!session || session->ReturnCode() != CheckErrorCode)
        return;
    const QString data = session->ErrorData();
    qint32 position = 1;
    // The data starts with the parameter and the kind of problem, split by a tab, followed by one
    // line each for the user's and the computed value. "ABC\tconstraint", "5", "8" give badParam
    // "ABC", userValue "5", compValue "8" and the status zemPSConstraint.
    const QString first = platform::basic::Trim(ZEMServer::GetLine(data, position));
    userValue = platform::basic::Trim(ZEMServer::GetLine(data, position));
    compValue = platform::basic::Trim(ZEMServer::GetLine(data, position));
    qint32 fieldPosition = 1;
    badParam = platform::basic::Trim(ZEMServer::GetField(first, u"\t"_s, fieldPosition));
    const QString kind
        = platform::basic::Trim(ZEMServer::GetField(first, u"\t"_s, fieldPosition)).toUpper();
    // The kind was put in upper case above, so its spelling does not matter. Another word leaves
    // status unchanged, so the caller should set it beforehand.
    if (kind == u"REQUEST")
        status = zemPSRequest;
    else if (kind == u"CONSTRAINT")
        status = zemPSConstraint;
    else if (kind == u"MANDATORY")
        status = zemPSMandatory;
    else if (kind == u"UNKNOWN")
        status = zemPSUnknown;
}

// On success status and the three texts are not touched; they mean something only after a false
// result.
bool CheckAll(zemobjects::Database &database, const QString &group,
              ZEMParameterStatusConstants &status, QString &badParam, QString &userValue,
              QString &compValue)
{
    // The group word comes from the server's own description of the parameter.
    if (database.Command(u"param_checkall " + group))
        return true;
    ParseCheckError(database, status, badParam, userValue, compValue);
    return false;
}

bool CommitSession(zemobjects::Database &database, ZEMParameterStatusConstants &status,
                   QString &badParam, QString &userValue, QString &compValue, bool noClose)
{
    // Without the extra word the command goes out in its short form; the flag changes nothing else
    // here.
    if (database.Command(noClose ? u"param_commitsession NOCLOSE"_s : u"param_commitsession"_s))
        return true;
    ParseCheckError(database, status, badParam, userValue, compValue);
    return false;
}

bool InitFile(zemobjects::Database &database, const QString &instanceType)
{
    // An empty type is allowed and leads to param_init without an argument.
    if (!IsOptionalWord(instanceType)
        && !detail::CheckCommandTexts(database, {{u"instance type", instanceType, true}}))
        return false;
    return database.Command(instanceType.isEmpty() ? u"param_init"_s
                                                   : u"param_init " + instanceType);
}

bool CopyFile(zemobjects::Database &database, const QString &sourceDatabase)
{
    if (!detail::CheckCommandTexts(database, {{u"source database", sourceDatabase, true}}))
        return false;
    return database.Command(u"param_copy " + sourceDatabase);
}

// False can mean that no line matched or that the command failed.
bool FileVersionExists(zemobjects::Database &database, qint32 version)
{
    Result result;
    if (!database.Command(u"param_versions"_s, &result))
        return false;
    const QString suffix = platform::basic::FormatZeroPadded(version, 2);
    while (!result.EndOfData()) {
        const QString line = result.GetLine();
        if (line.isEmpty())
            continue;
        // Stands after the test for empty lines, so that a reply with nothing but blank lines does
        // not count as a stored version.
        if (version == 0)
            return true;
        // Version 3 gives the suffix "03", so a line ending in ".03" matches and one ending in
        // ".13" does not. The size test protects the access to the third character from the end.
        if (line.size() >= 3 && line.at(line.size() - 3) == u'.' && line.right(2) == suffix)
            return true;
    }
    return false;
}

bool RestoreFile(zemobjects::Database &database, qint32 version)
{
    // The number goes out without the zero padding that FileVersionExists uses for its comparison:
    // 3 is sent as "3".
    return database.Command(u"param_restore " + QString::number(version));
}

bool RemoveFile(zemobjects::Database &database)
{
    return database.Command(u"param_rmfile"_s);
}

bool GetVolume(zemobjects::Database &database, qint32 number, const QString &classWord,
               QString &location, QString &type, QString &size)
{
    if (!IsOptionalWord(classWord)
        && !detail::CheckCommandTexts(database, {{u"volume class", classWord, true}}))
        return false;
    Result result;
    // An empty class leaves just the blank after the number. The outputs are assigned only after
    // the command has succeeded.
    if (!database.Command(VolumeWord(database, u"param_getvolume ", u"param_getdevspace ")
                              + QString::number(number) + u' ' + classWord,
                          &result))
        return false;
    location = result.GetLine();
    type = result.GetLine();
    size = result.GetLine();
    return true;
}

bool AddVolume(zemobjects::Database &database, qint32 number, const QString &classWord,
               const QString &location, const QString &type, const QString &size)
{
    if (!CheckVolume(database, classWord, location, type, size))
        return false;
    // Only the location goes through QuoteValue; the other words were limited to one word or
    // nothing by CheckVolume. An empty word still leaves its separating blank in the command.
    return database.Command(VolumeWord(database, u"param_addvolume ", u"param_adddevspace ")
                            + QString::number(number) + u' ' + classWord + u' '
                            + QuoteValue(database, location) + u' ' + type + u' ' + size);
}

bool DeleteVolume(zemobjects::Database &database, qint32 number, const QString &classWord)
{
    if (!IsOptionalWord(classWord)
        && !detail::CheckCommandTexts(database, {{u"volume class", classWord, true}}))
        return false;
    return database.Command(VolumeWord(database, u"param_delvolume ", u"param_deldevspace ")
                            + QString::number(number) + u' ' + classWord);
}

} // namespace zemobjects::ZEMSRVParam
