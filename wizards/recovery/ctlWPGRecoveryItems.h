#pragma once

#include "objects/backup/BackupConstants.h"

#include <QString>
#include <QWidget>

namespace platform::controls {
class ListItem;
class ListView;
} // namespace platform::controls
namespace zemassets {
class Resource;
}
namespace zemobjects {
class RestoreItem;
}

namespace zemrecovery {

class WizardData;

// The steps of the running restore plan: a row per medium (or member of a parallel medium) of
// each selected step and per replacement brought in while the restore runs, each with its
// icon and state. One list per window; the pages that accompany a restore take it in turn.
// The state and the resource are not owned.
class ctlWPGRecoveryItems final : public QWidget
{
    Q_OBJECT

public:
    ctlWPGRecoveryItems(WizardData *data, zemassets::Resource *resource,
                        QWidget *parent = nullptr);

    // A new list of the selected steps; the number of rows.
    qint32 Fill();
    bool ReplaceMedium(const QString &sNewName, const QString &sLocation,
                       zemobjects::ZEMDeviceTypeConstants lDeviceType, qint32 lLogNum,
                       const QString &sExtID = QString(),
                       zemobjects::ZEMExternelIDStateConstants lExtIDState = zemobjects::zemEBIDNone);
    bool ChangeMedium(const QString &sNewName, const QString &sLocation,
                      zemobjects::ZEMDeviceTypeConstants lDeviceType, qint32 lLogNum,
                      const QString &sExtID = QString(),
                      zemobjects::ZEMExternelIDStateConstants lExtIDState = zemobjects::zemEBIDNone);
    bool SkipMedium();
    // 0 no icon, 1 arrow (next), 2 clock (running), 3 check mark (done), 4 warning (failed).
    void SetActItemStatus(qint32 lStatus, const QString &sLabel = QString(),
                          const QString &sText = QString());

    platform::controls::ListView *lvwItems = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct RowTag
    {
        QChar kind;
        qint32 item = 0;
        qint32 sub = 0;
    };

    std::shared_ptr<zemobjects::RestoreItem> ActiveItem() const;
    qint32 AddItemRows(zemobjects::RestoreItem &item, QString text);
    platform::controls::ListItem &AddRow(const QString &text, int icon);
    static void SetRowTag(platform::controls::ListItem &row, QChar kind, qint32 item, qint32 sub);
    static RowTag ReadRowTag(const platform::controls::ListItem &row);
    void SizeColumns();

    WizardData *m_data = nullptr;
    zemassets::Resource *m_resource = nullptr;
    platform::controls::ListItem *m_remembered = nullptr;
};

} // namespace zemrecovery
