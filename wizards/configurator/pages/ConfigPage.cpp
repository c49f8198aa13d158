/*
 * Gives the wizard's pages their shared helpers: placing labels and lists, correcting typed names,
 * showing the session's last error and running slow server calls. They keep no state of their own
 * and work on the widgets and the database handed in.
 */
#include "wizards/configurator/pages/ConfigPage_p.h"

#include "common/clsHourglass.h"
#include "common/modListViewUtil.h"
#include "controls/label/Label.h"
#include "objects/configuration/HotStandby.h"
#include "objects/session/Database.h"
#include "platform/controls/ListView.h"
#include "views/core/modZEMError.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QWidget>

#include <algorithm>

namespace zemconfigurator::ConfigPage {

namespace {
const QString ErrorTitle = QStringLiteral("Error");
} // namespace

zemlabel::Label *NewLabel(QWidget *parent, qint32 lineSpace)
{
    auto *label = new zemlabel::Label(parent);
    label->SetAppearance(zemlabel::aprFlat);
    label->SetAutoHeight(true);
    if (lineSpace > 0)
        label->SetLineSpace(lineSpace);
    return label;
}

int PlaceLabel(zemlabel::Label *label, int left, int top, int width)
{
    label->setGeometry(left, top, qMax(0, width), label->height());
    label->Refresh();
    return label->y() + label->height();
}

void KeepNameCase(QLineEdit *box)
{
    const QString text = box->text();
    // A quoted name keeps its case, and a text already in upper case needs no change.
    if (text.trimmed().startsWith(u'"') || text == text.toUpper())
        return;
    // Caret and selection are read first because setText resets both.
    const int position = box->cursorPosition();
    const int start = box->selectionStart();
    const int length = box->selectionLength();
    // Keeps textChanged from going out for the mere change of case.
    const QSignalBlocker blocker(box);
    box->setText(text.toUpper());
    if (length > 0)
        box->setSelection(start, length);
    else
        box->setCursorPosition(position);
}

void ShowError(zemobjects::Database &database)
{
    zemviews::modZEMError::ShowLastError(database.LastError().get(), ErrorTitle);
}

void OpenNodeViews(zemobjects::Database &database)
{
    const auto cluster = database.HotStandby();
    // Nodes count from 1. The first named node without a view is enough to start RefreshNodes,
    // which is called once for the whole list.
    for (qint32 i = 1; i <= cluster->NodeCount(); ++i) {
        if (!cluster->NodeName(i).isEmpty() && !cluster->NodeDatabase(i)) {
            if (!cluster->RefreshNodes())
                ShowError(database);
            return;
        }
    }
}

void PlaceListOverBar(QWidget *page, QWidget *list, QWidget *bar, int top)
{
    const int barHeight = bar->sizeHint().height();
    // On a page lower than the bar, the bar starts at 0 and the list gets height 0.
    bar->setGeometry(0, std::max(0, page->height() - barHeight), page->width(), barHeight);
    list->setGeometry(0, top, page->width(), std::max(0, page->height() - barHeight - top));
}

void AutoSizeList(platform::controls::ListView *list)
{
    // Also without rows: every caption stays readable.
    zemcommon::modListViewUtil::AutoSizeColumns(list, true, false, 0);
}

bool Busy(QWidget *window, const std::function<bool()> &call)
{
    zemcommon::Hourglass().Show();
    // A disabled window takes no clicks or keys, so the user cannot start a second call meanwhile.
    window->setEnabled(false);
    const bool ok = call();
    window->setEnabled(true);
    zemcommon::Hourglass().Hide();
    return ok;
}

} // namespace zemconfigurator::ConfigPage
