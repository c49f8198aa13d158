/*
 * Assembles an RTF document from three strings: a header borrowed from the empty box, the colour
 * entries and the text. The Add methods only append, and nothing they add reaches the box until
 * Refresh sets the whole document.
 */
#include "wizards/common/clsRichText.h"

#include "platform/controls/RichTextBox.h"
#include "wizards/common/RichTextRtf.h"

namespace zemwizcommon {

namespace {
const QString ParEnd = QStringLiteral("\\par }");
} // namespace

void clsRichText::SetControl(platform::controls::RichTextBox *control)
{
    m_control = control;
    Clear();
}

void clsRichText::AddClr(quint8 bRed, quint8 bGreen, quint8 bBlue)
{
    m_colours += QStringLiteral("\\red") + QString::number(bRed) + QStringLiteral("\\green")
                 + QString::number(bGreen) + QStringLiteral("\\blue") + QString::number(bBlue)
                 + u';';
}

void clsRichText::AddTxt(const QString &s)
{
    m_text += s;
}

void clsRichText::AddPar(const QString &s)
{
    m_text += s + QStringLiteral("\\par ");
}

void clsRichText::AddPth(const QString &s)
{
    for (const QChar c : s) {
        m_text += c;
        if (c == u'\\')
            m_text += c;
    }
}

QString clsRichText::Rtf() const
{
    return u'{' + m_header + ColorTable() + m_text + ParEnd;
}

void clsRichText::Refresh()
{
    if (m_control)
        RichTextRtf::SetBoxRtf(*m_control, Rtf());
}

void clsRichText::Clear()
{
    // The box must be empty before KeepHeader reads it, or its old text would become part of the
    // header.
    if (m_control)
        m_control->SetText(QString());
    m_header.clear();
    m_colours.clear();
    m_text.clear();
    KeepHeader();
}

void clsRichText::KeepHeader()
{
    if (!m_control)
        return;
    const QString rtf = RichTextRtf::BoxRtf(*m_control);
    const qsizetype end = rtf.lastIndexOf(ParEnd);
    // Takes what lies between the opening brace and the final paragraph end; Rtf puts both back.
    m_header = end > 0 ? rtf.mid(1, end - 1) : QString();
}

QString clsRichText::ColorTable() const
{
    // The first semicolon closes the empty entry 0, so the first AddClr becomes \cf1.
    return QStringLiteral("{\\colortbl;") + m_colours + u'}';
}

} // namespace zemwizcommon
