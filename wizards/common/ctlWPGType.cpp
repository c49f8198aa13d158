/*
 * Lets the operator pick one of several types by option button. Each click records the option's
 * index, and NextClick passes the recorded index to the wizard's store function.
 */
#include "wizards/common/ctlWPGType.h"

#include "controls/label/Label.h"

#include <QRadioButton>
#include <QResizeEvent>

namespace zemwizcommon {

namespace {
constexpr int OptionGap = 8; // pixels between the options and before the label
} // namespace

ctlWPGType::ctlWPGType(zempagehost::Framework *framework, const QStringList &options,
                       QWidget *parent)
    : WizardPage(framework, parent)
{
    for (const QString &caption : options)
        optType.push_back(new QRadioButton(caption, this));
    if (!optType.empty())
        optType.front()->setChecked(true);
    lblInfo = new zemlabel::Label(this);
    lblInfo->SetAppearance(zemlabel::aprFlat);
    lblInfo->SetAutoHeight(true);

    // The lambda copies the index, so each button reports its own position in optType, the same
    // numbering that the read and store functions use.
    for (int index = 0; index < int(optType.size()); ++index)
        connect(optType[index], &QRadioButton::clicked, this, [this, index] { m_index = index; });
}

void ctlWPGType::SetTexts(const QString &caption, const QString &title, const QString &subtitle)
{
    m_caption = caption;
    m_title = title;
    m_subtitle = subtitle;
}

void ctlWPGType::SetTypeAccess(std::function<int()> read, std::function<void(int)> store)
{
    m_read = std::move(read);
    m_store = std::move(store);
}

void ctlWPGType::ShowPage(bool &Cancel)
{
    Cancel = false;
    if (!m_caption.isEmpty())
        SetCaption(m_caption);
    SetHeader(m_title, m_subtitle);
    const int type = m_read ? m_read() : 0;
    // A value outside the options sets no focus target: with two options, 0 and 1 are accepted, -1
    // and 2 are not.
    if (type >= 0 && type < int(optType.size())) {
        SetFocusTarget(optType[type]);
    }
    ArrangeControls();
    SetButtons(Enabled, Enabled, Hidden, Enabled, Hidden);
}

void ctlWPGType::NextClick(bool &Cancel)
{
    Cancel = false;
    if (m_store)
        m_store(m_index);
}

void ctlWPGType::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

void ctlWPGType::ArrangeControls()
{
    int top = 0;
    for (QRadioButton *option : optType) {
        // The height is read back after the geometry is set, so the next option clears the real
        // one. Two options 20 pixels high start at 0 and 28, and the label at 56.
        option->setGeometry(0, top, width(), option->sizeHint().height());
        top += option->height() + OptionGap;
    }
    lblInfo->setGeometry(0, top, width(), lblInfo->height());
}

} // namespace zemwizcommon
