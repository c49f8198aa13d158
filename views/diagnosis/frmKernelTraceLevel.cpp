/*
 * Asks for a trace level from 1 to 9 with a prompt above nine radio buttons. TraceLevel builds the
 * form, lets Arrange fit it to the prompt, centres it on the owner's window and runs it modally.
 * Clicks on the buttons write the level as text into m_tag, which TraceLevel hands out after OK.
 * Button ids count from 0, so the level is the id plus one.
 */
#include "views/diagnosis/frmKernelTraceLevel.h"

#include "assets/Resource.h"
#include "assets/ResourceConstants.h"
#include "platform/win/Twips.h"
#include "views/core/clsHourglass.h"
#include "views/core/modGlobal.h"
#include "views/diagnosis/DrawText.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace zemviews {

namespace win = platform::win;

namespace {
const QString FormCaption = QStringLiteral("Select the Database Trace Level");
const QString FrameCaption = QStringLiteral("&Database Trace Level:");
const QString DefaultCaption = QStringLiteral("(Default)");
const QString OKCaption = QStringLiteral("&OK");
const QString CancelCaption = QStringLiteral("&Cancel");
const QString DefaultLevel = QStringLiteral("5");
constexpr int LevelCount = 9;
// Index 4 is level 5, so it must stay in step with DefaultLevel, the preset of m_tag.
constexpr int DefaultIndex = 4;
constexpr int FormWidth = 4815; // twips
constexpr int Gap = 120;
} // namespace

frmKernelTraceLevel::frmKernelTraceLevel(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                         | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_tag(DefaultLevel)
{
    setObjectName(QStringLiteral("frmKernelTraceLevel"));
    setWindowTitle(FormCaption);
    auto *icon = new QLabel(this);
    const zemassets::Resource *resource = modGlobal::Resource();
    // Without a resource object the icon comes from the widget style.
    icon->setPixmap(resource ? resource->Image32(zemassets::zemResImg32Question)
                             : style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32));
    icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_info = new DrawText(this);
    m_info->setObjectName(QStringLiteral("drtInfo"));

    m_frame = new QGroupBox(FrameCaption, this);
    m_frame->setObjectName(QStringLiteral("fraLevel"));
    m_levels = new QButtonGroup(this);
    auto *grid = new QGridLayout(m_frame);
    for (int index = 0; index < LevelCount; ++index) {
        auto *option = new QRadioButton(QStringLiteral("&%1").arg(index + 1), m_frame);
        option->setObjectName(QStringLiteral("optLevel%1").arg(index));
        m_levels->addButton(option, index);
        // Levels 1 to 4 fill the first row, the default stands in the second row before its label,
        // and 6 to 9 fill the third. Index 7, level 8, goes to column 7 - 5 = 2.
        if (index < 4)
            grid->addWidget(option, 0, index);
        else if (index == DefaultIndex)
            grid->addWidget(option, 1, 0);
        else
            grid->addWidget(option, 2, index - 5);
    }
    grid->addWidget(new QLabel(DefaultCaption, m_frame), 1, 1, 1, 3);
    // Checking a button in code does not emit idClicked, so m_tag has to hold the default already.
    m_levels->button(DefaultIndex)->setChecked(true);

    m_ok = new QPushButton(OKCaption, this);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(CancelCaption, this);

    auto *content = new QVBoxLayout;
    content->setSpacing(win::TwipsToPixelsY(Gap));
    content->addWidget(m_info);
    content->addWidget(m_frame);
    auto *top = new QHBoxLayout;
    top->setSpacing(win::TwipsToPixelsX(Gap * 2));
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(content, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(win::TwipsToPixelsY(Gap));
    layout->addLayout(top);
    layout->addLayout(buttons);
    // The layout keeps the form at its size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Index 6 stores "7". Nothing is shown to the caller until OK.
    connect(m_levels, &QButtonGroup::idClicked, this,
            [this](int index) { m_tag = QString::number(index + 1); });
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Takes an index from 0 to 8; for other values the group has no button and the answer is null.
QRadioButton *frmKernelTraceLevel::optLevel(int index) const
{
    return qobject_cast<QRadioButton *>(m_levels->button(index));
}

void frmKernelTraceLevel::Arrange(const QString &prompt)
{
    m_info->setText(prompt);
    const int width = win::TwipsToPixelsX(FormWidth);
    m_info->setMinimumWidth(width / 2);
    // The height is worked out for the same width that the next line fixes, about two thirds of
    // the form width. With 15 twips to the pixel, 4815 twips are 321 pixels and the text gets 160
    // + 53 = 213.
    m_info->setFixedHeight(m_info->heightForWidth(width / 2 + width / 6));
    m_info->setFixedWidth(width / 2 + width / 6);
    adjustSize();
}

bool frmKernelTraceLevel::TraceLevel(const QString &sInfo, QString &sLevel, QWidget *owner)
{
    frmKernelTraceLevel form(owner ? owner->window() : nullptr);
    form.Arrange(sInfo);
    // Comes after Arrange, because the offset to the centre depends on the final size of the form.
    if (owner) {
        const QRect area = owner->window()->frameGeometry();
        form.move(area.center() - form.rect().center());
    }
    // Break and Continue form a pair around the modal loop, so both must run whatever the answer
    // is.
    Hourglass().Break();
    const bool ok = form.exec() == QDialog::Accepted;
    Hourglass().Continue();
    // Cancel also overwrites the caller's previous level, with an empty string.
    sLevel = ok ? form.m_tag : QString();
    return ok;
}

} // namespace zemviews
