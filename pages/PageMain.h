#pragma once

#include "pages/InstancePage.h"

#include "common/clsSize.h"

#include <QString>

#include <memory>

namespace zempages {

// The overview of one instance in the main pane: name, state pictures, the data, log and
// session bars, general settings, data cache, snapshot, warnings and the hot standby nodes,
// with the state commands Offline, Admin, Online and Restart Until. A Show while the
// template is still loaded refills it in place.
class PageMain final : public InstancePage
{
    Q_OBJECT

public:
    enum PageMainCommands {
        cmdRefresh = 0,
        cmdClose = 1,
        cmdOffline = 2,
        cmdAdmin = 3,
        cmdOnline = 4,
        cmdOnlineUntilSep = 5,
        cmdOnlineUntil = 6,
    };

    QString Name() const override { return QStringLiteral("Main"); }
    ZEMWebBrowserPageConstants PageType() const override { return zemWebBrowserPageMain; }
    ZEMWebBrowserConstants WebBrowser() const override { return zemWebBrowserMain; }

    // Keeps the database; shows nothing.
    void SetDatabase(std::shared_ptr<zemobjects::Database> database) { m_database = std::move(database); }
    void Show(std::shared_ptr<zemobjects::Database> oDatabase);
    void Hide() override;
    void Command(qint32 lCommand) override;
    bool HandleOnClick(const QString &sID) override;

    // The enabling of the four state commands; nothing before the command list exists.
    void EnableCommands(bool bBusy);

protected:
    void InitDocument() override;
    void BuildCommands() override;
    void Fill() override;

private:
    // Fills under the error handler and shows the content, as a load does.
    void FillPage();
    void FillStateAndFilling();
    void ShowStateImages();
    // highFrom: the percentage from which the bar and its figure are marked as nearly full.
    void SetFillBar(qint32 percent, const QString &prefix, qint32 highFrom);
    void FillElements(platform::html::HtmlElement element);
    void FillElement(platform::html::HtmlElement element);
    void FillHotStandbyTable();
    QString PagesText(double pages);
    QString CountText(double value) const;

    bool DoOffline();
    bool DoAdmin();
    bool DoOnline(bool bUntil);
    // Offline or Admin of an online instance: the questions, then the change.
    bool ShutDown(bool toAdmin);
    bool Finished(bool done);
    void ConfirmAutoLogOff(bool &bCancel);
    void ConfirmShutdown(bool &bCancel, bool &bQuick);

    QString m_documentUrl;
    QString m_shownName; // the instance the loaded template was filled for
    zemcommon::clsSize m_size;
    platform::html::HtmlElement m_images[8];
};

} // namespace zempages
