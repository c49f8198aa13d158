#pragma once

#include "platform/html/Html.h"

#include <QString>

namespace zempages {

// Drives the tab strip S of a template by element ids and classes: "tbsTabStrip" & S (with
// the attributes tabcount and selectedtab), the labels "tbsTab" & i & S, the joins
// "tbsTab" & i & "Ang" & S, the edges "tbsPrev" & S and "tbsNext" & S, and the content
// divisions "tbsContent" & i & S. Without its strip element it ignores every click.
class clsTabStrip final
{
public:
    // Stored only; pages clear it while they fill a tab.
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    void Init(platform::html::HtmlDocument *oDoc, const QString &sName);
    void CleanUp();
    // Selects the tab whose selectable label was clicked; always false.
    bool HandleOnClick(const QString &sID);
    // Makes tab nNum unselectable.
    void Disable(int nNum);
    // The tab selected now (the strip's selectedtab), -1 without a strip.
    int SelectedTab() const;

private:
    void SelectTab(int n);
    void SetClass(const QString &id, const QString &className);

    platform::html::HtmlDocument *m_document = nullptr;
    QString m_name;
    platform::html::HtmlElement m_strip;
    int m_tabCount = 0;
    bool m_enabled = true;
};

} // namespace zempages
