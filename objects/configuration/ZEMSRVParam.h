#pragma once

#include "objects/configuration/Parameters.h"

#include <QString>

namespace zemobjects {

class Database;

// The commands of the parameter file and the parameter session ("param_..."). Each procedure
// sends one command through Database::Command and is true when the server answered with
// success. They leave LastError to the calling object, except that a text that cannot be sent
// safely (a double quote or a line break in it, a blank in a name) is refused without sending:
// then LastError holds a library error and the result is false. Callers that copy the
// session's error after a failure run the Check functions first.
namespace ZEMSRVParam {

// True when the texts can be sent (a value or location with a blank only where QuotesValues);
// else LastError holds a library error.
bool CheckPut(zemobjects::Database &database, const QString &name, const QString &value,
              const QString &comment);
bool CheckVolume(zemobjects::Database &database, const QString &classWord, const QString &location,
                 const QString &type, const QString &size);

bool GetValue(zemobjects::Database &database, const QString &name, QString &value);
// properties: the property lines, each followed by a line feed.
bool GetFull(zemobjects::Database &database, const QString &name, QString &value, QString &type,
             QString &defaultValue, QString &help, QString &explain, QString &properties);
// The options only on an ONLINE instance of 7.6.00.12 or later; the value quoted by release.
bool Put(zemobjects::Database &database, const QString &name, const QString &value,
         const QString &comment, bool permanent, bool running);
bool DirectPut(zemobjects::Database &database, const QString &name, const QString &value,
               const QString &comment);
bool CheckAll(zemobjects::Database &database, const QString &group,
              ZEMParameterStatusConstants &status, QString &badParam, QString &userValue,
              QString &compValue);
bool CommitSession(zemobjects::Database &database, ZEMParameterStatusConstants &status,
                   QString &badParam, QString &userValue, QString &compValue, bool noClose);
bool InitFile(zemobjects::Database &database, const QString &instanceType);
bool CopyFile(zemobjects::Database &database, const QString &sourceDatabase);
// Version 0: any stored version.
bool FileVersionExists(zemobjects::Database &database, qint32 version);
bool RestoreFile(zemobjects::Database &database, qint32 version);
bool RemoveFile(zemobjects::Database &database);
bool GetVolume(zemobjects::Database &database, qint32 number, const QString &classWord,
               QString &location, QString &type, QString &size);
bool AddVolume(zemobjects::Database &database, qint32 number, const QString &classWord,
               const QString &location, const QString &type, const QString &size);
bool DeleteVolume(zemobjects::Database &database, qint32 number, const QString &classWord);
// The outcome of a failed check or commit from the session's error data (-24973); for another
// return code the three texts are emptied and status is left as it was.
void ParseCheckError(zemobjects::Database &database, ZEMParameterStatusConstants &status,
                     QString &badParam, QString &userValue, QString &compValue);
// The value in double quotes from 7.6, and from 7.5 with patch 12 or later; else unchanged
// (a value with a blank cannot go to such a release: the checks refuse it).
QString QuoteValue(zemobjects::Database &database, const QString &value);
// True where QuoteValue quotes every value.
bool QuotesValues(zemobjects::Database &database);
// "param_addvolume" from 7.4.04, else "param_adddevspace" (and the like for get and delete).
bool HasVolumeWords(zemobjects::Database &database);

} // namespace ZEMSRVParam
} // namespace zemobjects
