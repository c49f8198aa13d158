#pragma once

#include "pages/Page.h"
#include "pages/ZEMWebBrowserConstants.h"
#include "platform/html/Html.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class QEventLoop;

namespace platform::html {
class HtmlView;
}
namespace zemassets {
class Resource;
}

namespace zempages {

class PageDefault;
class PageMain;
class PageHistory;
class PageHistoryItem;
class PageSysInfos;
class PageSysInfo;
class PageParameters;
class PageParameter;
class PageInfoCaches;
class PageInfoActivity;
class PageDataArea;
class PageLogArea;
class PageSysDD;
class PageSQLTable;
class PageSessions;
class PageDBAnalyzer;

// The information-page control: three panes (main, work, detail), of which one is visible,
// and one object of every page class, created on first read of its property and owned until
// CleanUp. Clicks and keys of the visible pane's document go to the page shown there; pages
// report back through the Raise members, which raise the events to the host.
class Browser final : public QWidget
{
    Q_OBJECT

public:
    explicit Browser(QWidget *parent = nullptr);
    ~Browser() override;

    QString CHMPath() const { return m_chmPath; }
    void SetCHMPath(const QString &path) { m_chmPath = path; }
    // The template folder, without a trailing separator.
    QString HTMLPath() const { return m_htmlPath; }
    void SetHTMLPath(const QString &path) { m_htmlPath = path; }
    qint32 PreferredUnit() const { return m_preferredUnit; }
    void SetPreferredUnit(qint32 unit) { m_preferredUnit = unit; }
    // The library-wide resource object: setting it on one control sets it for all.
    zemassets::Resource *Resource() const;
    void SetResource(zemassets::Resource *resource);
    QString LocaleDecimalSymbole() const { return m_locale.decimalSymbol; }
    qint32 LocaleDecimalPlaces() const { return m_locale.decimalPlaces; }
    QString LocaleThousendGroupingSymbole() const { return m_locale.groupingSymbol; }
    ZEMWebBrowserPageConstants ActPage() const { return m_actPage; }
    // The page whose type ActPage names; nullptr for none.
    Page *ActPageObj() const;

    // The page properties. Each is defined beside its page class (PAGE_PROPERTY).
    zempages::PageDefault *PageDefault();
    zempages::PageMain *PageMain();
    zempages::PageHistory *PageHistory();
    zempages::PageHistoryItem *PageHistoryItem();
    zempages::PageSysInfos *PageSysInfos();
    zempages::PageSysInfo *PageSysInfo();
    zempages::PageParameters *PageParameters();
    zempages::PageParameter *PageParameter();
    zempages::PageInfoCaches *PageInfoCaches();
    zempages::PageInfoActivity *PageInfoActivity();
    zempages::PageDataArea *PageDataArea();
    zempages::PageLogArea *PageLogArea();
    zempages::PageSysDD *PageSysDD();
    zempages::PageSQLTable *PageSQLTable();
    zempages::PageSessions *PageSessions();
    zempages::PageDBAnalyzer *PageDBAnalyzer();

    // Pane numbers outside 0 to 2 throw platform::com::AutomationError (subscript out of range).
    void CleanUp();
    // Loads the page's template into the pane and returns once the page reported completion,
    // with the pane visible; the event loop runs meanwhile.
    qint32 Show(Page *oPage, qint32 lWebBrowser);
    // Brings the pane to the front and reports its page complete again; a pane without a page
    // throws the object-not-set error after it came to the front.
    void ShowOnTop(qint32 lWebBrowser);
    qint32 Navigate(const QString &sURL, qint32 lWebBrowser);
    void Refresh(qint32 lWebBrowser);
    void Clear(qint32 lWebBrowser);
    void ShowMessageHelpID(const QString &sHelpID);

    // For the pages.
    void RaisePageComplete(Page *oPage);
    void RaiseActionBegin() { emit ActionBegin(); }
    void RaiseActionComplete(bool bRefresh) { emit ActionComplete(bRefresh); }
    void RaiseCommand(qint32 lCommand) { emit Command(lCommand); }

    // The pane's view and the page it holds; the visible pane (-1 for none).
    platform::html::HtmlView *WBR(qint32 lWebBrowser) const;
    Page *PanePage(qint32 lWebBrowser) const;
    QString PaneAddress(qint32 lWebBrowser) const;
    qint32 VisiblePane() const { return m_visiblePane; }

    template <class T> T *PageOf(ZEMWebBrowserPageConstants type)
    {
        std::unique_ptr<Page> &slot = m_pages[size_t(type)];
        if (!slot) {
            slot = std::make_unique<T>();
            slot->SetBrowser(this);
        }
        return static_cast<T *>(slot.get());
    }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

signals:
    void KeyDown(qint16 &KeyCode, qint16 &Shift);
    void KeyPress(qint16 &KeyAscii);
    void KeyUp(qint16 &KeyCode, qint16 &Shift);
    void PageComplete(zempages::Page *oPage);
    void ActionBegin();
    void ActionComplete(bool bRefresh);
    void Command(qint32 lCommand);

private:
    struct Pane
    {
        platform::html::HtmlView *view = nullptr; // child
        QPointer<Page> page; // null once the page is gone
        QString address;
        bool navigationComplete = false;
        bool pageComplete = false;
    };

    Pane &PaneAt(qint32 lWebBrowser);
    void ActivatePane(qint32 n);
    void WaitUntil(const std::function<bool()> &done);
    void Wake();
    void OnBeforeNavigate(qint32 n);
    void OnNavigateComplete(qint32 n);
    void ReportTemplate(const Pane &pane);
    void OnDocumentComplete(qint32 n);
    void OnDocumentClick(qint32 n);
    void OnDocumentKeyDown(qint32 n, qint32 &keyCode, bool &cancel);

    QString m_chmPath;
    QString m_htmlPath;
    qint32 m_preferredUnit = 0;
    platform::html::HtmlLocale m_locale;
    ZEMWebBrowserPageConstants m_actPage = zemWebBrowserPageNone;
    std::array<std::unique_ptr<Page>, PageTypeCount> m_pages;
    std::array<Pane, PaneCount> m_panes;
    QSet<QString> m_damagedTemplates; // the files said in a box, until they read again
    qint32 m_visiblePane = -1;
    bool m_routing = false;
    std::vector<QEventLoop *> m_waits;
};

} // namespace zempages

// Defines the Browser's property for a page class, in the page's own source file.
#define PAGE_PROPERTY(Class, type)                                                                 \
    zempages::Class *zempages::Browser::Class()                                                    \
    {                                                                                              \
        return PageOf<zempages::Class>(zempages::type);                                            \
    }
