// Not part of the library: renders a filled list view (icons, check marks, an indent, a sorted
// column), a tab strip with separator lines over a list, and the date and time inputs, each to
// a PNG to look at. Usage: zemlistviewshot listview.png tabstrip.png inputs.png

#include "assets/Resource.h"
#include "platform/controls/DateInput.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/ListView.h"
#include "platform/controls/SepLine.h"
#include "platform/controls/TabStrip.h"
#include "platform/controls/TimeInput.h"

#include "common/modListViewUtil.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cstdio>

namespace {

using namespace platform::controls;

// Fills the list in a fixed order: columns, rows, per-row looks, then sort, widths and selection.
// Rows get the keys M1 to M5 in table order, and the lines after the loop find them by key, so
// moving a row in the table also moves the indent, bold, grey or selection to another entry.
void FillMedia(ListView &list, const zemassets::Resource &resource)
{
    list.SetSmallIcons(resource.ImageList16());
    list.SetCheckboxes(true);
    list.SetFullRowSelect(true);
    list.ColumnHeaders().Add(QStringLiteral("Name"));
    list.ColumnHeaders().Add(QStringLiteral("Location"));
    list.ColumnHeaders().Add(QStringLiteral("Type"));
    list.ColumnHeaders().Add(QStringLiteral("Size"), -1, lvwColumnRight);
    list.ColumnHeaders().Add(QStringLiteral("Modified"));
    struct Row {
        const char *name, *location, *type, *size, *modified;
        int image;
        bool checked;
    } rows[] = {
        {"DataWeekly", "/backup/proddb/data_weekly", "FILE", "4 096 MB", "2026-12-14 02:00",
         zemassets::zemResImg16BACKUP_MT_FILE, true},
        {"LogDaily", "/backup/proddb/log", "FILE", "512 MB", "2026-12-16 23:10",
         zemassets::zemResImg16BACKUP_MT_FILE, false},
        {"Tape01", "/dev/nst0", "TAPE", "200 000 MB", "2026-11-30 04:00",
         zemassets::zemResImg16BACKUP_MT_TAPE, true},
        {"PipeToArchive", "/var/run/archive.pipe", "PIPE", "0 MB", "2026-12-01 12:00",
         zemassets::zemResImg16BACKUP_MT_PIPE, false},
        {"Pages", "/backup/proddb/pages", "FILE", "1 024 MB", "2026-12-15 02:00",
         zemassets::zemResImg16BACKUP_ST_PAGES, false},
    };
    int n = 0;
    for (const Row &row : rows) {
        // The counter rises before it is used, so the first row, DataWeekly, is M1 and the last,
        // Pages, is M5. Image16ID returns the number unchanged and throws the overflow error if it
        // does not fit 16 bits.
        ListItem &item = list.ListItems().Add(QStringLiteral("M%1").arg(++n),
                                              QString::fromUtf8(row.name),
                                              resource.Image16ID(row.image));
        // The name is the item's own text, so sub-item 1 is the second column, Location, and
        // sub-item 4 the fifth, Modified.
        item.SetSubItems(1, QString::fromUtf8(row.location));
        item.SetSubItems(2, QString::fromUtf8(row.type));
        item.SetSubItems(3, QString::fromUtf8(row.size));
        item.SetSubItems(4, QString::fromUtf8(row.modified));
        item.SetChecked(row.checked);
    }
    list.ListItems().Item(QStringLiteral("M5")).SetIndent(1);
    list.ListItems().Item(QStringLiteral("M3")).SetBold(true);
    list.ListItems().Item(QStringLiteral("M4")).SetForeColor(QColor(0x80, 0x80, 0x80));
    zemcommon::modListViewUtil::SortByColumn(&list, 0);
    // Runs after the rows, the indent and the bold text are in place, so that the widths are
    // fitted to the finished content.
    zemcommon::modListViewUtil::AutoSizeColumns(&list, true, true, 0);
    // Looked up by key because the sort may have moved the row: M2 is LogDaily wherever it now
    // stands.
    list.SetSelectedItem(&list.ListItems().Item(QStringLiteral("M2")));
}

// Shows the widget and writes its picture, the format following from the file suffix. Grabbing
// works in device pixels, so a 640 x 170 widget gives a 1280 x 340 file at a device pixel ratio of
// 2.
bool Save(QWidget &widget, const char *path)
{
    widget.show();
    // The program never enters an event loop, so the events that showing the widget queued are
    // handled here, before the grab.
    QApplication::processEvents();
    const bool saved = widget.grab().save(QString::fromLocal8Bit(path));
    if (!saved)
        std::fprintf(stderr, "cannot write %s\n", path);
    return saved;
}

} // namespace

int main(int argc, char **argv)
{
    // The program name counts too, so three paths make four. Exit code 2 means wrong usage, 1 a
    // picture that could not be written.
    if (argc < 4) {
        std::fprintf(stderr, "usage: zemlistviewshot listview.png tabstrip.png inputs.png\n");
        return 2;
    }
    QApplication application(argc, argv);
    // Made after the application, whose device pixel ratio its constructor reads, and before the
    // lists, which use image lists it owns and so must go first.
    zemassets::Resource resource;

    ListView media;
    media.resize(640, 170);
    FillMedia(media, resource);
    media.setFocus();

    // The children below live on the stack as well. Being declared later they are destroyed
    // earlier and leave their parent in time; declared the other way round, the parent would
    // delete them itself.
    QWidget parameters;
    parameters.resize(520, 220);
    SepLine top(&parameters);
    top.SetStyle(sepSimple);
    TabStrip tabs(&parameters);
    tabs.SetImageList(resource.ImageList16());
    tabs.Tabs().Add(0, QStringLiteral("General"), QStringLiteral("&General "), resource.Image16ID(85));
    tabs.Tabs().Add(0, QStringLiteral("Extended"), QStringLiteral("&Extended "), resource.Image16ID(86));
    tabs.Tabs().Add(0, QStringLiteral("Support"), QStringLiteral("&Support "), resource.Image16ID(87));
    top.setGeometry(0, 0, parameters.width(), top.LineHeight());
    tabs.setGeometry(0, top.LineHeight(), parameters.width(),
                     parameters.height() - top.LineHeight());
    ListView list(&tabs);
    const QRect client = tabs.ClientRect();
    SepLine under(&tabs);
    under.setGeometry(client.left(), client.top(), client.width(), under.LineHeight());
    // Only the top edge moves: with a client top of 30, a height of 180 and a line of 2, the list
    // starts at 32 and is 178 high.
    list.setGeometry(client.adjusted(0, under.LineHeight(), 0, 0));
    list.SetSmallIcons(resource.ImageList16());
    list.ColumnHeaders().Add(QStringLiteral("Name"));
    list.ColumnHeaders().Add(QStringLiteral("Active Value"));
    list.ColumnHeaders().Add(QStringLiteral("New Value"));
    list.ColumnHeaders().Add(QStringLiteral("Description"));
    const char *params[][4] = {{"CACHE_SIZE", "10000", "12000", "Size of the data cache in pages"},
                               {"MAXCPU", "2", "2", "Number of processors used"},
                               {"MAXUSERTASKS", "50", "80", "Maximum number of sessions"}};
    // The first text of each entry becomes the item, the other three its sub-items, matching the
    // four columns.
    for (const auto &p : params) {
        ListItem &item = list.ListItems().Add(QString(), QString::fromLatin1(p[0]),
                                              resource.Image16ID(85));
        for (int c = 1; c < 4; ++c)
            item.SetSubItems(c, QString::fromLatin1(p[c]));
    }
    zemcommon::modListViewUtil::AutoSizeColumns(&list, true, true, 0);

    QWidget inputs;
    auto *row = new QHBoxLayout(&inputs);
    auto *date = new DateInput;
    date->SetValue(QDate(2026, 12, 17));
    auto *time = new TimeInput;
    time->SetValue(QTime(23, 45, 10));
    auto *dateLabel = new QLabel(QStringLiteral("&Date:"));
    // The buddy makes the ampersand a shortcut that moves the focus to the input; without one the
    // label would show the character itself.
    dateLabel->setBuddy(date);
    auto *timeLabel = new QLabel(QStringLiteral("&Time:"));
    timeLabel->setBuddy(time);
    // Adding the widgets to the layout makes them children of the inputs window, which then
    // deletes them.
    row->addWidget(dateLabel);
    row->addWidget(date);
    row->addWidget(timeLabel);
    row->addWidget(time);

    // Stops at the first failure: if the second path cannot be written, the first file exists and
    // the third is not tried.
    const bool ok = Save(media, argv[1]) && Save(parameters, argv[2]) && Save(inputs, argv[3]);
    return ok ? 0 : 1;
}
