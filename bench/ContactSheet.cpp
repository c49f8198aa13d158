// Renders every image list of the resource library onto one contact sheet (a PNG), with each
// entry's number and name, the instance lists magnified, the disabled look of the small
// images, the message images and the wizard pictures. Usage: zemcontactsheet out.png

#include "assets/Resource.h"
#include "assets/ThemeIcons.h"
#include "platform/controls/ImageList.h"
#include "platform/win/Gdi.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <functional>
#include <span>

namespace {

using platform::controls::ImageList;
using zemassets::Resource;

// Kept free around the sheet on all sides; the lower one is added when main crops the image.
constexpr int Margin = 12;
constexpr int Width = 1680;

// Builds the name of an instance image from its number, which must be 1 to 92. The first 20 have
// names of their own; the other 72 are all combinations of 3 types, 6 states, wait or not, and hot
// standby or not.
QString InstanceName(int index)
{
    static const char *const Cells[] = {"OLTP",     "OLTP white", "AMB",      "AMB white",
                                        "Archive",  "Arch. white", "Grey",    "Red",
                                        "Yellow",   "Green",      "Wait",     "Hot standby",
                                        "Info OK",  "Info warning", "Folder", "Folder open",
                                        "Servers",  "Server",     "HSS nodes", "Databases"};
    static const char *const Types[] = {"OLTP", "AMB", "Archive"};
    static const char *const States[] = {"", " n/c", " grey", " red", " yellow", " green"};
    if (index <= 20)
        return QString::fromLatin1(Cells[index - 1]);
    // The rest is peeled off from the slowest-changing part to the fastest. Number 92 gives 71:
    // hot standby leaves 35, wait leaves 17, then 17 / 6 = 2 and 17 % 6 = 5 make "Archive green W
    // HS".
    int entry = index - 21;
    const bool hotStandby = entry >= 36;
    entry %= 36;
    const bool wait = entry >= 18;
    entry %= 18;
    return QString::fromLatin1(Types[entry / 6]) + QString::fromLatin1(States[entry % 6])
           + (wait ? QStringLiteral(" W") : QString()) + (hotStandby ? QStringLiteral(" HS") : QString());
}

// Draws blocks from top to bottom. m_y is where the next block starts, and each drawing method
// moves it below what it drew, so the order of calls is the order on the sheet.
class Sheet
{
public:
    explicit Sheet(QPainter &painter)
        : m_painter(painter)
    {}

    void Title(const QString &text)
    {
        m_y += 8;
        QFont font = m_painter.font();
        font.setBold(true);
        // Save and restore keep the bold font from reaching the entry names drawn later.
        m_painter.save();
        m_painter.setFont(font);
        m_painter.drawText(Margin, m_y + 14, text);
        m_painter.restore();
        m_y += 22;
    }

    // A grid of entries: the picture drawn at zoom, its number and name to the right.
    void Grid(const ImageList &list, int zoom, int cellWidth,
              const std::function<QString(int)> &name, bool disabled = false)
    {
        // The height serves for both directions, so the entries are taken as square.
        const int size = list.ImageHeight() * zoom;
        // At least 14 pixels for the name plus 6 of spacing: rows are 22 high for 16-pixel images
        // and 38 when they are doubled.
        const int cellHeight = qMax(size, 14) + 6;
        // 1656 usable pixels give 8 columns of 207 or 9 of 182. A cellWidth above 1656 would give
        // 0 columns and the row would never wrap.
        const int columns = (Width - 2 * Margin) / cellWidth;
        int column = 0;
        for (const auto &entry : list.Images()) {
            const int x = Margin + column * cellWidth;
            // One pixel larger than the picture on each side, so the light ground shows as a frame
            // and reveals transparent parts.
            m_painter.fillRect(x, m_y, size + 2, size + 2, QColor(250, 250, 250));
            const QImage picture = entry->Picture();
            const QImage shown = zoom == 1 ? picture : picture.scaled(size, size);
            if (disabled)
                platform::win::DrawDisabledImage(m_painter, x + 1, m_y + 1, shown);
            else
                m_painter.drawImage(x + 1, m_y + 1, shown);
            // Starts 6 pixels right of the picture and ends 2 before the next cell; longer names
            // are cut with an ellipsis.
            QRect text(x + size + 6, m_y, cellWidth - size - 8, cellHeight - 4);
            platform::win::DrawText(m_painter,
                                    QStringLiteral("%1 %2").arg(entry->Index()).arg(name(entry->Index())),
                                    text,
                                    platform::win::DT_SINGLELINE | platform::win::DT_VCENTER
                                        | platform::win::DT_NOPREFIX | platform::win::DT_END_ELLIPSIS,
                                    Qt::black);
            if (++column == columns) {
                column = 0;
                m_y += cellHeight;
            }
        }
        // Steps past a last row that is only partly filled. A full one was already stepped past in
        // the loop, as with 5 entries in 5 columns.
        if (column)
            m_y += cellHeight;
    }

    // Puts the pictures side by side in one row without wrapping, 16 pixels apart, and moves down
    // by the tallest.
    void Pictures(std::initializer_list<QImage> pictures)
    {
        int x = Margin;
        int height = 0;
        for (const QImage &picture : pictures) {
            m_painter.drawImage(x, m_y, picture);
            x += picture.width() + 16;
            height = qMax(height, picture.height());
        }
        m_y += height + 8;
    }

    int Bottom() const { return m_y; }

private:
    // Only referenced, so the painter must outlive the sheet.
    QPainter &m_painter;
    int m_y = Margin;
};

// Image numbers start at 1 and the table at 0. The returned function holds a view, not a copy, so
// the table must outlive it.
std::function<QString(int)> TableNames(std::span<const zemassets::ThemePicture> table)
{
    return [table](int index) { return QString::fromLatin1(table[index - 1].name); };
}

// Returns the bottom of what was drawn.
int Draw(QPainter &painter, const Resource &resource)
{
    Sheet sheet(painter);
    sheet.Title(QStringLiteral("ImageList16 (189)"));
    sheet.Grid(*resource.ImageList16(), 1, 207, TableNames(zemassets::Image16Pictures()));
    sheet.Title(QStringLiteral("ImageList16, disabled"));
    sheet.Grid(*resource.ImageList16(), 1, 207, TableNames(zemassets::Image16Pictures()), true);
    sheet.Title(QStringLiteral("ImageList32 (34)"));
    sheet.Grid(*resource.ImageList32(), 1, 245, TableNames(zemassets::Image32Pictures()));
    sheet.Title(QStringLiteral("ImageList48 (5)"));
    sheet.Grid(*resource.ImageList48(), 1, 290, TableNames(zemassets::Image48Pictures()));
    sheet.Title(QStringLiteral("Instances(1), 16 pixels, shown twice the size (92)"));
    sheet.Grid(*resource.Instances(1), 2, 182, InstanceName);
    sheet.Title(QStringLiteral("Instances(1) at 16 pixels"));
    sheet.Grid(*resource.Instances(1), 1, 182, InstanceName);
    sheet.Title(QStringLiteral("Instances(0), 32 pixels (92)"));
    sheet.Grid(*resource.Instances(0), 1, 182, InstanceName);
    sheet.Title(QStringLiteral("Message16, Message22, ImageHeader, ImageWizard"));
    QList<QImage> messages;
    // Fills places 0 to 4 with the Message16 images; the next loop adds Message22 at 5 to 9, which
    // the fixed indexes below rely on.
    for (int id = 1; id <= 5; ++id)
        messages << resource.Message16(id).value<QPixmap>().toImage();
    for (int id = 1; id <= 5; ++id)
        messages << resource.Message22(id).value<QPixmap>().toImage();
    sheet.Pictures({messages[0], messages[1], messages[2], messages[3], messages[4], messages[5],
                    messages[6], messages[7], messages[8], messages[9],
                    resource.ImageHeader().convertToFormat(QImage::Format_RGB32),
                    resource.ImageWizard().convertToFormat(QImage::Format_RGB32)});
    return sheet.Bottom();
}

} // namespace

// Exits with 2 when the file name is missing, 1 when loading, drawing or saving fails, and 0 once
// the sheet is written.
int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s out.png\n", argv[0]);
        return 2;
    }
    // Must happen before QApplication is created, which is when Qt picks its platform. It lets the
    // tool run without a display, while a value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        const Resource resource;
        // A generous working height, as the real one is known only after drawing; anything below
        // 12000 would be clipped.
        QImage sheet(Width, 12000, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        const int bottom = Draw(painter, resource);
        // The painter has to let go of the image before the cropped copy replaces it.
        painter.end();
        sheet = sheet.copy(0, 0, Width, bottom + Margin);
        if (!sheet.save(QString::fromLocal8Bit(argv[1]))) {
            std::fprintf(stderr, "cannot write %s\n", argv[1]);
            return 1;
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
