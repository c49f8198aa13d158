#include "assets/Resource.h"

#include "assets/ResourceStrips.h"
#include "assets/ThemeIcons.h"
#include "assets/frmMessage.h"
#include "platform/com/AutomationError.h"
#include "platform/controls/ImageList.h"
#include "platform/win/ScreenMetrics.h"

#include <QGuiApplication>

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
void ImageListFromResource(ImageList &list, int resourceId, int logicalSize, int &max,
                           qreal scale = 1.0)
{
    QString error;
    const QImage strip = LoadStrip(resourceId, error, scale);
    const int size = qRound(logicalSize * scale);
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
        Load(plain, low, 1.0);
        if (const auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            sharpRatio = gui->devicePixelRatio();
        if (sharpRatio > 1.0) {
            sharp = std::make_unique<Lists>();
            Load(*sharp, low, sharpRatio);
        }
        MessageList(message16, true);
        MessageList(message22, false);
        QString error;
        wizard8bit = WatermarkImage(error);
        header8bit = HeaderImage(true, error);
        header24bit = HeaderImage(false, error);
        if (wizard8bit.isNull() || header8bit.isNull() || header24bit.isNull())
            LoadFailed(error);
    }

    // The lists cut from the strips at one scale.
    struct Lists
    {
        ImageList instances16;
        ImageList instances32;
        ImageList images16;
        ImageList images32;
        ImageList images48;
    };

    static void Load(Lists &lists, int low, qreal scale)
    {
        int all = -1;
        ImageListFromResource(lists.instances16, 202 - low, 16, all, scale);
        all = -1;
        ImageListFromResource(lists.instances32, 212 - low, 32, all, scale);
        int max16 = 189;
        ImageListFromResource(lists.images16, 222 - low, 16, max16, scale);
        int max32 = 34;
        ImageListFromResource(lists.images32, 232 - low, 32, max32, scale);
        int max48 = 5;
        ImageListFromResource(lists.images48, 242 - low, 48, max48, scale);
    }

    // The lists of the suite, one screen pixel per picture pixel.
    Lists plain;
    ImageList &instances16 = plain.instances16;
    ImageList &instances32 = plain.instances32;
    ImageList &images16 = plain.images16;
    ImageList &images32 = plain.images32;
    ImageList &images48 = plain.images48;
    // The same pictures drawn for a screen whose device pixel ratio is above 1; the pictures
    // that the suite shows as pixmaps come from these.
    qreal sharpRatio = 1.0;
    std::unique_ptr<Lists> sharp;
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
    const int large[] = {zemResImg32Folder, zemResImg32Folder,   zemResImg32Servers,
                         zemResImg32Server, zemResImg32HSSNodes, zemResImg32Databases};
    const auto compose = [&](ImageForm::Lists &lists) {
        for (int id : small)
            lists.instances16.Images().Add(lists.images16.Images().Item(id).Picture());
        for (int id : large)
            lists.instances32.Images().Add(lists.images32.Images().Item(id).Picture());
        ComposeInstanceImages(lists.instances16);
        ComposeInstanceImages(lists.instances32);
    };
    compose(m_form->plain);
    if (m_form->sharp)
        compose(*m_form->sharp);
}

QPixmap Resource::Icon(const ImageList &list, const ImageList *sharp, int index) const
{
    QPixmap icon = list.Images().Item(index).ExtractIcon(); // the list's error for a bad index
    if (!sharp)
        return icon;
    QPixmap sharpIcon = sharp->Images().Item(index).ExtractIcon();
    sharpIcon.setDevicePixelRatio(m_form->sharpRatio);
    return sharpIcon;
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
    return Icon(m_form->images16, m_form->sharp ? &m_form->sharp->images16 : nullptr, id);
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
    return Icon(m_form->images32, m_form->sharp ? &m_form->sharp->images32 : nullptr, id);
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
    return Icon(m_form->images48, m_form->sharp ? &m_form->sharp->images48 : nullptr, id);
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
    if (!list)
        return QPixmap();
    const ImageList *sharp = nullptr;
    if (m_form->sharp)
        sharp = size == zemResBMPInstSizeSmall ? &m_form->sharp->instances16
                                                : &m_form->sharp->instances32;
    return Icon(*list, sharp, index);
}

QVariant Resource::Message16(int id) const
{
    return QVariant::fromValue(m_form->message16.Images().Item(id).ExtractIcon());
}

QVariant Resource::Message22(int id) const
{
    return QVariant::fromValue(m_form->message22.Images().Item(id).ExtractIcon());
}

QPixmap Resource::MessageDialogImage(int id, int size, qreal devicePixelRatio) const
{
    m_form->message22.Images().Item(id); // the list's error for a number outside it
    const auto pictures = DialogMessagePictures();
    const QPixmap picture = RenderThemePixmap(pictures[size_t(id - 1)], size, devicePixelRatio);
    if (picture.isNull())
        LoadFailed(QStringLiteral("The theme has no picture \"%1\".")
                       .arg(QLatin1StringView(pictures[size_t(id - 1)].icon)));
    return picture;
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
