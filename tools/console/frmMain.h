#pragma once

#include <QMainWindow>
#include <QString>
#include <QVector>

#include <functional>

class QAction;
class QMdiArea;
class QMenu;

namespace zemconsole {

class frmChild;

// The main window "Console": a multiple-document window with one child per console and the
// table of console numbers. Numbers are handed out once per object; closing the window
// (Exit) unloads the consoles but keeps the object with its count and table.
class frmMain final : public QMainWindow
{
public:
    // documentPath: the folder Save As offers first, read when the dialog opens.
    explicit frmMain(std::function<QString()> documentPath, QWidget *parent = nullptr);
    ~frmMain() override;

    // Opens a console and gives its number; past 32767 an overflow error, nothing changed.
    qint16 OpenConsole();
    // Each acts only when slot n holds a console; a number outside the table is a range error.
    void SetTitle(qint16 n, const QString &s);
    void SetFilename(qint16 n, const QString &s);
    void AddText(qint16 n, const QString &s);
    void AddLine(qint16 n, const QString &s);
    void AddResult(qint16 n, const QString &s);
    void RemoveConsole(qint16 n);

    // The console in slot n, null for an empty slot (range error outside the table).
    frmChild *Console(qint16 n) const;
    frmChild *ActiveConsole() const;
    QMdiArea *Area() const { return m_area; }
    qint16 UpperBound() const { return m_upperBound; }
    // Called when the window unloads (Exit, its close box, or the end of the object).
    void SetUnloaded(std::function<void()> handler) { m_unloadedHandler = std::move(handler); }

    // The menus, as the menu bar opens them and their entries act.
    void mnuFile_Click();
    void mnuFileSaveAs_Click();
    // The folder Save As offers: the document folder, or the user's documents folder when
    // that one is not set, gone, or a temporary folder outside the user's home.
    static QString SaveFolder(const QString &documentPath);
    void mnuFileExit_Click();
    void mnuEdit_Click();
    void mnuEditCut_Click();
    void mnuEditCopy_Click();
    void mnuEditPaste_Click();
    void mnuEditDelete_Click();
    void mnuEditSelectAll_Click();
    void mnuEditClear_Click();
    void mnuWindowOnTop_Click();
    // Tile Horizontally stacks the consoles (Qt::Vertical), Tile Vertically sets them side by side.
    void Tile(Qt::Orientation stacking);
    void mnuWindowArrangeIcons_Click();
    void mnuWindowList_Click();

    QAction *mnuFileSaveAs = nullptr;
    QAction *mnuEditCut = nullptr;
    QAction *mnuEditCopy = nullptr;
    QAction *mnuEditPaste = nullptr;
    QAction *mnuEditDelete = nullptr;
    QAction *mnuEditSelectAll = nullptr;
    QAction *mnuEditClear = nullptr;
    QAction *mnuWindowOnTop = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildMenus();
    void Unload();

    QMdiArea *m_area = nullptr;
    QMenu *m_windowList = nullptr;
    std::function<QString()> m_documentPath;
    std::function<void()> m_unloadedHandler;
    QVector<frmChild *> m_consoles; // slots 0 to m_upperBound once a console was opened
    qint16 m_count = 0;
    qint16 m_upperBound = 0;
};

} // namespace zemconsole
