/*
 * Turns calls on the collection into server commands, sent through the Database directly or by way
 * of ZEMSRVParam. OpenParams starts the session, InitParams and CopyParams reach it through
 * PrepareNewFile, and CheckParams commits the changed set, which has to happen before CloseParams
 * aborts the session. Group reads go through ReadList, which fetches the names with one command
 * and then refreshes each Parameter on its own. m_open, m_initialized and m_checked carry the
 * state between these calls.
 */
#include "objects/configuration/Parameters.h"

#include "objects/configuration/CommandText_p.h"
#include "objects/configuration/Parameter.h"
#include "objects/configuration/ZEMSRVParam.h"
#include "objects/session/Database.h"
#include "objects/session/Result.h"
#include "objects/session/SessionErrors_p.h"

#include "platform/basic/Basic.h"

namespace zemobjects {

using namespace Qt::StringLiterals;

QString Parameters::GroupName(qint32 Group)
{
    switch (Group) {
    case zemPGGeneral:
        return u"GENERAL"_s;
    case zemPGExtended:
        return u"EXTENDED"_s;
    case zemPGSupport:
        return u"SUPPORT"_s;
    default:
        return QString();
    }
}

QString Parameters::GroupList(qint32 Groups)
{
    // The groups add up: 0 gives "GROUP=GENERAL", 1 gives "GROUP=GENERAL,EXTENDED" and 2 appends
    // ",SUPPORT" as well. RefreshParams builds its own text because it wants a single group.
    QString list = u"GROUP=GENERAL"_s;
    if (Groups > 0)
        list += u",EXTENDED"_s;
    if (Groups >= 2)
        list += u",SUPPORT"_s;
    return list;
}

void Parameters::CleanUp()
{
    Clear();
    m_parent = nullptr;
}

std::shared_ptr<Parameter> Parameters::NewParameter(const QString &name)
{
    auto parameter = std::make_shared<Parameter>();
    parameter->SetParent(this);
    parameter->SetName(name);
    return parameter;
}

void Parameters::AddItem(std::shared_ptr<Parameter> parameter, const QString &key)
{
    parameter->SetParent(this);
    m_list.Add(std::move(parameter), key);
}

std::shared_ptr<Parameter> Parameters::Item(const QString &Index)
{
    if (m_list.Exists(Index))
        return m_list.Item(Index);
    auto parameter = NewParameter(Index);
    // An empty name cannot be a key: such a parameter is handed out without being held.
    if (!Index.isEmpty())
        m_list.Add(parameter, Index);
    return parameter;
}

std::shared_ptr<Parameter> Parameters::Item(qint32 Index)
{
    if (m_list.Exists(Index))
        return m_list.Item(Index);
    // A position outside the list turns into a name: on an empty collection Item(7) adds a
    // parameter named "7", and a second Item(7) finds it by that key.
    return Item(QString::number(Index));
}

bool Parameters::Fail()
{
    // Dereferences m_parent, so callers test the pointer first.
    detail::CopySessionError(*m_parent);
    return false;
}

bool Parameters::ReadList(const QString &selection)
{
    Result result;
    if (!m_parent->Command(u"param_extgetall "_s + selection, &result))
        return Fail();
    while (!result.EndOfData()) {
        const QString line = result.GetLine();
        // The name is the text before the first tab, or the whole line when there is no tab. Item
        // then reuses a held parameter or adds a new one, so repeated reads create no duplicates.
        const QString name = platform::basic::Trim(line.section(u'\t', 0, 0));
        if (name.isEmpty())
            continue;
        if (!Item(name)->Refresh(false, false))
            return false;
    }
    return true;
}

bool Parameters::OpenParams(ZEMParameterGroupsConstants Groups)
{
    if (m_open)
        return true;
    if (!m_parent)
        return false;
    m_initialized = false;
    m_checked = false;
    if (!m_parent->Command(u"param_startsession"_s))
        return Fail();
    // Set before the groups are read: when ReadList fails, the session is still open and the
    // caller has to close it.
    m_open = true;
    if (Groups == zemPGNone)
        return true;
    return ReadList(GroupList(Groups));
}

bool Parameters::RefreshParams(qint32 Groups)
{
    if (!m_parent)
        return false;
    QString selection;
    switch (Groups) {
    case zemPGGeneral:
        selection = u"GROUP=GENERAL"_s;
        break;
    case zemPGExtended:
        selection = u"GROUP=EXTENDED"_s;
        break;
    case zemPGSupport:
        selection = u"GROUP=SUPPORT"_s;
        break;
    case zemPGInfo:
        selection = u"GROUP=INFO"_s;
        break;
    case zemPGNone:
        break;
    default:
        selection = u"GROUP="_s;
        break;
    }
    return ReadList(selection);
}

bool Parameters::PrepareNewFile()
{
    if (m_open)
        CloseParams();
    // Version 0 has to be gone before the session starts; removal is tried only when that version
    // exists.
    if (ZEMSRVParam::FileVersionExists(*m_parent, 0) && !ZEMSRVParam::RemoveFile(*m_parent))
        return Fail();
    return OpenParams(zemPGNone);
}

bool Parameters::InitParams(ZEMDatabaseInstanceTypeConstants InstanceType,
                            ZEMParameterGroupsConstants Groups)
{
    if (!m_parent || !PrepareNewFile())
        return false;
    m_parent->SetInstanceType(InstanceType);
    if (!ZEMSRVParam::InitFile(*m_parent, m_parent->InstanceTypeStr()))
        return Fail();
    // Must follow PrepareNewFile, whose OpenParams resets the flag. It makes CloseParams run the
    // check if nobody has done so by then.
    m_initialized = true;
    if (Groups == zemPGNone)
        return true;
    return ReadList(GroupList(Groups));
}

bool Parameters::CopyParams(const QString &SourceDatabaseName, ZEMParameterGroupsConstants Groups)
{
    if (!m_parent)
        return false;
    // Tested before PrepareNewFile, so a rejected name leaves the open session and the present
    // file untouched.
    if (!detail::CheckCommandTexts(*m_parent, {{u"source database", SourceDatabaseName, true}}))
        return false;
    if (!PrepareNewFile())
        return false;
    if (!ZEMSRVParam::CopyFile(*m_parent, SourceDatabaseName))
        return Fail();
    // A copied set that the server rejects is no success.
    if (!CheckParams())
        return false;
    if (Groups == zemPGNone)
        return true;
    return ReadList(GroupList(Groups));
}

bool Parameters::CheckParams()
{
    if (!m_parent)
        return false;
    // Reset first, so that the outcome of an earlier check cannot be taken for this one.
    m_status = zemPSOK;
    m_badParam.clear();
    m_userValue.clear();
    m_compValue.clear();
    if (!ZEMSRVParam::CheckAll(*m_parent, GroupName(zemPGExtended), m_status, m_badParam,
                               m_userValue, m_compValue))
        return Fail();
    // Set between check and commit: if the commit fails, CloseParams does not repeat the check.
    m_checked = true;
    if (!ZEMSRVParam::CommitSession(*m_parent, m_status, m_badParam, m_userValue, m_compValue,
                                    true))
        return Fail();
    return true;
}

// CheckParams also commits, so a set begun by InitParams and not yet checked gets its write here,
// ahead of the abort. Changes in a plain OpenParams session are dropped unless they were committed
// earlier.
bool Parameters::CloseParams()
{
    if (!m_parent)
        return false;
    // The session ends also when this check fails; its error stays in LastError unless the
    // end fails too.
    if (m_initialized && !m_checked)
        CheckParams();
    if (!m_parent->Command(u"param_abortsession"_s))
        return Fail();
    m_open = false;
    return true;
}

bool Parameters::GetParameter(const QString &sName, QString &sValue, bool bLastValue)
{
    if (!m_parent)
        return false;
    // A held parameter is refreshed in place; for a name that is not held a temporary one is used,
    // so asking for a value does not make the list grow.
    const std::shared_ptr<Parameter> parameter
        = !sName.isEmpty() && m_list.Exists(sName) ? m_list.Item(sName) : NewParameter(sName);
    if (!parameter->Refresh(!bLastValue, false))
        return false;
    sValue = bLastValue ? parameter->LastValue() : parameter->Value();
    return true;
}

bool Parameters::Changed(bool &bChanged)
{
    bChanged = false;
    QString value;
    if (!GetParameter(u"__PARAM_CHANGED___"_s, value, false))
        return false;
    bChanged = platform::basic::Val(value) != 0;
    return true;
}

bool Parameters::AddVolume(qint32 Number, const QString &mode, const QString &Name,
                           const QString &DeviceType, const QString &Size)
{
    if (!m_parent || !ZEMSRVParam::CheckVolume(*m_parent, mode, Name, DeviceType, Size))
        return false;
    if (!ZEMSRVParam::AddVolume(*m_parent, Number, mode, Name, DeviceType, Size))
        return Fail();
    return true;
}

bool Parameters::DeleteVolume(qint32 Number, const QString &mode)
{
    // A deletion is identified by number and mode, so the other texts are passed empty.
    if (!m_parent || !ZEMSRVParam::CheckVolume(*m_parent, mode, QString(), QString(), QString()))
        return false;
    if (!ZEMSRVParam::DeleteVolume(*m_parent, Number, mode))
        return Fail();
    return true;
}

bool Parameters::FileExists(qint32 Version)
{
    return m_parent && ZEMSRVParam::FileVersionExists(*m_parent, Version);
}

bool Parameters::FileRemove()
{
    if (!m_parent)
        return false;
    if (m_open)
        CloseParams();
    // The held values belong to the file about to be removed, so the list is emptied even if the
    // removal then fails.
    Clear();
    if (!ZEMSRVParam::RemoveFile(*m_parent))
        return Fail();
    return true;
}

bool Parameters::FileRestore(qint32 Version)
{
    if (!m_parent)
        return false;
    if (m_open)
        CloseParams();
    Clear();
    if (!ZEMSRVParam::RestoreFile(*m_parent, Version))
        return Fail();
    return true;
}

} // namespace zemobjects
