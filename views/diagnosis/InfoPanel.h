#pragma once

#include <QList>
#include <QWidget>

namespace zemviews {

class DrawText;

// The information panel "picInfo" of a diagnosis view: the system window colour behind a
// column of text labels, the first 240 twips from the top, each further one below the one
// before with its own gap, all 120 twips from the left and 240 twips narrower than the panel.
// Hidden labels take no room.
class InfoPanel final : public QWidget
{
    Q_OBJECT

public:
    explicit InfoPanel(QWidget *parent = nullptr);

    // Appends a label (a child of the panel) gapTwips below the one before.
    DrawText *AddLabel(int gapTwips = 0);
    QList<DrawText *> Labels() const;
    // Places the labels again; also done on every resize and whenever a caption changes.
    void ArrangeLabels();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry
    {
        DrawText *label = nullptr;
        int gapTwips = 0;
    };
    QList<Entry> m_labels;
    bool m_arranging = false;
};

} // namespace zemviews
