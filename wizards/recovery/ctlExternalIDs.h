#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::controls {
class FlexGrid;
}
namespace zemlabel {
class Label;
}
namespace zemassets {
class Resource;
}
namespace zemobjects {
class Database;
class Medium;
} // namespace zemobjects

namespace zemrecovery {

// The external backup ids the backup tool of a medium holds (as Backup.ExternalIDs has them),
// with a tick for each id to restore: one per part of the medium. Unless select-only, the ids
// can be read again for another database or server. The resource is not owned.
class ctlExternalIDs final : public QWidget
{
    Q_OBJECT

public:
    explicit ctlExternalIDs(zemassets::Resource *resource, QWidget *parent = nullptr);
    ~ctlExternalIDs() override;

    void Show(std::shared_ptr<zemobjects::Database> database,
              std::shared_ptr<zemobjects::Medium> medium, bool selectOnly);
    // Marks the ticked ids selected; the position of the first (0: none).
    void GetSelection(qint32 &lItemIndex);
    void Clear();
    // A typed database or server name goes into the command as one word: no blank, no quote
    // and no control character.
    static bool IsTypedName(const QString &name);
    qint32 SelectedCount() const { return m_selectedCount; }
    // Ticks or unticks the id row (from 1) as Space on it does.
    void ToggleIdRow(int row);

    // The instance list of a server: true with the chosen instance.
    using DatabaseDialog = std::function<bool(const QString &server, QString &database)>;
    void SetDatabaseDialog(DatabaseDialog dialog) { m_databaseDialog = std::move(dialog); }

    void cmdApply_Click();

    zemlabel::Label *lblInfo = nullptr;
    zemlabel::Label *lblWarning = nullptr;
    QWidget *fraDatabase = nullptr;
    QLineEdit *txtServer = nullptr;
    QLineEdit *txtDatabase = nullptr;
    QPushButton *cmdDatabase = nullptr;
    QPushButton *cmdApply = nullptr;
    platform::controls::FlexGrid *grdExternal = nullptr;

signals:
    void SetButtons(bool complete);
    void ApplyBefore();
    void ApplyDone();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void ShowTexts();
    void FillList();
    void AddIdRow(int position, bool selectable);
    void SetTick(int row, bool ticked);
    void UpdateButtons();
    void ArrangeControls();

    std::shared_ptr<zemobjects::Database> m_database;
    std::shared_ptr<zemobjects::Medium> m_medium;
    DatabaseDialog m_databaseDialog;
    bool m_selectOnly = false;
    qint32 m_wantedBackupType = 0;
    qint32 m_minCount = 1;
    qint32 m_maxCount = 1;
    qint32 m_selectedCount = 0;
    int m_lastSelectedRow = 0;
};

} // namespace zemrecovery
