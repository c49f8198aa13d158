#pragma once

#include <QString>
#include <QVariant>

namespace zemobjects {

// Release numbers as Version::Number gives them (major·2^24 + minor·2^16 + revision·2^8 + patch).
enum ZEMDatabaseVersionConstants : qint32 {
    zemVersion71 = 117506048,
    zemVersion72 = 117571584,
    zemVersion7203 = 117572352,
    zemVersion7204 = 117572608,
    zemVersion7205 = 117572864,
    zemversion73 = 117637120,
    zemversion74 = 117702656,
    zemVersion7401 = 117702912,
    zemversion7402 = 117703168,
    zemVersion7403 = 117703424,
    zemVersion740310 = 117703434,
    zemVersion7404 = 117703680,
    zemVersion75 = 117768192,
    zemVersion750011 = 117768203,
    zemVersion750019 = 117768211,
    zemVersion7501 = 117768448,
    zemVersion76 = 117833728,
    zemVersion760002 = 117833730,
    zemVersion760003 = 117833731,
    zemVersion77 = 117899264,
    zemVersion80 = 134217728,
};

// A server release of four parts split from its version text, with the comparable numbers
// by which commands and features are chosen. Held by std::shared_ptr.
class Version final
{
public:
    // Major.Minor.Revision.Patch, revision and patch in at least two digits.
    QString Text() const;
    void SetText(const QString &text);
    // Each part is the number 0 when missing, else the text as split from the version.
    QVariant Major() const { return m_major; }
    QVariant Minor() const { return m_minor; }
    QVariant Revision() const { return m_revision; }
    QVariant Patch() const { return m_patch; }
    qint32 Number() const { return m_number; }
    qint32 NumberMain() const { return m_numberMain; }
    qint32 NumberRevision() const { return m_numberRevision; }
    QString Build() const { return m_build; }
    // A version text without a fourth part takes its patch level from the build's first three
    // characters when they are a number above 0.
    void SetVersionBuild(const QString &version, const QString &build);

private:
    void Compute();

    QString m_text;
    QVariant m_major = 0;
    QVariant m_minor = 0;
    QVariant m_revision = 0;
    QVariant m_patch = 0;
    qint32 m_number = 0;
    qint32 m_numberMain = 0;
    qint32 m_numberRevision = 0;
    QString m_build;
};

} // namespace zemobjects
