/*
 * Fills a file dialog request from the stored settings, hands it to the dialog service and takes
 * back the chosen name and filter.
 */
#include "platform/controls/CommonDialog.h"

#include "platform/com/AutomationError.h"
#include "platform/win/MsgBox.h"

namespace platform::controls {

void CommonDialog::SetDefaultExt(const QString &extension)
{
    // One leading point is removed: ".txt" and "txt" both store "txt".
    m_defaultExt = extension.startsWith(u'.') ? extension.mid(1) : extension;
}

bool CommonDialog::ShowSave()
{
    return Show(true);
}

bool CommonDialog::ShowOpen()
{
    return Show(false);
}

bool CommonDialog::Show(bool save)
{
    platform::win::FileDialogRequest request;
    request.save = save;
    request.title = m_dialogTitle;
    request.fileName = m_fileName;
    request.initDir = m_initDir;
    request.filter = m_filter;
    request.filterIndex = m_filterIndex;
    request.defaultExt = m_defaultExt;
    request.flags = m_flags;
    // The service writes its answer into the request, a copy, so a cancel leaves the members as
    // they were.
    if (!platform::win::Dialogs()->FileDialog(request)) {
        if (m_cancelError)
            throw platform::com::AutomationError(cdlCancel, QString::fromUtf16(CancelErrorText));
        return false;
    }
    m_fileName = request.fileName;
    m_filterIndex = request.filterIndex;
    return true;
}

} // namespace platform::controls
