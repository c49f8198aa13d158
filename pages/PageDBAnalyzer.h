#pragma once

#include "pages/InstancePage.h"

#include <QDate>

#include <functional>

namespace zempages {

// The database analyzer of an instance in the main pane: whether it runs and since when, its
// settings and last error, and its protocol sets; its commands start it (with options asked
// in a dialog), stop it and delete protocol sets up to a day.
class PageDBAnalyzer final : public InstancePage
{
    Q_OBJECT

public:
    enum Commands { cmdRefresh = 0, cmdClose = 1, cmdStart = 2, cmdStop = 3, cmdDeleteSep = 4, cmdDelete = 5 };

    // What the start dialog hands out on OK.
    struct StartOptions
    {
        qint32 interval = 0;
        qint32 number = 0;
        QString configFile;
        bool reconnect = false;
        bool deleteProtocols = false;
    };
    // The dialogs as the page asks them; true for OK. Tests replace them.
    using StartDialog = std::function<bool(StartOptions &)>;
    using DeleteDialog = std::function<bool(QDate &)>;

    PageDBAnalyzer();

    QString Name() const override { return QStringLiteral("DBAnalyzer"); }
    ZEMWebBrowserPageConstants PageType() const override { return zemWebBrowserPageDBAnalyzer; }
    ZEMWebBrowserConstants WebBrowser() const override { return zemWebBrowserMain; }

    void Show(std::shared_ptr<zemobjects::Database> oDatabase);
    void DocumentComplete(platform::html::HtmlDocument *oDocument) override;
    void Command(qint32 lCommand) override;

    void SetStartDialog(StartDialog dialog) { m_startDialog = std::move(dialog); }
    void SetDeleteDialog(DeleteDialog dialog) { m_deleteDialog = std::move(dialog); }

protected:
    void BuildCommands() override;
    void Fill() override;

private:
    bool RunAction(qint32 lCommand);
    void SetCommandStates();
    void EnableCommand(qint32 key, bool enabled);
    // Fills under the page's error handler; false after a run-time failure.
    bool FillGuarded();

    QString m_url;
    StartDialog m_startDialog;
    DeleteDialog m_deleteDialog;
};

} // namespace zempages
