// Fuzz target for the mark-up tokenizer: the bytes, read as UTF-8 text, are cut into tokens
// to the end, and every tag's arguments are read; the literal form must come back as words.

#include "controls/label/LabelMarkup.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    zemlabel::LabelTagState state;
    zemlabel::LabelMarkup markup(text, state);
    QString word;
    for (qsizetype guard = 0; guard <= text.size() + 1; ++guard) {
        if (markup.NextToken(word) == zemlabel::tokEnd)
            break;
    }
    zemlabel::LabelMarkup::TagNumberArgument(text);
    zemlabel::LabelMarkup::TagColorArgument(text);

    zemlabel::LabelMarkup literal(zemlabel::LabelMarkup::Literal(text), state);
    QString shown;
    for (qsizetype guard = 0; guard <= 4 * text.size() + 1; ++guard) {
        const zemlabel::LabelTokenKind kind = literal.NextToken(word);
        if (kind == zemlabel::tokEnd)
            break;
        if (kind == zemlabel::tokWord)
            shown += word;
        else if (kind != zemlabel::tokLineBreak)
            std::abort(); // outside text never turns into formatting
    }
    return 0;
}
