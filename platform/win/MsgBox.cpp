/*
 * Shows message boxes and file dialogs through one replaceable service and reports the answers as
 * VB result codes. The free MsgBox asks Dialogs() for the service, which is the installed one or
 * else a built-in one based on QMessageBox. ScriptedDialogs puts itself in that place while it
 * lives and hands the place back afterwards. Real and scripted boxes both take their default
 * answer from DefaultButtonResult, so they agree on it. Without a QApplication no window opens: a
 * box gives its default answer and a file dialog counts as cancelled.
 */
#include "platform/win/MsgBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace platform::win {

namespace {

// One number carries all the choices in separate bit groups. For example 0x124 holds 4 (Yes and
// No), 0x20 (question) and 0x100 (second button), so its default result is vbNo.
constexpr int ButtonsMask = 0x7;
constexpr int IconMask = 0x70;
constexpr int DefaultButtonMask = 0x300;

constexpr std::pair<int, QMessageBox::StandardButton> StandardButtons[] = {
    {vbOK, QMessageBox::Ok},       {vbCancel, QMessageBox::Cancel}, {vbAbort, QMessageBox::Abort},
    {vbRetry, QMessageBox::Retry}, {vbIgnore, QMessageBox::Ignore}, {vbYes, QMessageBox::Yes},
    {vbNo, QMessageBox::No},
};

// The icon bits are matched as one value, not bit by bit: vbExclamation is 48, which is also 16 +
// 32.
constexpr std::pair<int, QMessageBox::Icon> Icons[] = {
    {vbCritical, QMessageBox::Critical},
    {vbQuestion, QMessageBox::Question},
    {vbExclamation, QMessageBox::Warning},
    {vbInformation, QMessageBox::Information},
};

template <typename Value, std::size_t Size>
Value Lookup(const std::pair<int, Value> (&table)[Size], int key, Value otherwise)
{
    for (const auto &[tableKey, value] : table) {
        if (tableKey == key)
            return value;
    }
    return otherwise;
}

// What Escape or closing the box answers; 0 when the box cannot be escaped.
int EscapeResult(const std::vector<int> &results)
{
    // Cancel wins where the box has it, and a lone OK answers for itself. Results start at 1, so 0
    // is free to mean "none".
    if (std::find(results.begin(), results.end(), vbCancel) != results.end())
        return vbCancel;
    return results.size() == 1 ? results.front() : 0;
}

// The window a box or file dialog belongs to: the modal dialog or window in front, else the
// window a box was last shown over while it is still open, else the one open window. Right
// after a box closes no window is active yet, and a box without its window would open in the
// middle of the screen.
QWidget *BoxParent()
{
    // A QPointer turns null when its widget is destroyed, so a deleted window is never used as a
    // parent.
    thread_local QPointer<QWidget> lastParent;
    QWidget *parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    if (!parent && lastParent && lastParent->isVisible())
        parent = lastParent;
    // Pop-ups, tooltips and the like are not counted. With two or more windows open there is no
    // clear owner, so the box gets no parent.
    if (!parent) {
        QWidget *only = nullptr;
        int open = 0;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            const Qt::WindowType type = widget->windowType();
            if (!widget->isVisible() || type == Qt::Popup || type == Qt::ToolTip
                || type == Qt::SplashScreen || type == Qt::Desktop)
                continue;
            only = widget;
            ++open;
        }
        parent = open == 1 ? only : nullptr;
    }
    if (parent)
        lastParent = parent->window();
    return parent ? parent->window() : nullptr;
}

// The built-in service; it overrides only the message box and inherits the file dialog from
// DialogService.
class MessageBoxDialogs final : public DialogService
{
public:
    int MsgBox(const QString &prompt, int buttons, const QString &title) override
    {
        // The cast fails both for a missing application object and for one without widgets, where
        // a QMessageBox cannot be made. The prompt goes to the log instead.
        if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
            qWarning("%s: %s", qUtf8Printable(title), qUtf8Printable(prompt));
            return DefaultButtonResult(buttons);
        }
        QMessageBox box(Lookup(Icons, buttons & IconMask, QMessageBox::NoIcon), title, prompt,
                        QMessageBox::NoButton, BoxParent());
        // Without this Qt guesses the format, and a prompt that contains something like markup
        // would be shown as rich text.
        box.setTextFormat(Qt::PlainText);
        if (buttons & vbSystemModal)
            box.setWindowFlag(Qt::WindowStaysOnTopHint);
        const std::vector<int> results = ButtonResults(buttons);
        // Keeps each button with its VB result, so that the clicked button can be turned back into
        // a code after exec().
        std::vector<std::pair<QAbstractButton *, int>> shown;
        for (const int result : results) {
            QPushButton *button
                = box.addButton(Lookup(StandardButtons, result, QMessageBox::NoButton));
            shown.emplace_back(button, result);
            if (result == DefaultButtonResult(buttons))
                box.setDefaultButton(button);
        }
        const int escape = EscapeResult(results);
        // An escape value of 0 equals no result, so no button is set in that case.
        for (const auto &[button, result] : shown) {
            if (result == escape)
                box.setEscapeButton(button);
        }
        box.exec();
        for (const auto &[button, result] : shown) {
            if (button == box.clickedButton())
                return result;
        }
        return escape ? escape : DefaultButtonResult(buttons);
    }
};

constexpr int OverwritePromptFlag = 0x2; // cdlOFNOverwritePrompt

// "Text (*.txt)|*.txt|All|*.*" as Qt name filters; a name that already shows its
// patterns keeps its own form.
QStringList QtNameFilters(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    // Takes names and patterns in pairs. "Text (*.txt)|*.txt|All|*.*" gives "Text (*.txt)" and
    // "All (*.*)"; a last name without a pattern is dropped, and an empty filter gives an empty
    // list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString name = parts[i].trimmed();
        // VB separates patterns with semicolons and Qt with spaces: "*.bmp;*.jpg" becomes "*.bmp
        // *.jpg".
        const QString patterns = QString(parts[i + 1]).replace(u';', u' ').trimmed();
        if (name.endsWith(u')') && name.contains(u'('))
            filters.append(name);
        else
            filters.append(QStringLiteral("%1 (%2)").arg(name, patterns));
    }
    return filters;
}

DialogService *g_installed = nullptr; // GUI thread only; not owned

DialogService &DefaultDialogs()
{
    // Created on first use and kept until the program ends, so the pointer Dialogs() gives out for
    // it stays valid between calls.
    static MessageBoxDialogs dialogs;
    return dialogs;
}

} // namespace

std::vector<int> ButtonResults(int buttons)
{
    switch (buttons & ButtonsMask) {
    case vbOKCancel:
        return {vbOK, vbCancel};
    case vbAbortRetryIgnore:
        return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel:
        return {vbYes, vbNo, vbCancel};
    case vbYesNo:
        return {vbYes, vbNo};
    case vbRetryCancel:
        return {vbRetry, vbCancel};
    // Covers vbOKOnly and also the values 6 and 7, which have no style of their own, so the list
    // is never empty and front() is valid for callers.
    default:
        return {vbOK};
    }
}

int DefaultButtonResult(int buttons)
{
    const std::vector<int> results = ButtonResults(buttons);
    // The shift turns 0, 256 and 512 into index 0, 1 and 2. Asking for the third button of a
    // Yes/No box gives index 2, which is out of range, so the first button is taken.
    const std::size_t chosen = static_cast<std::size_t>((buttons & DefaultButtonMask) >> 8);
    return chosen < results.size() ? results[chosen] : results.front();
}

bool DialogService::FileDialog(FileDialogRequest &request)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    QFileDialog dialog(BoxParent(), request.title);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Qt asks before overwriting by default, so the question has to be switched off when the flag
    // is absent.
    if (request.save && !(request.flags & OverwritePromptFlag))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.initDir.isEmpty())
        dialog.setDirectory(request.initDir);
    const QStringList filters = QtNameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // filterIndex counts from 1 and the list from 0. With two filters, 0 selects the first and
        // 9 the last; the clamp needs a list that is not empty, hence the check around it.
        const qsizetype chosen = std::clamp<qsizetype>(request.filterIndex - 1, 0, filters.size() - 1);
        dialog.selectNameFilter(filters[chosen]);
    }
    dialog.setDefaultSuffix(request.defaultExt);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // The request is written only after this point, so a cancelled dialog leaves it as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    request.fileName = dialog.selectedFiles().constFirst();
    // indexOf gives -1 for a filter that is not in the list, which becomes 0 here and is then
    // raised to 1.
    request.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (request.filterIndex < 1)
        request.filterIndex = 1;
    return true;
}

DialogService *Dialogs()
{
    return g_installed ? g_installed : &DefaultDialogs();
}

void SetDialogService(DialogService *service)
{
    g_installed = service;
}

int MsgBox(const QString &prompt, int buttons, const QString &title)
{
    // The title is filled in before the service is called, so a scripted service records the final
    // title as well.
    return Dialogs()->MsgBox(prompt, buttons,
                             title.isEmpty() ? QCoreApplication::applicationName() : title);
}

// m_previous is read in the initialiser, before the body replaces g_installed, which lets scripted
// services be nested.
ScriptedDialogs::ScriptedDialogs() : m_previous(g_installed)
{
    g_installed = this;
}

ScriptedDialogs::~ScriptedDialogs()
{
    // If another service has been installed since, it stays in place.
    if (g_installed == this)
        g_installed = m_previous;
}

int ScriptedDialogs::MsgBox(const QString &prompt, int buttons, const QString &title)
{
    m_calls.push_back({prompt, buttons, title});
    if (m_answers.empty())
        return DefaultButtonResult(buttons);
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

bool ScriptedDialogs::FileDialog(FileDialogRequest &request)
{
    // Stores a copy before any change, so the record shows what the caller asked for and not the
    // scripted answer.
    m_fileCalls.push_back(request);
    if (m_fileAnswers.empty())
        return false;
    const QString answer = m_fileAnswers.front();
    m_fileAnswers.pop_front();
    if (answer.isEmpty())
        return false;
    request.fileName = answer;
    // With the default extension "txt", "out" becomes "out.txt" while "out.dat" is kept.
    if (!request.defaultExt.isEmpty() && QFileInfo(answer).suffix().isEmpty())
        request.fileName += u'.' + request.defaultExt;
    return true;
}

} // namespace platform::win
