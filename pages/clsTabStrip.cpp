/*
 * Moves the selection of a tab strip by changing class names and display styles in the document.
 * The selected tab is kept in the strip element's selectedtab attribute and not in a field, so the
 * template sets the starting tab. Init has to come before the other calls; a click then passes
 * through HandleOnClick, which checks the id and the label's class, to SelectTab, which repaints
 * the strip and swaps the contents.
 */
#include "pages/clsTabStrip.h"

#include "platform/basic/Basic.h"

namespace zempages {

using platform::html::HtmlElement;

namespace {
const QString TabPrefix = QStringLiteral("tbsTab");
const QString LinkOff = QStringLiteral("zemTbsLinkOff");

// Reads digits up to the first other character: "1Sample" gives 1, and text without a leading
// digit gives 0. The limit ends the loop long before an int could overflow.
int LeadingNumber(QStringView text)
{
    int number = 0;
    for (const QChar c : text) {
        if (!c.isDigit() || number > 100000)
            break;
        number = number * 10 + c.digitValue();
    }
    return number;
}
} // namespace

void clsTabStrip::Init(platform::html::HtmlDocument *oDoc, const QString &sName)
{
    m_document = oDoc;
    m_name = sName;
    m_strip = oDoc ? oDoc->Item(QStringLiteral("tbsTabStrip") + sName) : HtmlElement();
    m_tabCount = m_strip.IsNull()
                     ? 0
                     : platform::basic::CLng(m_strip.GetAttribute(QStringLiteral("tabcount")));
}

// Call this before the document goes away, as both members refer to it. Afterwards clicks are
// ignored and SelectedTab gives -1.
void clsTabStrip::CleanUp()
{
    m_document = nullptr;
    m_strip = HtmlElement();
}

int clsTabStrip::SelectedTab() const
{
    return m_strip.IsNull() ? -1
                            : platform::basic::CLng(m_strip.GetAttribute(QStringLiteral("selectedtab")));
}

bool clsTabStrip::HandleOnClick(const QString &sID)
{
    if (m_strip.IsNull() || !m_document || !sID.endsWith(m_name) || !sID.startsWith(TabPrefix))
        return false;
    // The class tells whether the label can be selected: the selected tab and a disabled one carry
    // other class names and stop here. The test looks at the active element, not at the element
    // with the id sID.
    if (m_document->ActiveElement().ClassName() != LinkOff)
        return false;
    SelectTab(LeadingNumber(QStringView(sID).mid(TabPrefix.size())));
    return false;
}

void clsTabStrip::Disable(int nNum)
{
    SetClass(TabPrefix + QString::number(nNum) + m_name, LinkOff + QStringLiteral("Dsbl"));
}

void clsTabStrip::SetClass(const QString &id, const QString &className)
{
    if (m_document)
        m_document->Item(id).SetClassName(className);
}

void clsTabStrip::SelectTab(int n)
{
    // Read before the attribute is rewritten below, since the old tab is needed to reset its label
    // and hide its content.
    const int old = SelectedTab();
    if (old == n)
        return;
    const QString &s = m_name;
    auto label = [&](int i) -> QString { return TabPrefix + QString::number(i) + s; };
    auto join = [&](int i) -> QString { return TabPrefix + QString::number(i) + QStringLiteral("Ang") + s; };

    // The old tab's surroundings are reset first and the new tab is painted over them, because
    // neighbouring tabs share a join. Join i lies between tabs i - 1 and i: going from 0 to 1 of
    // three tabs, join 1 is first set to off-off and then to off-on. In the opposite order the
    // reset would wipe out the new state.
    SetClass(label(old), LinkOff);
    SetClass(QStringLiteral("tbsPrev") + s, QStringLiteral("zemTbsFirstAngOffPrevoff"));
    SetClass(QStringLiteral("tbsNext") + s, QStringLiteral("zemTbsLastOffNextoff"));
    if (old > 0)
        SetClass(join(old), QStringLiteral("zemTbsAngOffOff"));
    if (old + 1 < m_tabCount)
        SetClass(join(old + 1), QStringLiteral("zemTbsAngOffOff"));

    SetClass(label(n), QStringLiteral("zemTbsLinkOn"));
    if (n == 0) {
        SetClass(QStringLiteral("tbsPrev") + s, QStringLiteral("zemTbsFirstAngOnPrevoff"));
        SetClass(join(1), QStringLiteral("zemTbsAngOnOff"));
    } else {
        SetClass(join(n), QStringLiteral("zemTbsAngOffOn"));
        // The last tab has no join to its right, so the closing edge shows the selection in its
        // place.
        if (m_tabCount == n + 1)
            SetClass(QStringLiteral("tbsNext") + s, QStringLiteral("zemTbsLastOnNextoff"));
        else
            SetClass(join(n + 1), QStringLiteral("zemTbsAngOnOff"));
    }
    m_strip.SetAttribute(QStringLiteral("selectedtab"), QString::number(n));
    m_document->Item(QStringLiteral("tbsContent") + QString::number(old) + s)
        .SetStyleDisplay(QStringLiteral("none"));
    m_document->Item(QStringLiteral("tbsContent") + QString::number(n) + s)
        .SetStyleDisplay(QStringLiteral("block"));
}

} // namespace zempages
