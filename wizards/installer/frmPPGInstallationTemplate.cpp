/*
 * Shows a property sheet of four pages through which the caller's installation template can be
 * thinned out: every listed row starts checked, and unchecking it marks the setting or entry for
 * removal. FillFor stores the template and has FillTemplate build the rows; from then on
 * CheckChanged keeps a count of checked rows that UpdateOKButton compares with the total. Nothing
 * reaches the template until OKClicked calls WriteTemplate, which reads the check boxes back.
 * General rows are recognised by their label text, while media, parameters and volumes are matched
 * by row order, so labels must stay unique and those lists unsorted.
 */
#include "wizards/installer/frmPPGInstallationTemplate.h"

#include "assets/Resource.h"
#include "common/modSelectText.h"
#include "objects/session/Version.h"
#include "platform/basic/Basic.h"
#include "platform/controls/SepLine.h"
#include "settings/InstallTemplate.h"
#include "settings/Media.h"
#include "settings/Medium.h"
#include "settings/Parameter.h"
#include "settings/Parameters.h"
#include "settings/Volume.h"
#include "settings/Volumes.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zeminstaller {

namespace {
const QString CaptionText = QStringLiteral("Installation Template Properties");
const QString GeneralText = QStringLiteral("&General");
const QString ParametersText = QStringLiteral("&Parameters");
const QString VolumesText = QStringLiteral("&Volumes");
const QString MediaText = QStringLiteral("&Media");
// Shown in place of any password, so neither its characters nor its length appear in the list.
const QString Stars = QStringLiteral("**********");
// The labels from here to FromMediumRow are also keys: FillTemplate writes them, CheckChanged
// finds dependent rows by them and WriteTemplate picks the setter by them. A new general row needs
// its own label and a branch in WriteTemplate, or unchecking it would enable OK yet change
// nothing.
const QString ServerRow = QStringLiteral("Server Name");
const QString DatabaseRow = QStringLiteral("Database Name");
const QString VersionRow = QStringLiteral("Version");
const QString InstallPathRow = QStringLiteral("InstallPath");
const QString SysUserRow = QStringLiteral("System User");
const QString SysPasswordRow = QStringLiteral("System Password");
const QString ZemUserRow = QStringLiteral("ZEM User");
const QString ZemPasswordRow = QStringLiteral("ZEM Password");
const QString DbaUserRow = QStringLiteral("DBA User");
const QString DbaPasswordRow = QStringLiteral("DBA Password");
const QString AutostartRow = QStringLiteral("Auto Start Service");
const QString ExtensionRow = QStringLiteral("Auto Data Area Extension");
const QString StatisticsRow = QStringLiteral("Auto Update Statistics");
const QString TutorialRow = QStringLiteral("Load Tutorial");
const QString OverwriteRow = QStringLiteral("Log Overwrite Mode");
const QString AutoLogRow = QStringLiteral("Auto Log Backup");
const QString ModeRow = QStringLiteral("Parameter Init Mode");
const QString TypeRow = QStringLiteral("Instance Type");
const QString FromDBRow = QStringLiteral("Parameters From DB");
const QString FromMediumRow = QStringLiteral("Parameters From Medium");
// Limits only the name displayed on the page: QLineEdit cuts a longer text to 64 characters, while
// the window title takes the full name.
constexpr int MaxName = 64;
constexpr int MaxDescription = 256;
constexpr int RowImage = 157;
constexpr int TemplateImage = 14;

// Makes a flat list owned by its parent. The last column is kept from stretching so that the
// widths set by SizeColumns hold for it too.
QTreeWidget *NewList(const QStringList &headers, QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setHeaderLabels(headers);
    list->header()->setStretchLastSection(false);
    return list;
}

// Has to run after the rows are in, since the widths are taken from the contents present at the
// time of the call.
void SizeColumns(QTreeWidget *list)
{
    for (int column = 0; column < list->columnCount(); ++column)
        list->resizeColumnToContents(column);
}
} // namespace

// Builds the pages once, with empty lists; the data comes later through FillFor. The resource may
// be null, in which case the dialog works without pictures.
frmPPGInstallationTemplate::frmPPGInstallationTemplate(zemassets::Resource *resource,
                                                       QWidget *parent)
    : PropertySheet(parent)
    , m_resource(resource)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    SetButtonHelpState(ButtonHidden);
    SetButtonApplyState(ButtonHidden);
    auto *general = new QWidget;
    imgTemplate = new QLabel(general);
    txtName = new QLineEdit(general);
    txtName->setReadOnly(true);
    txtName->setFrame(false);
    txtName->setMaxLength(MaxName);
    txtName->setFocusPolicy(Qt::NoFocus);
    // Painting the field's background in the button colour makes the read-only name look like a
    // label rather than an input.
    QPalette face = txtName->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    txtName->setPalette(face);
    auto *separator = new platform::controls::SepLine(general);
    txtDescription = new QPlainTextEdit(general);
    // Tab moves on to the next control instead of entering a tab character in the description.
    txtDescription->setTabChangesFocus(true);
    txtDescription->setFixedHeight(3 * txtDescription->fontMetrics().lineSpacing());
    lvwGeneral = NewList({QStringLiteral("Name"), QStringLiteral("Value")}, general);
    auto *head = new QHBoxLayout;
    head->addWidget(imgTemplate);
    head->addWidget(txtName, 1);
    auto *generalLayout = new QVBoxLayout(general);
    generalLayout->addLayout(head);
    generalLayout->addWidget(separator);
    generalLayout->addWidget(txtDescription);
    generalLayout->addWidget(lvwGeneral, 1);

    // Takes the list pointer by reference, so the call sets the member itself while the returned
    // value is the page around it.
    const auto tab = [](QTreeWidget *&list, const QStringList &headers) {
        auto *page = new QWidget;
        list = NewList(headers, page);
        auto *layout = new QVBoxLayout(page);
        layout->addWidget(list);
        return page;
    };
    QWidget *parameters = tab(lvwParameters, {QStringLiteral("Name"), QStringLiteral("Value")});
    // AddRow right-aligns the size by column index, 1 here and 4 in the media list, so moving a
    // column means changing the index there as well.
    QWidget *volumes = tab(lvwVolumes, {QStringLiteral("Class"), QStringLiteral("Size"),
                                        QStringLiteral("Device/File"),
                                        QStringLiteral("Device Type")});
    QWidget *media = tab(lvwMedia, {QStringLiteral("Name"), QStringLiteral("Device/File"),
                                    QStringLiteral("Device Type"), QStringLiteral("Backup Type"),
                                    QStringLiteral("Size")});
    AddPage(general, GeneralText);
    AddPage(parameters, ParametersText);
    AddPage(volumes, VolumesText);
    AddPage(media, MediaText);
    if (m_resource)
        imgTemplate->setPixmap(m_resource->Image32(TemplateImage));
    resize(480, 470);

    // The filter lets eventFilter see the focus arriving at the edit field without subclassing it.
    txtDescription->installEventFilter(this);
    // Enforces the length limit by hand, since QPlainTextEdit has none of its own. A paste that
    // brings the text to 300 characters is cut back to the first 256.
    connect(txtDescription, &QPlainTextEdit::textChanged, this, [this] {
        if (txtDescription->toPlainText().size() > MaxDescription) {
            // Without the blocker, setPlainText would emit textChanged and run this handler again
            // from within itself.
            const QSignalBlocker blocker(txtDescription);
            txtDescription->setPlainText(txtDescription->toPlainText().left(MaxDescription));
            // setPlainText puts the cursor back at the start, so it is moved to the end for typing
            // to go on there.
            txtDescription->moveCursor(QTextCursor::End);
        }
        UpdateOKButton();
    });
    // Connected for all four lists, because the OK button depends on one count over all of them.
    for (QTreeWidget *list : {lvwGeneral, lvwParameters, lvwVolumes, lvwMedia})
        connect(list, &QTreeWidget::itemChanged, this, &frmPPGInstallationTemplate::CheckChanged);
}

frmPPGInstallationTemplate::~frmPPGInstallationTemplate() = default;

// The outcome is read from Canceled() once the modal loop has ended. On OK the template has by
// then been changed in place by WriteTemplate, so the caller needs no further step to fetch the
// result.
bool frmPPGInstallationTemplate::EditTemplate(const QString &sName,
                                              zemsettings::InstallTemplate *oTemplate)
{
    FillFor(sName, oTemplate);
    exec();
    return !Canceled();
}

// Name and template are stored first because FillTemplate reads both members. The OK button is set
// last, since the row counts are final only then. The template pointer is kept, so it must outlive
// the dialog's use of it; null gives empty lists.
void frmPPGInstallationTemplate::FillFor(const QString &sName,
                                         zemsettings::InstallTemplate *oTemplate)
{
    m_name = sName;
    m_template = oTemplate;
    setWindowTitle(CaptionText + u" - " + sName);
    FillTemplate();
    UpdateOKButton();
}

// Appends a checked row and counts it in m_rowCount. Appending keeps the rows in the order of the
// collection they come from, which WriteTemplate relies on. The list owns the item.
QTreeWidgetItem *frmPPGInstallationTemplate::AddRow(QTreeWidget *list, const QStringList &columns,
                                                    int image)
{
    auto *item = new QTreeWidgetItem(list, columns);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // A tree item shows a check box only once a check state has been set. This also emits
    // itemChanged, which CheckChanged ignores while m_filling is set.
    item->setCheckState(0, Qt::Checked);
    if (m_resource)
        item->setIcon(0, m_resource->Image16(image));
    for (int column = 1; column < columns.size(); ++column) {
        if (list == lvwVolumes && column == 1)
            item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        if (list == lvwMedia && column == 4)
            item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
    ++m_rowCount;
    return item;
}

void frmPPGInstallationTemplate::AddGeneralItem(const QString &sLabel, const QString &sValue,
                                                int nImage)
{
    AddRow(lvwGeneral, {sLabel, sValue}, nImage);
}

// Rebuilds all lists from m_template and may be called repeatedly, as it clears rows and counts
// first. Settings that are empty or switched off get no row, so the dialog can remove settings but
// not add any.
void frmPPGInstallationTemplate::FillTemplate()
{
    // Held until all rows exist; otherwise the check states set by AddRow would be handled as
    // clicks of the user.
    m_filling = true;
    m_rowCount = 0;
    m_checkedCount = 0;
    for (QTreeWidget *list : {lvwGeneral, lvwParameters, lvwVolumes, lvwMedia})
        list->clear();
    txtName->setText(m_name);
    zemsettings::InstallTemplate *tpl = m_template;
    txtDescription->setPlainText(tpl ? tpl->Description() : QString());
    if (!tpl) {
        m_filling = false;
        return;
    }
    // Turns a switch that is off into an empty text, which the loop below takes as the sign to
    // leave the row out.
    const auto on = [](bool value, const QString &text) { return value ? text : QString(); };
    if (!tpl->Servername2().isEmpty())
        AddGeneralItem(ServerRow, tpl->Servername2(), 137);
    if (!tpl->DatabaseName().isEmpty())
        AddGeneralItem(DatabaseRow, tpl->DatabaseName(), 14);
    if (tpl->Version()->Number() != 0)
        AddGeneralItem(VersionRow, tpl->Version()->Text(), 155);
    if (!tpl->InstallPath().isEmpty())
        AddGeneralItem(InstallPathRow, tpl->InstallPath(), 155);
    // A password is listed only beneath its user name, so that CheckChanged can treat it as
    // depending on that row. The same holds for the two pairs that follow.
    if (!tpl->SYSUsername().isEmpty()) {
        AddGeneralItem(SysUserRow, tpl->SYSUsername(), 154);
        if (!tpl->SYSPassword().isEmpty())
            AddGeneralItem(SysPasswordRow, Stars, 154);
    }
    if (!tpl->ZEMUsername().isEmpty()) {
        AddGeneralItem(ZemUserRow, tpl->ZEMUsername(), 152);
        if (!tpl->ZEMPassword().isEmpty())
            AddGeneralItem(ZemPasswordRow, Stars, 152);
    }
    if (!tpl->DBAUsername().isEmpty()) {
        AddGeneralItem(DbaUserRow, tpl->DBAUsername(), 153);
        if (!tpl->DBAPassword().isEmpty())
            AddGeneralItem(DbaPasswordRow, Stars, 153);
    }
    const std::pair<const QString *, QString> switches[] = {
        {&AutostartRow, on(tpl->AutostartService(), QStringLiteral("On"))},
        {&ExtensionRow, on(tpl->AutoVolumeExtension(), QStringLiteral("On"))},
        {&StatisticsRow, on(tpl->AutoStatisticsUpdate(), QStringLiteral("On"))},
        {&TutorialRow, on(tpl->LoadTutorial(), QStringLiteral("Yes"))},
        {&OverwriteRow, on(tpl->LogOverwriteMode(), QStringLiteral("On"))},
        {&AutoLogRow, on(tpl->AutoLogBackup(), QStringLiteral("On"))},
    };
    for (const auto &[label, value] : switches) {
        if (!value.isEmpty())
            AddGeneralItem(*label, value, RowImage);
    }
    // Outside 1 to 4 there is no mode row. The details depend on the mode: the instance type
    // belongs to Init, the source database to Copy and the source medium to Restore, so at most
    // one of these three rows appears.
    const qint32 mode = tpl->ParamInitMode();
    if (mode >= 1 && mode <= 4)
        AddGeneralItem(ModeRow, tpl->ParamInitModeStr(), RowImage);
    if (mode == zemsettings::intParamInitModeInit)
        AddGeneralItem(TypeRow, tpl->InstanceTypeStr(), RowImage);
    if (mode == zemsettings::intParamInitModeCopy && !tpl->ParamsFromDatabase().isEmpty())
        AddGeneralItem(FromDBRow, tpl->ParamsFromDatabase(), RowImage);
    if (mode == zemsettings::intParamInitModeRestore && !tpl->ParamsFromMedium().isEmpty())
        AddGeneralItem(FromMediumRow, tpl->ParamsFromMedium(), RowImage);

    const auto media = tpl->Media();
    // The settings collections count from 1, unlike the rows of the tree widgets, which count from
    // 0.
    for (qint32 index = 1; index <= media->Count(); ++index) {
        const auto medium = media->Item(index);
        AddRow(lvwMedia,
               {medium->Name(), medium->Location(), medium->DeviceTypeStr(),
                medium->BackupTypeStr(), QString::number(medium->SizePages())},
               RowImage);
    }
    const auto parameters = tpl->Parameters();
    for (qint32 index = 1; index <= parameters->Count(); ++index) {
        const auto parameter = parameters->Item(index);
        AddRow(lvwParameters, {parameter->Name(), parameter->Value()}, RowImage);
    }
    const auto volumes = tpl->Volumes();
    for (qint32 index = 1; index <= volumes->Count(); ++index) {
        const auto volume = volumes->Item(index);
        // A system volume gets blank size and device type cells, but still a row, as each volume
        // needs one for the positions to match in WriteTemplate.
        const bool system = volume->Class() == zemsettings::intVolumeClassSys;
        AddRow(lvwVolumes,
               {volume->ClassStr(), system ? QString() : QString::number(volume->SizePages()),
                volume->Location(), system ? QString() : volume->DeviceTypeStr()},
               RowImage);
    }
    // Every row was added checked, so both counts start equal; from here on their difference is
    // the number of unchecked rows.
    m_checkedCount = m_rowCount;
    for (QTreeWidget *list : {lvwGeneral, lvwParameters, lvwVolumes, lvwMedia})
        SizeColumns(list);
    m_filling = false;
}

// Receives itemChanged for any change of an item, its own bookkeeping included, and turns it into
// an exact count of checked rows.
void frmPPGInstallationTemplate::CheckChanged(QTreeWidgetItem *item)
{
    if (m_filling || !item)
        return;
    // The role remembers the last check state, so that only changes of the box count.
    constexpr int SeenRole = Qt::UserRole + 1;
    const bool checked = item->checkState(0) == Qt::Checked;
    const QVariant seen = item->data(0, SeenRole);
    // A row without a remembered state has not been toggled yet, and AddRow made it checked, so it
    // counts as checked.
    const bool wasChecked = seen.isValid() ? seen.toBool() : true;
    if (checked == wasChecked)
        return;
    // setData emits itemChanged and re-enters this method at once. The nested call finds the
    // remembered state equal to the box and returns, so the count below changes once per toggle.
    item->setData(0, SeenRole, checked);
    m_checkedCount += checked ? 1 : -1;
    // Dependent rows follow only when their leading row is unchecked: a password goes with its
    // user, the details go with the mode. Checking the leading row again leaves them unchecked.
    if (!checked && item->treeWidget() == lvwGeneral) {
        const QString label = item->text(0);
        if (label == SysUserRow) {
            UncheckGeneralItem(SysPasswordRow);
        } else if (label == ZemUserRow) {
            UncheckGeneralItem(ZemPasswordRow);
        } else if (label == DbaUserRow) {
            UncheckGeneralItem(DbaPasswordRow);
        } else if (label == ModeRow) {
            UncheckGeneralItem(TypeRow);
            UncheckGeneralItem(FromDBRow);
            UncheckGeneralItem(FromMediumRow);
        }
    }
    UpdateOKButton();
}

// A missing row is normal here, for instance when the template has a user without a password or a
// mode without that detail. A row already unchecked is left alone.
void frmPPGInstallationTemplate::UncheckGeneralItem(const QString &sLabel)
{
    const QList<QTreeWidgetItem *> found = lvwGeneral->findItems(sLabel, Qt::MatchExactly, 0);
    if (!found.isEmpty() && found.front()->checkState(0) == Qt::Checked)
        found.front()->setCheckState(0, Qt::Unchecked); // counted by CheckChanged
}

// OK is disabled while the trimmed description equals the stored one and all rows are checked.
// With 12 rows and one unchecked, 11 differs from 12 and OK becomes usable; checking the row again
// disables it. Without a template OK stays usable.
void frmPPGInstallationTemplate::UpdateOKButton()
{
    const bool unchanged
        = m_template
          && platform::basic::Trim(txtDescription->toPlainText()) == m_template->Description()
          && m_checkedCount == m_rowCount;
    SetButtonOKState(unchanged ? ButtonDisabled : ButtonUsable);
}

// Selects the whole description when it gains focus, so typing replaces it. The event is still
// passed to the base class, so the edit field's normal focus handling is not cut off here.
bool frmPPGInstallationTemplate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtDescription && event->type() == QEvent::FocusIn)
        txtDescription->selectAll();
    return PropertySheet::eventFilter(watched, event);
}

bool frmPPGInstallationTemplate::OKClicked()
{
    return WriteTemplate();
}

// Applies the dialog's state to the template in place. Checked rows are skipped, so their values,
// the passwords shown as stars among them, are never written back from the displayed text.
bool frmPPGInstallationTemplate::WriteTemplate()
{
    zemsettings::InstallTemplate *tpl = m_template;
    if (!tpl)
        return true;
    tpl->SetDescription(platform::basic::Trim(txtDescription->toPlainText()));
    for (int row = 0; row < lvwGeneral->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = lvwGeneral->topLevelItem(row);
        if (item->checkState(0) == Qt::Checked)
            continue;
        // Each unchecked row resets just its own setting: texts become empty, switches false, the
        // mode None and the instance type OLTP. A user row does not clear the password itself;
        // that happens through the password's own row, which CheckChanged unchecked along with it.
        const QString label = item->text(0);
        if (label == ServerRow)
            tpl->SetServerName(QString());
        else if (label == DatabaseRow)
            tpl->SetDatabaseName(QString());
        else if (label == VersionRow)
            tpl->Version()->SetText(QString());
        else if (label == InstallPathRow)
            tpl->SetInstallPath(QString());
        else if (label == SysUserRow)
            tpl->SetSYSUsername(QString());
        else if (label == SysPasswordRow)
            tpl->SetSYSPassword(QString());
        else if (label == ZemUserRow)
            tpl->SetZEMUsername(QString());
        else if (label == ZemPasswordRow)
            tpl->SetZEMPassword(QString());
        else if (label == DbaUserRow)
            tpl->SetDBAUsername(QString());
        else if (label == DbaPasswordRow)
            tpl->SetDBAPassword(QString());
        else if (label == AutostartRow)
            tpl->SetAutostartService(false);
        else if (label == ExtensionRow)
            tpl->SetAutoVolumeExtension(false);
        else if (label == StatisticsRow)
            tpl->SetAutoStatisticsUpdate(false);
        else if (label == TutorialRow)
            tpl->SetLoadTutorial(false);
        else if (label == OverwriteRow)
            tpl->SetLogOverwriteMode(false);
        else if (label == AutoLogRow)
            tpl->SetAutoLogBackup(false);
        else if (label == ModeRow)
            tpl->SetParamInitMode(zemsettings::intParamInitModeNone);
        else if (label == TypeRow)
            tpl->SetInstanceType(zemsettings::intInstanceTypeOLTP);
        else if (label == FromDBRow)
            tpl->SetParamsFromDatabase(QString());
        else if (label == FromMediumRow)
            tpl->SetParamsFromMedium(QString());
    }
    // Walks rows and collection together. The position advances only past kept entries, because
    // after a removal the next entry is expected to move into the freed place. With A, B, C and B
    // unchecked: A moves the position to 2, Remove(2) drops B, and C is then met at 2 and kept.
    const auto removeUnchecked = [](QTreeWidget *list, auto collection) {
        qint32 position = 1;
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            if (list->topLevelItem(row)->checkState(0) == Qt::Checked)
                ++position;
            else
                collection->Remove(position);
        }
    };
    removeUnchecked(lvwMedia, tpl->Media());
    removeUnchecked(lvwParameters, tpl->Parameters());
    removeUnchecked(lvwVolumes, tpl->Volumes());
    return true;
}

} // namespace zeminstaller
