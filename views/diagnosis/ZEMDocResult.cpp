/*
 * Shows a read-only style result text and offers Copy, Find and Find Next on it. Commands from the
 * host and keys pressed in the text box end in the same search object, which works directly on the
 * box. The text itself is kept in the box alone, so reading or replacing it goes straight there.
 */
#include "views/diagnosis/ZEMDocResult.h"

#include "platform/controls/RichTextBox.h"
#include "views/diagnosis/TextKeys.h"

namespace zemviews {

namespace {
const QString CopyCaption = QStringLiteral("&Copy");
const QString FindCaption = QStringLiteral("&Find");
const QString FindNextCaption = QStringLiteral("&Find Next");
constexpr int ImageCopy = 25;       // zemResImg16COPY
constexpr int ImageSearch = 111;    // zemResImg16SEARCH
constexpr int ImageSearchNext = 113; // zemResImg16SEARCH_NEXT
} // namespace

// The search object is built with the text box, so the box must be declared, and thereby created,
// before it.
ZEMDocResult::ZEMDocResult(QWidget *parent)
    : DiagnosisView(parent)
    , m_txtResult(new platform::controls::RichTextBox(this))
    , m_search(m_txtResult)
{
    m_txtResult->setObjectName(QStringLiteral("txtResult"));
    m_txtResult->SetFont(DefaultProtocolFont());
    SetTopControl(m_txtResult);
    // The key arguments are references that the handler may set to 0. The direct connection runs
    // it during the emit, so the sender sees the change.
    connect(m_txtResult, &platform::controls::RichTextBox::KeyDown, this,
            [this](int &keyCode, int &shift) { txtResult_KeyDown(keyCode, shift); },
            Qt::DirectConnection);
}

QFont ZEMDocResult::ProtocolFont() const
{
    return m_txtResult->Font();
}

void ZEMDocResult::SetProtocolFont(const QFont &font)
{
    m_txtResult->SetFont(font);
}

QString ZEMDocResult::Text() const
{
    return m_txtResult->Text();
}

void ZEMDocResult::SetText(const QString &text)
{
    m_txtResult->SetText(text);
}

void ZEMDocResult::Init()
{
    m_txtResult->SetRightMargin(platform::controls::RichTextNoWrapMargin);
}

void ZEMDocResult::Reset()
{
    DiagnosisView::Reset();
    m_picture = QPixmap();
    m_caption.clear();
    // The search object is left alone, so Find Next still knows its text after the view is bound
    // again.
    m_txtResult->SetText(QString());
}

std::vector<ViewCommand> ZEMDocResult::CommandTable() const
{
    return {
        {false, CopyCaption, ImageCopy},
        {false, FindCaption, ImageSearch},
        {false, FindNextCaption, ImageSearchNext},
    };
}

void ZEMDocResult::DispatchCommand(qint32 key)
{
    switch (key) {
    case cmdResultCopy:
        m_search.CopyText();
        break;
    case cmdResultFind:
        m_search.FindText(this);
        break;
    case cmdResultFindNext:
        m_search.FindNext();
        break;
    default:
        break;
    }
}

void ZEMDocResult::txtResult_KeyDown(int &keyCode, int &shift)
{
    if (keyCode == TextKeys::F3 && shift == 0) {
        if (CommandList() && CommandEnabled(cmdResultFindNext))
            m_search.FindNext();
    } else if (keyCode == TextKeys::F && shift == TextKeys::CtrlMask) {
        if (CommandList() && CommandEnabled(cmdResultFind))
            m_search.FindText(this);
        // Ctrl+F is consumed even when the command is off or there is no command list.
        keyCode = 0;
        shift = 0;
    }
}

} // namespace zemviews
