#include "assets/Resource.h"

#include "assets/ResourceStrips.h"
#include "assets/ThemeIcons.h"
#include "assets/frmMessage.h"
#include "platform/com/AutomationError.h"
#include "platform/controls/ImageList.h"
#include "platform/win/ScreenMetrics.h"

#include <QGuiApplication>

#include <initializer_list>
#include <limits>
#include <span>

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

// The instance pictures of a list after its six node pictures: per instance type the picture
// and its "not connected" form, then the type in every state; then all of those once more with
// the wait mark and, the whole block again, with the hot standby mark. The offsets of the two
// repeated blocks are the same for every list.
void ComposeInstanceImages(ImageList &list, qint32 &waitOffset, qint32 &hotStandbyOffset)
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
    waitOffset = images.Count() - count;
    count = images.Count();
    for (int index = FirstInstance; index <= count; ++index)
        images.Add(list.Overlay(index, static_cast<int>(zemResInstImlHotStandby)));
    hotStandbyOffset = images.Count() - count;
    list.SetBackColor(background);
}

} // namespace

// The hidden image form: its seven lists and the wizard pictures. The small lists, which the
// main window shows at once, are drawn when the form loads; the others when first asked for.
struct Resource::ImageForm
{
    ImageForm()
    {
        g_bitsPerPixel = platform::win::BitsPerPixel();
        g_lowColour = g_bitsPerPixel <= 8;
        low = g_lowColour ? 1 : 0;
        sharpRatio = SharpRatio();
        if (sharpRatio > 1.0)
            sharp = std::make_unique<Lists>();
        Preload({202 - low, 222 - low});
        Small(plain, 1.0);
        if (sharp)
            Small(*sharp, sharpRatio);
    }

    // The strips of the lists at scale 1 and for the screen, drawn in one go.
    void Preload(std::initializer_list<int> resourceIds)
    {
        const qreal scales[] = {1.0, sharpRatio};
        PreloadStrips(std::span(resourceIds.begin(), resourceIds.size()),
                      std::span(scales, sharp ? 2 : 1));
    }

    // The device pixel ratio that the pictures are drawn for besides scale 1.
    static qreal SharpRatio()
    {
        const auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
        return gui ? gui->devicePixelRatio() : 1.0;
    }

    // The lists cut from the strips at one scale.
    struct Lists
    {
        ImageList instances16;
        ImageList instances32;
        ImageList images16;
        ImageList images32;
        ImageList images48;
        bool large = false;
        bool huge = false;
    };

    void Small(Lists &lists, qreal scale)
    {
        int all = -1;
        ImageListFromResource(lists.instances16, 202 - low, 16, all, scale);
        int max16 = 189;
        ImageListFromResource(lists.images16, 222 - low, 16, max16, scale);
        const int nodes[] = {zemResImg16FOLDER_CLOSED, zemResImg16FOLDER_OPEN, zemResImg16Servers,
                             zemResImg16Server,        zemResImg16HSSNodes,    zemResImg16DATABASES};
        for (int id : nodes)
            lists.instances16.Images().Add(lists.images16.Images().Item(id).Picture());
        ComposeInstanceImages(lists.instances16, waitOffset, hotStandbyOffset);
    }

    void Large(Lists &lists, qreal scale)
    {
        if (lists.large)
            return;
        int all = -1;
        ImageListFromResource(lists.instances32, 212 - low, 32, all, scale);
        int max32 = 34;
        ImageListFromResource(lists.images32, 232 - low, 32, max32, scale);
        const int nodes[] = {zemResImg32Folder, zemResImg32Folder,   zemResImg32Servers,
                             zemResImg32Server, zemResImg32HSSNodes, zemResImg32Databases};
        for (int id : nodes)
            lists.instances32.Images().Add(lists.images32.Images().Item(id).Picture());
        qint32 waitAt = 0;
        qint32 hotStandbyAt = 0;
        ComposeInstanceImages(lists.instances32, waitAt, hotStandbyAt);
        lists.large = true;
    }

    void Huge(Lists &lists, qreal scale)
    {
        if (lists.huge)
            return;
        int max48 = 5;
        ImageListFromResource(lists.images48, 242 - low, 48, max48, scale);
        lists.huge = true;
    }

    // The 32 and the 48 pixel lists, at scale 1 and for the screen.
    void LoadLarge()
    {
        if (!plain.large)
            Preload({212 - low, 232 - low});
        Large(plain, 1.0);
        if (sharp)
            Large(*sharp, sharpRatio);
    }
    void LoadHuge()
    {
        if (!plain.huge)
            Preload({242 - low});
        Huge(plain, 1.0);
        if (sharp)
            Huge(*sharp, sharpRatio);
    }

    void LoadMessages()
    {
        if (messages)
            return;
        MessageList(message16, true);
        MessageList(message22, false);
        messages = true;
    }

    void LoadPictures()
    {
        if (!wizard8bit.isNull())
            return;
        QString error;
        QImage wizard = WatermarkImage(error);
        header8bit = HeaderImage(true, error);
        header24bit = HeaderImage(false, error);
        if (wizard.isNull() || header8bit.isNull() || header24bit.isNull())
            LoadFailed(error);
        wizard8bit = wizard;
    }

    // 1 when the form loaded on a screen of 256 colours or fewer.
    int low = 0;
    // The lists of the suite, one screen pixel per picture pixel.
    Lists plain;
    // The same pictures drawn for a screen whose device pixel ratio is above 1; the pictures
    // that the suite shows as pixmaps come from these.
    qreal sharpRatio = 1.0;
    std::unique_ptr<Lists> sharp;
    qint32 waitOffset = 0;
    qint32 hotStandbyOffset = 0;
    bool messages = false;
    ImageList message16;
    ImageList message22;
    QImage wizard8bit;
    QImage header8bit;
    QImage header24bit;
};

void Resource::Prepare()
{
    const int low = platform::win::BitsPerPixel() <= 8 ? 1 : 0;
    const qreal ratio = ImageForm::SharpRatio();
    const int small[] = {202 - low, 222 - low};
    const qreal scales[] = {1.0, ratio};
    PreloadStripsInBackground(small, std::span(scales, ratio > 1.0 ? 2 : 1));
}

Resource::Resource()
    : m_form(std::make_unique<ImageForm>())
{
    m_waitOffset = m_form->waitOffset;
    m_hotStandbyOffset = m_form->hotStandbyOffset;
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

QPixmap Resource::Image16(int id) const
{
    return Icon(m_form->plain.images16, m_form->sharp ? &m_form->sharp->images16 : nullptr, id);
}

qint16 Resource::Image16ID(int id) const
{
    return ToInteger(id);
}

ImageList *Resource::ImageList16() const
{
    return &m_form->plain.images16;
}

QPixmap Resource::Image32(int id) const
{
    m_form->LoadLarge();
    return Icon(m_form->plain.images32, m_form->sharp ? &m_form->sharp->images32 : nullptr, id);
}

qint16 Resource::Image32ID(int id) const
{
    return ToInteger(id);
}

ImageList *Resource::ImageList32() const
{
    m_form->LoadLarge();
    return &m_form->plain.images32;
}

QPixmap Resource::Image48(int id) const
{
    m_form->LoadHuge();
    return Icon(m_form->plain.images48, m_form->sharp ? &m_form->sharp->images48 : nullptr, id);
}

qint16 Resource::Image48ID(int id) const
{
    return ToInteger(id);
}

ImageList *Resource::ImageList48() const
{
    m_form->LoadHuge();
    return &m_form->plain.images48;
}

QImage Resource::ImageHeader() const
{
    m_form->LoadPictures();
    return g_lowColour ? m_form->header8bit : m_form->header24bit;
}

QImage Resource::ImageWizard() const
{
    m_form->LoadPictures();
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
        return &m_form->plain.instances16;
    if (size == zemResBMPInstSizeLarge) {
        m_form->LoadLarge();
        return &m_form->plain.instances32;
    }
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
    m_form->LoadMessages();
    return QVariant::fromValue(m_form->message16.Images().Item(id).ExtractIcon());
}

QVariant Resource::Message22(int id) const
{
    m_form->LoadMessages();
    return QVariant::fromValue(m_form->message22.Images().Item(id).ExtractIcon());
}

QPixmap Resource::MessageDialogImage(int id, int size, qreal devicePixelRatio) const
{
    m_form->LoadMessages();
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
