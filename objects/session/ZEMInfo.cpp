/*
 * Asks the administration server about its software and keeps the answers as plain fields. Refresh
 * first clears the fields it is about to read, then tries "zem_version" with its name=value lines
 * and falls back to "version" with its comma-separated line. Commands go through the parent, which
 * also receives the error when a command sent by Send fails.
 */
#include "objects/session/ZEMInfo.h"

#include "objects/session/CommandOwner.h"
#include "objects/session/Database.h"
#include "objects/session/GLB.h"
#include "objects/session/LastError.h"
#include "objects/session/Result.h"
#include "objects/session/Server.h"
#include "objects/session/Version.h"
#include "objects/session/ZEMServer.h"

#include "platform/basic/Basic.h"

namespace zemobjects {

zemobjects::Database *ZEMInfo::Database() const
{
    // The cast gives null for a null parent as well as for an owner of the other kind.
    return dynamic_cast<zemobjects::Database *>(m_parent);
}

zemobjects::Server *ZEMInfo::Server() const
{
    return dynamic_cast<zemobjects::Server *>(m_parent);
}

std::shared_ptr<Version> ZEMInfo::Version()
{
    if (!m_version)
        m_version = std::make_shared<zemobjects::Version>();
    return m_version;
}

bool ZEMInfo::Send(const QString &command, Result &result)
{
    if (m_parent->Command(command, &result))
        return true;
    // The session holds the details of a failed command, so they are copied from there; without a
    // session a fixed text takes their place.
    if (const std::shared_ptr<ZEMServer> session = m_parent->GetZEMServer())
        m_parent->LastError()->SetServerError(*session);
    else
        m_parent->LastError()->SetLibraryError(QStringLiteral("The session is not open."));
    return false;
}

bool ZEMInfo::Refresh(bool forServer, bool path)
{
    // The Database and the Server both send through their own command entry.
    Q_UNUSED(forServer);
    if (!m_parent)
        return false;
    // The build goes too, so that an older server does not take its patch level from it.
    Version()->SetVersionBuild(QString(), QString());
    m_instRoot.clear();
    m_osType.clear();
    m_osName.clear();
    m_instanceType.clear();
    m_unicode = false;

    Result result;
    // Sent directly and not through Send: a failure here just leads to the older command and must
    // not leave an error with the parent.
    if (m_parent->Command(QStringLiteral("zem_version"), &result)) {
        QString versionText;
        QString buildText;
        while (!result.EndOfData()) {
            QString value;
            // Names are compared in upper case, and names not listed below are skipped, so the
            // server may send further properties.
            const QString name = result.GetProp(value, QStringLiteral("=")).toUpper();
            if (name == u"VERSION") {
                versionText = value;
            } else if (name == u"BUILD") {
                buildText = value.toUpper();
                // "Build 012-123" becomes "012-123", which puts the digits in front, where Version
                // looks for the patch level. A value without the word is kept whole.
                const qsizetype word = buildText.indexOf(u"BUILD");
                if (word >= 0)
                    buildText = platform::basic::Trim(QStringView(buildText).sliced(word + 5));
            } else if (name == u"OS") {
                m_osType = value;
            } else if (name == u"INSTROOT") {
                m_instRoot = value;
            } else if (name == u"SYSNAME") {
                m_osName = value;
            } else if (name == u"UNICODE") {
                m_unicode = value.toUpper() == u"YES";
            } else if (name == u"INSTANCE") {
                m_instanceType = value.toUpper();
                if (m_instanceType == u"(UNKNOWN)")
                    m_instanceType.clear();
            }
        }
        // Set after the loop because the two lines may come in either order, and one may be
        // missing.
        Version()->SetVersionBuild(versionText, buildText);
    } else {
        if (!Send(QStringLiteral("version"), result))
            return false;
        // The first line of this reply is a heading; the data follow on the second.
        result.SkipLine();
        const QString separator = QStringLiteral(",");
        // The three reads depend on the order of the fields: version, operating system,
        // installation root. All are put in upper case, the path included.
        Version()->SetText(GLB::StripQuotes(result.GetField1(separator).toUpper()));
        m_osType = GLB::StripQuotes(result.GetField1(separator).toUpper());
        m_instRoot = GLB::StripQuotes(result.GetField1(separator).toUpper());
    }

    // The paths are not cleared beforehand, so they keep their earlier values when not asked for
    // or when the server rejects the request.
    if (path) {
        if (!Send(QStringLiteral("zem_getpath IndepDataPath"), result))
            return false;
        m_indepDataPath = result.GetLine();
        if (!Send(QStringLiteral("zem_getpath IndepProgPath"), result))
            return false;
        m_indepProgPath = result.GetLine();
    }
    return true;
}

} // namespace zemobjects
