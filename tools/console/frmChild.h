#pragma once

#include "tools/console/clsEditTextBox.h"

#include <QMdiSubWindow>
#include <QString>

#include <functional>

class QIcon;
class QPlainTextEdit;

namespace zemconsole {

// The most characters a console holds after an append, and what a longer text is cut to.
constexpr int ConsoleTextLimit = 65000;
constexpr int ConsoleTextKept = 55000;

// The picture of the console's windows.
QIcon ConsoleIcon();

// One console: a child window of the main window with one scrolling text. Its text is kept
// as the traces wrote it (lines end in CR LF); the text box shows it with plain line breaks,
// and what the user types there becomes part of it.
class frmChild final : public QMdiSubWindow
{
public:
    explicit frmChild(QWidget *parent = nullptr);
    ~frmChild() override;

    qint16 Index() const { return m_index; }
    void SetIndex(qint16 index) { m_index = index; }
    // The file name proposed by Save As, without extension.
    QString Filename() const { return m_filename; }
    void SetFilename(const QString &filename) { m_filename = filename; }
    clsEditTextBox *Edit() { return &m_edit; }
    QPlainTextEdit *txtConsole() const { return m_txtConsole; }

    QString Text() const { return m_text; }
    void SetText(const QString &text);
    void Clear() { SetText(QString()); }
    void AddText(const QString &s);
    void AddLine(const QString &s);
    void AddResult(const QString &s);

    // Called once when the window unloads, with its number.
    void SetUnloaded(std::function<void(qint16)> handler) { m_unloaded = std::move(handler); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Append(const QString &s);
    void ShowText(const QString &text, bool whole);
    void TextEdited();

    QPlainTextEdit *m_txtConsole = nullptr;
    clsEditTextBox m_edit;
    qint16 m_index = 0;
    QString m_filename;
    QString m_text;
    bool m_writing = false;
    bool m_sized = false;
    std::function<void(qint16)> m_unloaded;
};

} // namespace zemconsole
