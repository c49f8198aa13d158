#pragma once

#include <QMetaObject>
#include <QPixmap>
#include <QWidget>

#include <memory>

namespace platform::com {
class PropertyBag;
}
namespace platform::controls {
class ColumnHeader;
class ListItem;
class ListView;
}
namespace zemcommands {
class CommandList;
class Popup;
}
namespace zemcommon {
class clsSize;
}
namespace zemobjects {
class Database;
class Medium;
}

namespace zemviews {

enum ZEMMediaModeConstants {
    zemMediaModeDefault = 0,
    zemMediaModeComplete = 1,
    zemMediaModeIncremental = 2,
    zemMediaModeLog = 3
};
enum MediaCommands {
    cmdDummy = 0,
    cmdMediaNewParallel = 1,
    cmdMediaNewSingle = 2,
    cmdMediaPropertiesSep = 3,
    cmdMediaProperties = 4,
    cmdMediaCopy = 5,
    cmdMediaDelete = 6,
    cmdMediaRename = 7
};

// The backup media of an instance as a list: new single and parallel media, properties, copy,
// delete and rename in place, each through the object library. Holds the Database and the
// host's command list between setting them and Reset.
class ZEMDocMedia final : public QWidget
{
    Q_OBJECT

public:
    explicit ZEMDocMedia(QWidget *parent = nullptr);
    ~ZEMDocMedia() override;

    QPixmap Picture() const;
    QString Caption() const;
    void SetDatabase(std::shared_ptr<zemobjects::Database> database);
    void SetCommandList(std::shared_ptr<zemcommands::CommandList> list);
    qint16 Appearance() const { return m_appearance; }
    void SetAppearance(qint16 appearance);
    qint16 BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(qint16 borderStyle);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled);
    qint32 Mode() const { return m_mode; }
    void SetMode(qint32 mode);
    qint32 ItemCount() const;
    // Null without a current row or when its medium is gone.
    std::shared_ptr<zemobjects::Medium> SelectedMedium() const;
    void SetSelectedMedium(zemobjects::Medium *medium);
    bool EditOnDblClick() const { return m_editOnDblClick; }
    void SetEditOnDblClick(bool edit);
    // 0 KB, 1 MB, 2 GB, 3 pages.
    qint32 PreferredUnit() const { return m_preferredUnit; }
    void SetPreferredUnit(qint32 unit);

    void Init();
    void Refresh();
    void Show();
    void FitColumnSize();
    void Reset();
    void CleanUp();

    void ReadProperties(const platform::com::PropertyBag &bag);
    void WriteProperties(platform::com::PropertyBag &bag) const;

    platform::controls::ListView *lvwMedia() const { return m_list; }
    zemcommands::Popup *POP() const { return m_popup.get(); }

signals:
    void MediaRefreshed();
    void NothingClick();
    void MediumClick(zemobjects::Medium *medium);
    void MediumDblClick(zemobjects::Medium *medium);
    void MediumNew(zemobjects::Medium *medium);
    void MediumEdit(zemobjects::Medium *medium);
    void MediumDeleted(zemobjects::Medium *medium);
    void MediumPropertiesOpen();
    void MediumPropertiesClose();
    // A stored property changed (its name).
    void PropertyChanged(const QString &name);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    platform::controls::ListItem *CurrentRow() const;
    void AddMediaCommands();
    void BuildMediaPopups();
    void UpdateMediaCommands(bool busy);
    void SetItemEnabled(qint32 key, bool enabled);
    bool ItemEnabled(qint32 key) const;
    void Dispatch(qint32 key);
    void ReadLogBackupToPipe();
    void FillMediaList(const QString &selectKey);
    void FillMediumRow(zemobjects::Medium &medium, platform::controls::ListItem &row);
    void SelectMediumRow(platform::controls::ListItem *row, bool fromClick);
    void AddMediumRow(zemobjects::Medium &medium);
    void CreateNewMedium(bool parallel);
    void EditSelectedMedium();
    void CopySelectedMedium();
    bool ConfirmBackupType(zemobjects::Medium &medium);
    void DeleteSelectedMedium();
    void StartRename();
    void OnBeforeLabelEdit(bool &cancel);
    void OnAfterLabelEdit(bool &cancel, QString &newString);
    void RenameSelectedMedium(bool &cancel, const QString &newName);
    void OnMouseUp(int button, int shift, double x, double y);
    void OnKeyDown(int &keyCode, int shift);
    zemcommon::clsSize &SizeFormatter();

    platform::controls::ListView *m_list = nullptr;
    std::unique_ptr<zemcommands::Popup> m_popup;
    std::shared_ptr<zemobjects::Database> m_database;
    std::shared_ptr<zemcommands::CommandList> m_commandList; // oCML
    QMetaObject::Connection m_itemClick;
    std::unique_ptr<zemcommon::clsSize> m_sizeFormatter;
    QString m_currentKey; // CurrentItem, by its row key; empty for none
    qint32 m_mode = zemMediaModeDefault;
    qint32 m_preferredUnit = 0;
    bool m_editOnDblClick = true;
    bool m_mouseDownOnItem = false;
    bool m_logBackupToPipe = false;
    qint16 m_appearance = 1;
    qint16 m_borderStyle = 0;
};

} // namespace zemviews
