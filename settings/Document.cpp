#include "settings/Document.h"

#include "platform/win/MsgBox.h"
#include "settings/Document_p.h"
#include "settings/modCommon_p.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <exception>
#include <new>

#include <unistd.h>

namespace zemsettings {

using namespace modCommon;

namespace {

constexpr qint32 ErrOutOfMemory = 7;
constexpr char MessageTitle[] = "Zemwork";

detail::SaveInterruption &Interruption()
{
    static detail::SaveInterruption interruption;
    return interruption;
}

void ParseFile(const QString &filename, pugi::xml_document &document)
{
    if (filename.isEmpty())
        Raise(ErrFileNotFound, QStringLiteral("File not found: no file name was given."));
    QFile file(filename);
    if (!QFileInfo(filename).isFile())
        Raise(ErrFileNotFound, QStringLiteral("File not found: \"%1\".").arg(filename));
    if (!file.open(QIODevice::ReadOnly))
        Raise(ErrFileAccess, QStringLiteral("The file \"%1\" cannot be read: %2.")
                                 .arg(filename, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        Raise(ErrFileAccess, QStringLiteral("The file \"%1\" cannot be read: %2.")
                                 .arg(filename, file.errorString()));
    const pugi::xml_parse_result result
        = document.load_buffer(bytes.constData(), size_t(bytes.size()), ParseOptions);
    if (result.status == pugi::status_no_document_element)
        Raise(ErrNotXml, QStringLiteral("The file \"%1\" is not an XML document: it holds no "
                                        "element.")
                             .arg(filename));
    if (!result)
        Raise(ErrNotXml, QStringLiteral("The file \"%1\" is not a well-formed XML document: %2 "
                                        "(at byte %3).")
                             .arg(filename, QString::fromLatin1(result.description()))
                             .arg(result.offset));
}

// Writes all bytes to the descriptor; 0 or the errno of the failure.
int WriteAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : ENOSPC;
        data += written;
        size -= written;
    }
    return 0;
}

// Writes beside the old file and renames over it, so that the old file stays whole until the
// new one is complete. The data go to the descriptor directly, so that a failure gives the
// system's reason (QSaveFile reports "Unknown error" for a full disk).
void WriteFile(const QString &filename, const QByteArray &bytes)
{
    if (filename.isEmpty())
        Raise(ErrFileAccess,
              QStringLiteral("The document cannot be saved: no file name was given."));
    QSaveFile file(filename);
    const auto fail = [&file, &filename](const QString &reason) {
        file.cancelWriting();
        file.commit();
        Raise(ErrFileAccess,
              QStringLiteral("The file \"%1\" cannot be written: %2.").arg(filename, reason));
    };
    if (!file.open(QIODevice::WriteOnly))
        Raise(ErrFileAccess, QStringLiteral("The file \"%1\" cannot be written: %2.")
                                 .arg(filename, file.errorString()));
    const auto write = [&file, &fail](const char *data, qsizetype size) {
        if (const int error = WriteAll(file.handle(), data, size))
            fail(QString::fromLocal8Bit(std::strerror(error)));
    };
    const qsizetype half = bytes.size() / 2;
    write(bytes.constData(), half);
    if (Interruption() && !Interruption()()) {
        file.cancelWriting();
        file.commit();
        Raise(ErrFileAccess, QStringLiteral("The save of \"%1\" was interrupted; the file was "
                                            "left as it was.")
                                 .arg(filename));
    }
    write(bytes.constData() + half, bytes.size() - half);
    // A full disk may show only when the data reach it.
    if (::fsync(file.handle()) != 0 && errno != EINVAL && errno != EROFS)
        fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (!file.commit())
        Raise(ErrFileAccess, QStringLiteral("The file \"%1\" cannot be written: %2.")
                                 .arg(filename, file.errorString()));
}

} // namespace

namespace detail {
void SetSaveInterruption(SaveInterruption interruption)
{
    Interruption() = std::move(interruption);
}
} // namespace detail

Document::Document() = default;
Document::~Document() = default;

qint32 Document::ConfigID() const
{
    return CurrentConfigID();
}

std::shared_ptr<Configuration> Document::Configuration()
{
    if (!m_configuration)
        m_configuration = std::make_shared<zemsettings::Configuration>();
    return m_configuration;
}

std::shared_ptr<InstallTemplate> Document::InstallTemplate()
{
    if (!m_installTemplate)
        m_installTemplate = std::make_shared<zemsettings::InstallTemplate>();
    return m_installTemplate;
}

bool Document::Load(const QString &filename)
{
    m_lastFailure.clear();
    if (!filename.isEmpty())
        m_filename = filename;
    const qint32 previousConfigId = CurrentConfigID();
    try {
        auto parsed = std::make_unique<pugi::xml_document>();
        const pugi::xml_document &document = *parsed;
        ParseFile(m_filename, *parsed);
        const pugi::xml_node root = document.document_element();
        if (std::strcmp(root.name(), "ZEM") != 0)
            Raise(ErrWrongRoot, QStringLiteral("The file \"%1\" is no settings document: its root "
                                               "element is \"%2\", not \"ZEM\".")
                                    .arg(m_filename, FromXml(root.name())));
        SetCurrentConfigID(RequiredStrictNumber(root, "ConfigID"));
        {
            // A dry run into a scratch document first: a failure then changes nothing here.
            Document scratch;
            if (m_configuration) {
                const auto flags = scratch.Configuration();
                flags->SetUseSettings(m_configuration->UseSettings());
                flags->SetUseServers(m_configuration->UseServers());
                flags->SetUseTree(m_configuration->UseTree());
                flags->SetUseHotStandbys(m_configuration->UseHotStandbys());
            }
            scratch.ReadRoot(document);
            if (!m_configuration && !m_installTemplate) {
                // Nothing here to read into: the scratch holds what a second read would give.
                m_configuration = std::move(scratch.m_configuration);
                m_installTemplate = std::move(scratch.m_installTemplate);
            } else {
                ReadRoot(document);
            }
        }
        // Serialised when first compared.
        m_reference.clear();
        m_loaded = std::move(parsed);
        return true;
    } catch (const SettingsError &error) {
        SetCurrentConfigID(previousConfigId);
        ShowFailure(error.number, error.description);
    } catch (const std::bad_alloc &) {
        SetCurrentConfigID(previousConfigId);
        ShowFailure(ErrOutOfMemory,
                    QStringLiteral("Out of memory while reading \"%1\".").arg(m_filename));
    } catch (const std::exception &error) {
        SetCurrentConfigID(previousConfigId);
        ShowFailure(ErrNotXml, QString::fromLocal8Bit(error.what()));
    }
    return false;
}

void Document::ReadRoot(const pugi::xml_document &document)
{
    const pugi::xml_node root = document.document_element();
    const pugi::xml_node configuration
        = CurrentConfigID() == 0 ? root : root.child("Configuration");
    if (configuration)
        Configuration()->ReadXml(configuration);
    if (root.child("InstallTemplate"))
        InstallTemplate()->ReadXml(root);
}

bool Document::Save(const QString &filename)
{
    m_lastFailure.clear();
    if (!filename.isEmpty())
        m_filename = filename;
    try {
        pugi::xml_document document;
        BuildXml(document);
        const QByteArray text = Serialize(document);
        WriteFile(m_filename, text);
        m_reference = text;
        m_loaded.reset();
        return true;
    } catch (const SettingsError &error) {
        ShowFailure(error.number, error.description);
    } catch (const std::bad_alloc &) {
        ShowFailure(ErrOutOfMemory,
                    QStringLiteral("Out of memory while saving \"%1\".").arg(m_filename));
    } catch (const std::exception &error) {
        ShowFailure(ErrFileAccess, QString::fromLocal8Bit(error.what()));
    }
    return false;
}

bool Document::IsDirty()
{
    try {
        pugi::xml_document document;
        BuildXml(document);
        if (m_loaded) {
            m_reference = Serialize(*m_loaded);
            m_loaded.reset();
        }
        return Serialize(document) != m_reference;
    } catch (const SettingsError &error) {
        ShowFailure(error.number, error.description);
    } catch (const std::bad_alloc &) {
        ShowFailure(ErrOutOfMemory, QStringLiteral("Out of memory."));
    } catch (const std::exception &error) {
        ShowFailure(ErrFileAccess, QString::fromLocal8Bit(error.what()));
    }
    return false;
}

void Document::Clear()
{
    m_filename.clear();
    SetCurrentConfigID(4);
    if (m_configuration)
        m_configuration->Clear();
    if (m_installTemplate)
        m_installTemplate->Clear();
    m_configuration.reset();
    m_installTemplate.reset();
    m_reference.clear();
    m_loaded.reset();
}

void Document::BuildXml(pugi::xml_document &document)
{
    if (!m_configuration && !m_installTemplate)
        return;
    pugi::xml_node root = document.append_child("ZEM");
    SetAttribute(root, "ConfigID", 4);
    if (m_configuration)
        m_configuration->WriteXml(root);
    if (m_installTemplate)
        m_installTemplate->WriteXml(root);
}

void Document::ShowFailure(qint32 number, const QString &description)
{
    m_lastFailure = QStringLiteral("%1 %2 (%3)").arg(QString::number(number), description,
                                                     QLatin1StringView(ErrorSource));
    if (m_showFailures)
        platform::win::MsgBox(m_lastFailure, platform::win::vbOKOnly | platform::win::vbExclamation,
                              QLatin1StringView(MessageTitle));
}

} // namespace zemsettings
