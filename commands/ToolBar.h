#pragma once

#include "commands/ToolbarItems.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <unordered_map>

class QAction;
class QActionGroup;
class QToolBar;

namespace platform::com {
class PropertyBag;
}

namespace platform::controls {
class ImageList;
}

namespace zemcommands {

class CommandItem;
class CommandItems;
class CommandList;

enum ToolBarBorderStyleConstants {
    tbrBorderStyleNone = 0,
    tbrBorderStyleSingle = 1,
    tbrBorderStyleRaised = 2,
    tbrBorderStyleSunken = 3,
    tbrBorderStyleSoft = 4,
    tbrBorderStyleSoftTopBottom = 5,
    tbrBorderStyleTop = 6,
};

// Command items shown as the buttons of an inner toolbar ("TBR") inside a border of the
// control's own. A click runs the command's EventItemClick, which reaches the host as the
// command list's ItemClick.
class ToolBar final : public QWidget
{
    Q_OBJECT

public:
    explicit ToolBar(QWidget *parent = nullptr);
    ~ToolBar() override;

    qint32 BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(qint32 style);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled);
    zemcommands::CommandList *CommandList() const { return m_commandList; }
    // Not owned. An empty reference is stored; the buttons keep their image list.
    void SetCommandList(zemcommands::CommandList *list);
    zemcommands::ToolbarItems *ToolbarItems() const { return m_toolbarItems.get(); }
    bool ShowCaptions() const { return m_showCaptions; }
    // Reaches only the buttons added afterwards.
    void SetShowCaptions(bool show);
    bool StyleFlat() const { return m_styleFlat; }
    void SetStyleFlat(bool flat);
    bool StyleList() const { return m_styleList; }
    void SetStyleList(bool list);
    // The widths of all buttons in twips, visible or not.
    qint32 MinWidth() const;
    // Adds the commands at positions lFirst to lCount (-1 for the first and the last); a
    // last position below the first adds that position only.
    void AddCommandItems(zemcommands::CommandItems *oCommandItems, qint32 lFirst = -1,
                         qint32 lCount = -1);
    void RemoveCommandItems();
    // Sets the width to the visible buttons and the border.
    void FitSize();
    void Refresh();
    void CleanUp();

    // The stored properties; a property that is absent or fails is skipped.
    void ReadProperties(const platform::com::PropertyBag &bag);
    void WriteProperties(platform::com::PropertyBag &bag) const;

    // Library-internal.
    QToolBar *InnerToolBar() const { return m_toolbar; }
    // The inner toolbar's image list: the last one a command list gave it.
    platform::controls::ImageList *ImageList() const { return m_imageList; }
    QAction *AddButton(const QString &caption, qint32 style);
    void RemoveButtons();
    // The command a button was built for; its click runs that command only.
    void SetButtonCommand(QAction *button,
                          const std::shared_ptr<zemcommands::CommandItem> &command);
    // The width of one button in twips.
    qint32 ButtonWidth(QAction *button) const;

    // Inner toolbar button styles.
    enum ButtonStyle { tbrDefault = 0, tbrCheck = 1, tbrButtonGroup = 2, tbrSeparator = 3 };

signals:
    // Declared for hosts; not raised.
    void ItemClick(zemcommands::ToolbarItem *Item);
    void ItemSelect(zemcommands::ToolbarItem *Item);
    // The name of a stored property that changed.
    void PropertyChanged(const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void SetBorderMargins();
    void LayoutToolBar();
    void ApplyCaptionPlace(QAction *button);
    void ButtonClick(QAction *button);

    QToolBar *m_toolbar = nullptr;
    QActionGroup *m_group = nullptr; // the run of group buttons being added
    std::unordered_map<const QAction *, std::weak_ptr<zemcommands::CommandItem>> m_buttonCommands;
    QPointer<zemcommands::CommandList> m_commandList;
    platform::controls::ImageList *m_imageList = nullptr; // not owned
    std::unique_ptr<zemcommands::ToolbarItems> m_toolbarItems;
    qint32 m_borderStyle = tbrBorderStyleNone;
    bool m_showCaptions = false;
    bool m_styleFlat = true;
    bool m_styleList = false;
    // Margins in twips.
    qint32 m_marginLeft = 0;
    qint32 m_marginTop = 0;
    qint32 m_marginRight = 0;
    qint32 m_marginBottom = 0;
    static constexpr qint32 InnerRightMargin = 30;
};

} // namespace zemcommands
