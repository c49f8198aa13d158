// Not part of the library: renders the character-set grid editors with realistic entries to
// PNG files to look at. Usage: zemcharsetshots output-folder

#include "objects/configuration/MapcharSet.h"
#include "objects/configuration/TermcharSet.h"
#include "platform/controls/FlexGrid.h"
#include "views/configuration/ctlMapChar.h"
#include "views/configuration/ctlTermChar.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <cstdio>

namespace {

using namespace Qt::StringLiterals;

bool Save(QWidget &widget, const QString &path)
{
    const bool saved = widget.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
    return saved;
}

zemobjects::TermcharSet GermanTermchars()
{
    zemobjects::TermcharSet set;
    const char *rows[][3] = {{"C4", "8E", "A-uml"}, {"D6", "99", "O-uml"}, {"DC", "9A", "U-uml"},
                             {"DF", "E1", "sharp s"}, {"E4", "84", "a-uml"}, {"F6", "94", "o-uml"},
                             {"FC", "81", "u-uml"}};
    int index = 1;
    for (const auto &row : rows)
        set.SetCode(index++, QString::fromLatin1(row[2]), QString::fromLatin1(row[1]),
                    QString::fromLatin1(row[0]));
    return set;
}

zemobjects::MapcharSet GermanMapchars()
{
    zemobjects::MapcharSet set;
    const char *rows[][2] = {{"C4", "4145"}, {"D6", "4F45"}, {"DC", "5545"}, {"DF", "7373"},
                             {"E4", "6165"}, {"F6", "6F65"}, {"FC", "7565"}, {"80", "4555"}};
    int index = 1;
    for (const auto &row : rows)
        set.SetCode(index++, QString::fromLatin1(row[0]), QString::fromLatin1(row[1]));
    return set;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    bool ok = true;

    QWidget termWindow;
    termWindow.resize(300, 260);
    auto *term = new zemviews::ctlTermChar(&termWindow);
    term->setGeometry(0, 0, 300, 260);
    termWindow.show();
    (void)QTest::qWaitForWindowExposed(&termWindow);
    term->Grid_Setup(GermanTermchars());
    QTest::keyClick(term->EditBox(), Qt::Key_Down);
    QTest::keyClick(term->EditBox(), Qt::Key_Down);
    ok &= Save(termWindow, folder + u"/ctlTermChar.png"_s);

    QWidget mapWindow;
    mapWindow.resize(300, 260);
    auto *map = new zemviews::ctlMapChar(&mapWindow);
    map->setGeometry(0, 0, 300, 260);
    mapWindow.show();
    (void)QTest::qWaitForWindowExposed(&mapWindow);
    const auto mapSet = GermanMapchars();
    map->Grid_Setup(&mapSet);
    for (int step = 0; step < 3; ++step)
        QTest::keyClick(map->EditBox(), Qt::Key_Down);
    QTest::keyClick(map->EditBox(), Qt::Key_Right);
    QTest::keyClick(map->EditBox(), Qt::Key_Right);
    ok &= Save(mapWindow, folder + u"/ctlMapChar.png"_s);

    map->Grid_Setup(nullptr);
    map->Grid()->verticalScrollBar()->setValue(100);
    ok &= Save(mapWindow, folder + u"/ctlMapChar-new-scrolled.png"_s);
    return ok ? 0 : 1;
}
