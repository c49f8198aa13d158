#pragma once

// The launcher's main window: the database product's tools found on this machine, each with
// version, date and folder; a double click or Enter asks for the connection data and starts
// the tool. With a route string the window closes after one start.

#include "tools/launcher/ProgramSearch.h"
#include "tools/launcher/ToolStart.h"

#include <QWidget>

#include <functional>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace zemlauncher {

class frmConnect;

class frmPeloxlink final : public QWidget
{
    Q_OBJECT

public:
    explicit frmPeloxlink(QWidget *parent = nullptr);

    void SetVARNKey(const QString &key) { m_key = key; }
    void SetVARNRouterString(const QString &routeString) { m_routeString = routeString; }
    // Fills the list (the form's load); the launcher's own folder holds the route checkers.
    void Load(const QString &launcherFolder);
    // Shows the rows of a search in the list, none of them current.
    void ShowRows(const QString &programPath, const std::vector<ProgramRow> &rows);
    // Shows why registered tools are missing from the list, below it; hidden when none are.
    void ShowNotes(const QStringList &notes);
    void StartProgram();

    // The icon of a tool type (1 to 8) at the given size.
    static QPixmap ToolPicture(int type, int size, qreal devicePixelRatio);

    QTreeWidget *lvwPrograms = nullptr;
    QLabel *lblNotes = nullptr;

    // Tests watch starts here instead of starting programs (and looking for a Java runtime):
    // the command of each start.
    using Starter = std::function<bool(const ToolCommand &command, QString &error)>;
    void SetStarter(Starter starter) { m_starter = std::move(starter); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool Start(const ToolCommand &command);
    void PresetAnalyzer(const ProgramRow &row, frmConnect &dialog) const;

    QLabel *m_lblProduct = nullptr;
    QString m_key;
    QString m_routeString;
    QString m_programPath;
    std::vector<ProgramRow> m_rows;
    QTreeWidgetItem *m_current = nullptr;
    bool m_itemHit = false;
    Starter m_starter;
};

} // namespace zemlauncher
