/*
 * Shows the installed tools in a list and starts the one the user picks. Load runs the program
 * search and passes its result to ShowRows, which keeps the rows and gives each list item the
 * index of its row. Enter or a double click leads to StartProgram, which looks up the row through
 * m_current, asks for the connection in a frmConnect where the tool needs one, and passes the
 * finished command to Start. A route string, when set, is preset in the dialog and makes the
 * window close after that dialog.
 */
#include "tools/launcher/frmPeloxlink.h"

#include "assets/ThemeIcons.h"
#include "platform/shell/Shell.h"
#include "platform/win/MsgBox.h"
#include "tools/launcher/HiveNotice.h"
#include "tools/launcher/frmConnect.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zemlauncher {

namespace {

const QString Caption = QStringLiteral("Quenz Connect");
const QString Product = QStringLiteral("Quenz Connect with ...");
const QString Columns[] = {QStringLiteral("Name"), QStringLiteral("Version"), QStringLiteral("Date"),
                           QStringLiteral("Path")};
constexpr int ColumnTwips[] = {3000, 750, 1200, 4500};
const QString NoJava = QStringLiteral(
    "The router test needs a Java runtime (\"java\"), and none is installed on this machine.");
const QString StartFailed = QStringLiteral("%1 could not be started: %2");

// The order is fixed by the tool type numbers: ToolPicture takes entry type - 1, so type 1 is the
// first line and type 8 the last. A new type needs its line at the matching place and a wider
// range check there.
constexpr zemassets::ThemePicture ToolPictures[] = {
    {"Tessary", "applications-development", nullptr},
    {"Zemwork", "server-database", nullptr},
    {"Querdesk", "document-edit", nullptr},
    {"DB Analyzer", "office-chart-line", nullptr},
    {"x_probe", "network-connect", nullptr},
    {"sqlprobe", "network-server", nullptr},
    {"ZEM Command Line", "utilities-terminal", nullptr},
    {"Test Router", "network-wired", nullptr},
};
constexpr zemassets::ThemePicture Logo{"logo", "server-database", nullptr};

// Sizes are kept in twips, 1440 to the inch, so 15 twips make one pixel at 96 dpi. The column
// widths 3000, 750, 1200 and 4500 become 200, 50, 80 and 300 pixels.
int Pixels(int twips)
{
    return twips / 15;
}

} // namespace

QPixmap frmPeloxlink::ToolPicture(int type, int size, qreal devicePixelRatio)
{
    // A type outside the table gives a null pixmap, which leaves the row without an icon instead
    // of reading past the array.
    if (type < 1 || type > 8)
        return QPixmap();
    return zemassets::RenderThemePixmap(ToolPictures[type - 1], size, devicePixelRatio);
}

frmPeloxlink::frmPeloxlink(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(Caption);
    // Closing just hides the window, so the object is still valid after StartProgram or the Escape
    // key has called close().
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(Pixels(8295), Pixels(4680));

    auto *logo = new QLabel(this);
    logo->setPixmap(zemassets::RenderThemePixmap(Logo, 48, devicePixelRatioF()));
    logo->setFixedHeight(Pixels(795));
    m_lblProduct = new QLabel(Product, this);
    QFont heading(QStringLiteral("Arial"), 18, QFont::Bold);
    m_lblProduct->setFont(heading);
    m_lblProduct->setAutoFillBackground(true);
    QPalette productPalette = m_lblProduct->palette();
    productPalette.setColor(QPalette::WindowText, QColor(40, 60, 131));
    productPalette.setColor(QPalette::Window, Qt::white);
    m_lblProduct->setPalette(productPalette);

    lvwPrograms = new QTreeWidget(this);
    lvwPrograms->setRootIsDecorated(false);
    lvwPrograms->setUniformRowHeights(true);
    lvwPrograms->setAllColumnsShowFocus(true);
    lvwPrograms->setHeaderLabels({Columns[0], Columns[1], Columns[2], Columns[3]});
    for (int column = 0; column < 4; ++column)
        lvwPrograms->setColumnWidth(column, Pixels(ColumnTwips[column]));
    lvwPrograms->setIconSize(QSize(16, 16));
    // Two filters are needed because mouse presses arrive at the viewport, while key presses
    // arrive at the tree widget itself.
    lvwPrograms->viewport()->installEventFilter(this);
    lvwPrograms->installEventFilter(this);

    auto *top = new QHBoxLayout;
    top->addWidget(logo);
    top->addWidget(m_lblProduct, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(lvwPrograms, 1);
    lblNotes = new QLabel(this);
    lblNotes->setWordWrap(true);
    // Plain text keeps characters such as < in a note from being read as markup.
    lblNotes->setTextFormat(Qt::PlainText);
    lblNotes->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblNotes->hide();
    layout->addWidget(lblNotes);

    connect(lvwPrograms, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item) { m_current = item; });
    // Clicking the item that is already current emits no currentItemChanged, so the click sets
    // m_current as well.
    connect(lvwPrograms, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { m_current = item; });
    // m_itemHit comes from the mouse press that eventFilter saw before the double click.
    connect(lvwPrograms, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (m_itemHit)
            StartProgram();
    });
}

// The search object lives only for this call, so ShowRows copies the program path and the rows
// into members for StartProgram to use later.
void frmPeloxlink::Load(const QString &launcherFolder)
{
    ProgramSearch search(launcherFolder);
    search.ReadProgramPath();
    search.ReadInstallations();
    search.FillPrograms();
    TellUnreadableHive();
    ShowRows(search.ProgramPath(), search.Rows());
    ShowNotes(search.Notes());
}

void frmPeloxlink::ShowNotes(const QStringList &notes)
{
    lblNotes->setText(notes.join(u'\n'));
    lblNotes->setVisible(!notes.isEmpty());
}

// Replaces the rows and the list together, since the index stored in each item is valid only for
// the m_rows it was made from.
void frmPeloxlink::ShowRows(const QString &programPath, const std::vector<ProgramRow> &rows)
{
    m_programPath = programPath;
    m_rows = rows;
    lvwPrograms->clear();
    for (size_t index = 0; index < m_rows.size(); ++index) {
        const ProgramRow &row = m_rows[index];
        auto *item = new QTreeWidgetItem(lvwPrograms, {row.label, row.version, row.date, row.path});
        item->setIcon(0, ToolPicture(row.type, 16, devicePixelRatioF()));
        item->setData(0, Qt::UserRole, static_cast<int>(index));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The columns are at least as wide as their texts.
    for (int column = 0; column < 4; ++column) {
        // The designed width is the minimum. With a designed width of 50, contents of 61 pixels
        // give 69 and contents of 30 leave it at 50.
        const int designed = Pixels(ColumnTwips[column]);
        lvwPrograms->resizeColumnToContents(column);
        lvwPrograms->setColumnWidth(column, qMax(designed, lvwPrograms->columnWidth(column) + 8));
    }
    // No row is current before the user picks one.
    lvwPrograms->setCurrentItem(nullptr);
    // clear() has deleted the old items, so m_current must not keep one; null makes StartProgram
    // return at once.
    m_current = nullptr;
}

bool frmPeloxlink::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lvwPrograms->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The press is only noted, not consumed, so the tree still selects the item. Its position
        // is already in viewport coordinates, as itemAt expects.
        m_itemHit = lvwPrograms->itemAt(mouse->position().toPoint()) != nullptr;
    } else if (watched == lvwPrograms && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keypad modifier is not in this mask, so Enter on the number pad starts the program
        // too. With Shift, Ctrl or Alt held, the key goes on to the tree.
        if ((key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                StartProgram();
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                close();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool frmPeloxlink::Start(const ToolCommand &command)
{
    QString error;
    bool started = false;
    // A starter that has been set takes the place of StartTool and reports its failure through the
    // same error text.
    if (m_starter) {
        started = m_starter(command, error);
    } else {
        const platform::shell::StartResult result = StartTool(command);
        started = result.started;
        error = result.errorText;
    }
    // Both texts are filled in by one arg call, so a "%2" inside the program name is not taken for
    // a placeholder.
    if (!started)
        platform::win::MsgBox(StartFailed.arg(command.program, error), platform::win::vbExclamation);
    return started;
}

void frmPeloxlink::PresetAnalyzer(const ProgramRow &row, frmConnect &dialog) const
{
    ConnectData &data = dialog.Data();
    const QString root = AnalyzerRoot(row.path);
    // The paths are preset only if they exist on disk; otherwise the fields of data stay as they
    // were.
    if (!root.isEmpty()) {
        if (QFileInfo(root + QStringLiteral("/env")).isDir())
            data.DBAConfigPath = root + QStringLiteral("/env");
        if (QFileInfo(row.path + QStringLiteral("/zemanalyzer.cfg")).isFile())
            data.DBAConfigFile = row.path + QStringLiteral("/zemanalyzer.cfg");
    }
    // With a route the analyzer gets a full set of defaults. OkAllowed refuses an analyzer that
    // has a server but no output folder, which the temp folder provides.
    if (!m_routeString.isEmpty()) {
        data.User = QStringLiteral("KORVAL");
        data.DBAInterval = QStringLiteral("5");
        data.DBAOutDir = QDir::tempPath();
        data.DBAOutLevel = QStringLiteral("1");
    }
}

void frmPeloxlink::StartProgram()
{
    if (!m_current)
        return;
    // The row is copied because the modal dialog below runs an event loop, and a reference would
    // dangle if m_rows were replaced meanwhile.
    const ProgramRow row = m_rows[static_cast<size_t>(m_current->data(0, Qt::UserRole).toInt())];
    if (row.type == toolRouterTest) {
        // The Java check is skipped when a starter is set, so the command reaches it on machines
        // without Java too. This branch returns without the dialog and without closing the window.
        if (!m_starter && QStandardPaths::findExecutable(QStringLiteral("java")).isEmpty())
            platform::win::MsgBox(NoJava, platform::win::vbExclamation);
        else
            Start(RouterTestCommand(row, m_key, m_routeString));
        return;
    }
    frmConnect dialog(this);
    dialog.SetHeader(ToolPicture(row.type, 32, devicePixelRatioF()), row.label, row.version, row.date, row.path);
    // data refers into the dialog: what is set here must be set before Connect, and after OK the
    // same reference holds the answers for BuildToolCommand.
    ConnectData &data = dialog.Data();
    data.ApplicationType = row.type;
    data.VARNKey = m_key;
    data.VARNRouter = m_routeString;
    if (row.type == toolAnalyzer)
        PresetAnalyzer(row, dialog);
    if (dialog.Connect())
        Start(BuildToolCommand(row, data, m_programPath));
    // The window closes whether the dialog ended with OK or Cancel and whether or not the start
    // succeeded.
    if (!m_routeString.isEmpty())
        close();
}

} // namespace zemlauncher
