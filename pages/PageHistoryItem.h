#pragma once

#include "pages/InstancePage.h"

#include <memory>

namespace zemcommon {
class clsSize;
}
namespace zemobjects {
class HistoryItem;
}

namespace zempages {

// One backup history entry in the detail pane: its fields, the rows that apply to its kind of
// backup and its media. Next and Previous step through the entries already read.
class PageHistoryItem final : public InstancePage
{
    Q_OBJECT

public:
    enum PageHistoryItemCommands { cmdClose = 0, cmdRefresh = 1, cmdNext = 2, cmdPrevious = 3 };

    PageHistoryItem();
    ~PageHistoryItem() override;

    QString Name() const override { return QStringLiteral("HistoryItem"); }
    ZEMWebBrowserPageConstants PageType() const override { return zemWebBrowserPageHistoryItem; }
    ZEMWebBrowserConstants WebBrowser() const override { return zemWebBrowserDetail; }
    std::shared_ptr<zemobjects::HistoryItem> HistoryItem() const { return m_item; }

    void Show(std::shared_ptr<zemobjects::Database> oDatabase,
              std::shared_ptr<zemobjects::HistoryItem> oHistoryItem);
    void Command(qint32 lCommand) override;
    bool HandleOnClick(const QString &sID) override;
    bool HandleOnKeyDown(qint32 &lKeyCode, platform::html::HtmlElement oElement) override;

protected:
    void BuildCommands() override;
    void Fill() override;
    bool HasFooter() const override { return true; }
    void ReleaseObjects() override { m_item.reset(); }

private:
    void FillEntry();
    void FillMediaTable();
    void WriteElement(const platform::html::HtmlElement &element, const QString &id);
    QString SizeText();
    // The entry's position in its history, 0 when it is no longer there.
    qint32 Position() const;
    qint32 Count() const;
    void EnableCommands(bool busy);
    void Step(qint32 delta);

    std::shared_ptr<zemobjects::HistoryItem> m_item;
    std::unique_ptr<zemcommon::clsSize> m_size;
    bool m_busy = false;
};

} // namespace zempages
