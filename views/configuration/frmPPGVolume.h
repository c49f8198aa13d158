#pragma once

#include "common/clsSize.h"
#include "views/configuration/frmPPGVolumeRules.h"
#include "views/core/PropertySheet.h"

#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace platform::controls {
class SepLine;
}
namespace zemobjects {
class Database;
class Volume;
} // namespace zemobjects

namespace zemviews {

// The modal page that defines a new volume or changes one: size with its unit, location and
// device type, and the mirror's. A new page for every use; the result tells whether it saved.
class frmPPGVolume final : public PropertySheet
{
    Q_OBJECT

public:
    explicit frmPPGVolume(QWidget *parent = nullptr);
    ~frmPPGVolume() override;

    // preferredUnit: 0 KB, 1 MB, 2 GB, 3 pages. True after an OK that stored the volume (in
    // mode 4 only into the object).
    bool AddVolume(zemobjects::Database &database, std::shared_ptr<zemobjects::Volume> volume,
                   std::shared_ptr<zemobjects::Volume> previous, qint32 mode, qint32 preferredUnit);
    bool EditVolume(zemobjects::Database &database, std::shared_ptr<zemobjects::Volume> volume,
                    std::shared_ptr<zemobjects::Volume> previous, qint32 mode,
                    qint32 preferredUnit);

    // Library-internal, for tests and renderings.
    QLineEdit *SizeBox() const { return m_txtSize; }
    QComboBox *UnitList() const { return m_cmbUnit; }
    QLabel *MaxSizeLabel() const { return m_lblMaxSize; }
    QLabel *SizeValue(int index) const { return m_lblSizeVal[std::size_t(index)]; }
    QLineEdit *LocationBox() const { return m_txtLocation; }
    QComboBox *TypeList() const { return m_cmbType; }
    QLineEdit *TypeText() const { return m_txtType; }
    QLineEdit *MirrorLocationBox() const { return m_txtMLocation; }
    QComboBox *MirrorTypeList() const { return m_cmbMType; }
    QLineEdit *MirrorTypeText() const { return m_txtMType; }
    const QStringList &CreatedFolders() const { return m_createdFolders; }

protected:
    bool OKClicked() override;
    void CancelClicked() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildPage();
    bool Open(zemobjects::Database &database, std::shared_ptr<zemobjects::Volume> volume,
              std::shared_ptr<zemobjects::Volume> previous, qint32 mode, qint32 preferredUnit);
    void FillTypeLists();
    void FillVolumeFields();
    void ShowType(QComboBox *list, QLineEdit *text, volumepage::TypeShown shown,
                  zemobjects::ZEMVolumeTypeConstants code);
    void UpdateSizeDisplay();
    void UpdateVolumeOKState();
    double TypedPages();
    bool ApplyVolume();
    bool CheckVolumeFolder(const QString &location);
    bool CheckUniqueLocation(const QString &location);
    zemobjects::ZEMVolumeTypeConstants SelectedType(const QComboBox *list,
                                                    zemobjects::ZEMVolumeTypeConstants kept) const;
    bool MirrorInPlay() const;
    void OnUnitClick(int index);

    zemobjects::Database *m_database = nullptr; // not owned; set while the page is open
    std::shared_ptr<zemobjects::Volume> m_volume;
    std::shared_ptr<zemobjects::Volume> m_previous;
    qint32 m_mode = 0;
    qint32 m_preferredUnit = 0;
    qint32 m_sizeUnit = 0;    // the unit list position the size box's number counts in
    QString m_filledSizeText; // the size box's text as filled, in the preferred unit
    double m_filledPages = 0;
    volumepage::Proposals m_proposals;
    volumepage::StoredValues m_stored;
    volumepage::FieldStates m_fields;
    qint32 m_maxSize = 0; // pages; 0 no maximum
    zemcommon::clsSize m_size;
    std::vector<volumepage::TypeEntry> m_types;
    std::vector<volumepage::TypeEntry> m_mirrorTypes;
    QStringList m_createdFolders;

    QWidget *m_picVolume = nullptr;
    QLabel *m_imgVolume = nullptr;
    QLineEdit *m_txtName = nullptr;
    QLineEdit *m_txtSize = nullptr;
    QComboBox *m_cmbUnit = nullptr;
    QLabel *m_lblMaxSize = nullptr;
    QWidget *m_picSize = nullptr;
    std::array<QLabel *, 4> m_lblSizeVal{};
    QLineEdit *m_txtLocation = nullptr;
    QComboBox *m_cmbType = nullptr;
    QLineEdit *m_txtType = nullptr;
    QLabel *m_lblMirrored = nullptr;
    platform::controls::SepLine *m_sepMirrored = nullptr;
    QLabel *m_lblMLocation = nullptr;
    QLineEdit *m_txtMLocation = nullptr;
    QLabel *m_lblMType = nullptr;
    QComboBox *m_cmbMType = nullptr;
    QLineEdit *m_txtMType = nullptr;
};

} // namespace zemviews
