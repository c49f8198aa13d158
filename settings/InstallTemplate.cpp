/*
 * Holds the values of an install template and carries them to and from the InstallTemplate
 * element. Reading goes child by child through ReadChild in the order of the file, while WriteXml
 * uses a fixed order and leaves out texts that are empty, numbers that are zero and flags that are
 * off. The media, parameter and volume lists come into being on first access and are written only
 * if they exist. Each password is kept in plain form beside its stored form, so that a save
 * encodes only what has changed. Clear defines the state of a new template, and the constructor
 * relies on it.
 */
#include "settings/InstallTemplate.h"

#include "objects/session/Version.h"
#include "platform/basic/Basic.h"
#include "platform/codec/PasswordCodec.h"
#include "settings/modCommon_p.h"
#include "settings/modDBName_p.h"

#include <cstring>

namespace zemsettings {

using namespace modCommon;

namespace {

// The position of a word is the value of its constant, for writing and for reading alike, so the
// order must match the enumerations. The empty word at position 0 keeps a mode that is not set out
// of the file, because AppendIf skips empty text.
constexpr const char *ParamInitModeWords[] = {"", "INIT", "COPY", "RESTORE", "CURRENT"};
constexpr const char *InstanceTypeWords[]
    = {"", "OLTP", "AMBREL", "KIVORA", "OLAP", "OLAPARCHIVE", "TALVEN", "ARCHIVE"};
constexpr const char *InstallModeWords[] = {"", "INSTALL", "RESTORE"};

// Marks a password element whose text is the codec's stored form; an element without it
// holds a plain password of an older template.
constexpr char EncodedAttribute[] = "Encoded";

QString YesNo(bool value)
{
    return value ? QStringLiteral("YES") : QStringLiteral("NO");
}

// Accepts any case, so "Yes" is true; other text, such as "1" or an empty element, is false.
bool IsYes(const QString &text)
{
    return text.toUpper() == QLatin1StringView("YES");
}

void AppendIf(pugi::xml_node parent, const char *name, const QString &text)
{
    if (!text.isEmpty())
        AppendTextElement(parent, name, text);
}

// A flag that is off leaves no element, rather than one with NO.
void AppendFlag(pugi::xml_node parent, const char *name, bool value)
{
    if (value)
        AppendTextElement(parent, name, QStringLiteral("YES"));
}

} // namespace

InstallTemplate::InstallTemplate()
{
    Clear();
}

InstallTemplate::~InstallTemplate() = default;

// Creates the object when there is none, also after SetVersion was given a null pointer, so
// callers and WriteXml can use the result without a check.
std::shared_ptr<zemobjects::Version> InstallTemplate::Version()
{
    if (!m_version)
        m_version = std::make_shared<zemobjects::Version>();
    return m_version;
}

void InstallTemplate::SetVersion(std::shared_ptr<zemobjects::Version> version)
{
    m_version = std::move(version);
}

std::shared_ptr<zemobjects::Version> InstallTemplate::MinVersion()
{
    if (!m_minVersion)
        m_minVersion = std::make_shared<zemobjects::Version>();
    return m_minVersion;
}

void InstallTemplate::SetMinVersion(std::shared_ptr<zemobjects::Version> version)
{
    m_minVersion = std::move(version);
}

QString InstallTemplate::Name() const
{
    return modDBName::MakeDBNameByPort(m_serverName, m_port, m_databaseName);
}

QString InstallTemplate::Name2() const
{
    // A database on the local server goes by its own name, without a server part.
    if (IsLocalServer(m_serverName))
        return m_databaseName;
    return modDBName::BuildName2(m_serverName, m_databaseName);
}

void InstallTemplate::SetServerName(const QString &newName)
{
    // The split gets the port member together with the name, so a caller that wants a certain port
    // has to set it after the server name. An empty result becomes the local server, which keeps
    // m_serverName filled.
    modDBName::SplitServerName(newName, m_serverName, m_port);
    if (m_serverName.isEmpty())
        m_serverName = LocalServer();
}

QString InstallTemplate::Servername2() const
{
    // Empty for the local server, so WriteXml leaves the Servername element out. ReadXml in turn
    // starts with an empty name, which SetServerName makes the local server again.
    return IsLocalServer(m_serverName) ? QString() : m_serverName;
}

void InstallTemplate::SetDatabaseName(const QString &value)
{
    // " db1 " is kept as "DB1".
    m_databaseName = platform::basic::Trim(value).toUpper();
}

QString InstallTemplate::ParamInitModeStr() const
{
    return WordOf(m_paramInitMode, ParamInitModeWords);
}

QString InstallTemplate::InstanceTypeStr() const
{
    return WordOf(m_instanceType, InstanceTypeWords);
}

QString InstallTemplate::InstallModeStr() const
{
    return WordOf(m_installMode, InstallModeWords);
}

QString InstallTemplate::EncryptionStr() const
{
    return YesNo(m_encryption);
}

QString InstallTemplate::ServiceAccountStr() const
{
    return YesNo(m_serviceAccount);
}

QString InstallTemplate::AutostartServiceStr() const
{
    return YesNo(m_autostartService);
}

QString InstallTemplate::LoadTutorialStr() const
{
    return YesNo(m_loadTutorial);
}

QString InstallTemplate::AutoStatisticsUpdateStr() const
{
    return YesNo(m_autoStatisticsUpdate);
}

QString InstallTemplate::AutoVolumeExtensionStr() const
{
    return YesNo(m_autoVolumeExtension);
}

QString InstallTemplate::LogOverwriteModeStr() const
{
    return YesNo(m_logOverwriteMode);
}

QString InstallTemplate::AutoLogBackupStr() const
{
    return YesNo(m_autoLogBackup);
}

std::shared_ptr<Medium> InstallTemplate::AutoLogDataMedium()
{
    // Only the medium's name is stored, so the lookup runs on each call and follows changes to the
    // list. It also creates the list if there is none yet.
    return Media()->ItemByName(m_autoLogDataMediumName);
}

std::shared_ptr<Medium> InstallTemplate::AutoLogLogMedium()
{
    return Media()->ItemByName(m_autoLogLogMediumName);
}

std::shared_ptr<Media> InstallTemplate::Media()
{
    if (!m_media)
        m_media = std::make_shared<zemsettings::Media>();
    return m_media;
}

std::shared_ptr<Parameters> InstallTemplate::Parameters()
{
    if (!m_parameters)
        m_parameters = std::make_shared<zemsettings::Parameters>();
    return m_parameters;
}

std::shared_ptr<Volumes> InstallTemplate::Volumes()
{
    if (!m_volumes)
        m_volumes = std::make_shared<zemsettings::Volumes>();
    return m_volumes;
}

void InstallTemplate::Clear()
{
    m_description.clear();
    // Comes before the reset of m_port below, because the split of the name has access to the port
    // as well.
    SetServerName(QString());
    m_databaseName.clear();
    m_sysUsername.clear();
    m_sysPassword = {};
    m_zemUsername.clear();
    m_zemPassword = {};
    m_dbaUsername.clear();
    m_dbaPassword = {};
    m_installPath.clear();
    m_paramsFromDatabase.clear();
    m_paramsFromMedium.clear();
    m_autoLogDataMediumName.clear();
    m_autoLogLogMediumName.clear();
    m_port = 0;
    m_encryption = false;
    m_serviceAccount = false;
    m_autostartService = false;
    m_loadTutorial = false;
    m_autoStatisticsUpdate = false;
    m_autoVolumeExtension = false;
    m_logOverwriteMode = false;
    m_autoLogBackup = false;
    // Empties the version objects in place instead of replacing them, so a caller that holds one
    // sees the change.
    Version()->SetText(QString());
    MinVersion()->SetText(QString());
    m_paramInitMode = intParamInitModeNone;
    // The instance type starts with a real value where the two modes start with none, which is why
    // an untouched template still writes an InstanceType element.
    m_instanceType = intInstanceTypeOLTP;
    m_installMode = intInstallModeNone;
    // The lists are emptied before they are let go, so a caller that still holds one does not keep
    // the old members. The resets below then take them out of the next save.
    if (m_media)
        m_media->Clear();
    if (m_parameters)
        m_parameters->Clear();
    if (m_volumes)
        m_volumes->Clear();
    m_media.reset();
    m_parameters.reset();
    m_volumes.reset();
}

// Fills all three fields of the password, so nothing of an earlier value stays behind.
void InstallTemplate::ReadPassword(pugi::xml_node element, Password &password)
{
    const QString text = ElementText(element);
    // The text of an older template is taken as it stands. With no stored form beside it, the next
    // WritePassword encodes it, and the file then has the marked form.
    if (!OptionalBoolean(element, EncodedAttribute)) {
        password = {text, QString(), QString()};
        return;
    }
    // Another user's or a damaged stored form reads as no password.
    const QString plain = platform::codec::PasswordCodec().Decode(text);
    // Records the text from the file as the stored form of this very password, so an unchanged
    // password is written back character for character and does not make the document dirty.
    password = {plain, plain, text};
}

// Takes the password by reference because it keeps a newly encoded form in it, and later writes of
// the same password then give the same text.
void InstallTemplate::WritePassword(pugi::xml_node parent, const char *name, Password &password)
{
    // No password means no element; this includes one whose stored form could not be decoded.
    if (password.plain.isEmpty())
        return;
    // storedFor is the plain text that the stored form was made from. Once the password is changed
    // from "a" to "b", it still says "a", so the old form is not used again.
    if (password.stored.isEmpty() || password.storedFor != password.plain) {
        platform::codec::PasswordCodec codec;
        const QString stored = codec.Encode(password.plain);
        // Raising ends the save here, before an element without a usable password is added. The
        // message gives the name of the element concerned.
        if (stored.isEmpty())
            Raise(ErrPasswordCodec, QStringLiteral("The password \"%1\" of the template could not "
                                                   "be encoded: %2")
                                        .arg(QLatin1StringView(name), codec.LastError()));
        password.storedFor = password.plain;
        password.stored = stored;
    }
    SetAttribute(AppendTextElement(parent, name, password.stored), EncodedAttribute,
                 BooleanText(true));
}

void InstallTemplate::ReadXml(pugi::xml_node rootElement)
{
    // Only server, port and database name are reset before the read. Any other field whose element
    // the file lacks keeps the value it had. The port is cleared after the server name, as in
    // Clear.
    SetServerName(QString());
    m_port = 0;
    m_databaseName.clear();
    const pugi::xml_node element = rootElement.child("InstallTemplate");
    ForEachChildElement(element, [this](const pugi::xml_node &child) { ReadChild(child); });
}

void InstallTemplate::ReadChild(pugi::xml_node child)
{
    const char *name = child.name();
    const auto is = [name](const char *candidate) { return std::strcmp(name, candidate) == 0; };
    // The three lists at the end are given this parent element, not the child, just as WriteXml
    // gives them the template element to write into.
    const pugi::xml_node templateElement = child.parent();
    const QString text = ElementText(child);
    if (is("Description")) {
        m_description = text;
    } else if (is("Servername")) {
        SetServerName(text);
    } else if (is("Port")) {
        // WriteXml puts Port after Servername, so on reading, the explicit port is set after the
        // split of the server name and prevails.
        m_port = ReadStrictNumber(text, Place(child));
    } else if (is("Databasename")) {
        SetDatabaseName(text);
    } else if (is("SYSUsername")) {
        m_sysUsername = text;
    } else if (is("SYSPassword")) {
        ReadPassword(child, m_sysPassword);
    } else if (is("ZEMUsername")) {
        m_zemUsername = text;
    } else if (is("ZEMPassword")) {
        ReadPassword(child, m_zemPassword);
    } else if (is("Encryption")) {
        m_encryption = IsYes(text);
    } else if (is("DBAUsername")) {
        m_dbaUsername = text;
    } else if (is("DBAPassword")) {
        ReadPassword(child, m_dbaPassword);
    } else if (is("InstallPath")) {
        m_installPath = text;
    } else if (is("Version")) {
        Version()->SetText(text);
    } else if (is("MinVersion")) {
        MinVersion()->SetText(text);
    } else if (is("ParamInitMode")) {
        // A word that is not in the table leaves the mode as it is and does not fail the load; the
        // same holds for the instance type and the install mode.
        if (const auto value = ValueOfWord(text, ParamInitModeWords))
            m_paramInitMode = InstallTemplateParamInitModeConstants(*value);
    } else if (is("InstanceType")) {
        if (const auto value = ValueOfWord(text, InstanceTypeWords))
            m_instanceType = InstallTemplateInstanceTypeConstants(*value);
    } else if (is("InstallMode")) {
        if (const auto value = ValueOfWord(text, InstallModeWords))
            m_installMode = InstallTemplateInstallModeConstants(*value);
    } else if (is("ParamsFromDatabase")) {
        m_paramsFromDatabase = text;
    } else if (is("ParamsFromMedium")) {
        m_paramsFromMedium = text;
    } else if (is("AutostartService")) {
        m_autostartService = IsYes(text);
    } else if (is("ServiceAccount")) {
        m_serviceAccount = IsYes(text);
    } else if (is("AutoStatisticsUpdate")) {
        m_autoStatisticsUpdate = IsYes(text);
    } else if (is("AutoVolumeExtension")) {
        m_autoVolumeExtension = IsYes(text);
    } else if (is("LoadTutorial")) {
        m_loadTutorial = IsYes(text);
    } else if (is("LogOverwriteMode")) {
        m_logOverwriteMode = IsYes(text);
    } else if (is("AutoLogBackup")) {
        m_autoLogBackup = IsYes(text);
    } else if (is("AutoLogDataMedium")) {
        m_autoLogDataMediumName = text;
    } else if (is("AutoLogLogMedium")) {
        m_autoLogLogMediumName = text;
    } else if (is("Media")) {
        // Goes through the accessor, so the list is created only when the file has a Media
        // element; Parameters and Volumes work alike.
        Media()->ReadXml(templateElement);
    } else if (is("Parameters")) {
        Parameters()->ReadXml(templateElement);
    } else if (is("Volumes")) {
        Volumes()->ReadXml(templateElement);
    }
}

// Not const, since a write may create the version objects and store newly encoded passwords.
void InstallTemplate::WriteXml(pugi::xml_node rootElement)
{
    pugi::xml_node element = rootElement.append_child("InstallTemplate");
    AppendIf(element, "Description", m_description);
    AppendIf(element, "Servername", Servername2());
    if (m_port > 0)
        AppendTextElement(element, "Port", QString::number(m_port));
    AppendIf(element, "Databasename", m_databaseName);
    AppendIf(element, "SYSUsername", m_sysUsername);
    WritePassword(element, "SYSPassword", m_sysPassword);
    AppendIf(element, "ZEMUsername", m_zemUsername);
    WritePassword(element, "ZEMPassword", m_zemPassword);
    AppendFlag(element, "Encryption", m_encryption);
    AppendIf(element, "DBAUsername", m_dbaUsername);
    WritePassword(element, "DBAPassword", m_dbaPassword);
    AppendIf(element, "InstallPath", m_installPath);
    // The call to Version() makes sure that the object exists before m_version is used in the next
    // line. A version with the number 0 counts as not set and is left out.
    if (Version()->Number() != 0)
        AppendTextElement(element, "Version", m_version->Text());
    if (MinVersion()->Number() != 0)
        AppendTextElement(element, "MinVersion", m_minVersion->Text());
    AppendIf(element, "ParamInitMode", ParamInitModeStr());
    AppendIf(element, "InstanceType", InstanceTypeStr());
    AppendIf(element, "InstallMode", InstallModeStr());
    AppendIf(element, "ParamsFromDatabase", m_paramsFromDatabase);
    AppendIf(element, "ParamsFromMedium", m_paramsFromMedium);
    AppendFlag(element, "AutostartService", m_autostartService);
    AppendFlag(element, "ServiceAccount", m_serviceAccount);
    AppendFlag(element, "AutoStatisticsUpdate", m_autoStatisticsUpdate);
    AppendFlag(element, "AutoVolumeExtension", m_autoVolumeExtension);
    AppendFlag(element, "LoadTutorial", m_loadTutorial);
    AppendFlag(element, "LogOverwriteMode", m_logOverwriteMode);
    AppendFlag(element, "AutoLogBackup", m_autoLogBackup);
    AppendIf(element, "AutoLogDataMedium", m_autoLogDataMediumName);
    AppendIf(element, "AutoLogLogMedium", m_autoLogLogMediumName);
    // Tests the member instead of calling Media(), which would create a list just by saving.
    // Parameters and volumes are treated the same way.
    if (m_media)
        m_media->WriteXml(element);
    if (m_parameters)
        m_parameters->WriteXml(element);
    if (m_volumes)
        m_volumes->WriteXml(element);
}

} // namespace zemsettings
