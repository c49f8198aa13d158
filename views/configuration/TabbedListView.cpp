/*
 * Builds a view from a separator line, a tab strip and a list, and works out their places itself
 * on every resize. The list is a sibling of the strip, not a child, so LayoutControls turns the
 * strip's client area into view coordinates and then raises the list above it. A derived view
 * changes the layout by overriding LayoutControls. The constructor only creates the controls;
 * their images wait for a call to SetControlImages.
 */
#include "views/configuration/TabbedListView_p.h"

#include "assets/Resource.h"
#include "common/modListViewUtil.h"
#include "objects/session/Database.h"
#include "objects/session/State.h"
#include "platform/com/PropertyBag.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/ListView.h"
#include "platform/controls/SepLine.h"
#include "platform/controls/TabStrip.h"
#include "platform/win/SysColors.h"
#include "views/core/modGlobal.h"

#include <QResizeEvent>
#include <QTabBar>

namespace zemviews {

namespace {
constexpr uint32_t ButtonFaceColour = 0x80000000u + platform::win::COLOR_BTNFACE;
} // namespace

TabbedListView::TabbedListView(QWidget *parent) : ZEMDocView(parent)
{
    m_sepTop = new platform::controls::SepLine(this);
    m_sepTop->SetStyle(platform::controls::sepSimple);
    m_tabs = new platform::controls::TabStrip(this);
    m_sepTabs = new platform::controls::SepLine(this);
    m_list = new platform::controls::ListView(this);
}

void TabbedListView::FitColumnSize()
{
    zemcommon::modListViewUtil::AutoSizeColumns(m_list, true, false, 0);
}

void TabbedListView::SetControlImages()
{
    zemassets::Resource *resource = modGlobal::Resource();
    if (!resource)
        return;
    m_list->SetSmallIcons(resource->ImageList16());
    m_tabs->SetImageList(resource->ImageList16());
    if (resource->ImageList16())
        resource->ImageList16()->SetBackColor(ButtonFaceColour);
}

bool TabbedListView::Online() const
{
    // A view without a database counts as not online.
    return Database() && Database()->State()->Value() == zemobjects::zemDBStateOnline;
}

void TabbedListView::ReadNumber(const platform::com::PropertyBag &bag, const QString &name,
                                const std::function<void(qint32)> &set)
{
    // A stored value that does not convert to a whole number leaves ok false, and set is not
    // called.
    bool ok = false;
    const qint32 value = bag.ReadProperty(name, 0).toInt(&ok);
    if (ok)
        set(value);
}

void TabbedListView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayoutControls();
}

void TabbedListView::LayoutControls()
{
    const QSize area = size();
    const int lineHeight = m_sepTop->LineHeight();
    m_sepTop->setGeometry(0, 0, area.width(), lineHeight);
    m_tabs->setGeometry(0, lineHeight, area.width(), qMax(0, area.height() - lineHeight));
    // The strip sizes its bar only when it is resized itself, not when tabs come or go.
    QTabBar *bar = m_tabs->Bar();
    bar->setGeometry(0, 0, area.width(), bar->sizeHint().height());
    // The list covers the tab strip's client area and its inner border.
    const QRect client = m_tabs->ClientRect().translated(m_tabs->pos());
    // The list and its line reach over the strip's border: a client area at left 4, top 25 and
    // width 292 puts the line at 0, 22 and the list at 0, 24, both 300 wide.
    m_sepTabs->setGeometry(client.left() - 4, client.top() - 3, client.width() + 8,
                           m_sepTabs->LineHeight());
    m_list->setGeometry(client.left() - 4, client.top() - 1, client.width() + 8,
                        client.height() + 5);
    // The list goes up last, so it wins where it overlaps the line.
    m_sepTabs->raise();
    m_list->raise();
}

} // namespace zemviews
