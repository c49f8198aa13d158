#pragma once

// One page of a wizard frame: the page control, its type and its number. CleanUp drops the
// control; the control itself belongs to the host.

#include "controls/pagehost/PageHostConstants.h"

#include <QPointer>
#include <QWidget>

namespace zempagehost {

class Page final
{
public:
    Page(QWidget *control, int pageType)
        : m_control(control)
        , m_pageType(pageType)
    {}

    qint32 Index() const { return m_index; }
    QWidget *Control() const { return m_control; }
    int PageType() const { return m_pageType; }
    void SetPageType(int pageType) { m_pageType = pageType; }
    void CleanUp() { m_control = nullptr; }

    void SetIndex(qint32 index) { m_index = index; } // kept by the page collection

private:
    QPointer<QWidget> m_control;
    int m_pageType = wptInterior;
    qint32 m_index = 0;
};

} // namespace zempagehost
