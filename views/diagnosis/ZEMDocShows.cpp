#include "views/diagnosis/ZEMDocShows.h"

#include "common/modListViewUtil.h"
#include "objects/configuration/Show.h"
#include "objects/configuration/Shows.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "platform/controls/ListView.h"
#include "platform/controls/RichTextBox.h"
#include "views/diagnosis/ZEMDocFilesText.h"

namespace zemviews {

namespace {

const QString CaptionText = QStringLiteral("Check - Database Server");
const QString OfflineText = QStringLiteral("The show can not be read while the database instance is offline.");
const QString NameColumn = QStringLiteral("Name");
const QString DescriptionColumn = QStringLiteral("Description");

constexpr int PictureImage = 94; // zemResImg16SHOWS
constexpr int RowImage = 95;     // zemResImg16SHOW

ListTextView::Layout ShowsLayout()
{
    ListTextView::Layout layout;
    layout.caption = CaptionText;
    layout.pictureImage = PictureImage;
    layout.listName = QStringLiteral("lvwShows");
    layout.textName = QStringLiteral("txtShow");
    layout.popupKeys = {cmdShowsView};
    layout.textFirstKey = cmdShowsBack;
    layout.lastKey = cmdShowsFindNext;
    layout.viewKey = cmdShowsView;
    layout.backKey = cmdShowsBack;
    layout.saveAsKey = cmdShowsSaveAs;
    layout.copyKey = cmdShowsCopy;
    layout.findKey = cmdShowsFind;
    layout.findNextKey = cmdShowsFindNext;
    return layout;
}

} // namespace

ZEMDocShows::ZEMDocShows(QWidget *parent)
    : ListTextView(ShowsLayout(), parent)
{
    List()->ColumnHeaders().Add(NameColumn);
    List()->ColumnHeaders().Add(DescriptionColumn);

    connect(List(), &platform::controls::ListView::ColumnClick, this,
            [this](platform::controls::ColumnHeader *column) {
                if (column)
                    zemcommon::modListViewUtil::SortByColumn(List(), column->SubItemIndex());
            });
}

ZEMDocShows::~ZEMDocShows() = default;

QString ZEMDocShows::SaveName(const zemobjects::Database &database, const QString &showName)
{
    return ZEMDocFilesText::CopyName(database.Servername2(), database.DatabaseName(), showName)
           + QStringLiteral(".txt");
}

std::vector<ViewCommand> ZEMDocShows::CommandTable() const
{
    return {
        {false, QStringLiteral("View"), 96, false, true},
        {false, QStringLiteral("&Back"), 12, true, false},
        {true, QString(), -1, true, false},
        {false, QStringLiteral("&Save As"), 36, true, false},
        {true, QString(), -1, true, false},
        {false, QStringLiteral("&Copy"), 25, true, false},
        {false, QStringLiteral("&Find"), 111, true, false},
        {false, QStringLiteral("&Find Next"), 113, true, false},
    };
}

void ZEMDocShows::UpdateCommands()
{
    SetCommandEnabled(cmdShowsView, SelectedRow() != nullptr);
    for (const qint32 key : {cmdShowsBack, cmdShowsSaveAs, cmdShowsCopy, cmdShowsFind,
                             cmdShowsFindNext})
        SetCommandEnabled(key, true);
}

void ZEMDocShows::DispatchCommand(qint32 key)
{
    if (Working())
        return;
    if (key == cmdShowsView)
        ViewShow();
    else
        DispatchTextCommand(key);
}

void ZEMDocShows::Refresh()
{
    if (m_openShow)
        ReadShowText();
    else
        ReadShowList();
}

void ZEMDocShows::Reset()
{
    m_openShow.reset();
    ListTextView::Reset();
}

void ZEMDocShows::ReadShowList()
{
    BeginListRead();
    if (const auto database = Database()) {
        if (database->Shows()->OpenShows())
            FillShowList();
        else
            ShowDatabaseError();
    }
    SetBusy(false);
}

void ZEMDocShows::FillShowList()
{
    const auto database = Database();
    if (!database)
        return;
    const auto shows = database->Shows();
    {
        platform::controls::ListView::RedrawLock lock(List());
        ClearList();
        for (qint32 index = 1; index <= shows->Count(); ++index) {
            const auto show = shows->Item(index);
            auto &row = List()->ListItems().Add(QString(), show->Name(), RowImage);
            row.SetSubItems(1, show->Description());
            row.SetTag(index);
        }
    }
    EndListFill(false);
}

void ZEMDocShows::ViewShow()
{
    const auto database = Database();
    if (!SelectedRow() || !database)
        return;
    const qint32 index = SelectedRow()->Tag().toInt();
    const auto shows = database->Shows();
    if (!shows->Exists(index))
        return;
    m_openShow = shows->Item(index);
    OpenText(m_openShow->Name());
}

void ZEMDocShows::ReadShowText()
{
    if (!m_openShow)
        return;
    BeginTextRead();
    const auto database = Database();
    if (database)
        database->LastError()->Clear();
    if (database && m_openShow->Refresh()) {
        SetReadText(m_openShow->Text());
    } else {
        TextBox()->SetText(QString());
        if (database) {
            // An offline instance is refused without a command, and without an error of its own.
            if (database->LastError()->Number() == 0)
                database->LastError()->SetLibraryError(OfflineText);
            ShowDatabaseError();
        }
    }
    EndTextRead();
}

void ZEMDocShows::CloseShow()
{
    if (!m_openShow)
        return;
    m_openShow.reset();
    LeaveText();
}

void ZEMDocShows::SaveText()
{
    const auto database = Database();
    if (!m_openShow || !database)
        return;
    SaveTextAs(SaveName(*database, m_openShow->Name()), QString());
}

} // namespace zemviews
