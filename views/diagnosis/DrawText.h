#pragma once

#include <QLabel>
#include <QString>

namespace zemviews {

// The text label of the information panels: a word-wrapped caption that the panel places
// at a left, top and width and whose height follows its text at that width.
class DrawText final : public QLabel
{
    Q_OBJECT

public:
    explicit DrawText(QWidget *parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString &caption);
    // Pixels; the height is the one the caption needs at that width.
    void Move(int left, int top, int width);
    int Height() const { return height(); }
};

} // namespace zemviews
