/*
 * Splits a dotted version text into four parts and packs them into one integer, so that releases
 * can be compared with plain < and >. Both setters store trimmed text and then run Compute, which
 * rebuilds the parts and the three numbers together. The parts keep their original text for
 * display, while the numbers use limited values, so the two can differ.
 */
#include "objects/session/Version.h"

#include "platform/basic/Basic.h"

#include <algorithm>

namespace zemobjects {

namespace basic = platform::basic;

namespace {

// A part's value in the numbers: numeric parts as whole numbers within 0 .. limit, others 0.
qint32 PartValue(const QVariant &part, qint32 limit)
{
    if (!basic::IsNumeric(part))
        return 0;
    const qint32 value = part.typeId() == QMetaType::QString ? basic::CLng(part.toString())
                                                             : basic::CLng(part.toDouble());
    // The limit keeps a large part from carrying into the bits of its neighbour.
    return std::clamp(value, 0, limit);
}

QString TwoDigits(const QVariant &part)
{
    if (!basic::IsNumeric(part))
        return part.toString();
    const double value = part.typeId() == QMetaType::QString ? basic::Val(part.toString())
                                                             : part.toDouble();
    return basic::FormatZeroPadded(value, 2);
}

} // namespace

QString Version::Text() const
{
    return m_major.toString() + u'.' + m_minor.toString() + u'.' + TwoDigits(m_revision) + u'.'
           + TwoDigits(m_patch);
}

void Version::SetText(const QString &text)
{
    // The build stays, so a text of three parts can still take its patch level from a build set
    // earlier.
    m_text = basic::Trim(text);
    Compute();
}

void Version::SetVersionBuild(const QString &version, const QString &build)
{
    m_text = basic::Trim(version);
    m_build = basic::Trim(build);
    Compute();
}

void Version::Compute()
{
    m_major = 0;
    m_minor = 0;
    m_revision = 0;
    m_patch = 0;
    // With an empty text the build is ignored too, and all parts stay 0.
    if (!m_text.isEmpty()) {
        // Build "012-123-456" gives the head "012", which becomes patch "12" without its leading
        // zero.
        const QString buildHead = basic::Left(m_build, 3);
        if (basic::IsNumeric(QStringView(buildHead)) && basic::CLng(buildHead) > 0)
            m_patch = QString::number(basic::CLng(buildHead));

        // Missing parts stay 0; the fourth part keeps any further dots.
        const QStringList parts = m_text.split(u'.');
        m_major = parts.at(0);
        if (parts.size() > 1)
            m_minor = parts.at(1);
        if (parts.size() > 2)
            m_revision = parts.at(2);
        if (parts.size() > 3)
            m_patch = QStringList(parts.mid(3)).join(u'.');
    }
    const qint32 major = PartValue(m_major, 127);
    const qint32 minor = PartValue(m_minor, 255);
    const qint32 revision = PartValue(m_revision, 255);
    const qint32 patch = PartValue(m_patch, 255);
    m_numberMain = (major << 24) + (minor << 16);
    m_numberRevision = m_numberMain + (revision << 8);
    m_number = m_numberRevision + patch;
}

} // namespace zemobjects
