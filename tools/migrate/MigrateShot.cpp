// Not part of the program: runs the update tool through its dialogs in a home folder of its
// own and renders each dialog to a PNG as the user sees it.
// Usage: zemmigrateshot <folder>   (QT_SCALE_FACTOR=2 for the scale 2 shots)

#include "tools/migrate/modMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <deque>
#include <functional>

namespace {

// One dialog to expect: the PNG it is saved to and how it is answered.
struct Step
{
    QString name;
    std::function<void(QDialog *)> answer;
};

std::function<void(QDialog *)> Press(QMessageBox::StandardButton button)
{
    return [button](QDialog *dialog) {
        if (auto *box = qobject_cast<QMessageBox *>(dialog); box && box->button(button))
            box->button(button)->click();
        else
            dialog->reject();
    };
}

void Reject(QDialog *dialog)
{
    dialog->reject();
}

// Saves and answers each modal dialog in turn while the tool runs.
void Expect(const QString &folder, std::deque<Step> steps, bool &ok)
{
    auto *poll = new QTimer;
    auto pending = std::make_shared<std::deque<Step>>(std::move(steps));
    QObject::connect(poll, &QTimer::timeout, poll, [=, &ok] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // A new box may take the address of one answered before: it is told by its mark.
        if (!dialog || dialog->property("answered").toBool() || !dialog->isVisible())
            return;
        if (pending->empty()) {
            std::fprintf(stderr, "an unexpected dialog: %s\n", qPrintable(dialog->windowTitle()));
            ok = false;
            dialog->reject();
            return;
        }
        const Step step = pending->front();
        pending->pop_front();
        dialog->setProperty("answered", true);
        const QString path = QDir(folder).filePath(step.name);
        if (!dialog->grab().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ok = false;
        }
        step.answer(dialog);
        if (pending->empty())
            poll->deleteLater();
    });
    poll->start(50);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/.config")));
    QDir().mkpath(home.path() + QStringLiteral("/Documents"));
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zemwork"));
    if (argc < 2) {
        std::fprintf(stderr, "usage: zemmigrateshot <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    bool ok = true;

    Expect(folder, {{QStringLiteral("question.png"), Press(QMessageBox::Yes)},
                    {QStringLiteral("saved.png"), Press(QMessageBox::Ok)}}, ok);
    zemmigrate::modMain::Main();
    Expect(folder, {{QStringLiteral("question2.png"), Press(QMessageBox::Yes)},
                    {QStringLiteral("replace.png"), Press(QMessageBox::No)},
                    {QStringLiteral("saveas.png"), Reject}}, ok);
    zemmigrate::modMain::Main();
    QDir(home.path() + QStringLiteral("/.config/Quenz")).removeRecursively();
    QFile blocker(home.path() + QStringLiteral("/.config/Quenz"));
    blocker.open(QIODevice::WriteOnly);
    blocker.close();
    Expect(folder, {{QStringLiteral("question3.png"), Press(QMessageBox::Yes)},
                    {QStringLiteral("cannotcreate.png"), Press(QMessageBox::Ok)},
                    {QStringLiteral("browse.png"), Reject},
                    {QStringLiteral("saved2.png"), Press(QMessageBox::Ok)}}, ok);
    zemmigrate::modMain::Main();

    // A damaged export: lines of noise after a good part, and the file cut in a character.
    QFile(home.path() + QStringLiteral("/.config/Quenz")).remove();
    const QString damaged = home.path() + QStringLiteral("/old-settings.reg");
    QString text = QStringLiteral(
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\Varn\\Varn Quillon\\Applications\\Zemwork\\Databases\\Prd]\r\n"
        "\"Name\"=\"PRD\"\r\n\"Server\"=\"dbhost\"\r\n\"Kernel\"=dword:0000000g\r\n");
    for (int line = 0; line < 14; ++line)
        text += QStringLiteral("\x01\x7f#%1 \x03\r\n").arg(line * 7919, 0, 16);
    text += QStringLiteral("\"Username\"=\"db");
    QByteArray bytes("\xFF\xFE", 2);
    bytes += QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    bytes.chop(1);
    QFile file(damaged);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.close();
    qputenv("ZEM_REGISTRY_EXPORT", QFile::encodeName(damaged));
    Expect(folder, {{QStringLiteral("question4.png"), Press(QMessageBox::Yes)},
                    {QStringLiteral("damaged.png"), Press(QMessageBox::No)}}, ok);
    zemmigrate::modMain::Main();
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.close();
    Expect(folder, {{QStringLiteral("question5.png"), Press(QMessageBox::Yes)},
                    {QStringLiteral("empty.png"), Press(QMessageBox::Ok)}}, ok);
    zemmigrate::modMain::Main();
    return ok ? 0 : 1;
}
