#pragma once

#include "views/diagnosis/CatalogView_p.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace platform::com {
class PropertyBag;
}
namespace platform::controls {
class ListItem;
class ListView;
} // namespace platform::controls

namespace zemviews {

enum ZEMIndexesModeConstants {
    zemIndexesModeNormal = 0,
    zemIndexesModeBad = 1,
    zemIndexesModeTuning = 2
};

// Finds indexes of the instance's catalog by schema, table and index name patterns (all, or
// the unused, disabled or bad ones) and recreates, enables, disables or drops the marked ones.
// One class for three purposes, chosen by Mode; Mode and the search form survive Reset.
class ZEMDocIndexes final : public CatalogView
{
    Q_OBJECT

public:
    enum Commands {
        cmdRecreate = 0,
        cmdSep1,
        cmdSearch,
        cmdSep3,
        cmdMarkAll,
        cmdMarkNone,
        cmdSep6,
        cmdEnable,
        cmdDisable,
        cmdSep9,
        cmdDrop,
        cmdSep11,
        cmdClear
    };

    explicit ZEMDocIndexes(QWidget *parent = nullptr);

    QPixmap Picture() const override;
    QString Caption() const override;
    // Labels the schema field by the server's release.
    void SetDatabase(std::shared_ptr<zemobjects::Database> database) override;
    qint32 Mode() const { return m_mode; }
    // Takes effect at the next Refresh or Show.
    void SetMode(qint32 mode);
    // The frame's properties, then "Mode" (default 0).
    void ReadProperties(const platform::com::PropertyBag &bag);
    void WriteProperties(platform::com::PropertyBag &bag) const;

    void Init() override;
    // The controls of the mode and the enabling; nothing is read from the server.
    void Refresh() override;
    void Show() override { Refresh(); }
    void Reset() override;

    platform::controls::ListView *lvwIndexes() const { return m_list; }
    QLineEdit *txtSchema() const { return m_patterns.schema; }
    QLineEdit *txtTable() const { return m_patterns.table; }
    QLineEdit *txtIndex() const { return m_patterns.name; }
    QLabel *lblSchema() const { return m_patterns.schemaLabel; }
    QCheckBox *chkDisabled() const { return m_disabled; }
    QCheckBox *chkUnused() const { return m_unused; }
    QCheckBox *chkBad() const { return m_bad; }
    qint32 MarkedCount() const { return m_marked; }

protected:
    std::vector<ViewCommand> CommandTable() const override;
    void UpdateCommands() override;
    void DispatchCommand(qint32 key) override;

private:
    void ApplyMode();
    void ShowHints();
    void ShowWorking(const QString &participle);
    void ShowActionResult(bool bError, const QString &gerund);
    void OnFilterChecked(QCheckBox *checkBox, bool checked);
    void OnItemCheck(platform::controls::ListItem *item);
    void SearchIndexes();
    void MarkAllRows(bool bMark);
    void RecreateIndexes();
    void EnableIndexes(bool bEnable);
    void DropIndexes();
    void ClearSearch();
    // Asks before enable, disable and drop; true for Yes.
    bool Confirm(const QString &verb, const QString &title) const;
    void SetCell(platform::controls::ListItem &item, int column, const QString &text);

    platform::controls::ListView *m_list = nullptr; // child of picIndexes
    QWidget *m_form = nullptr;                      // picForm
    QWidget *m_select = nullptr;                    // picSelect
    QWidget *m_indexesBox = nullptr;                // picIndexes
    CatalogViewParts::PatternForm m_patterns;       // the index name is its name field
    QCheckBox *m_disabled = nullptr;
    QCheckBox *m_unused = nullptr;
    QCheckBox *m_bad = nullptr;
    qint32 m_mode = zemIndexesModeNormal;
    qint32 m_marked = 0;
    bool m_enable = false;
};

} // namespace zemviews
