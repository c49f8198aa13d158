/*
 * Holds the consoles as child windows of one main window and carries out its menus. Clients
 * address a console by its number, an index into a table that only grows; a closed console leaves
 * an empty slot, and calls for it are dropped. The menus instead act on the active child window.
 * Each console reports its own destruction, which empties its slot, so the table never keeps a
 * pointer to a deleted one. Closing the window or choosing Exit deletes the consoles and hides the
 * window, but the window object and its count live on.
 */
#include "tools/console/frmMain.h"

#include "platform/com/AutomationError.h"
#include "platform/controls/CommonDialog.h"
#include "platform/shell/Shell.h"
#include "platform/win/MsgBox.h"
#include "platform/win/SysColors.h"
#include "platform/win/Twips.h"
#include "tools/console/frmChild.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSaveFile>

namespace zemconsole {

namespace {

const QString Caption = QStringLiteral("Console");
const QString FileMenu = QStringLiteral("&File");
const QString SaveAsEntry = QStringLiteral("Save As...");
const QString ExitEntry = QStringLiteral("E&xit");
const QString EditMenu = QStringLiteral("&Edit");
const QString CutEntry = QStringLiteral("Cu&t");
const QString CopyEntry = QStringLiteral("&Copy");
const QString PasteEntry = QStringLiteral("&Paste");
const QString DeleteEntry = QStringLiteral("&Delete");
const QString SelectAllEntry = QStringLiteral("Select &All");
const QString ClearEntry = QStringLiteral("Cl&ear");
const QString WindowMenu = QStringLiteral("&Window");
const QString OnTopEntry = QStringLiteral("Always on &top");
const QString TileHorizontalEntry = QStringLiteral("Tile &Horizontally");
const QString TileVerticalEntry = QStringLiteral("Tile &Vertically");
const QString CascadeEntry = QStringLiteral("&Cascade");
const QString ArrangeIconsEntry = QStringLiteral("&Arrange Icons");
const QString WindowListEntry = QStringLiteral("Window &List");
const QString SaveTitle = QStringLiteral("Save As");
const QString SaveFilter = QStringLiteral("Text Files(*.txt)|*.txt|All Files|*.*");
const QString SaveFailed = QStringLiteral("The console could not be saved to \"%1\": %2");
constexpr int WidthTwips = 10110;
constexpr int HeightTwips = 5220;
// The bound rises 3, 6, 9 and so on, and a number up to the bound is accepted even before its
// console exists.
constexpr qint16 TableGrowth = 3;

} // namespace

// documentPath is asked at each Save As, so a path set later still counts; it may be empty.
frmMain::frmMain(std::function<QString()> documentPath, QWidget *parent)
    : QMainWindow(parent)
    , m_area(new QMdiArea)
    , m_documentPath(std::move(documentPath))
{
    setWindowTitle(Caption);
    setWindowIcon(ConsoleIcon());
    m_area->setBackground(platform::win::GetSysColor(platform::win::COLOR_APPWORKSPACE));
    setCentralWidget(m_area);
    resize(platform::win::TwipsToPixelsX(WidthTwips), platform::win::TwipsToPixelsY(HeightTwips));
    BuildMenus();
}

// Deleting a console calls back into RemoveConsole, which writes to the table. Left to the base
// class, the consoles would go only after the table was destroyed.
frmMain::~frmMain()
{
    // The consoles leave their slots while the table is still there.
    for (frmChild *console : m_consoles)
        delete console;
}

// Builds the menus once. The File, Edit and Window List menus are brought up to date when they
// open, through the same handlers that set the first state here.
void frmMain::BuildMenus()
{
    QMenu *file = menuBar()->addMenu(FileMenu);
    mnuFileSaveAs = file->addAction(SaveAsEntry);
    mnuFileSaveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    file->addSeparator();
    QAction *exit = file->addAction(ExitEntry);

    QMenu *edit = menuBar()->addMenu(EditMenu);
    mnuEditCut = edit->addAction(CutEntry);
    mnuEditCut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    mnuEditCopy = edit->addAction(CopyEntry);
    mnuEditCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuEditPaste = edit->addAction(PasteEntry);
    mnuEditPaste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    mnuEditDelete = edit->addAction(DeleteEntry);
    mnuEditDelete->setShortcut(QKeySequence(Qt::Key_Delete));
    mnuEditSelectAll = edit->addAction(SelectAllEntry);
    mnuEditSelectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    edit->addSeparator();
    mnuEditClear = edit->addAction(ClearEntry);

    QMenu *window = menuBar()->addMenu(WindowMenu);
    mnuWindowOnTop = window->addAction(OnTopEntry);
    mnuWindowOnTop->setCheckable(true);
    window->addSeparator();
    QAction *tileHorizontal = window->addAction(TileHorizontalEntry);
    QAction *tileVertical = window->addAction(TileVerticalEntry);
    QAction *cascade = window->addAction(CascadeEntry);
    QAction *arrangeIcons = window->addAction(ArrangeIconsEntry);
    window->addSeparator();
    m_windowList = window->addMenu(WindowListEntry);

    // The shortcuts must work while the text box has the focus.
    for (QAction *action : {mnuFileSaveAs, mnuEditCut, mnuEditCopy, mnuEditPaste, mnuEditDelete,
                            mnuEditSelectAll})
        action->setShortcutContext(Qt::WindowShortcut);
    // The entries start as opening their menu would set them: nothing to act on yet.
    mnuFile_Click();
    mnuEdit_Click();

    connect(file, &QMenu::aboutToShow, this, [this] { mnuFile_Click(); });
    connect(mnuFileSaveAs, &QAction::triggered, this, [this] { mnuFileSaveAs_Click(); });
    connect(exit, &QAction::triggered, this, [this] { mnuFileExit_Click(); });
    connect(edit, &QMenu::aboutToShow, this, [this] { mnuEdit_Click(); });
    connect(mnuEditCut, &QAction::triggered, this, [this] { mnuEditCut_Click(); });
    connect(mnuEditCopy, &QAction::triggered, this, [this] { mnuEditCopy_Click(); });
    connect(mnuEditPaste, &QAction::triggered, this, [this] { mnuEditPaste_Click(); });
    connect(mnuEditDelete, &QAction::triggered, this, [this] { mnuEditDelete_Click(); });
    connect(mnuEditSelectAll, &QAction::triggered, this, [this] { mnuEditSelectAll_Click(); });
    connect(mnuEditClear, &QAction::triggered, this, [this] { mnuEditClear_Click(); });
    connect(mnuWindowOnTop, &QAction::triggered, this, [this] { mnuWindowOnTop_Click(); });
    // The menu names the shape of the tiles and Tile() the direction of stacking, hence the
    // opposite words.
    connect(tileHorizontal, &QAction::triggered, this, [this] { Tile(Qt::Vertical); });
    connect(tileVertical, &QAction::triggered, this, [this] { Tile(Qt::Horizontal); });
    connect(cascade, &QAction::triggered, m_area, &QMdiArea::cascadeSubWindows);
    connect(arrangeIcons, &QAction::triggered, this, [this] { mnuWindowArrangeIcons_Click(); });
    connect(m_windowList, &QMenu::aboutToShow, this, [this] { mnuWindowList_Click(); });
}

// Makes and shows the next console and returns its number. The count only goes up, so a number is
// not given out again while this window object exists.
qint16 frmMain::OpenConsole()
{
    // The largest number is 32767; beyond it the caller gets an overflow error before anything has
    // changed.
    if (m_count == INT16_MAX)
        throw platform::com::AutomationError::Overflow();
    const qint16 n = ++m_count;
    if (n > m_upperBound) {
        // Calculated as int and capped: from a bound of 32766 the step would lead to 32769, which
        // a qint16 can't hold.
        m_upperBound = static_cast<qint16>(std::min<int>(m_upperBound + TableGrowth, INT16_MAX));
        // One more than the bound, because slot 0 exists although numbering starts at 1. New slots
        // are null.
        m_consoles.resize(m_upperBound + 1);
    }
    auto *console = new frmChild;
    console->SetIndex(n);
    // Set before the console is shown, so its slot is emptied however it ends: by its close box,
    // by Unload or by the destructor.
    console->SetUnloaded([this](qint16 index) { RemoveConsole(index); });
    m_consoles[n] = console;
    // The console must be in the area before show(), since it takes its size and place from the
    // area when first shown.
    m_area->addSubWindow(console);
    console->show();
    return n;
}

// Looks a console up for the calls below. A number outside the table throws; a slot inside it may
// be null, for a closed console or one not opened yet, and callers must check for that.
frmChild *frmMain::Console(qint16 n) const
{
    if (n < 0 || n >= m_consoles.size())
        throw platform::com::AutomationError::SubscriptOutOfRange();
    return m_consoles[n];
}

void frmMain::SetTitle(qint16 n, const QString &s)
{
    // A null console means the call is dropped silently, so a client may go on writing after the
    // user has closed its window. The other setters and Add methods do the same.
    if (frmChild *console = Console(n))
        console->setWindowTitle(s);
}

void frmMain::SetFilename(qint16 n, const QString &s)
{
    if (frmChild *console = Console(n))
        console->SetFilename(s);
}

void frmMain::AddText(qint16 n, const QString &s)
{
    if (frmChild *console = Console(n))
        console->AddText(s);
}

void frmMain::AddLine(qint16 n, const QString &s)
{
    if (frmChild *console = Console(n))
        console->AddLine(s);
}

void frmMain::AddResult(qint16 n, const QString &s)
{
    if (frmChild *console = Console(n))
        console->AddResult(s);
}

// Runs from the console's destructor. Emptying the slot keeps later calls off the deleted window
// and makes a repeated delete over the table harmless; the table keeps its size, so loops over it
// stay valid.
void frmMain::RemoveConsole(qint16 n)
{
    if (n >= 0 && n < m_consoles.size())
        m_consoles[n] = nullptr;
}

frmChild *frmMain::ActiveConsole() const
{
    // Null when no child window is active.
    return dynamic_cast<frmChild *>(m_area->activeSubWindow());
}

void frmMain::mnuFile_Click()
{
    mnuFileSaveAs->setEnabled(ActiveConsole() != nullptr);
}

// Chooses the folder Save As starts in: the document folder if it exists and isn't temporary, else
// the user's documents folder, else the home.
QString frmMain::SaveFolder(const QString &documentPath)
{
    const QFileInfo folder(documentPath);
    // Resolves links, so that folders reached by different paths compare equal; it is empty for a
    // folder that doesn't exist.
    const QString path = folder.canonicalFilePath();
    const auto within = [&path](const QString &parent) {
        const QString root = QFileInfo(parent).canonicalFilePath();
        // The added slash keeps a mere common prefix from matching: with the root /tmp, /tmp/demo
        // lies within it and /tmpfiles doesn't.
        return !root.isEmpty() && (path == root || path.startsWith(root + u'/'));
    };
    // A folder that a run made for itself (a demo's, a test's) goes with that run; the
    // user's own folders are never taken as such, even where they lie below it.
    const bool temporary = within(QDir::tempPath()) && !within(QDir::homePath());
    // The path goes back as it was given, not in its resolved form.
    if (!documentPath.isEmpty() && folder.isDir() && !temporary)
        return documentPath;
    const QString documents = platform::shell::SHGetFolderPath(platform::shell::CSIDL_PERSONAL);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

void frmMain::mnuFileSaveAs_Click()
{
    frmChild *console = ActiveConsole();
    if (!console)
        return;
    platform::controls::CommonDialog dlgSave;
    dlgSave.SetDialogTitle(SaveTitle);
    dlgSave.SetInitDir(SaveFolder(m_documentPath ? m_documentPath() : QString()));
    dlgSave.SetFileName(console->Filename() + QStringLiteral(".txt"));
    dlgSave.SetFilter(SaveFilter);
    dlgSave.SetFilterIndex(1);
    dlgSave.SetFlags(platform::controls::cdlOFNOverwritePrompt
                     | platform::controls::cdlOFNHideReadOnly);
    // The user cancelled, so nothing is written.
    if (!dlgSave.ShowSave())
        return;
    // Written beside the old file and renamed over it, so a failed save leaves the old one.
    QSaveFile file(dlgSave.FileName());
    // The line end is added whatever the text ends with: "OK" is saved as "OK\r\n", and a text
    // that already ends in CR LF gets an empty line.
    const QByteArray text = (console->Text() + QStringLiteral("\r\n")).toUtf8();
    // The size is compared in bytes of UTF-8, so a partial write counts as failed. Only commit()
    // puts the new file in place, and it is reached only after a complete write.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        platform::win::MsgBox(SaveFailed.arg(dlgSave.FileName(), file.errorString()),
                              platform::win::vbExclamation, Caption);
    }
}

void frmMain::mnuFileExit_Click()
{
    Unload();
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // The close is refused because the window object must survive; Unload hides it instead, just
    // as Exit does.
    event->ignore();
    Unload();
}

// Empties and hides the window. The count and the table's size stay, so after three consoles the
// next one opened is number 4. The handler is called last, when the consoles are gone and the
// window is hidden.
void frmMain::Unload()
{
    for (frmChild *console : m_consoles)
        delete console;
    hide();
    if (m_unloadedHandler)
        m_unloadedHandler();
}

void frmMain::mnuEdit_Click()
{
    frmChild *console = ActiveConsole();
    clsEditTextBox *edit = console ? console->Edit() : nullptr;
    mnuEditCut->setEnabled(edit && edit->CanCut());
    mnuEditCopy->setEnabled(edit && edit->CanCopy());
    // CanPaste() looks only at the clipboard, so the check for a console is what keeps Paste off
    // without one.
    mnuEditPaste->setEnabled(edit && edit->CanPaste());
    // Delete needs what Cut needs: a selection in a box that can be edited.
    mnuEditDelete->setEnabled(edit && edit->CanCut());
    mnuEditSelectAll->setEnabled(console && !console->Text().isEmpty());
    mnuEditClear->setEnabled(console != nullptr);
}

void frmMain::mnuEditCut_Click()
{
    if (frmChild *console = ActiveConsole())
        console->Edit()->Cut();
}

void frmMain::mnuEditCopy_Click()
{
    if (frmChild *console = ActiveConsole())
        console->Edit()->Copy();
}

void frmMain::mnuEditPaste_Click()
{
    if (frmChild *console = ActiveConsole())
        console->Edit()->Paste();
}

void frmMain::mnuEditDelete_Click()
{
    // true keeps the deletion in the undo history.
    if (frmChild *console = ActiveConsole())
        console->Edit()->Delete(true);
}

void frmMain::mnuEditSelectAll_Click()
{
    if (frmChild *console = ActiveConsole())
        console->txtConsole()->selectAll();
}

void frmMain::mnuEditClear_Click()
{
    // Unlike Delete, this replaces the whole text and starts a new undo history, so it can't be
    // undone.
    if (frmChild *console = ActiveConsole())
        console->Clear();
}

void frmMain::mnuWindowOnTop_Click()
{
    // Qt hides a window whose flags change, and it may come back elsewhere. Place and visibility
    // are therefore noted first; a hidden window stays hidden.
    const QRect place = geometry();
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, mnuWindowOnTop->isChecked());
    setGeometry(place);
    if (visible)
        show();
}

// Horizontally tiled consoles lie one below the other, each the full width (rows stacked
// vertically); vertically tiled ones stand side by side.
void frmMain::Tile(Qt::Orientation stacking)
{
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *window : m_area->subWindowList(QMdiArea::CreationOrder)) {
        // Minimized consoles keep their place and get no share of the area.
        if (!window->isMinimized())
            windows << window;
    }
    if (windows.isEmpty())
        return;
    const QRect area = m_area->viewport()->rect();
    const int count = static_cast<int>(windows.size());
    for (int index = 0; index < count; ++index) {
        QMdiSubWindow *window = windows[index];
        // A maximized console has to return to its normal state before it can take its tile.
        window->showNormal();
        if (stacking == Qt::Vertical) {
            // Each edge is calculated from the whole height, so rounding leaves no gap: 100 pixels
            // for three consoles give tops 0, 33 and 66 and heights 33, 33 and 34.
            const int top = area.height() * index / count;
            window->setGeometry(0, top, area.width(), area.height() * (index + 1) / count - top);
        } else {
            const int left = area.width() * index / count;
            window->setGeometry(left, 0, area.width() * (index + 1) / count - left, area.height());
        }
    }
}

// Minimized consoles go in a row along the bottom of the area, left to right.
void frmMain::mnuWindowArrangeIcons_Click()
{
    int left = 0;
    for (QMdiSubWindow *window : m_area->subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isMinimized())
            continue;
        const QSize size = window->size();
        // Each one stands on the bottom edge by its own height and starts where the one before it
        // ended.
        window->move(left, m_area->viewport()->height() - size.height());
        left += size.width();
    }
}

void frmMain::mnuWindowList_Click()
{
    // The list is rebuilt each time it opens, so it shows the current titles and consoles.
    m_windowList->clear();
    const QMdiSubWindow *active = m_area->activeSubWindow();
    for (QMdiSubWindow *window : m_area->subWindowList(QMdiArea::CreationOrder)) {
        QAction *entry = m_windowList->addAction(window->windowTitle());
        entry->setCheckable(true);
        entry->setChecked(window == active);
        // A console may be closed while its entry is still in the menu; the QPointer is null then
        // and the entry does nothing.
        connect(entry, &QAction::triggered, this, [this, target = QPointer<QMdiSubWindow>(window)] {
            if (target)
                m_area->setActiveSubWindow(target);
        });
    }
}

} // namespace zemconsole
