#pragma once

// The suite's one source of pictures: three general image lists (16, 32, 48 pixels), the two
// instance image lists with their 92 entries, the message images, the wizard header and
// watermark, and the measured colour depth. On a screen with a device pixel ratio above 1 the
// pictures handed out as pixmaps are drawn for its pixels (the ratio set on them); the image
// lists and QImage pictures keep one pixel per picture pixel. Complete when the constructor returns; nothing
// changes afterwards. Each object cuts and composes its own lists. GUI thread only.

#include "assets/ResourceConstants.h"

#include <QImage>
#include <QPixmap>
#include <QVariant>

#include <memory>

namespace platform::controls {
class ImageList;
}

namespace zemassets {

class Resource final
{
public:
    // Throws platform::com::AutomationError when a picture cannot be loaded: the small lists
    // load here, the others on their first use, where a picture that fails throws as well.
    Resource();
    ~Resource();

    // For holders that do not own the resource: expires when the resource is destroyed, so
    // that such a holder sees nothing instead of a dangling pointer.
    std::weak_ptr<Resource *const> Handle() const { return m_handle; }
    // Starts drawing the pictures that the constructor loads on other threads, so that a
    // Resource made a little later finds them drawn. Never needed for correctness.
    static void Prepare();
    Resource(const Resource &) = delete;
    Resource &operator=(const Resource &) = delete;

    // Entry numbers outside a list throw the image list's AutomationError.
    QPixmap Image16(int id) const;
    qint16 Image16ID(int id) const; // throws the overflow error outside 16 bits
    platform::controls::ImageList *ImageList16() const;
    QPixmap Image32(int id) const;
    qint16 Image32ID(int id) const;
    platform::controls::ImageList *ImageList32() const;
    QPixmap Image48(int id) const;
    qint16 Image48ID(int id) const;
    platform::controls::ImageList *ImageList48() const;
    QImage ImageHeader() const;
    QImage ImageWizard() const;

    qint32 InstanceID(int instType, int instState = zemResBMPInstStateDefault, bool wait = false,
                      bool hotStandby = false) const;
    qint32 InstanceIDSetWait(qint32 index, bool wait) const;
    qint32 InstanceIDFirst(int offset = zemResInstOffTypNone) const;
    bool InstanceIDWait(qint32 index) const;
    // The list for a size (1 small, 0 large); nullptr for any other size.
    platform::controls::ImageList *Instances(int size) const;
    // Null for a size other than 0 or 1.
    QImage InstancePicture(int size, int instType, int instState = zemResBMPInstStateDefault,
                           bool wait = false, bool hotStandby = false) const;
    QPixmap InstanceIcon(int size, int instType, int instState = zemResBMPInstStateDefault,
                         bool wait = false, bool hotStandby = false) const;
    qint32 InstanceImageListID(int index) const { return index; }
    QImage InstanceImageListPicture(int size, int index) const;
    QPixmap InstanceImageListIcon(int size, int index) const;
    // A variant holding the QPixmap of the message image.
    QVariant Message16(int id) const;
    QVariant Message22(int id) const;
    // Message image 1 to 5 as the message dialog shows it: the coloured dialog icon, size x
    // size device-independent pixels, drawn for the device pixel ratio. Throws like Message22.
    QPixmap MessageDialogImage(int id, int size, qreal devicePixelRatio) const;
    qint32 BitsPerPixel() const;
    bool LowColor() const;
    // The suite's message box, modal; needs a QApplication. The text is mark-up: outside text
    // in it goes through zemlabel::LabelMarkup::Literal. Image 0 shows no image; another
    // number outside 1 to 5 throws the image list's AutomationError and shows nothing.
    ZEMRersourceMessageReturnConstants Message(const QString &text, int image = 0,
                                               int buttons = zemResMsgBtnOK,
                                               const QString &caption = QString()) const;

    // The offsets the composition found (18 and 36).
    qint32 WaitOffset() const { return m_waitOffset; }
    qint32 HotStandbyOffset() const { return m_hotStandbyOffset; }

private:
    struct ImageForm;

    // The entry of the list as a pixmap: from the sharp list, with its device pixel ratio set,
    // when there is one.
    QPixmap Icon(const platform::controls::ImageList &list,
                 const platform::controls::ImageList *sharp, int index) const;

    std::unique_ptr<ImageForm> m_form;
    qint32 m_waitOffset = 0;
    qint32 m_hotStandbyOffset = 0;
    std::shared_ptr<Resource *const> m_handle = std::make_shared<Resource *const>(this);
};

} // namespace zemassets
