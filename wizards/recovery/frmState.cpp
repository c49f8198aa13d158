/*
 * Shows a state text in a small modeless window over its owner. The constructor fixes the size,
 * which ShowState uses to centre the window before it becomes visible. A further call replaces the
 * text and centres the window again, so one window can serve a series of states.
 */
#include "wizards/recovery/frmState.h"

#include "controls/label/Label.h"
#include "platform/com/AutomationError.h"

#include <QVBoxLayout>

namespace zemrecovery {

namespace {
constexpr int FormWidth = 320; // 4800 twips
constexpr int FormHeight = 80;
constexpr int Border = 8;
} // namespace

frmState::frmState(QWidget *owner) : QDialog(owner)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    setModal(false);
    lblState = new zemlabel::Label(this);
    lblState->SetBackStyle(0);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(Border, Border, Border, Border);
    layout->addWidget(lblState);
    setFixedSize(FormWidth, FormHeight);
}

void frmState::ShowState(const QString &text)
{
    lblState->SetText(text);
    if (QWidget *owner = parentWidget()) {
        const QRect area = owner->window()->frameGeometry();
        // An owner frame at (100, 100) of 600 x 400 has its centre at (399, 299), so the 320 x 80
        // window goes to (239, 259).
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    try {
        lblState->Refresh();
    } catch (const platform::com::AutomationError &) {
        // A text the label cannot lay out shows nothing rather than half.
        lblState->SetText(QString());
        lblState->Refresh();
    }
}

} // namespace zemrecovery
