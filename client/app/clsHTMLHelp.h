#pragma once

#include "client/app/HelpWindow.h"

#include <QPointer>
#include <QString>

#include <vector>

#include <QWidget>

namespace zemclient {

// The program's help: a folder of HTML pages (Filename) shown in a small help window.
// ShowTopic opens "<topic>.htm" of the folder; contents, index and search open their pages.
// Nothing is reported to the caller: a missing page says so in the help window itself.
class clsHTMLHelp final
{
public:
    clsHTMLHelp();
    ~clsHTMLHelp();
    clsHTMLHelp(const clsHTMLHelp &) = delete;
    clsHTMLHelp &operator=(const clsHTMLHelp &) = delete;

    // Owner of the help windows while ShowOnTop; not owned.
    QWidget *HWnd() const { return m_owner; }
    void SetHWnd(QWidget *owner) { m_owner = owner; }
    QString Filename() const { return m_filename; }
    void SetFilename(const QString &filename) { m_filename = filename; }
    bool ShowOnTop() const { return m_showOnTop; }
    void SetShowOnTop(bool onTop) { m_showOnTop = onTop; }

    // A topic path without extension, for example "start/content".
    void ShowTopic(const QString &topic);
    void ShowContents();
    void ShowIndex();
    void ShowSearch();
    void ShowPopupText(const QString &text);
    void CloseAll(QWidget *window = nullptr);

    // The help window shown last, null when none is open.
    HelpWindow *Window() const { return m_window; }

private:
    void Open(const QString &page, bool search = false);

    QPointer<QWidget> m_owner;
    QString m_filename;
    bool m_showOnTop = true;
    QPointer<HelpWindow> m_window;
};

// The program's one help object, created on first use.
clsHTMLHelp &HTMLHelp();

} // namespace zemclient
