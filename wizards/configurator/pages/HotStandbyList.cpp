/*
 * Builds and lays out the list and toolbar that two hot standby pages share, and picks the icon
 * for a node's state. StateImage turns a node into an image constant and IconOf turns that into
 * the number the list uses, with 0 meaning no icon in both.
 */
#include "wizards/configurator/pages/HotStandbyList_p.h"

#include "assets/Resource.h"
#include "assets/ResourceConstants.h"
#include "common/modListViewUtil.h"
#include "common/modSelectText.h"
#include "objects/session/Database.h"
#include "objects/session/State.h"
#include "platform/controls/ListView.h"

#include <QAction>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolBar>

namespace zemconfigurator::HotStandbyList {

namespace {
// Returns false for each event, so the box still handles its focus itself.
class SelectOnFocus final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            // After the focus arrived, or the click that brought it would drop the selection.
            QPointer<QLineEdit> box = qobject_cast<QLineEdit *>(watched);
            // The box is the timer's context, so the call is dropped if the box is destroyed
            // before the timer fires.
            QTimer::singleShot(0, box, [box] { zemcommon::modSelectText::SelectAllText(box); });
        }
        return false;
    }
};
} // namespace

platform::controls::ListView *NewList(QWidget *parent, zemassets::Resource *resource,
                                      const QStringList &columns)
{
    auto *list = new platform::controls::ListView(parent);
    if (resource)
        list->SetSmallIcons(resource->ImageList16());
    list->SetFullRowSelect(true);
    // The chosen row stays marked while the focus is elsewhere, for instance on the toolbar.
    list->SetHideSelection(false);
    for (const QString &column : columns)
        list->ColumnHeaders().Add(column);
    return list;
}

QToolBar *NewBar(QWidget *parent)
{
    auto *bar = new QToolBar(parent);
    bar->setIconSize(QSize(16, 16));
    bar->setFocusPolicy(Qt::TabFocus);
    return bar;
}

QAction *AddButton(QToolBar *bar, zemassets::Resource *resource, const QString &key,
                   const QString &tip, int image)
{
    QAction *action = bar->addAction(resource ? QIcon(resource->Image16(image)) : QIcon(), tip);
    // The key is kept as the object name, apart from the visible tip.
    action->setObjectName(key);
    action->setToolTip(tip);
    return action;
}

void Arrange(platform::controls::ListView *list, QToolBar *bar, int width, int height)
{
    const int barHeight = bar->sizeHint().height();
    // With a height of 300 and a bar of 26, the bar starts at 274 and the list fills 0 to 274.
    bar->setGeometry(0, qMax(0, height - barHeight), width, barHeight);
    list->setGeometry(0, 0, width, qMax(0, height - barHeight));
}

int StateImage(zemobjects::Database *node, bool withAdmin)
{
    if (!node)
        return 0;
    switch (node->State()->Value()) {
    case zemobjects::zemDBStateOffline:
        return zemassets::zemResImg16HSSOffline;
    case zemobjects::zemDBStateAdmin:
        // Without withAdmin an ADMIN node gets no icon, like an ONLINE one.
        return withAdmin ? int(zemassets::zemResImg16HSSAdmin) : 0;
    case zemobjects::zemDBStateStandby:
        return zemassets::zemResImg16HSSStandby;
    default:
        return 0;
    }
}

int IconOf(zemassets::Resource *resource, int image)
{
    return resource && image ? resource->Image16ID(image) : 0;
}

void SizeColumns(platform::controls::ListView *list)
{
    zemcommon::modListViewUtil::AutoSizeColumns(list, true, true, 0);
}

void SelectAllOnFocus(QLineEdit *box)
{
    // The box owns the filter, which is deleted with it.
    box->installEventFilter(new SelectOnFocus(box));
}

} // namespace zemconfigurator::HotStandbyList
