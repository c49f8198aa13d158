#pragma once

#include <QString>

namespace platform::controls {
class RichTextBox;
}

namespace zemwizcommon {

// Builds an RTF document from coloured text, paragraphs and paths and writes it into a
// rich-text box in one step, reusing the header (fonts, defaults) of the empty box.
// The box is not owned and must outlive the builder's use of it.
class clsRichText final
{
public:
    platform::controls::RichTextBox *Control() const { return m_control; }
    // Takes the box and clears it.
    void SetControl(platform::controls::RichTextBox *control);

    // Colour entries count from 1 in the order added (0 is the automatic colour).
    void AddClr(quint8 bRed, quint8 bGreen, quint8 bBlue);
    // s is RTF.
    void AddTxt(const QString &s);
    void AddPar(const QString &s);
    // A path as written: every backslash doubled.
    void AddPth(const QString &s);
    void Refresh();
    void ClearColor() { m_colours.clear(); }
    void ClearText() { m_text.clear(); }
    void Clear();

    // What Refresh writes into the box.
    QString Rtf() const;

private:
    void KeepHeader();
    QString ColorTable() const;

    platform::controls::RichTextBox *m_control = nullptr;
    QString m_header;
    QString m_colours;
    QString m_text;
};

} // namespace zemwizcommon
