#pragma once

#include <QPixmap>
#include <QString>

#include <memory>

namespace zempanes {

class SplitterBox;
class SplitterBar;

enum SplitTypeConstants { spbSplitTypeHorizontaly = 0, spbSplitTypeVerticaly = 1 };

// One node of a splitter box's tree: a leaf that shows one host control, or a split into
// Panel1 and Panel2 with a bar between them. Positions and sizes are twips of the box, in
// 32 bits so that wide screens fit. Held by the box's Panels; CleanUp (on UnSplit) drops the
// owner, the halves and the bar.
class Panel final
{
public:
    Panel() = default;

    QString Key() const { return m_key; }
    int Index() const { return m_index; }
    bool IsSplitted() const { return m_isSplitted; }
    Panel *Panel1() const { return m_panel1.get(); }
    Panel *Panel2() const { return m_panel2.get(); }
    QString ControlName() const { return m_controlName; }
    // Looks the control up and measures its smallest size; a non-empty name on a panel
    // without a box throws AutomationError (invalid call).
    void SetControlName(const QString &name);
    SplitTypeConstants SplitType() const { return m_splitType; }
    double Percent() const { return m_percent; }
    void SetPercent(double percent) { m_percent = percent; }
    qint32 Left() const { return m_left; }
    qint32 Top() const { return m_top; }
    qint32 Width() const { return m_width; }
    qint32 Height() const { return m_height; }
    bool Hidden() const { return m_hidden; }
    // A split panel passes the value on to both halves.
    void SetHidden(bool hidden);
    bool CaptionShow() const { return m_captionShow; }
    void SetCaptionShow(bool show) { m_captionShow = show; }
    QString CaptionText() const { return m_captionText; }
    // Stores the text and draws the caption bar at once.
    void SetCaptionText(const QString &text);
    QPixmap CaptionPicture() const { return m_captionPicture; }
    void SetCaptionPicture(const QPixmap &picture) { m_captionPicture = picture; }
    // Divides this panel; see SplitterBox::Split for the arguments.
    void Split(const QString &controlName1, const QString &controlName2, double percent1,
               double percent2, const QString &panelKey1 = QString(),
               const QString &panelKey2 = QString(),
               SplitTypeConstants splitType = spbSplitTypeHorizontaly, int splitSize = 4,
               int minSize = 0);

    // Library-internal.
    void SetIndex(int index) { m_index = index; }
    void CleanUp();
    SplitterBox *OwnerBox() const { return m_ownerBox; }
    int ControlIndex() const { return m_controlIndex; }
    qint32 MinControlWidth() const { return m_minControlWidth; }
    qint32 MinControlHeight() const { return m_minControlHeight; }
    qint32 BarThickness() const { return m_barThickness; }
    qint32 MinPanelWidth() const { return m_minPanelWidth; }
    qint32 MinPanelHeight() const { return m_minPanelHeight; }
    SplitterBar *Bar() const { return m_bar; }

private:
    friend class SplitterBox;

    std::shared_ptr<Panel> MakeHalf(const QString &controlName, const QString &key);
    void SetRect(qint32 left, qint32 top, qint32 width, qint32 height);

    QString m_key;
    int m_index = 0;
    bool m_isSplitted = false;
    std::shared_ptr<Panel> m_panel1;
    std::shared_ptr<Panel> m_panel2;
    QString m_controlName;
    int m_controlIndex = -1;
    qint32 m_minControlWidth = 0;
    qint32 m_minControlHeight = 0;
    SplitTypeConstants m_splitType = spbSplitTypeHorizontaly;
    int m_rawSplitType = 0; // as given, so that unknown types lay nothing out
    qint32 m_barThickness = 0;
    qint32 m_minPanelWidth = 0;
    qint32 m_minPanelHeight = 0;
    SplitterBar *m_bar = nullptr; // owned by the box
    double m_percent = 0;
    qint32 m_left = 0;
    qint32 m_top = 0;
    qint32 m_width = 0;
    qint32 m_height = 0;
    bool m_hidden = false;
    bool m_captionShow = false;
    QString m_captionText;
    QPixmap m_captionPicture;
    SplitterBox *m_ownerBox = nullptr; // not owned; cleared by CleanUp
};

} // namespace zempanes
