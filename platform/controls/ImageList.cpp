/*
 * Converts pictures into entries of one size and draws or combines them. Add runs each picture
 * through ListForm once, with the mask colour and size in force at that moment, and the entry
 * keeps only the result, so a later change of the mask colour leaves stored entries as they are.
 * The back colour is instead read whenever an entry is drawn or an overlay is made. The first Add
 * writes the size into the owning list and SetImageSize refuses while entries exist, which keeps
 * the entries equal in size.
 */
#include "platform/controls/ImageList.h"

#include "platform/win/SysColors.h"

#include <QPainter>

namespace platform::controls {

namespace {

QColor ValueColour(uint32_t colour)
{
    return platform::win::TranslateColor(colour);
}

// The picture in the list's form: premultiplied ARGB of the list's size, mask pixels clear.
QImage ListForm(const QImage &picture, int width, int height, bool useMask, uint32_t mask)
{
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    if (useMask) {
        // rgb() carries alpha 255 in its top byte; the comparison below is on the three colour
        // bytes alone.
        const QRgb maskRgb = ValueColour(mask).rgb() & 0x00FFFFFFu;
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(line[x]) == 255 && (line[x] & 0x00FFFFFFu) == maskRgb)
                    line[x] = 0;
            }
        }
    }
    // Scaling must follow the masking: smooth scaling mixes neighbouring pixels, and a mask pixel
    // mixed with its neighbour would no longer equal the mask colour.
    if (image.width() != width || image.height() != height)
        image = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

ListImage::ListImage(const ImageList *owner, QImage picture, QString key)
    : m_owner(owner)
    , m_picture(std::move(picture))
    , m_key(std::move(key))
{}

void ListImage::Draw(QPainter &painter, int x, int y, int style) const
{
    if (style == imlNormal && m_owner && m_owner->BackColor() != CLR_NONE)
        painter.fillRect(x, y, m_picture.width(), m_picture.height(),
                         ValueColour(m_owner->BackColor()));
    if (style != imlSelected && style != imlFocus) {
        painter.drawImage(x, y, m_picture);
        return;
    }
    QImage blended = m_picture;
    {
        QPainter blend(&blended);
        // SourceAtop keeps the alpha of the picture, so the highlight tints what is drawn and
        // masked pixels stay clear.
        blend.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        blend.setOpacity(style == imlSelected ? 0.5 : 0.25);
        blend.fillRect(blended.rect(), platform::win::GetSysColor(platform::win::COLOR_HIGHLIGHT));
    }
    painter.drawImage(x, y, blended);
}

ListImage &ListImages::Item(const QVariant &index) const
{
    // A string is a key even when it consists of digits: "2" looks up the key "2", not the second
    // entry.
    if (index.typeId() == QMetaType::QString)
        return Item(index.toString());
    bool isNumber = false;
    const int position = index.toInt(&isNumber);
    if (!isNumber)
        throw platform::com::AutomationError::InvalidProcedureCall();
    return Item(position);
}

bool ListImages::Exists(const QVariant &index) const
{
    if (index.typeId() == QMetaType::QString)
        return m_items.Exists(index.toString());
    bool isNumber = false;
    const int position = index.toInt(&isNumber);
    return isNumber && m_items.Exists(position);
}

ListImage &ListImages::Add(const QImage &picture, const QString &key)
{
    // Both checks come before the size is taken, so a refused picture leaves an empty list without
    // a size.
    if (picture.isNull())
        throw platform::com::AutomationError::InvalidProcedureCall();
    if (!key.isEmpty() && m_items.Exists(key))
        throw platform::com::AutomationError::DuplicateKey();
    if (m_owner->m_width <= 0 || m_owner->m_height <= 0) {
        m_owner->m_width = picture.width();
        m_owner->m_height = picture.height();
    }
    auto entry = std::make_shared<ListImage>(
        m_owner,
        ListForm(picture, m_owner->m_width, m_owner->m_height, m_owner->m_useMaskColor,
                 m_owner->m_maskColor),
        key);
    m_items.Add(entry, key);
    return *entry;
}

void ListImages::Remove(const QVariant &index)
{
    // Item throws for an unknown key or number; the removal itself then goes by position.
    m_items.Remove(Item(index).Index());
}

bool ImageList::SetImageSize(int width, int height)
{
    if (m_images.Count() > 0 || width <= 0 || height <= 0)
        return false;
    m_width = width;
    m_height = height;
    return true;
}

QImage ImageList::Overlay(const QVariant &a, const QVariant &b) const
{
    const ListImage &base = m_images.Item(a);
    const ListImage &mark = m_images.Item(b);
    QImage result(m_width, m_height, QImage::Format_ARGB32_Premultiplied);
    const bool clear = m_backColor == CLR_NONE || m_backColor == m_maskColor;
    result.fill(clear ? QColor(Qt::transparent) : ValueColour(m_backColor));
    QPainter painter(&result);
    painter.drawImage(0, 0, base.Picture());
    painter.drawImage(0, 0, mark.Picture());
    return result;
}

} // namespace platform::controls
