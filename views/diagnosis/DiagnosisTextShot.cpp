// Renders the command-line view with a protocol from the simulator, the result view with the
// find dialog over it, and the frame's information panel beside a list.
// Usage: zemdiagtextshot <folder> (writes command.png, result.png, frame.png)

#include "views/diagnosis/DiagnosisTestHost.h"
#include "views/diagnosis/ZEMDocCommand.h"
#include "views/diagnosis/ZEMDocResult.h"
#include "views/diagnosis/frmFind.h"

#include "platform/controls/ListView.h"
#include "platform/controls/RichTextBox.h"
#include "views/diagnosis/DrawText.h"
#include "views/diagnosis/InfoPanel.h"
#include "settings/Commands.h"
#include "simulator/testing/SimulatorProcess.h"
#include "views/diagnosis/CommandHistory.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

using namespace zemviews;

// Fixed text for ResultShot. SESSIONS stands in it once and "created" in nine lines, and the
// searches in that picture depend on both words.
const char *const ResultText =
    "Loading the system tables of DEMO\n"
    "\n"
    "Table SYSINFO.ACTIVECONFIGURATION ... created\n"
    "Table SYSINFO.BACKUPINFORMATION ... created\n"
    "Table SYSINFO.CACHESTATISTICS ... created\n"
    "Table SYSINFO.DATAVOLUMES ... created\n"
    "Table SYSINFO.INSTANCE ... created\n"
    "Table SYSINFO.LOGINFORMATION ... created\n"
    "Table SYSINFO.LOGVOLUMES ... created\n"
    "Table SYSINFO.SESSIONS ... created\n"
    "Table SYSINFO.SPINLOCKS ... created\n"
    "\n"
    "System tables loaded: 9 tables, 0 errors.\n";

// QImage picks the file format from the suffix of path. A failure is reported here, so callers
// just pass the result on.
bool Save(const QImage &image, const QString &path)
{
    if (image.save(path))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

// Needs a simulator listening at address. A failed connect ends the shot before a view exists, so
// there is nothing to leave or clean up.
bool CommandShot(const QString &address, const QString &path)
{
    // Declared before the view so that the view, a stack object shown in the host's window, is
    // destroyed first.
    testing::DiagnosisTestHost host;
    if (!host.Connect(address)) {
        std::fprintf(stderr, "connect: %s\n", qPrintable(host.error));
        return false;
    }
    // One earlier entry, so the history is not empty when the view gets it. The adapter shares
    // ownership of the same object.
    auto history = std::make_shared<zemsettings::Commands>();
    history->Add(QStringLiteral("param_getvalue MAXUSERTASKS"));
    ZEMDocCommand view;
    view.SetCommandHistory(std::make_shared<CommandHistoryOf<zemsettings::Commands>>(history));
    host.Place(view);
    host.Bind(view);
    // The logon enters the history masked; taken again from there it cannot run.
    for (const char *command :
         {"db_state", "help db_st", "no_such_command", "quit", "util_connect dbm,dbm"}) {
        // Each command goes the way of typed input, edit text and then Return, so the view's own
        // key handling runs it.
        view.cmbCommand()->setEditText(QString::fromLatin1(command));
        QTest::keyClick(view.cmbCommand(), Qt::Key_Return);
    }
    view.cmbCommand()->setCurrentIndex(0);
    QTest::keyClick(view.cmbCommand(), Qt::Key_Return);
    // Typed but not sent, so the picture shows a command still standing in the edit line.
    view.cmbCommand()->setEditText(QStringLiteral("zem_version"));
    // Lets pending layout and paint events run before the window is grabbed.
    QApplication::processEvents();
    const bool saved = Save(host.window.grab().toImage(), path);
    host.Leave(view);
    view.CleanUp();
    return saved;
}

// FindText blocks while its dialog is open, so the picture is finished from a timer that fires
// inside the dialog's event loop.
bool ResultShot(const QString &path)
{
    testing::DiagnosisTestHost host;
    ZEMDocResult view;
    host.Place(view);
    host.Bind(view);
    view.SetCaption(QStringLiteral("Load System Tables"));
    view.SetText(QString::fromLatin1(ResultText));
    view.Search().SetSearch(QStringLiteral("SESSIONS"), false, true);
    view.Search().FindNext();
    // Taken before the dialog opens. The dialog is a window of its own and would be missing from a
    // grab of the host window, so it is painted in later.
    QImage image = host.window.grab().toImage();
    bool saved = false;
    // The captured locals stay alive because FindText returns after the dialog closes. If no
    // frmFind is active, saved stays false and the shot counts as failed.
    QTimer::singleShot(0, &view, [&] {
        auto *dialog = qobject_cast<frmFind *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->txtFind->setText(QStringLiteral("created"));
        dialog->chkWholeWord->setChecked(true);
        QApplication::processEvents();
        const QImage shot = dialog->grab().toImage();
        QPainter painter(&image);
        // Centred across, 90 pixels from the top: an 800 pixel image and a 300 pixel dialog give x
        // = 250.
        const QPoint at((image.width() - shot.width()) / 2, 90);
        // One pixel larger on each side than the dialog, which leaves a thin grey frame around it.
        painter.fillRect(QRect(at - QPoint(1, 1), shot.size() + QSize(2, 2)), Qt::darkGray);
        painter.drawImage(at, shot);
        // Painting has to end before the image is written.
        painter.end();
        saved = Save(image, path);
        // Closes the dialog, without which FindText below would not return.
        dialog->cmdCancel->click();
    });
    view.Search().FindText(&view);
    host.Leave(view);
    view.CleanUp();
    return saved;
}

// A view on the frame with a checked list, as the bad volume view lays it out.
class FrameView final : public DiagnosisView
{
public:
    FrameView()
    {
        list->setObjectName(QStringLiteral("lvwBadDevSpaces"));
        list->SetCheckboxes(true);
        list->ColumnHeaders().Add(QStringLiteral("Volume"), 2400);
        list->ColumnHeaders().Add(QStringLiteral("Type"), 1200);
        list->ColumnHeaders().Add(QStringLiteral("State"), 1200);
        for (const char *name : {"DISKD0001", "DISKD0002", "DISKL001"}) {
            auto &item = list->ListItems().Add(QString(), QString::fromLatin1(name));
            // The fifth character tells the type: DISKD0001 has 'D' there and becomes Data,
            // DISKL001 has 'L' and becomes Log.
            item.SetSubItems(1, name[4] == 'L' ? QStringLiteral("Log") : QStringLiteral("Data"));
            item.SetSubItems(2, QStringLiteral("BAD"));
        }
        // Items count from 1, so this marks DISKD0002, the one volume that the last label in Init
        // speaks of.
        list->ListItems().Item(2).SetChecked(true);
    }
    QPixmap Picture() const override { return {}; }
    QString Caption() const override { return QStringLiteral("Recovery - Volumes"); }
    void Init() override
    {
        // Must come first: picInfo() is null until SplitPanels has made the panel.
        SplitPanels(list, QStringLiteral("FOR"));
        picInfo()->AddLabel()->SetCaption(QStringLiteral("Bad Volumes"));
        picInfo()->AddLabel(120)->SetCaption(
            QStringLiteral("Mark the volumes that were repaired and choose Reintegrate."));
        picInfo()->AddLabel(240)->SetCaption(QStringLiteral("1 volume marked"));
    }

    // Created before the constructor body runs, which fills it. The view owns it until SplitPanels
    // moves it into the splitter box.
    platform::controls::ListView *list = new platform::controls::ListView(this);
};

bool FrameShot(const QString &path)
{
    testing::DiagnosisTestHost host;
    FrameView view;
    host.Place(view);
    QApplication::processEvents();
    const bool saved = Save(host.window.grab().toImage(), path);
    view.CleanUp();
    return saved;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to be set before QApplication is constructed, which loads the platform plugin. The shots
    // then need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    zemsim::testing::SimulatorProcess simulator;
    if (!simulator.Start()) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(simulator.Error()));
        return 1;
    }
    // The first failed shot skips the rest, but the simulator is stopped either way.
    const bool done = CommandShot(simulator.Address(), QDir(folder).filePath(QStringLiteral("command.png")))
                      && ResultShot(QDir(folder).filePath(QStringLiteral("result.png")))
                      && FrameShot(QDir(folder).filePath(QStringLiteral("frame.png")));
    simulator.Stop();
    return done ? 0 : 1;
}
