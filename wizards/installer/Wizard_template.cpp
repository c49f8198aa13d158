// Saving the engine's template as a file and showing it in the properties dialog.

#include "wizards/installer/Wizard.h"

#include "common/modSHFolder.h"
#include "platform/win/MsgBox.h"
#include "settings/Document.h"
#include "settings/InstallTemplate.h"

#include <QFileInfo>

namespace zeminstaller {

namespace {

const QString SaveTitle = QStringLiteral("Save Template As");
const QString Extension = QStringLiteral("dbi");
// The common dialog's flags: ask before overwriting, no read-only box.
constexpr int OverwritePrompt = 0x2;
constexpr int HideReadOnly = 0x4;

} // namespace

// Returns false both when the user cancels the dialog and when the save itself fails, so a caller
// cannot tell the two apart.
bool Wizard::TemplateSaveAs()
{
    const auto document = Document();
    const auto tpl = Template();
    QString proposed = document->Filename();
    // The data folder is fetched only when neither a file nor a folder is known. It is kept in the
    // member, so later calls start there too.
    if (proposed.isEmpty() && m_lastTemplateFolder.isEmpty())
        m_lastTemplateFolder = zemcommon::modSHFolder::GetDataFolder();
    if (proposed.isEmpty()) {
        proposed = tpl->DatabaseName();
        const QString server = tpl->ServerName();
        // Upper-casing lets <Local> in any spelling count as this computer. dbhost with SALES
        // gives dbhost_SALES, <Local> gives plain SALES.
        if (!server.isEmpty() && server.toUpper() != u"<LOCAL>")
            proposed = server + u'_' + proposed;
    }
    platform::win::FileDialogRequest request;
    request.save = true;
    request.title = SaveTitle;
    request.fileName = proposed;
    request.initDir = m_lastTemplateFolder;
    request.filter = QStringLiteral("Text Files(*.") + Extension + QStringLiteral(")|*.")
                     + Extension + QStringLiteral("|All Files|*.*");
    request.filterIndex = 1;
    request.flags = OverwritePrompt | HideReadOnly;
    if (!platform::win::Dialogs()->FileDialog(request))
        return false;
    // The dialog has replaced the proposal in request.fileName with the user's choice.
    return document->Save(request.fileName);
}

void Wizard::TemplateProperties(zemsettings::InstallTemplate *)
{
    // Only the last suffix is cut: my.sales.dbi is shown as my.sales.
    if (m_templateProperties)
        m_templateProperties(Template().get(), QFileInfo(Document()->Filename()).completeBaseName());
}

} // namespace zeminstaller
