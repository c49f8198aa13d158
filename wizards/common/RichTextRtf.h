#pragma once

#include <QString>

namespace platform::controls {
class RichTextBox;
}

// The rich-text box's content as RTF: the subset the wizards write (colour table, colour,
// bold, italic, underline, font size, paragraphs, line breaks, tabs, escaped and Unicode
// characters; other destinations are skipped).
namespace zemwizcommon::RichTextRtf {

// The box's text as RTF, headed by the box's font: "{\rtf1...\fsN <text>\par }".
QString BoxRtf(const platform::controls::RichTextBox &box);
// Replaces the box's content by the document the RTF describes. Text that is not RTF is
// shown as it stands.
void SetBoxRtf(platform::controls::RichTextBox &box, const QString &rtf);

} // namespace zemwizcommon::RichTextRtf
