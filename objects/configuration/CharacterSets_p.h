#pragma once

// Helpers shared by the mapping and the terminal character sets and their collections: the
// check of what goes into a statement, the paged read of the entries and the filling of a
// collection from the catalog.

#include "objects/configuration/ConfigStatements_p.h"

#include "platform/com/Collection.h"

#include <QString>

#include <memory>

namespace zemobjects::detail {

// False with a library error for a name that is no simple identifier or, withEntries, for the
// first entry that badEntry refuses.
template <class Entries, class BadEntry>
bool CheckCharSetInput(zemobjects::Database &database, const QString &name, const Entries &entries,
                       bool withEntries, BadEntry badEntry)
{
    if (!IsSimpleIdentifier(name))
        return RefuseInput(
            database, QStringLiteral("\"%1\" is not a valid name for a character set.").arg(name));
    for (qint32 index = 1; withEntries && index <= qint32(entries.size()); ++index) {
        if (badEntry(entries[size_t(index - 1)]))
            return RefuseInput(database,
                               QStringLiteral("Entry %1 of character set %2 holds a code that is "
                                              "not hexadecimal.")
                                   .arg(index)
                                   .arg(name));
    }
    return true;
}

// Runs a SELECT in the open SQL session and hands each line of all its parts to readLine with
// the line's number from 1; readLine returns false to stop with a failure. A failed SELECT or
// fetch calls onRequestFailure, then gives false.
template <class ReadLine, class OnRequestFailure>
bool ReadAllLines(zemobjects::Database &database, const QString &statement, ReadLine readLine,
                  OnRequestFailure onRequestFailure)
{
    Result result;
    bool more = false;
    if (!database.SQLExecute(statement, &result, &more)) {
        onRequestFailure();
        return false;
    }
    qint32 number = 1;
    for (int parts = 1;; ++parts) {
        while (!result.EndOfData()) {
            if (!readLine(result, number))
                return false;
            ++number;
            result.NextLine();
        }
        if (!more || parts >= MaxReplyParts)
            return true;
        if (!database.SQLFetch(result, &more)) {
            onRequestFailure();
            return false;
        }
    }
}

// Runs the SELECT of the names in the open SQL session, then releases it; no row is an empty
// list. On failure onFailure runs before the release and the error stays in LastError.
template <class OnFailure>
bool SelectNamesAndRelease(zemobjects::Database &database, const QString &statement, QString &rows,
                           OnFailure onFailure)
{
    bool noRows = false;
    bool ok = SelectAllParts(database, statement, rows, noRows);
    if (!ok && noRows)
        ok = database.LastError()->ClearIfSQLError(100);
    if (!ok)
        onFailure();
    return ReleaseSQLSession(database, ok);
}

// A set of the collection, named but not read and not added yet.
template <class Set, class Owner> std::shared_ptr<Set> NewCharSet(Owner *owner, const QString &name)
{
    auto set = std::make_shared<Set>();
    set->SetParent(owner);
    set->SetName(name);
    return set;
}

// A set for each name of the rows, read by read and added unless the name is in the collection
// already; false, and no further set, after the first read that fails.
template <class Set, class Owner, class Read>
bool AddCharSets(Owner *owner, platform::com::Collection<std::shared_ptr<Set>> &items,
                 const QString &rows, Read read)
{
    Result list;
    list.Begin(rows);
    bool result = true;
    while (!list.EndOfData() && result) {
        const QString name = list.GetField2();
        list.NextLine();
        // The parts of a paged reply are joined with a line end of their own.
        if (name.isEmpty())
            continue;
        const std::shared_ptr<Set> set = NewCharSet<Set>(owner, name);
        result = read(*set);
        if (!items.Exists(name))
            items.Add(set, name);
    }
    return result;
}

// CleanUp of the named set, then its removal; an unknown name throws AutomationError.
template <class Set>
void RemoveCharSet(platform::com::Collection<std::shared_ptr<Set>> &items, const QString &name)
{
    const std::shared_ptr<Set> set = items.Item(name);
    set->CleanUp();
    items.Remove(name);
}

} // namespace zemobjects::detail
