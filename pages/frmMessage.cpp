/*
 * Shows a help topic in a modal window by loading a template page and, once that is complete,
 * pointing one of its elements at the topic. SetHTMLPath and SetCHMPath must come before Load,
 * which builds both addresses from them. Load sets m_topic before it navigates, because
 * OnDocumentComplete reads it.
 */
#include "pages/frmMessage.h"

#include "platform/html/HtmlView.h"
#include "platform/win/Twips.h"

namespace zempages {

namespace {
const QString Caption = QStringLiteral("Message");
constexpr double WidthTwips = 6795;
constexpr double HeightTwips = 4845;
} // namespace

frmMessage::frmMessage(QWidget *parent)
    : QDialog(parent)
    , m_view(new platform::html::HtmlView(this))
{
    setWindowTitle(Caption);
    resize(platform::win::TwipsToPixelsX(WidthTwips), platform::win::TwipsToPixelsY(HeightTwips));
    m_view->setObjectName(QStringLiteral("wbrMessage"));
    connect(m_view, &platform::html::HtmlView::DocumentComplete, this, &frmMessage::OnDocumentComplete);
}

void frmMessage::Load(const QString &sHelpID)
{
    m_helpId = sHelpID;
    m_topic = QStringLiteral("mk:@MSITStore:") + m_chmPath + QStringLiteral("::/") + sHelpID
              + QStringLiteral(".htm");
    m_view->Navigate(m_htmlPath + QStringLiteral("/Message.htm"));
}

void frmMessage::ShowMessageHelpID(const QString &sHelpID)
{
    Load(sHelpID);
    if (parentWidget()) {
        const QRect owner = parentWidget()->window()->geometry();
        // Makes both centres coincide: with the owner's centre at x 500 and a width of 400,
        // rect().center() is 199 and the window starts at 301.
        move(owner.center() - rect().center());
    }
    exec();
}

void frmMessage::OnDocumentComplete()
{
    m_view->Document()->Item(QStringLiteral("Message1.Txt")).SetAttribute(QStringLiteral("src"), m_topic);
}

void frmMessage::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    m_view->setGeometry(rect());
}

} // namespace zempages
