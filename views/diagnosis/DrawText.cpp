/*
 * Fits a word-wrapped label's height to its text. SetCaption measures again at the current width
 * and then has a parent InfoPanel arrange its column.
 */
#include "views/diagnosis/DrawText.h"

#include "views/diagnosis/InfoPanel.h"

#include <algorithm>

namespace zemviews {

DrawText::DrawText(QWidget *parent)
    : QLabel(parent)
{
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void DrawText::SetCaption(const QString &caption)
{
    setText(caption);
    Move(x(), y(), width());
    if (auto *panel = qobject_cast<InfoPanel *>(parentWidget()))
        panel->ArrangeLabels(); // the labels below follow the new height
}

void DrawText::Move(int left, int top, int width)
{
    // Measured at a width of at least 1, since the panel may pass 0; an empty caption gets height
    // 0.
    const int needed = text().isEmpty() ? 0 : heightForWidth(std::max(width, 1));
    setGeometry(left, top, std::max(width, 0), std::max(needed, 0));
}

} // namespace zemviews
