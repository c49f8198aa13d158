#pragma once

#include "commands/CommandItems.h"

#include <QObject>

#include <memory>

namespace platform::controls {
class ImageList;
}

namespace zemcommands {

// One command set of a host: its commands and the image list the controls draw them from.
// Every click of an entry that shows one of its commands arrives as ItemClick. Hosts hide and
// clean up their controls first and call CleanUp last.
class CommandList final : public QObject
{
    Q_OBJECT

public:
    explicit CommandList(QObject *parent = nullptr);
    ~CommandList() override;

    // nullptr after CleanUp.
    zemcommands::CommandItems *CommandItems() const { return m_commandItems.get(); }
    // Not owned: the host's image list (its Resource object's 16-pixel list) outlives the list.
    platform::controls::ImageList *ImageList() const { return m_imageList; }
    void SetImageList(platform::controls::ImageList *imageList) { m_imageList = imageList; }
    // The first command with this accelerator decides: true and ItemClick when it is enabled,
    // false and no event when it is disabled or there is none.
    bool KeyDown(qint16 KeyCode, qint16 Shift);
    // Raise ItemSelect and ItemClick while the command is enabled.
    void EventItemSelect(zemcommands::CommandItem *Item);
    void EventItemClick(zemcommands::CommandItem *Item);
    void CleanUp();

signals:
    // Hosts raise Changed by calling it; no property write raises it.
    void Changed();
    void ItemClick(zemcommands::CommandItem *Item);
    void ItemSelect(zemcommands::CommandItem *Item);

private:
    std::unique_ptr<zemcommands::CommandItems> m_commandItems;
    platform::controls::ImageList *m_imageList = nullptr;
};

} // namespace zemcommands
