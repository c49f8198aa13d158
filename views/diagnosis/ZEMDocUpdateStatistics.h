#pragma once

#include "views/diagnosis/CatalogView_p.h"

#include <QStringList>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace platform::controls {
class ListItem;
class ListView;
} // namespace platform::controls

namespace zemviews {

// Has the server update the optimizer statistics: of the marked tables of a list (all tables
// or the ones the server wants updated), of marked columns of one table in the column panel,
// or, with an empty list, of what the pattern fields name. Each update is one "sql_updatestat"
// request, optionally with an estimate clause. Table mode while the column panel is hidden.
class ZEMDocUpdateStatistics final : public CatalogView
{
    Q_OBJECT

public:
    enum Commands {
        cmdExecute = 0,
        cmdSep1,
        cmdSearch,
        cmdShowColumns,
        cmdHideColumns,
        cmdSep5,
        cmdMarkAll,
        cmdMarkNone,
        cmdSep8,
        cmdClear
    };

    explicit ZEMDocUpdateStatistics(QWidget *parent = nullptr);

    QPixmap Picture() const override;
    QString Caption() const override;
    void SetDatabase(std::shared_ptr<zemobjects::Database> database) override;
    void Init() override;
    // The enabling only; nothing is read from the server.
    void Refresh() override { SetBusy(false); }
    void Show() override { SetBusy(false); }
    void Reset() override;

    bool ColumnMode() const;
    platform::controls::ListView *lvwUpdStat() const { return m_tables; }
    platform::controls::ListView *lvwColumns() const { return m_columns; }
    QLineEdit *txtSchema() const { return m_patterns.schema; }
    QLineEdit *txtTable() const { return m_patterns.table; }
    QLineEdit *txtColumn() const { return m_patterns.name; }
    QLineEdit *txtEstimate() const { return m_estimate; }
    QLabel *lblSchema() const { return m_patterns.schemaLabel; }
    QLabel *lblEstimate() const { return m_estimateLabel; }
    QCheckBox *chkEstimate() const { return m_useEstimate; }
    QCheckBox *chkTables() const { return m_fromTables; }
    QCheckBox *chkColumns() const { return m_withColumns; }
    qint32 MarkedTables() const { return m_markedTables; }
    qint32 MarkedColumns() const { return m_markedColumns; }

protected:
    std::vector<ViewCommand> CommandTable() const override;
    void UpdateCommands() override;
    void DispatchCommand(qint32 key) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool Wanted() const;
    void ShowHints();
    void UpdateIncludeColumns();
    void ShowColumnPanel(bool show);
    void OnEstimateClicked();
    void OnTablesMouseDown(int button, int shift, double x, double y);
    void OnTableClick(platform::controls::ListItem *item);
    void OnTablesDblClick();
    void OnTableCheck(platform::controls::ListItem *item);
    void OnColumnCheck(platform::controls::ListItem *item);
    // Sets a table row's mark without running the row check logic.
    void SetTableMark(platform::controls::ListItem *item, bool mark);
    void SearchTables();
    void MarkAllTables(bool bMark);
    void MarkAllColumns(bool bMark);
    void ShowColumns();
    void HideColumns();
    void LoadColumns();
    void ExecuteUpdateStatistics();
    bool RunUpdStat(const QString &spec, const QString &specCols);
    void ClearSearch();
    QStringList MarkedColumnNames() const;

    platform::controls::ListView *m_tables = nullptr;  // lvwUpdStat, child of picUpdStat
    platform::controls::ListView *m_columns = nullptr; // lvwColumns
    QWidget *m_updStat = nullptr;                      // picUpdStat
    QWidget *m_select = nullptr;                       // picSelect
    CatalogViewParts::PatternForm m_patterns;          // the column name is its name field
    QCheckBox *m_useEstimate = nullptr;
    QLineEdit *m_estimate = nullptr;
    QLabel *m_estimateLabel = nullptr;
    QCheckBox *m_fromTables = nullptr;
    QCheckBox *m_withColumns = nullptr;
    qint32 m_markedTables = 0;
    qint32 m_markedColumns = 0;
    platform::controls::ListItem *m_currentTable = nullptr; // rows of lvwUpdStat
    platform::controls::ListItem *m_markedTable = nullptr;
    QString m_loadedSchema;
    QString m_loadedTable;
    bool m_rowHit = false;
    bool m_onCheck = true;
    bool m_onUncheck = true;
};

} // namespace zemviews
