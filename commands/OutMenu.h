#pragma once

#include "commands/OutMenuItems.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QPainter;
class QScrollBar;
class QTimer;

namespace platform::com {
class PropertyBag;
}

namespace zemcommands {

class CommandList;

enum OutMenuBorderStyleConstants {
    omeBorderStyleNone = 0,
    omeBorderStyleSingle = 1,
    omeBorderStyleRaised = 2,
    omeBorderStyleSunken = 3,
};

// The sidebar menu: a column of group buttons, one of them open, with the entries of the
// open group in a scrollable list between the buttons above and those below it. Drawn by
// hand on picForm (border and buttons) and picMenu (the entries, inside picScroll).
class OutMenu final : public QWidget
{
    Q_OBJECT

public:
    explicit OutMenu(QWidget *parent = nullptr);
    ~OutMenu() override;

    qint32 BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(qint32 style);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled);
    zemcommands::CommandList *CommandList() const { return m_commandList; }
    void SetCommandList(zemcommands::CommandList *list) { m_commandList = list; }
    // nullptr after CleanUp.
    zemcommands::OutMenuItems *OutMenuItems() const { return m_items.get(); }
    qint16 ButtonHeight() const { return m_buttonHeight; }
    void SetButtonHeight(qint16 height);
    qint16 ItemHeight() const { return m_itemHeight; }
    void SetItemHeight(qint16 height);
    QWidget *ButtonsPic() const { return m_picForm; }
    QWidget *ItemsPic() const { return m_picMenu; }
    OutMenuItem *ButtonAct() const { return m_buttonAct.get(); }
    bool WinXP() const { return m_winXP; }
    void Refresh() { Draw(); }
    void CleanUp();
    // Lays out the buttons, the list area and the entries, and repaints them.
    void Draw();

    void ReadProperties(const platform::com::PropertyBag &bag);
    void WriteProperties(platform::com::PropertyBag &bag) const;

    // Library-internal.
    qint16 MinButtonHeight() const { return m_minButtonHeight; }
    qint16 MinItemHeight() const { return m_minItemHeight; }
    OutMenuItem *ItemAct() const { return m_itemAct.get(); }
    qint16 ItemActIndex() const { return m_iItemAct; }
    QWidget *ScrollPic() const { return m_picScroll; }
    QScrollBar *ScrollBar() const { return m_scrV; }
    QTimer *HoverTimer() const { return m_timOutMenu; }
    // The look: the library's flag unless set.
    void SetWinXP(bool xp);
    // One tick of the hover timer.
    void HoverTick();
    // Redraws one item: a group button up or down, an entry hot or not.
    void DrawButton(OutMenuItem *button, bool bPressed);
    void DrawItem(OutMenuItem *item, bool bHot);
    // The visible item of a collection whose rows hold y, and its position; nullptr and 0
    // for none.
    static std::shared_ptr<OutMenuItem> HitTest(const zemcommands::OutMenuItems *items, int y,
                                                int surfaceHeight, qint16 &position);

signals:
    void ItemClick(zemcommands::OutMenuItem *Item);
    void ItemSelect(zemcommands::OutMenuItem *Item);
    void PropertyChanged(const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void LayoutEntries();
    void ScrollAreaResized();
    void MenuResized();
    void PaintForm(QPainter &painter);
    void PaintMenu(QPainter &painter);
    void PaintButton(QPainter &painter, const OutMenuItem &button, bool pressed) const;
    void PaintEntry(QPainter &painter, const OutMenuItem &entry, bool hot) const;
    void FormPress(int y);
    void FormRelease(Qt::MouseButton button, QPoint position);
    void MenuMove(int y);
    // Shows the caption of the button or entry under a tooltip request when its room cuts it.
    void ShowCutCaption(QWidget *surface, const zemcommands::OutMenuItems *items, const QPoint &at,
                        const QPoint &globalAt, bool entries);
    void MenuClick();
    bool MenuKey(int key, Qt::KeyboardModifiers modifiers);
    void MenuFocusIn();
    void MenuFocusOut();
    void MakeHot(qint16 target);
    // Whether the open group is one of the control's shown group buttons.
    bool OpenGroupShown() const;
    // The position of a shown entry of the open group; 0 for any other item.
    qint16 ShownPosition(const OutMenuItem *entry) const;
    void CheckHotEntry();
    void RaiseClick(OutMenuItem *item);
    void RaiseSelect(OutMenuItem *item);
    bool RunMode() const;

    QWidget *m_picForm = nullptr;
    QWidget *m_picScroll = nullptr;
    QWidget *m_picMenu = nullptr;
    QScrollBar *m_scrV = nullptr;
    QTimer *m_timOutMenu = nullptr;
    QPointer<zemcommands::CommandList> m_commandList;
    std::unique_ptr<zemcommands::OutMenuItems> m_items;
    qint32 m_borderStyle = omeBorderStyleSunken;
    qint16 m_buttonHeight = 0;
    qint16 m_itemHeight = 0;
    qint16 m_minButtonHeight = 0;
    qint16 m_minItemHeight = 0;
    bool m_winXP = false;
    std::shared_ptr<OutMenuItem> m_buttonAct;
    qint16 m_iButtonAct = 0;
    std::shared_ptr<OutMenuItem> m_buttonDown;
    qint16 m_iButtonDown = 0;
    bool m_buttonDownPressed = false;
    std::shared_ptr<OutMenuItem> m_itemAct;
    qint16 m_iItemAct = 0;
    std::shared_ptr<OutMenuItem> m_itemLast;
    qint16 m_iItemLast = 0;
};

} // namespace zemcommands
