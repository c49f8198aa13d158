// Not part of the library: renders the wizards' error, installation and password dialogs and
// a rich-text summary to PNG files to look at, the installations from the simulator.
// Usage: zemwizcommonshot [folder]   (default: the current folder)

#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "platform/controls/RichTextBox.h"
#include "simulator/testing/SimulatorProcess.h"
#include "wizards/common/clsRichText.h"
#include "wizards/common/frmChangePassword.h"
#include "wizards/common/frmInstallations.h"
#include "wizards/common/frmZEMError.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>

#include <cstdio>

namespace {

// The installations are separated by semicolons, each a release and a path with a space between.
// Their releases differ from the server's own, so the dialog has several to list.
const QByteArray Profile = R"(<zemsim>
  <server name="localhost" release="7.6.00.10" instroot="/opt/zem/7.6.00"
          installations="7.4.03.31 /opt/zem/7.4.03;7.5.00.31 /opt/zem/7.5.00;7.6.00.12 /opt/zem/7.6.00.12">
    <instance name="DEMO"><operator name="dbm" password="dbm"/></instance>
  </server>
</zemsim>)";

bool Save(QWidget &widget, const QString &path)
{
    widget.show();
    // Lets the pending show and layout events run, so that the grabbed picture has the final
    // arrangement.
    QApplication::processEvents();
    // The file format follows from the ".png" suffix. The folder is not created, so saving into a
    // missing one gives false.
    const bool saved = widget.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

} // namespace

int main(int argc, char *argv[])
{
    // Must exist before the first widget is made.
    QApplication application(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    bool allSaved = true;

    {
        zemobjects::LastError error;
        error.SetNumber(-24988);
        error.SetText(QStringLiteral("SQL error -4004: Unknown table name SALES.ORDERS_2023 in "
                                     "the statement that checks the table's consistency."));
        zemwizcommon::frmZEMError dialog;
        dialog.FillError(error);
        dialog.FillName(QStringLiteral("dbhost:SALESDB"));
        // A failed picture is remembered in allSaved, and the later ones are still tried; the exit
        // code is then 1.
        allSaved &= Save(dialog, folder.filePath(QStringLiteral("frmZEMError.png")));
    }
    {
        zemwizcommon::frmChangePassword dialog;
        dialog.txtPassword()->setText(QStringLiteral("secret"));
        dialog.txtConfirmPassword()->setText(QStringLiteral("secret"));
        dialog.txtPassword()->setFocus();
        allSaved &= Save(dialog, folder.filePath(QStringLiteral("frmChangePassword.png")));
    }
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = Profile;
        // Declared before the dialog, so it is still running when the dialog is destroyed at the
        // end of the block.
        zemsim::testing::SimulatorProcess simulator(options);
        // Unlike a failed save, this ends the program at once: the two earlier pictures stay, and
        // the rich-text one is not made.
        if (!simulator.Start()) {
            std::fprintf(stderr, "simulator: %s\n", qPrintable(simulator.Error()));
            return 1;
        }
        zemwizcommon::frmInstallations dialog;
        if (!dialog.Fill(simulator.Address(), 0x07050000)) {
            std::fprintf(stderr, "installations could not be read\n");
            return 1;
        }
        allSaved &= Save(dialog, folder.filePath(QStringLiteral("frmInstallations.png")));
    }
    {
        platform::controls::RichTextBox box;
        box.resize(420, 140);
        zemwizcommon::clsRichText rich;
        rich.SetControl(&box);
        // The texts below name these colours by number in the order added, as \cf1 and \cf2; \cf0
        // returns to the default colour.
        rich.AddClr(0, 0, 160);
        rich.AddClr(0, 128, 0);
        rich.AddPar(QStringLiteral("{\\b Backup of SALESDB}"));
        // In RTF the first space after \cf0 only ends the control word, so the second one is the
        // space that shows.
        rich.AddTxt(QStringLiteral("Medium: \\cf1 DATA\\cf0  at "));
        // A backslash starts a control word in RTF, so the path goes in through its own call and
        // not within the marked-up text of AddTxt.
        rich.AddPth(QStringLiteral("C:\\backup\\sales\\data"));
        rich.AddPar(QString());
        rich.AddPar(QStringLiteral("Result: \\cf2 saved 25,000 pages\\cf0"));
        rich.Refresh();
        allSaved &= Save(box, folder.filePath(QStringLiteral("clsRichText.png")));
    }
    return allSaved ? 0 : 1;
}
