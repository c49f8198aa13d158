#include "assets/Resource.h"

#include "assets/ResourceStrips.h"
#include "assets/frmMessage.h"
#include "platform/com/AutomationError.h"
#include "platform/controls/ImageList.h"
#include "platform/win/ScreenMetrics.h"

#include <limits>

namespace zemassets {

using platform::controls::ImageList;

namespace {

constexpr int ErrOverflow = 6;
constexpr int ErrFileNotFound = 53;
constexpr qint32 FirstInstance = 21;
constexpr qint32 FirstWait = 39;
constexpr qint32 FirstHotStandby = 57;

// Library-wide, set by the image form that loaded last.
thread_local qint32 g_bitsPerPixel = 32;
thread_local bool g_lowColour = false;

qint16 ToInteger(int value)
{
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        throw platform::com::AutomationError(ErrOverflow, QStringLiteral("Overflow"));
    return static_cast<qint16>(value);
}

[[noreturn]] void LoadFailed(const QString &error)
{
    throw platform::com::AutomationError(ErrFileNotFound, error);
}

// Cuts cells of size x size from a strip, left to right and row by row, into the list;
// max -1 takes every cell, and max becomes the number taken.
void ImageListFromResource(ImageList &list, int resourceId, int size, int &max)
{
    QString error;
    const QImage strip = LoadStrip(resourceId, error);
    if (strip.isNull())
        LoadFailed(error);
    const int columns = qRound(static_cast<double>(strip.width()) / size);
    const int rows = qRound(static_cast<double>(strip.height()) / size);
    const int cells = columns * rows;
    if (max == -1 || cells < max)
        max = cells;
    for (int cell = 0; cell < max; ++cell)
        list.Images().Add(strip.copy((cell % columns) * size, (cell / columns) * size, size, size));
}

void MessageList(ImageList &list, bool small)
{
    for (int id = zemResMsgImgInfo; id <= zemResMsgImgCritical; ++id) {
        QString error;
        const QImage image = MessageImage(id, small, error);
        if (image.isNull())
            LoadFailed(error);
        list.Images().Add(image);
    }
}

} // namespace

// The hidden image form: its seven lists and the wizard pictures.
struct Resource::ImageForm
{
    ImageForm()
    {
        g_bitsPerPixel = platform::win::BitsPerPixel();
        g_lowColour = g_bitsPerPixel <= 8;
        const int low = g_lowColour ? 1 : 0;
        int all = -1;
        ImageListFromResource(instances16, 202 - low, 16, all);
        all = -1;
        ImageListFromResource(instances32, 212 - low, 32, all);
        int max16 = 189;
        ImageListFromResource(images16, 222 - low, 16, max16);
        int max32 = 34;
        ImageListFromResource(images32, 232 - low, 32, max32);
        int max48 = 5;
        ImageListFromResource(images48, 242 - low, 48, max48);
        MessageList(message16, true);
        MessageList(message22, false);
        QString error;
        wizard8bit = WatermarkImage(error);
        header8bit = HeaderImage(true, error);
        header24bit = HeaderImage(false, error);
        if (wizard8bit.isNull() || header8bit.isNull() || header24bit.isNull())
            LoadFailed(error);
    }

    ImageList instances16;
    ImageList instances32;
    ImageList images16;
    ImageList images32;
    ImageList images48;
    ImageList message16;
    ImageList message22;
    QImage wizard8bit;
    QImage header8bit;
    QImage header24bit;
};

Resource::Resource()
    : m_form(std::make_unique<ImageForm>())
{
    const int small[] = {zemResImg16FOLDER_CLOSED, zemResImg16FOLDER_OPEN, zemResImg16Servers,
                         zemResImg16Server,        zemResImg16HSSNodes,    zemResImg16DATABASES};
    for (int id : small)
        m_form->instances16.Images().Add(Image16(id).toImage());
    const int large[] = {zemResImg32Folder, zemResImg32Folder,   zemResImg32Servers,
                         zemResImg32Server, zemResImg32HSSNodes, zemResImg32Databases};
    for (int id : large)
        m_form->instances32.Images().Add(Image32(id).toImage());
    ComposeInstanceImages(m_form->instances16);
    ComposeInstanceImages(m_form->instances32);
}

Resource::~Resource() = default;

void Resource::ComposeInstanceImages(ImageList &list)
{
    const uint32_t background = list.BackColor();
    list.SetBackColor(platform::controls::ImageListMaskColor);
    auto &images = list.Images();
    for (int type = 0; type < 3; ++type) {
        const int picture = 2 * type + 1;
        images.Add(images.Item(picture).Picture());
        images.Add(images.Item(picture + 1).Picture());
        for (int mark = zemResInstImlGrey; mark <= zemResInstImlGreen; ++mark)
            images.Add(list.Overlay(picture, mark));
    }
    int count = images.Count();
    for (int index = FirstInstance; index <= count; ++index)
        images.Add(list.Overlay(index, static_cast<int>(zemResInstImlWait)));
    m_waitOffset = images.Count() - count;
    count = images.Count();
    for (int index = FirstInstance; index <= count; ++index)
        images.Add(list.Overlay(index, static_cast<int>(zemResInstImlHotStandby)));
    m_hotStandbyOffset = images.Count() - count;
    list.SetBackColor(background);
}

QPixmap Resource::Image16(int id) const
{
    return m_form->images16.Images().Item(id).ExtractIcon();
}

qint16 Resource::Image16ID(int id) const
{
    return ToInteger(id);
}

ImageList *Resource::ImageList16() const
{
    return &m_form->images16;
}

QPixmap Resource::Image32(int id) const
{
    return m_form->images32.Images().Item(id).ExtractIcon();
}

qint16 Resource::Image32ID(int id) const
{
    return ToInteger(id);
}

ImageList *Resource::ImageList32() const
{
    return &m_form->images32;
}

QPixmap Resource::Image48(int id) const
{
    return m_form->images48.Images().Item(id).ExtractIcon();
}

qint16 Resource::Image48ID(int id) const
{
    return ToInteger(id);
}

ImageList *Resource::ImageList48() const
{
    return &m_form->images48;
}

QImage Resource::ImageHeader() const
{
    return g_lowColour ? m_form->header8bit : m_form->header24bit;
}

QImage Resource::ImageWizard() const
{
    return m_form->wizard8bit;
}

qint32 Resource::InstanceID(int instType, int instState, bool wait, bool hotStandby) const
{
    return FirstInstance + 6 * instType + instState + (wait ? m_waitOffset : 0)
           + (hotStandby ? m_hotStandbyOffset : 0);
}

qint32 Resource::InstanceIDSetWait(qint32 index, bool wait) const
{
    const bool inWaitBlock = InstanceIDWait(index);
    if (wait)
        return inWaitBlock ? index : index + m_waitOffset;
    return inWaitBlock ? index - m_waitOffset : index;
}

qint32 Resource::InstanceIDFirst(int offset) const
{
    switch (offset) {
    case zemResInstOffTypNone: return FirstInstance;
    case zemResInstOffTypWait: return FirstWait;
    case zemResInstOffTypHotStandby: return FirstHotStandby;
    default: return 0;
    }
}

bool Resource::InstanceIDWait(qint32 index) const
{
    return (index >= FirstWait && index < FirstHotStandby)
           || index >= FirstHotStandby + m_waitOffset;
}

ImageList *Resource::Instances(int size) const
{
    if (size == zemResBMPInstSizeSmall)
        return &m_form->instances16;
    if (size == zemResBMPInstSizeLarge)
        return &m_form->instances32;
    return nullptr;
}

QImage Resource::InstancePicture(int size, int instType, int instState, bool wait,
                                 bool hotStandby) const
{
    return InstanceImageListPicture(size, InstanceID(instType, instState, wait, hotStandby));
}

QPixmap Resource::InstanceIcon(int size, int instType, int instState, bool wait,
                               bool hotStandby) const
{
    return InstanceImageListIcon(size, InstanceID(instType, instState, wait, hotStandby));
}

QImage Resource::InstanceImageListPicture(int size, int index) const
{
    const ImageList *list = Instances(size);
    return list ? list->Images().Item(index).Picture() : QImage();
}

QPixmap Resource::InstanceImageListIcon(int size, int index) const
{
    const ImageList *list = Instances(size);
    return list ? list->Images().Item(index).ExtractIcon() : QPixmap();
}

QVariant Resource::Message16(int id) const
{
    return QVariant::fromValue(m_form->message16.Images().Item(id).ExtractIcon());
}

QVariant Resource::Message22(int id) const
{
    return QVariant::fromValue(m_form->message22.Images().Item(id).ExtractIcon());
}

qint32 Resource::BitsPerPixel() const
{
    return g_bitsPerPixel;
}

bool Resource::LowColor() const
{
    return g_lowColour;
}

ZEMRersourceMessageReturnConstants Resource::Message(const QString &text, int image, int buttons,
                                                     const QString &caption) const
{
    frmMessage form; // every call starts from the design state of the form
    return form.Message(*this, text, image, buttons, caption);
}

} // namespace zemassets
