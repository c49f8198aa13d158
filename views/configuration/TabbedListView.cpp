#include "views/configuration/TabbedListView_p.h"

#include "assets/Resource.h"
#include "objects/session/Database.h"
#include "objects/session/State.h"
#include "platform/com/PropertyBag.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/ListView.h"
#include "platform/controls/SepLine.h"
#include "platform/controls/TabStrip.h"
#include "platform/win/SysColors.h"
#include "views/core/modGlobal.h"

#include <QTabBar>

namespace zemviews::tabbedlist {

namespace {
constexpr uint32_t ButtonFaceColour = 0x80000000u + platform::win::COLOR_BTNFACE;
} // namespace

Controls Create(QWidget *view)
{
    Controls controls;
    controls.topLine = new platform::controls::SepLine(view);
    controls.topLine->SetStyle(platform::controls::sepSimple);
    controls.tabs = new platform::controls::TabStrip(view);
    controls.tabLine = new platform::controls::SepLine(view);
    controls.list = new platform::controls::ListView(view);
    return controls;
}

void SetImages(const Controls &controls)
{
    zemassets::Resource *resource = modGlobal::Resource();
    if (!resource)
        return;
    controls.list->SetSmallIcons(resource->ImageList16());
    controls.tabs->SetImageList(resource->ImageList16());
    if (resource->ImageList16())
        resource->ImageList16()->SetBackColor(ButtonFaceColour);
}

void Layout(const Controls &controls, const QSize &area)
{
    const int lineHeight = controls.topLine->LineHeight();
    controls.topLine->setGeometry(0, 0, area.width(), lineHeight);
    controls.tabs->setGeometry(0, lineHeight, area.width(), qMax(0, area.height() - lineHeight));
    // The strip sizes its bar only when it is resized itself, not when tabs come or go.
    QTabBar *bar = controls.tabs->Bar();
    bar->setGeometry(0, 0, area.width(), bar->sizeHint().height());
    // The list covers the tab strip's client area and its inner border.
    const QRect client = controls.tabs->ClientRect().translated(controls.tabs->pos());
    controls.tabLine->setGeometry(client.left() - 4, client.top() - 3, client.width() + 8,
                                  controls.tabLine->LineHeight());
    controls.list->setGeometry(client.left() - 4, client.top() - 1, client.width() + 8,
                               client.height() + 5);
    controls.tabLine->raise();
    controls.list->raise();
}

bool Online(zemobjects::Database *database)
{
    return database && database->State()->Value() == zemobjects::zemDBStateOnline;
}

void ReadNumber(const platform::com::PropertyBag &bag, const QString &name,
                const std::function<void(qint32)> &set)
{
    bool ok = false;
    const qint32 value = bag.ReadProperty(name, 0).toInt(&ok);
    if (ok)
        set(value);
}

} // namespace zemviews::tabbedlist
