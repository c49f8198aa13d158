/*
 * Keeps the data of one database user and passes reads and changes on to ZEMSRVUser, with the
 * Database that the parent collection leads to. A successful Save, Create or password change ends
 * with Refresh, so the object then holds what the server reports. Save, Create and Delete check
 * their input before the call that changes the server. The two rights lists are made on first use
 * and point back to this user.
 */
#include "objects/configuration/User.h"

#include "objects/configuration/CommandText_p.h"
#include "objects/configuration/UserRight.h"
#include "objects/configuration/UserRights.h"
#include "objects/configuration/Users.h"
#include "objects/configuration/ZEMSRVUser.h"
#include "objects/session/Database.h"
#include "objects/session/SessionErrors_p.h"

namespace zemobjects {

using namespace Qt::StringLiterals;

namespace {

// The order must match SQLUserModeConstants, since the index is cast to the mode and back: 1 is
// RESOURCE.
constexpr const char16_t *ModeWords[] = {u"DBA", u"RESOURCE", u"STANDARD"};

} // namespace

zemobjects::Database *User::Database() const
{
    return m_parent ? m_parent->Database() : nullptr;
}

std::shared_ptr<UserRights> User::ServerRights()
{
    // Made on first use; RightsString takes a missing list as empty and so needs none.
    if (!m_serverRights) {
        m_serverRights = std::make_shared<UserRights>();
        m_serverRights->SetParent(this);
    }
    return m_serverRights;
}

std::shared_ptr<UserRights> User::GUIRights()
{
    if (!m_guiRights) {
        m_guiRights = std::make_shared<UserRights>();
        m_guiRights->SetParent(this);
    }
    return m_guiRights;
}

QString User::SQLUserModeString() const
{
    const int mode = m_sqlUserMode;
    return mode >= 0 && mode < 3 ? QString::fromUtf16(ModeWords[mode]) : QString();
}

void User::SetSQLUserModeString(const QString &mode)
{
    // An unknown word leaves the mode as it is, while SetUserTypeStr falls back to zemUTDefault.
    const QString upper = mode.toUpper();
    for (int index = 0; index < 3; ++index) {
        if (upper == ModeWords[index]) {
            m_sqlUserMode = SQLUserModeConstants(index);
            return;
        }
    }
}

void User::SetUserTypeStr(const QString &type)
{
    const QString upper = type.toUpper();
    m_userType = upper == u"ZEM" ? zemUTZEM : upper == u"DBA" ? zemUTDBA : zemUTDefault;
}

namespace {

QString RightsString(const std::shared_ptr<UserRights> &rights)
{
    if (!rights)
        return QString();
    QStringList parts;
    for (const auto &right : *rights)
        parts.append(right->Right());
    return parts.join(u',');
}

} // namespace

QString User::ServerRightsString() const
{
    return RightsString(m_serverRights);
}

QString User::GUIRightsString() const
{
    return RightsString(m_guiRights);
}

bool User::Refresh()
{
    zemobjects::Database *database = Database();
    if (!database)
        return false;
    if (!ZEMSRVUser::CheckName(*database, m_name))
        return false;
    if (!ZEMSRVUser::GetUser(*database, *this)) {
        detail::CopySessionError(*database);
        return false;
    }
    return true;
}

bool User::Save(bool SecondPwd, bool SystemPwd)
{
    zemobjects::Database *database = Database();
    if (!database || !ZEMSRVUser::CheckPut(*database, *this, SecondPwd, SystemPwd))
        return false;
    if (!ZEMSRVUser::PutUser(*database, *this, SecondPwd, SystemPwd)) {
        detail::CopySessionError(*database);
        return false;
    }
    // False can therefore also mean that the change was written but could not be read back.
    return Refresh();
}

bool User::ChangeAndRefresh(bool (*put)(zemobjects::Database &, zemobjects::User &))
{
    zemobjects::Database *database = Database();
    if (!database)
        return false;
    // Refresh runs only after a successful put.
    return detail::CallFillingError(*database, [&] { return put(*database, *this); }) && Refresh();
}

bool User::ChangePassword()
{
    return ChangeAndRefresh(&ZEMSRVUser::PutPassword);
}

bool User::ChangeSecondPassword()
{
    return ChangeAndRefresh(&ZEMSRVUser::PutSecondPassword);
}

bool User::ChangeSystemPassword()
{
    return ChangeAndRefresh(&ZEMSRVUser::PutSystemPassword);
}

bool User::Create()
{
    zemobjects::Database *database = Database();
    // All checks, that of the password included, come before CreateUser, so refused input creates
    // no user.
    if (!database || !ZEMSRVUser::CheckPut(*database, *this, true, true)
        || !ZEMSRVUser::CheckPassword(*database, m_password))
        return false;
    if (!ZEMSRVUser::CreateUser(*database, *this)) {
        detail::CopySessionError(*database);
        return false;
    }
    return Save(true, true);
}

bool User::Delete()
{
    zemobjects::Database *database = Database();
    if (!database || !ZEMSRVUser::CheckName(*database, m_name))
        return false;
    if (!ZEMSRVUser::DeleteUser(*database, *this)) {
        detail::CopySessionError(*database);
        return false;
    }
    // This object may be the one removed; the name must outlive its clean-up.
    const QString name = m_name;
    database->Users()->RemoveByName(name);
    return true;
}

void User::CopyRights(UserRights &target, const std::shared_ptr<UserRights> &source)
{
    // Emptied first: without a source the target ends up empty, and the source must be another
    // list, or nothing would be left to copy.
    target.Clear();
    if (!source)
        return;
    for (const auto &right : *source) {
        // Each right is copied, so a later change to a right of one user does not reach the other.
        auto copy = std::make_shared<UserRight>();
        copy->SetName(right->Name());
        copy->SetValue(right->Value());
        copy->SetDescription(right->Description());
        target.AddItem(copy, copy->Name());
    }
}

void User::InitServerRights(zemobjects::User *user)
{
    // Reads the other user's member and not ServerRights(), so no list is made for it; a null user
    // clears the rights of this one.
    CopyRights(*ServerRights(), user ? user->m_serverRights : nullptr);
}

void User::InitGUIRights(zemobjects::User *user)
{
    CopyRights(*GUIRights(), user ? user->m_guiRights : nullptr);
}

void User::CleanUp()
{
    // Goes over the addresses so that reset acts on the members. CleanUp comes first, as a caller
    // may still hold the list and reset would only give up this user's share.
    for (std::shared_ptr<UserRights> *rights : {&m_serverRights, &m_guiRights}) {
        if (*rights)
            (*rights)->CleanUp();
        rights->reset();
    }
    m_parent = nullptr;
}

} // namespace zemobjects
