/*
 * Lists the volumes the server reports as bad and has the marked ones reintegrated one by one. A
 * refresh runs through RefreshVolumes into FillVolumeList, which pages the server's table into the
 * list. Marks change only through the list's check boxes, whose ItemCheck signal keeps m_marked in
 * step, and that count drives both the message line and the enabled commands. Commands arrive in
 * DispatchCommand, and the list must be emptied together with the count.
 */
#include "views/diagnosis/ZEMDocBadDevSpaces.h"

#include "assets/Resource.h"
#include "assets/ResourceConstants.h"
#include "common/modListViewUtil.h"
#include "objects/catalog/BadDevSpaces.h"
#include "objects/catalog/Catalog.h"
#include "objects/session/Database.h"
#include "platform/controls/ListView.h"

namespace zemviews {

using CatalogViewParts::Separator;

namespace {
const QString CaptionText = QStringLiteral("Recovery - Volumes");
const QString ReintegrateCaption = QStringLiteral("&Reintegrate");
const QString MarkAllCaption = QStringLiteral("&Mark All");
const QString MarkNoneCaption = QStringLiteral("&Mark None");
const QString NameColumn = QStringLiteral("Name");
const QString StatusColumn = QStringLiteral("Status");
const QString SelectingText = QStringLiteral("Please wait while bad volumes are selected.");
const QString NoVolumesText
    = QStringLiteral("No volumes with status 'BAD' or 'REINTEGRATION' found.");
const QString MarkText = QStringLiteral("Mark the bad volumes to be reintegrated.");
const QString ChooseText = QStringLiteral("To reintegrate bad volumes choose 'Reintegrate'.");
const QString CompilingText = QStringLiteral("Please wait while volumes are compiled.");
const QString FailedText = QStringLiteral("Error while reintegrating volumes.");
const QString DoneText = QStringLiteral("Reintegrating of volumes successfully finished.");
const QString StatusBad = QStringLiteral("BAD");
const QString StatusReintegration = QStringLiteral("REINTEGRATION");
const QString MainKey = QStringLiteral("FOR");
// Sub-item 1 is the second column; the name is the row's own text, so the status is the first
// sub-item.
constexpr int StatusCell = 1;
} // namespace

ZEMDocBadDevSpaces::ZEMDocBadDevSpaces(QWidget *parent) : CatalogView(parent)
{
    m_list = new platform::controls::ListView(this);
    m_list->setObjectName(QStringLiteral("lvwBadDevSpaces"));
    m_list->SetCheckboxes(true);
    m_list->SetFullRowSelect(true);
    m_list->ColumnHeaders().Add(NameColumn);
    m_list->ColumnHeaders().Add(StatusColumn);
    connect(m_list, &platform::controls::ListView::ItemCheck, this,
            &ZEMDocBadDevSpaces::OnItemCheck);
}

QPixmap ZEMDocBadDevSpaces::Picture() const
{
    const zemassets::Resource *resource = modGlobal::Resource();
    return resource ? resource->Image16(zemassets::zemResImg16REINTEGRATE_DEVSPACE) : QPixmap();
}

QString ZEMDocBadDevSpaces::Caption() const
{
    return CaptionText;
}

void ZEMDocBadDevSpaces::Init()
{
    CatalogView::Init();
    InitPanels(m_list, MainKey);
}

std::vector<ViewCommand> ZEMDocBadDevSpaces::CommandTable() const
{
    // The rows stand in the order of the Commands enum, separator included: Mark All is row 2
    // because the separator takes 1. A new row needs its enum value at the same place.
    return {
        {false, ReintegrateCaption, zemassets::zemResImg16OK},
        Separator(),
        {false, MarkAllCaption, zemassets::zemResImg16SELECT_ALL},
        {false, MarkNoneCaption, zemassets::zemResImg16SELECT_NONE},
    };
}

bool ZEMDocBadDevSpaces::RefreshVolumes()
{
    if (!Database())
        return false;
    FillVolumeList();
    return true;
}

void ZEMDocBadDevSpaces::Reset()
{
    m_list->ListItems().Clear();
    // The count is kept by hand and not read from the list, so it has to be zeroed wherever the
    // rows are cleared.
    m_marked = 0;
    CatalogView::Reset();
}

void ZEMDocBadDevSpaces::FillVolumeList()
{
    SetBusy(true);
    SetInfo(SelectingText);
    m_list->ListItems().Clear();
    const auto badDevSpaces = Database()->Catalog()->BadDevSpaces();
    QString header;
    QString rows;
    bool more = false;
    if (badDevSpaces->OpenBadDevSpaces(header, rows, more)) {
        // FillList gets the first rows directly and calls back for each further part. False ends
        // the paging, either because the server has no more or because a fetch failed; a failure
        // is shown before the paging ends.
        FillList(m_list, header, rows, [&](QString &part) {
            if (!more)
                return false;
            if (badDevSpaces->FetchBadDevSpaces(header, part, more))
                return true;
            ShowError();
            return false;
        });
        zemcommon::modListViewUtil::AutoSizeColumns(m_list, true, false, 0);
        badDevSpaces->CloseBadDevSpaces();
    } else {
        // An empty list alone would read as "no bad volumes".
        ShowError();
    }
    m_marked = 0;
    ShowVolumeInfo();
    SetBusy(false);
}

void ZEMDocBadDevSpaces::ShowVolumeInfo()
{
    if (m_list->ListItems().Count() == 0)
        SetInfo(NoVolumesText);
    else if (m_marked <= 0)
        SetInfo(MarkText);
    else
        SetInfo(ChooseText);
}

void ZEMDocBadDevSpaces::UpdateCommands()
{
    const int rows = m_list->ListItems().Count();
    SetCommandEnabled(cmdReintegrate, m_marked > 0);
    // Compares with all rows, not just the BAD ones. With three rows of which two are BAD and
    // marked, 3 != 2 leaves Mark All enabled; an empty list gives 0 != 0 and disables it.
    SetCommandEnabled(cmdMarkAll, rows != m_marked);
    SetCommandEnabled(cmdMarkNone, m_marked > 0);
    ShowVolumeInfo();
}

void ZEMDocBadDevSpaces::DispatchCommand(qint32 key)
{
    switch (key) {
    case cmdReintegrate:
        ReintegrateMarked();
        break;
    case cmdMarkAll:
        MarkAllBad(true);
        break;
    case cmdMarkNone:
        MarkAllBad(false);
        break;
    default:
        break;
    }
}

// Counts a mark first and takes it back if the row is not BAD. Marking a REINTEGRATION row with
// m_marked at 0 goes to 1, then the nested run brings it back to 0, updates the message and
// reports idle, so the outer run returns without doing so twice.
void ZEMDocBadDevSpaces::OnItemCheck(platform::controls::ListItem *item)
{
    if (item->Checked()) {
        ++m_marked;
        if (item->SubItems(StatusCell) != StatusBad) {
            item->SetChecked(false); // runs this handler again as an unmark
            return;
        }
    } else {
        --m_marked;
    }
    ShowVolumeInfo();
    SetBusy(false);
}

void ZEMDocBadDevSpaces::MarkAllBad(bool bMark)
{
    const auto &items = m_list->ListItems();
    // List items count from 1. SetChecked raises ItemCheck, so OnItemCheck does the counting and
    // m_marked must not be touched here.
    for (int i = 1; i <= items.Count(); ++i) {
        platform::controls::ListItem &item = items.Item(i);
        if (bMark && !item.Checked() && item.SubItems(StatusCell) == StatusBad)
            item.SetChecked(true);
        else if (!bMark && item.Checked())
            item.SetChecked(false);
    }
    SetBusy(false);
}

void ZEMDocBadDevSpaces::ReintegrateMarked()
{
    if (m_marked == 0)
        return;
    SetBusy(true);
    SetInfo(CompilingText);
    // The callback returns false before it changes the row, so a volume the server refuses stops
    // the run and stays BAD and marked, ready for another try.
    const bool failed = !ForEachMarked(m_list, [this](platform::controls::ListItem &item) {
        if (!Database()->Catalog()->BadDevSpaces()->ReintegrateBadDevSpace(item.Text()))
            return false;
        item.SetChecked(false);
        item.SetSubItems(StatusCell, StatusReintegration);
        return true;
    });
    SetBusy(false);
    // Comes last because unmarking rows in the loop runs ShowVolumeInfo, which would overwrite the
    // outcome.
    ShowOutcome(failed, FailedText, DoneText);
}

} // namespace zemviews
