/*
 * Declares the modal property sheet that collects a backup medium's settings in Qt controls and
 * saves them. Three public entry points take the database, a shared medium pointer and the call's
 * settings. TakeSettings and Open are private steps that keep those settings in members, which the
 * fill, click and save methods then share. Because that state stays in the object after an
 * opening, a second opening on the same page would start from leftovers. The public accessors only
 * hand out the control pointers.
 */
#pragma once

#include "views/backup/MediumDefaults.h"
#include "views/core/PropertySheet.h"

#include <QString>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::controls {
class ListView;
}
namespace zemgrid {
class Grid;
}
namespace zemlabel {
class Label;
}
namespace zemobjects {
// Names are enough here: Database is held by raw pointer and Medium by std::shared_ptr, which
// fixes its deleter when it is created and so accepts an incomplete type.
class Database;
class Medium;
}

namespace zemviews {

// The modal page on which a backup medium is defined: new (single or parallel), edited or
// copied, with its General, Extended and (for an existing medium) Label tab. It saves through
// the object library itself; each opening method returns true only when an OK saved. A new
// page object serves one opening.
class frmPPGMedium final : public PropertySheet
{
    Q_OBJECT

public:
    explicit frmPPGMedium(QWidget *parent = nullptr);
    ~frmPPGMedium() override;

    // The medium pointer is passed by non-const reference, so the call can replace what the caller
    // holds. This is the only opening with a parallel argument; for the other two the value
    // TakeSettings needs has to come from elsewhere.
    bool NewMedium(zemobjects::Database *database, std::shared_ptr<zemobjects::Medium> &medium,
                   bool parallel, qint32 mode, bool logToPipe, qint32 defaultUnit);
    // newName is a second output beside medium, so the caller must pass a variable that outlives
    // the modal call.
    bool EditMedium(zemobjects::Database *database, std::shared_ptr<zemobjects::Medium> &medium,
                    QString &newName, qint32 mode, bool logToPipe, qint32 defaultUnit);
    bool CopyMedium(zemobjects::Database *database, std::shared_ptr<zemobjects::Medium> &medium,
                    qint32 mode, bool logToPipe, qint32 defaultUnit);

    // The parts, for tests and screenshots.
    QLineEdit *txtName() const { return m_txtName; }
    // These accessors are const but return non-const pointers, so a test holding a const page can
    // still operate its controls.
    QComboBox *cmbBackupType() const { return m_cmbBackupType; }
    QLineEdit *txtBackupType() const { return m_txtBackupType; }
    QComboBox *cmbDeviceType() const { return m_cmbDeviceType; }
    QLineEdit *txtDeviceType() const { return m_txtDeviceType; }
    QComboBox *cmbToolType() const { return m_cmbToolType; }
    zemlabel::Label *lblInfo() const { return m_lblInfo; }
    QLineEdit *txtLocation() const { return m_txtLocation; }
    zemgrid::Grid *grdGeneral() const { return m_grdGeneral; }
    QLineEdit *txtSize() const { return m_txtSize; }
    QComboBox *cmbUnit() const { return m_cmbUnit; }
    // The index must be 0 to 3, as m_lblSizeVal has four entries and no range check is made: 3
    // returns the last label, 4 reads past the array.
    QLabel *lblSizeVal(int index) const { return m_lblSizeVal[index]; }
    QCheckBox *chkOverwrite() const { return m_chkOverwrite; }
    QCheckBox *chkBlocksize() const { return m_chkBlocksize; }
    QLineEdit *txtBlocksize() const { return m_txtBlocksize; }
    QCheckBox *chkAutoloader() const { return m_chkAutoloader; }
    QLineEdit *txtOSCommand() const { return m_txtOSCommand; }
    zemgrid::Grid *grdExtended() const { return m_grdExtended; }
    QPushButton *cmdReadLabel() const { return m_cmdReadLabel; }
    QComboBox *cmbReadLabel() const { return m_cmbReadLabel; }
    QLineEdit *txtFileNumber() const { return m_txtFileNumber; }
    platform::controls::ListView *lvwLabel() const { return m_lvwLabel; }
    // The number of sub-medium rows of a parallel medium.
    int SubMediumRows() const { return m_rows; }

protected:
    bool OKClicked() override;
    void CancelClicked() override;
    void PageSwitched(qint32 position) override;
    // Qt can call this more than once for the same window, for example after it was minimized, so
    // one-time work needs its own guard.
    void showEvent(QShowEvent *event) override;
    // Qt calls this only for objects on which the page was installed as a filter. Returning true
    // swallows the event, so unhandled events must be passed on.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Opening { New, Edit, Copy };

    void BuildGeneralTab();
    void BuildExtendedTab();
    void BuildLabelTab();
    void Connect();
    void TakeSettings(zemobjects::Database *database, bool parallel, qint32 mode, bool logToPipe,
                      qint32 defaultUnit);
    bool Open(Opening opening);
    void ReadMaxBackupDevices();
    void ReadDefaultBlockSize();
    void FillToolTypes();
    void PreparePage();
    void FillBackupTypes();
    // The offered device types depend on the backup code, so the backup type must be settled
    // before this list is filled.
    void FillDeviceTypes(int backupCode);
    void AddDeviceType(int code);
    // The device type of an edited medium that the list does not offer, kept as it is.
    void AddOwnDeviceType();
    bool IsTapeCode(int code) const;
    void ClearPage();
    void SetUpGeneralGrid(bool fixedName);
    void SetUpExtendedGrid();
    // Takes a reference, so the caller must have checked its shared pointer for null before
    // dereferencing it.
    void ShowMedium(zemobjects::Medium &medium);
    void SetLocked(QLineEdit *box, bool locked);
    // Works with codes instead of list positions, since a position can mean another device type
    // once the list is refilled for a different backup code.
    int SelectedCode(const QComboBox *list) const;
    void SelectCode(QComboBox *list, int code);
    // True only while both pointers are null. After a failed save has left a medium in m_medium,
    // this returns false although nothing was stored; m_createdHere tells that case apart.
    bool IsNewMedium() const { return !m_medium && !m_source; }
    void ApplyDefaultLocation();
    QStringList GridColumn(const zemgrid::Grid *grid, int column) const;
    // The result is a signed 32-bit value, at most 2147483647. A product such as 2048 * 1048576 =
    // 2147483648 no longer fits and must be calculated in a wider type.
    qint32 PageBytes() const;
    void OnBackupTypeClick();
    void OnDeviceTypeClick();
    void OnToolTypeClick();
    // The hint below the tool; hidden while it has no text.
    void SetInfo(const QString &text);
    void OnNameChanged();
    void OnUnitClick();
    void OnBlocksizeClick();
    void UpdateSizeDisplay(const QString &text);
    void UpdateOKButton();
    // Can run again after a failed attempt, so it must expect that m_medium is already set by the
    // earlier OK.
    bool SaveMedium();
    bool CheckTexts();
    // Needs the page as well as the widget, because a control on a tab that is not in front is
    // hidden and cannot hold the keyboard focus.
    void ShowCheckError(const QString &text, int page, QWidget *focus);
    void ReadLabelClick();
    void ShowLabel();
    void ShowLabelTabRows();

    // Controls.
    QWidget *m_tabGeneral = nullptr;
    QWidget *m_tabExtended = nullptr;
    QWidget *m_tabLabel = nullptr;
    QLabel *m_imgMedium = nullptr;
    QLineEdit *m_txtName = nullptr;
    QLabel *m_lblBackupType = nullptr;
    QComboBox *m_cmbBackupType = nullptr;
    QLineEdit *m_txtBackupType = nullptr;
    QComboBox *m_cmbDeviceType = nullptr;
    QLineEdit *m_txtDeviceType = nullptr;
    QLabel *m_lblToolType = nullptr;
    QComboBox *m_cmbToolType = nullptr;
    zemlabel::Label *m_lblInfo = nullptr;
    QLabel *m_lblLocation = nullptr;
    QLineEdit *m_txtLocation = nullptr;
    zemgrid::Grid *m_grdGeneral = nullptr;
    QLabel *m_lblSize = nullptr;
    QLineEdit *m_txtSize = nullptr;
    QLabel *m_lblUnit = nullptr;
    QComboBox *m_cmbUnit = nullptr;
    QWidget *m_picSize = nullptr;
    // The empty braces set all four pointers to null.
    QLabel *m_lblSizeVal[4] = {};
    QLabel *m_lblOverwrite = nullptr;
    QCheckBox *m_chkOverwrite = nullptr;
    QCheckBox *m_chkBlocksize = nullptr;
    QLineEdit *m_txtBlocksize = nullptr;
    QLabel *m_lblAutoloader = nullptr;
    QCheckBox *m_chkAutoloader = nullptr;
    QLabel *m_lblOSCommand = nullptr;
    QLineEdit *m_txtOSCommand = nullptr;
    zemgrid::Grid *m_grdExtended = nullptr;
    QPushButton *m_cmdReadLabel = nullptr;
    QComboBox *m_cmbReadLabel = nullptr;
    QLabel *m_lblFileNumber = nullptr;
    QLineEdit *m_txtFileNumber = nullptr;
    platform::controls::ListView *m_lvwLabel = nullptr;

    // State of the open page.
    zemobjects::Database *m_database = nullptr; // not owned
    // Shared ownership keeps the medium alive while the page holds it, even if the caller resets
    // its own pointer.
    std::shared_ptr<zemobjects::Medium> m_medium;
    std::shared_ptr<zemobjects::Medium> m_source;
    bool m_createdHere = false; // m_medium was made by an OK that failed to save
    QString m_newName;
    bool m_parallel = false;
    qint32 m_mode = 0;
    bool m_logToPipe = false;
    qint32 m_defaultUnit = 0;
    int m_rows = 0;
    // Starts at -1 with an empty text beside it; code and text describe the same device type and
    // must change together.
    int m_ownDeviceCode = -1;
    QString m_ownDeviceText;
    // Holds 8 until another value is assigned, so it is never uninitialized.
    qint32 m_defaultBlockSize = 8;
    // Held by value, which is why MediumDefaults.h is included instead of a forward declaration.
    MediumDefaults m_defaults;
    QString m_singleBase;
    QString m_parallelBase;
    bool m_filling = false;
    QWidget *m_pendingFocus = nullptr;
    bool m_pendingCellEditor = false;
};

} // namespace zemviews
