/*
 * Draws one parameter into the HTML document of its page. Show stores the parameter and passes the
 * database to ShowPage; Fill works from the stored members, refreshes the parameter and writes its
 * name, values, explanation and history into elements found by id. The history table supplies its
 * own row templates, so Fill reuses, clones or deletes rows until the table fits the history.
 * Command turns command numbers into closing or refreshing the page.
 */
#include "pages/PageParameter.h"

#include "objects/configuration/Parameter.h"
#include "objects/session/Database.h"
#include "objects/session/modCheckCommands.h"
#include "pages/Browser.h"
#include "pages/modPageFormat.h"
#include "platform/com/AutomationError.h"

PAGE_PROPERTY(PageParameter, zemWebBrowserPageParameter)

namespace zempages {

using platform::html::HtmlElement;

namespace {
constexpr int ImageClose = 12;

QString GroupClass(int group)
{
    switch (group) {
    case zemobjects::zemPGGeneral:
        return QStringLiteral("zemParamGenLrg");
    case zemobjects::zemPGExtended:
        return QStringLiteral("zemParamExtLrg");
    case zemobjects::zemPGSupport:
        return QStringLiteral("zemParamSupLrg");
    case zemobjects::zemPGInfo:
        return QStringLiteral("zemParamInfLrg");
    default:
        return QStringLiteral("zemParamNonLrg");
    }
}
} // namespace

void PageParameter::Show(std::shared_ptr<zemobjects::Database> oDatabase,
                         std::shared_ptr<zemobjects::Parameter> oParameter)
{
    // Stored before ShowPage, so the member is already set for whatever that call starts; Fill
    // returns without drawing when it is null.
    m_parameter = std::move(oParameter);
    ShowPage(std::move(oDatabase));
}

void PageParameter::Command(qint32 lCommand)
{
    if (lCommand == cmdClose)
        Close();
    else if (lCommand == cmdRefresh)
        Refresh();
}

void PageParameter::BuildCommands()
{
    // The id 0 is cmdClose, the number Command answers by closing the page.
    AddCommand(0, QStringLiteral("&Close"), ImageClose);
}

void PageParameter::Fill()
{
    if (!m_parameter || !m_database)
        return;
    zemobjects::Parameter &parameter = *m_parameter;
    // A failed refresh reports the database's last error and leaves the elements below untouched.
    if (!parameter.Refresh(false, true)) {
        modPageFormat::ShowLastError(m_database.get());
        return;
    }
    platform::html::HtmlDocument *document = Document();
    const auto element = [&](const char *id) { return document->GetElementById(QString::fromLatin1(id)); };
    element("celName").SetClassName(GroupClass(parameter.Group()));
    element("txtName").SetInnerText(parameter.Name());
    const QString active = zemobjects::modCheckCommands::IsOnlineVersion760012(m_database.get()) ? parameter.ActiveValue()
                                                                              : parameter.LastValue();
    element("txtActVal").SetInnerText(active);
    // The row for the new value is revealed only when the stored value differs from the one shown
    // as active.
    if (active != parameter.Value()) {
        element("txtNewVal").SetInnerText(parameter.Value());
        element("rowNewVal").SetStyleDisplay(QString());
    }
    if (!parameter.Explain().isEmpty()) {
        element("txtExplain").SetInnerText(parameter.Explain());
        element("rowExplain").SetStyleDisplay(QString());
    }

    const auto bodies = element("tabHistory").TBodies();
    if (bodies.empty())
        throw platform::com::AutomationError(platform::com::ErrObjectNotSet,
                                             QStringLiteral("Object variable not set"));
    const HtmlElement section = bodies.front();
    const int existing = int(section.Rows().size());
    const int count = parameter.HistoryCount();
    int used = 1;
    if (count > 0) {
        HtmlElement previous;
        for (int i = 0; i < count; ++i) {
            // Existing rows are reused first, and further ones are cloned from the row just
            // filled. With one existing row and three history entries, entry 0 goes into row 0,
            // and rows 1 and 2 are clones.
            HtmlElement row = i < existing ? section.Rows().at(size_t(i))
                                           : section.AppendChild(previous.CloneNode(true));
            SetCellText(row.Cell(0), document->Locale().GeneralDate(parameter.HistoryDate(i)));
            row.Cell(1).SetInnerText(parameter.HistoryValue(i));
            SetCellText(row.Cell(2), parameter.HistoryComment(i));
            row.SetStyleDisplay(QString());
            previous = row;
        }
        used = count;
    } else if (existing > 0) {
        // Without history the first row stays, blanked, so the table keeps a row that a later fill
        // can reuse and clone.
        const HtmlElement row = section.Rows().at(0);
        for (int cell = 0; cell < 3; ++cell)
            row.Cell(cell).SetInnerText(QStringLiteral(" "));
    }
    // Deleting at the same index removes the surplus, because later rows move up: with four rows
    // and two entries, index 2 is deleted twice. A failed DeleteRow ends the loop, which would
    // otherwise not finish.
    while (int(section.Rows().size()) > used && section.DeleteRow(used)) {
    }
}

} // namespace zempages
