// Fuzz target for the template reader: any bytes give a document (one that states its error
// when they are no page), and every document renders and survives the page operations.
#include "platform/html/Html.h"
#include "platform/html/HtmlView.h"


#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace platform::html;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    auto document = HtmlDocument::FromString(text);
    HtmlElement body = document->Body();
    if (body.IsNull() || (!document->LoadError().isEmpty() && !body.InnerText().contains(document->LoadError())))
        std::abort();
    for (const HtmlElement &child : body.Children()) {
        const HtmlElement copy = child.CloneNode(true);
        body.AppendChild(copy);
        for (const HtmlElement &row : copy.Rows())
            row.Cell(0).SetInnerHTML(row.InnerHTML());
        child.SetStyleDisplay(QStringLiteral("none"));
    }
    const RenderedHtml rendered = RenderHtml(*document, QPalette());
    if (rendered.html.isEmpty())
        std::abort();
    return 0;
}
