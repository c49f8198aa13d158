/*
 * Builds the main window, restores and saves its layout and takes it down in order. The
 * constructor makes the controls, then the resource, then runs Load, which lays out the panels,
 * sets up views and menus, connects events and fills the lists. Start does what can wait until the
 * window is on screen. LayoutLoad reads the settings document and LayoutSave writes it; both do
 * nothing when there is none. Views are held by id in m_views, made at load or on first use. Once
 * m_cleanedUp is set, Start and LayoutSave return at once and no new view is made.
 */
#include "client/mainwindow/frmZEM.h"

#include "assets/Resource.h"
#include "client/app/Application.h"
#include "client/mainwindow/LayoutState.h"
#include "client/mainwindow/clsListviewConfig.h"
#include "client/mainwindow/modCmdInit.h"
#include "commands/Button.h"
#include "commands/CommandItem.h"
#include "commands/CommandList.h"
#include "commands/MenuBar.h"
#include "commands/MenuItem.h"
#include "commands/OutMenu.h"
#include "commands/Popup.h"
#include "commands/ToolBar.h"
#include "controls/panes/Panel.h"
#include "controls/panes/SplitterBox.h"
#include "pages/Browser.h"
#include "platform/controls/ListView.h"
#include "platform/controls/TitleBar.h"
#include "platform/win/Gdi.h"
#include "platform/win/Twips.h"
#include "settings/Configuration.h"
#include "settings/Document.h"
#include "settings/Settings.h"
#include "views/backup/ZEMDocMedia.h"
#include "views/configuration/ZEMDocDevSpaces.h"
#include "views/configuration/ZEMDocMapcharSets.h"
#include "views/configuration/ZEMDocParameters.h"
#include "views/configuration/ZEMDocTermcharSets.h"
#include "views/core/ZEMDocEventHandler.h"
#include "views/core/ZEMDocState.h"
#include "views/diagnosis/ZEMDocBadDevSpaces.h"
#include "views/diagnosis/ZEMDocCommand.h"
#include "views/diagnosis/ZEMDocFiles.h"
#include "views/diagnosis/ZEMDocIndexes.h"
#include "views/diagnosis/ZEMDocKernelTrace.h"
#include "views/diagnosis/ZEMDocResult.h"
#include "views/diagnosis/ZEMDocSessions.h"
#include "views/diagnosis/ZEMDocShows.h"
#include "views/diagnosis/ZEMDocUpdateStatistics.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QToolBar>

#include <algorithm>
#include <cmath>

namespace zemclient {

namespace {

const QString FormCaption = QStringLiteral("Zemwork");
const QString PanelStatus = QStringLiteral("Status");
const QString PanelDB = QStringLiteral("DB");
const QString ServerColumns[] = {QStringLiteral("Name"), QStringLiteral("Comment"),
                                 QStringLiteral("Type")};
// The index is the band number, the same one that m_bands and the stored toolbar state use.
const QString BandNames[] = {QStringLiteral("cmbFolders"), QStringLiteral("picToolbars"),
                             QStringLiteral("picControl")};
const QString HTMLFolder = QStringLiteral("HTML3");
constexpr int BandMinimumTwips[] = {2190, 3810, 2280};
// Views in the order of their Init and CleanUp, by view id.
constexpr qint32 ViewOrder[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// The views are made when first asked for, except those whose Init changes a picture list that
// other controls draw from (the shared 16-pixel list's background): they are made at load.
bool InitAtLoad(qint32 id)
{
    // These ids are ZEMDocParameters and ZEMDocDevSpaces in NewView.
    return id == 11 || id == 12;
}

// Makes a plain container whose object name is the one LayoutLoad passes to Split. It fills its
// own background, so the palette role set on it later shows.
QWidget *Holder(const QString &name, QWidget *parent)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(name);
    widget->setAutoFillBackground(true);
    return widget;
}

} // namespace

// The order matters: Load works on the controls and hands out m_resource, so both must exist
// before it runs.
frmZEM::frmZEM(Application &application)
    : m_application(application)
{
    // The pictures draw on other threads while the controls are built.
    zemassets::Resource::Prepare();
    setWindowTitle(FormCaption);
    resize(platform::win::TwipsToPixelsX(10035), platform::win::TwipsToPixelsY(7860));
    BuildControls();
    m_resource = std::make_unique<zemassets::Resource>();
    Load();
}

frmZEM::~frmZEM()
{
    if (!m_cleanedUp)
        CleanUpAll();
    // Nothing may call into this window while its children go: the drag filter of the viewports
    // goes first, no child reaches this window through a filter or a signal any more, what
    // works on the controls goes, then the controls themselves, before the resource whose image
    // lists they show and the rest of this window's members.
    delete m_dragFilter;
    // Goes through all descendants, not just the direct children, since filters and connections to
    // this window sit at any depth.
    for (QObject *child : findChildren<QObject *>()) {
        child->removeEventFilter(this);
        disconnect(child, nullptr, this, nullptr);
    }
    m_serverListConfig.reset();
    m_pop.reset();
    m_mbr.reset();
    // Direct children only: deleting a widget deletes its own children too, so a list of all
    // descendants would hold pointers that are already gone.
    qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
    m_resource.reset();
}

// Null when the application has no configuration, so callers have to check.
std::shared_ptr<zemsettings::Settings> frmZEM::CurrentSettings()
{
    auto configuration = m_application.Configuration();
    return configuration ? configuration->Settings() : nullptr;
}

void frmZEM::BuildControls()
{
    m_mbr = std::make_unique<zemcommands::MenuBar>(this);
    m_pop = std::make_unique<zemcommands::Popup>(this);
    BuildBands();

    m_spbForm = new zempanes::SplitterBox(this);
    m_spbForm->setObjectName(QStringLiteral("spbForm"));
    setCentralWidget(m_spbForm);

    m_tvwFolders = new QTreeWidget(m_spbForm);
    m_tvwFolders->setObjectName(QStringLiteral("tvwFolders"));
    m_tvwFolders->setHeaderHidden(true);
    m_tvwFolders->setRootIsDecorated(true);

    m_picListview = Holder(QStringLiteral("picListview"), m_spbForm);
    m_lvwServers = new platform::controls::ListView(m_picListview);
    m_lvwServers->setObjectName(QStringLiteral("lvwServers"));
    // These columns are fixed from here on. clsListviewConfig::Init takes the columns it finds, so
    // they have to be there before it runs.
    for (const QString &column : ServerColumns)
        m_lvwServers->ColumnHeaders().Add(column);
    m_lvwServers->hide();
    m_lvwDatabases = new platform::controls::ListView(m_picListview);
    m_lvwDatabases->setObjectName(QStringLiteral("lvwDatabases"));
    // The selection stays in sight while a wizard or a dialog has the focus: it is what the
    // commands act on.
    m_lvwServers->SetHideSelection(false);
    m_lvwDatabases->SetHideSelection(false);

    m_picMenu = Holder(QStringLiteral("picMenu"), m_spbForm);
    m_picMenu->setBackgroundRole(QPalette::Base);
    m_btnDatabase = new zemcommands::Button(m_picMenu);
    // A copy of the button's own font, so that only the weight changes.
    QFont bold = m_btnDatabase->font();
    bold.setBold(true);
    m_btnDatabase->SetFont(bold);
    m_out = new zemcommands::OutMenu(m_picMenu);
    m_out->SetBorderStyle(0);
    m_out->SetButtonHeight(22);
    m_out->SetItemHeight(20);

    m_picOutput = Holder(QStringLiteral("picOutput"), m_spbForm);
    m_picOutput->setBackgroundRole(QPalette::Base);
    m_tib = new platform::controls::TitleBar(m_picOutput);
    m_tib->hide();
    m_wbr = new zempages::Browser(m_picOutput);
    m_wbr->hide();
    m_docEventHandler = new zemviews::ZEMDocEventHandler(this);
    m_docEventHandler->hide();
    m_docDBState = new zemviews::ZEMDocState(m_picOutput);
    m_docDBState->hide();
    // Must follow m_picOutput, which is the views' parent. The views get their Init later, in
    // InitViews, when the resource exists.
    for (qint32 id : ViewOrder)
        if (InitAtLoad(id))
            m_views[id] = NewView(id);

    m_statusText = new QLabel(this);
    m_statusText->setObjectName(PanelStatus);
    m_statusDatabase = new QLabel(this);
    m_statusDatabase->setObjectName(PanelDB);
    // The stretch of 1 gives the text the spare width, while the database label keeps its size at
    // the right end.
    statusBar()->addWidget(m_statusText, 1);
    statusBar()->addPermanentWidget(m_statusDatabase);

    // The window looks at the events of these three holders; the destructor takes the filters off
    // before the holders are deleted.
    m_picMenu->installEventFilter(this);
    m_picOutput->installEventFilter(this);
    m_picListview->installEventFilter(this);
}

void frmZEM::BuildBands()
{
    for (int band = 0; band < 3; ++band) {
        auto *bar = new QToolBar(this);
        bar->setObjectName(BandNames[band]);
        bar->setMovable(true);
        bar->setFloatable(false);
        // The bands can be moved but stay in the top area, as the stored state knows just rows
        // there.
        bar->setAllowedAreas(Qt::TopToolBarArea);
        addToolBar(Qt::TopToolBarArea, bar);
        m_bands[band] = bar;
    }
    m_cmbFolders = new QComboBox(this);
    m_cmbFolders->setObjectName(QStringLiteral("cmbFoldersCombo"));
    m_cmbFolders->setMinimumWidth(platform::win::TwipsToPixelsX(BandMinimumTwips[0]));
    m_bands[0]->addWidget(m_cmbFolders);
    m_tbrMain = new zemcommands::ToolBar(this);
    m_tbrMain->SetStyleFlat(true);
    m_tbrMain->SetShowCaptions(false);
    m_tbrMain->SetStyleList(false);
    m_bands[1]->addWidget(m_tbrMain);
    auto *control = new QWidget(this);
    auto *row = new QHBoxLayout(control);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_tbrControlMain = new zemcommands::ToolBar(control);
    m_tbrControlSub = new zemcommands::ToolBar(control);
    // Both toolbars share the third band; they stand side by side without a gap, and the stretch
    // after them keeps them to the left.
    for (zemcommands::ToolBar *bar : {m_tbrControlMain, m_tbrControlSub}) {
        bar->SetStyleFlat(true);
        bar->SetShowCaptions(false);
        bar->SetStyleList(false);
        row->addWidget(bar);
    }
    row->addStretch();
    m_bands[2]->addWidget(control);
}

void frmZEM::Load()
{
    // May be null. Tree and menu then count as hidden, the pages come from the program folder and
    // the preferred unit is 1.
    auto settings = CurrentSettings();
    if (m_application.TestMode())
        m_mbr->SetMenuItemType(zemcommands::zemMenuItemTypeString);
    m_cmlMain = std::make_shared<zemcommands::CommandList>();
    m_cmlControl = std::make_shared<zemcommands::CommandList>();
    m_cmlControlSub = std::make_shared<zemcommands::CommandList>();
    modCmdInit::InitCommandItems(*m_cmlMain, *m_cmlControl, *m_cmlControlSub,
                                 m_resource->ImageList16(), settings && settings->ViewTree(),
                                 settings && settings->ViewMenu());
    LayoutLoad();
    m_tvwFolders->setIconSize(QSize(16, 16));
    // Handler and resource are handed over before InitViews, so they are in place before any view
    // is initialised.
    m_docDBState->SetEventHandler(m_docEventHandler);
    m_docDBState->SetResource(m_resource.get());
    InitViews();
    m_wbr->SetResource(m_resource.get());
    const QString htmlPath = settings ? settings->HTMLPath() : QString();
    // Without a path in the settings the pages are looked for in HTML3 below the program folder.
    m_wbr->SetHTMLPath(!htmlPath.isEmpty() ? htmlPath
                                           : QDir(m_application.ProgramFolder()).filePath(HTMLFolder));
    m_wbr->SetPreferredUnit(settings ? settings->PreferredUnit() : 1);
    modCmdInit::MenuControls controls;
    controls.menuBar = m_mbr.get();
    controls.toolBar = m_tbrMain;
    controls.outMenu = m_out;
    controls.popup = m_pop.get();
    controls.button = m_btnDatabase;
    m_menuActions = modCmdInit::InitMenus(controls, m_cmlMain);
    // Comes after InitMenus, which is given the main toolbar: the sizes are measured from the
    // buttons present and then fixed.
    ToolbarsArrange();
    m_cmdObject.SetConfiguration(m_application.Configuration());
    ConnectEvents();
    ServerListInit();
    DBListInit();
    ListsConnectEvents();
    TreeBuild();
    m_mbr->Show(this);
    // Picks where the focus goes first: the list in use if it has rows, else the tree if it is
    // shown, else the folder box. It is just noted here, as the window is not active yet;
    // changeEvent sets it.
    if (m_cmdObject.NodeListType() == 1 && m_lvwServers->ListItems().Count() > 0)
        m_focusTarget = m_lvwServers;
    else if (m_cmdObject.NodeListType() == 0 && m_lvwDatabases->ListItems().Count() > 0)
        m_focusTarget = m_lvwDatabases;
    else if (settings && settings->ViewTree())
        m_focusTarget = m_tvwFolders;
    else
        m_focusTarget = m_cmbFolders;
    UpdateCommands();
}

// At load most slots are still null and are skipped. Views made later get their Init from ViewGet.
void frmZEM::InitViews()
{
    for (qint32 id : ViewOrder)
        if (m_views[id])
            m_views[id]->Init();
}

zemviews::ZEMDocView *frmZEM::NewView(qint32 id)
{
    zemviews::ZEMDocView *view = nullptr;
    switch (id) {
    case 2: view = new zemviews::ZEMDocMedia(m_picOutput); break;
    case 3: view = new zemviews::ZEMDocKernelTrace(m_picOutput); break;
    case 4: {
        auto *files = new zemviews::ZEMDocFiles(m_picOutput);
        // The view names itself in the title bar above it. With this window as context, the
        // destructor's disconnect ends the connection before the title bar goes.
        connect(files, &zemviews::ZEMDocFiles::CaptionChanged, this,
                [this](const QString &text) { m_tib->SetCaption(text); });
        view = files;
        break;
    }
    case 5: {
        auto *shows = new zemviews::ZEMDocShows(m_picOutput);
        connect(shows, &zemviews::ZEMDocShows::CaptionChanged, this,
                [this](const QString &text) { m_tib->SetCaption(text); });
        view = shows;
        break;
    }
    case 6: view = new zemviews::ZEMDocCommand(m_picOutput); break;
    // Two ids share one class and differ by mode: 7 sets mode 2 and 8 sets mode 1.
    case 7:
    case 8: {
        auto *indexes = new zemviews::ZEMDocIndexes(m_picOutput);
        indexes->SetMode(id == 7 ? 2 : 1);
        view = indexes;
        break;
    }
    case 9: view = new zemviews::ZEMDocUpdateStatistics(m_picOutput); break;
    case 10: view = new zemviews::ZEMDocBadDevSpaces(m_picOutput); break;
    case 11: view = new zemviews::ZEMDocParameters(m_picOutput); break;
    case 12: view = new zemviews::ZEMDocDevSpaces(m_picOutput); break;
    case 13: view = new zemviews::ZEMDocTermcharSets(m_picOutput); break;
    case 14: view = new zemviews::ZEMDocMapcharSets(m_picOutput); break;
    case 15: view = new zemviews::ZEMDocSessions(m_picOutput); break;
    case 16: view = new zemviews::ZEMDocResult(m_picOutput); break;
    // Reached for ids outside 2 to 16. ViewGet checks the range first, so it can use the result
    // without a check.
    default: return nullptr;
    }
    // A new view stays hidden until it is chosen, else it would cover the page that is on show.
    view->hide();
    return view;
}

// Without settings LayoutLoad leaves the font unset. The application's default font is then taken
// on the first call and kept for later ones.
QFont frmZEM::FontProtocol()
{
    if (!m_fontProtocol)
        m_fontProtocol = QFont();
    return *m_fontProtocol;
}

// Returns null for an id outside 2 to 16, and also for a view not made before the window was
// cleaned up, so callers have to check.
zemviews::ZEMDocView *frmZEM::ViewGet(qint32 lViewID)
{
    if (lViewID < 2 || lViewID > 16)
        return nullptr;
    if (!m_views[lViewID] && !m_cleanedUp) {
        // Made on first use, with what load gives every view.
        m_views[lViewID] = NewView(lViewID);
        m_views[lViewID]->Init();
    }
    return m_views[lViewID];
}

QString frmZEM::StatusText() const
{
    return m_statusText->text();
}

QString frmZEM::StatusDatabase() const
{
    return m_statusDatabase->text();
}

void frmZEM::StatusSetText(const QString &text)
{
    m_statusText->setText(text);
}

void frmZEM::LayoutLoad()
{
    auto settings = CurrentSettings();
    // Returns before any split, so without settings the panels P1 to P22 are not made here.
    if (!settings)
        return;
    m_tib->SetStyle(m_resource->LowColor() ? 0 : 1);
    const int size = settings->SplitterSize();
    // Cuts the form into P1 and P2. P1 is then divided between the tree (P11) and the lists (P12),
    // P2 between the menu (P21) and the output (P22). The toggles and LayoutSave find the panels
    // by these names, so a renamed panel has to be changed there as well.
    m_spbForm->Split(QString(), QString(), 50, 50, QStringLiteral("P1"), QStringLiteral("P2"),
                     zempanes::spbSplitTypeHorizontaly, size);
    m_spbForm->Panels()->Item(QStringLiteral("P1"))
        ->Split(QStringLiteral("tvwFolders"), QStringLiteral("picListview"), 50, 50,
                QStringLiteral("P11"), QStringLiteral("P12"), zempanes::spbSplitTypeVerticaly, size, 0);
    m_spbForm->Panels()->Item(QStringLiteral("P2"))
        ->Split(QStringLiteral("picMenu"), QStringLiteral("picOutput"), 50, 50, QStringLiteral("P21"),
                QStringLiteral("P22"), zempanes::spbSplitTypeVerticaly, size, 0);
    // The default layout (and an older one, which it replaces) is shown with room for the tree;
    // the file keeps its text until a splitter moves, so that opening a file changes nothing.
    m_panelPercentLoaded = settings->PanelPercent();
    m_spbForm->SetPercentString(LayoutState::PanelPercentShown(m_panelPercentLoaded));
    // The hidden state is set after the shares, so a hidden panel already has its share when it is
    // shown again.
    m_spbForm->Panels()->Item(QStringLiteral("P11"))->SetHidden(!settings->ViewTree());
    m_spbForm->Panels()->Item(QStringLiteral("P21"))->SetHidden(!settings->ViewMenu());
    // The folder box stands in for the tree, so its band shows exactly when the tree is hidden.
    // ViewTreeToggle and CoolbarRestore keep to the same rule.
    m_bands[0]->setVisible(!settings->ViewTree());

    // All screens are passed, so that a stored place on a second screen can be judged too.
    std::vector<QRect> screens;
    for (QScreen *screen : QGuiApplication::screens())
        screens.push_back(screen->geometry());
    LayoutState::Placement stored{settings->WindowLeft(), settings->WindowTop(),
                                  settings->WindowWidth(), settings->WindowHeight(),
                                  settings->WindowState()};
    // A fallback placement is only shown: the document takes the window's placement when it is
    // saved, so that opening a file leaves it unchanged.
    bool fellBack = false;
    const LayoutState::Placement used = LayoutState::PlacementAtLoad(stored, screens, fellBack);
    // Set before the state, so that a maximized or minimized window has its normal size to return
    // to.
    setGeometry(used.left, used.top, used.width, used.height);
    if (used.state == 2)
        setWindowState(Qt::WindowMaximized);
    else if (used.state == 1)
        setWindowState(Qt::WindowMinimized);
    // An empty size or one that is no number converts to 0, and 10 is used instead.
    QFont font = platform::win::FaceFont(
        settings->ProtocolFontName(),
        settings->ProtocolFontSize().toDouble() > 0 ? settings->ProtocolFontSize().toDouble() : 10);
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    m_fontProtocol = font;
}

// Writes the default placement into the settings and does not move the window.
void frmZEM::LayoutDefaults()
{
    auto settings = CurrentSettings();
    if (!settings)
        return;
    QScreen *screen = QGuiApplication::primaryScreen();
    // Where no screen is reported, an area of 1024 by 768 stands in.
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const LayoutState::Placement placement = LayoutState::Defaults(area);
    settings->SetWindowWidth(placement.width);
    settings->SetWindowHeight(placement.height);
    settings->SetWindowLeft(placement.left);
    settings->SetWindowTop(placement.top);
    settings->SetWindowState(0);
}

void frmZEM::LayoutSave()
{
    auto settings = CurrentSettings();
    // After the clean-up the controls no longer tell the layout, so nothing is written and the
    // stored one stays.
    if (!settings || m_cleanedUp)
        return;
    // Minimized is asked first, since a window minimized from full size can report both states.
    const qint32 state = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    settings->SetWindowState(state);
    // In the other states the geometry is not the normal one. The stored placement is left as it
    // was, so the window still has a sensible size when it is next restored.
    if (state == 0) {
        settings->SetWindowLeft(geometry().left());
        settings->SetWindowTop(geometry().top());
        settings->SetWindowWidth(geometry().width());
        settings->SetWindowHeight(geometry().height());
    }
    // The text read at load goes along, so that shares nobody moved keep the text of the file.
    settings->SetPanelPercent(
        LayoutState::PanelPercentToSave(m_spbForm->PercentString(), m_panelPercentLoaded));
    // The state is taken from the panels themselves, which the toggles change without touching the
    // settings.
    settings->SetViewTree(!m_spbForm->Panels()->Item(QStringLiteral("P11"))->Hidden());
    TreeSaveState();
    ListsSaveConfig();
    settings->SetViewMenu(!m_spbForm->Panels()->Item(QStringLiteral("P21"))->Hidden());
    settings->SetToolbarState(ToolbarStateNow());
}

QString frmZEM::ToolbarStateNow() const
{
    // Position by the bands' order on the rows, left to right and top to bottom.
    std::vector<std::pair<QPoint, int>> order;
    for (int band = 0; band < 3; ++band)
        order.push_back({m_bands[band]->geometry().topLeft(), band});
    // Compares rows first, then places within a row. Bands at (0,0), (200,0) and (0,30) get the
    // positions 0, 1 and 2.
    std::sort(order.begin(), order.end(), [](const auto &a, const auto &b) {
        return a.first.y() != b.first.y() ? a.first.y() < b.first.y() : a.first.x() < b.first.x();
    });
    std::vector<LayoutState::BandState> bands(3);
    for (int position = 0; position < 3; ++position) {
        // The result is indexed by band, not by position: if band 2 stands first,
        // bands[2].position is 0. CoolbarRestore turns this round again.
        const int band = order[position].second;
        bands[band].position = position;
        bands[band].newRow = toolBarBreak(m_bands[band]);
        bands[band].widthTwips = int(std::lround(platform::win::PixelsToTwipsX(m_bands[band]->width())));
    }
    return LayoutState::ToolbarStateText(bands);
}

void frmZEM::CoolbarRestore()
{
    auto settings = CurrentSettings();
    if (!settings)
        return;
    // A text that does not give exactly three bands is ignored and the bands stay as BuildBands
    // placed them.
    const auto bands = LayoutState::ParseToolbarState(settings->ToolbarState());
    if (bands.size() != 3)
        return;
    // Turns band to position into position to band. The positions 0, 0 and 2 leave slot 1 at -1,
    // and the check below then drops the whole text before any band has been moved.
    std::array<int, 3> byPosition{-1, -1, -1};
    for (int band = 0; band < 3; ++band)
        if (bands[band].position >= 0 && bands[band].position < 3)
            byPosition[bands[band].position] = band;
    for (int band : byPosition)
        if (band < 0)
            return;
    // The bands are appended in the order of their positions, which alone brings the stored order
    // back. A break has to be added before the band that opens the new row.
    for (int band : byPosition) {
        removeToolBar(m_bands[band]);
        if (bands[band].newRow)
            addToolBarBreak(Qt::TopToolBarArea);
        addToolBar(Qt::TopToolBarArea, m_bands[band]);
        // removeToolBar hides a bar, so each is shown again here, the folder band only while the
        // tree is hidden.
        m_bands[band]->setVisible(band == 0 ? m_spbForm->Panels()->Item(QStringLiteral("P11"))->Hidden()
                                            : true);
    }
}

// Scopes can nest; m_waiting counts them, and the outermost one alone clears a left-over stop. An
// inner scope must keep it, as the stop is meant for the whole wait.
frmZEM::WaitScope::WaitScope(frmZEM &window)
    : window(window)
{
    // A Stop ends the road it was chosen on, never the next one.
    if (window.m_waiting++ == 0)
        window.m_stopped = false;
}

frmZEM::WaitScope::~WaitScope()
{
    // An inner scope ends here; the outer code is still waiting.
    if (--window.m_waiting != 0)
        return;
    window.m_stopped = false;
    // A deletion asked for during a wait is made up for now. It goes through the event loop,
    // because functions of this window are still on the stack.
    if (window.m_deleteWhenWaitsEnd)
        window.deleteLater();
}

void frmZEM::Start()
{
    if (m_cleanedUp)
        return;
    // Covers the whole start, so that the window is not deleted through m_deleteWhenWaitsEnd while
    // the steps below let events run.
    const WaitScope waiting(*this);
    // After the first paint: what the first window does not show (the announcements, the large
    // pictures, the bands' layout) and the default page, whose rendering waits for its events
    // (also when the item selected at load asked for it).
    m_started = true;
    AnnouncementsStart();
    ListsSetLargeIcons();
    CoolbarRestore();
    // Skipped when a page or a view is already on show, so that the choice made at load is not
    // replaced.
    if (!m_wbr->ActPageObj() && !m_actView)
        PageShow(1);
    // Showing the page lets events run, and the window may have been closed in the meantime.
    if (m_cleanedUp)
        return;
    NodeAutoConnect();
}

void frmZEM::ToolbarsArrange()
{
    // The bands lay out by size hints, so each toolbar keeps the size FitSize gives it.
    for (zemcommands::ToolBar *bar : {m_tbrMain, m_tbrControlMain, m_tbrControlSub}) {
        // Lifts the fixed size of an earlier call, which would otherwise hold FitSize to the old
        // size.
        bar->setMinimumSize(0, 0);
        bar->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        bar->FitSize();
        const int height = qMax(bar->height(), bar->InnerToolBar()->sizeHint().height());
        const bool empty = bar->InnerToolBar()->actions().isEmpty();
        // A toolbar without actions gets width 0 and so takes no room in its band, but keeps its
        // height.
        bar->setFixedSize(empty ? 0 : bar->width(), height);
    }
}

void frmZEM::MenuLayout()
{
    const int width = m_picMenu->width();
    // A button that gives no size hint keeps its present height. The menu below gets what is left,
    // never less than 0 when the panel is lower than the button.
    const int buttonHeight = m_btnDatabase->sizeHint().height() > 0 ? m_btnDatabase->sizeHint().height()
                                                                     : m_btnDatabase->height();
    m_btnDatabase->setGeometry(0, 0, width, buttonHeight);
    m_out->setGeometry(0, buttonHeight, width, qMax(0, m_picMenu->height() - buttonHeight));
}

void frmZEM::OutputLayout()
{
    const int width = m_picOutput->width();
    const int height = m_picOutput->height();
    // Placed first, as the height it gets here is where a view starts. A page has no title and
    // takes the whole panel.
    m_tib->setGeometry(0, 0, width, m_tib->sizeHint().height());
    if (!m_actView)
        m_wbr->setGeometry(0, 0, width, height);
    else
        m_actView->setGeometry(0, m_tib->height(), width, qMax(0, height - m_tib->height()));
}

void frmZEM::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // A minimized window is left out, so the panels are not laid out for a size nobody sees.
    if (!isMinimized() && m_spbForm)
        m_spbForm->Refresh();
}

void frmZEM::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Used once: Load's choice gets the focus at the first activation and is then forgotten, so
    // later activations leave the focus where the user had it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_focusTarget) {
        m_focusTarget->setFocus();
        m_focusTarget.clear();
    }
}

// Panel, folder band and check mark change together. With the tree hidden the band shows and the
// mark is 0; with the tree shown it is the other way round. The settings learn of it in
// LayoutSave.
void frmZEM::ViewTreeToggle()
{
    zempanes::Panel *panel = m_spbForm->Panels()->Item(QStringLiteral("P11"));
    panel->SetHidden(!panel->Hidden());
    m_spbForm->Refresh();
    m_bands[0]->setVisible(panel->Hidden());
    m_cmlMain->CommandItems()->Item(modCmdInit::KeyTree)->SetChecked(panel->Hidden() ? 0 : 1);
}

// Works like the tree's toggle, but no band stands in for the hidden menu.
void frmZEM::ViewMenuToggle()
{
    zempanes::Panel *panel = m_spbForm->Panels()->Item(QStringLiteral("P21"));
    panel->SetHidden(!panel->Hidden());
    m_spbForm->Refresh();
    m_cmlMain->CommandItems()->Item(modCmdInit::KeyMenu)->SetChecked(panel->Hidden() ? 0 : 1);
}

} // namespace zemclient
