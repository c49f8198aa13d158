#pragma once

// The common-controls image list: entries numbered from 1 with optional keys (compared
// without case), all of one size (the size of the first image unless set before), a mask
// colour whose pixels are transparent, drawing, icon extraction and the overlay of two
// entries. Shared by the resource library and the command bars. A bad entry number or key
// throws platform::com::AutomationError, as the control raises it. GUI thread only.

#include "platform/com/Collection.h"

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>

class QPainter;

namespace platform::controls {

enum ImageListDrawConstants { imlNormal = 0, imlTransparent = 1, imlSelected = 2, imlFocus = 3 };

// Colour values are red + 256 green + 65536 blue; CLR_NONE leaves pixels transparent.
constexpr uint32_t ImageListMaskColor = 0xFF00FF;
constexpr uint32_t CLR_NONE = 0xFFFFFFFFu;

class ImageList;

// One entry: its position, key and picture. Kept alive by the list.
class ListImage final
{
public:
    ListImage(const ImageList *owner, QImage picture, QString key);

    int Index() const { return m_index; }
    QString Key() const { return m_key; }
    // The picture as stored: the list's size, mask-colour pixels transparent.
    QImage Picture() const { return m_picture; }
    // The picture as an icon, transparent where the mask colour was.
    QPixmap ExtractIcon() const { return QPixmap::fromImage(m_picture); }
    // Draws at (x, y) in device pixels. imlNormal fills the transparent pixels with the
    // list's BackColor (none when it is CLR_NONE); imlSelected and imlFocus blend the
    // picture with the highlight colour by a half and a quarter.
    void Draw(QPainter &painter, int x, int y, int style = imlNormal) const;

    void SetIndex(int index) { m_index = index; }

private:
    const ImageList *m_owner = nullptr; // not owned; the list outlives its entries
    QImage m_picture;
    QString m_key;
    int m_index = 0;
};

class ListImages final
{
public:
    explicit ListImages(ImageList *owner)
        : m_owner(owner)
    {}

    int Count() const { return m_items.Count(); }
    // By 1-based position or by key; a QVariant holding a number counts as a position.
    ListImage &Item(int index) const { return *m_items.Item(index); }
    ListImage &Item(const QString &key) const { return *m_items.Item(key); }
    ListImage &Item(const QVariant &index) const;
    bool Exists(const QVariant &index) const;
    // Appends a picture. The first picture of a list without a size gives the list its size;
    // later ones are scaled to it. Pixels of the mask colour become transparent when
    // UseMaskColor is on. A key already present throws.
    ListImage &Add(const QImage &picture, const QString &key = QString());
    void Remove(const QVariant &index);
    void Clear() { m_items.Clear(); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    ImageList *m_owner = nullptr;
    platform::com::Collection<std::shared_ptr<ListImage>> m_items;
};

class ImageList final
{
public:
    ImageList() = default;
    ImageList(const ImageList &) = delete;
    ImageList &operator=(const ImageList &) = delete;

    int ImageWidth() const { return m_width; }
    int ImageHeight() const { return m_height; }
    // Only while the list is empty, as the control allows; false otherwise.
    bool SetImageSize(int width, int height);

    uint32_t MaskColor() const { return m_maskColor; }
    void SetMaskColor(uint32_t colour) { m_maskColor = colour; }
    bool UseMaskColor() const { return m_useMaskColor; }
    void SetUseMaskColor(bool use) { m_useMaskColor = use; }
    uint32_t BackColor() const { return m_backColor; }
    void SetBackColor(uint32_t colour) { m_backColor = colour; }

    ListImages &Images() { return m_images; }
    const ListImages &Images() const { return m_images; }

    // Entry b drawn over entry a: where b is transparent a shows through; where both are,
    // the result takes BackColor, and stays transparent when that is CLR_NONE or the mask
    // colour.
    QImage Overlay(const QVariant &a, const QVariant &b) const;

private:
    friend class ListImages;

    int m_width = 0;
    int m_height = 0;
    uint32_t m_maskColor = ImageListMaskColor;
    bool m_useMaskColor = true;
    uint32_t m_backColor = CLR_NONE;
    ListImages m_images{this};
};

} // namespace platform::controls
