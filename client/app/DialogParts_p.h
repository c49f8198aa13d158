#pragma once

// Pieces the instance dialogs share: the fixed dialog frame, the mark-up label that fits its
// height to its text inside a layout, the OK/Cancel row and the result codes.

#include "controls/label/Label.h"
#include "platform/com/AutomationError.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>

namespace zemclient::dialogparts {

constexpr int ResultNone = 0;
constexpr int ResultOK = 1;
constexpr int ResultCancel = 2;

// Fixed border, no minimize or maximize box, not in the task bar.
constexpr Qt::WindowFlags FixedDialogFlags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint
                                             | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                                             | Qt::CustomizeWindowHint;

inline zemlabel::Label *NewMarkupLabel(QWidget *parent, int width)
{
    auto *label = new zemlabel::Label(parent);
    label->SetAppearance(zemlabel::aprFlat);
    label->SetAutoHeight(true);
    label->setFixedWidth(width);
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

// Lays the text out at the label's width and pins the height it needs, so that a layout
// keeps it. A text the label cannot render keeps the label empty.
inline void SetMarkup(zemlabel::Label *label, const QString &text)
{
    label->setMinimumHeight(0);
    label->setMaximumHeight(QWIDGETSIZE_MAX);
    try {
        label->SetText(text);
        label->Refresh();
    } catch (const platform::com::AutomationError &) {
        label->SetText(QString());
        label->Refresh();
    }
    label->setFixedHeight(text.isEmpty() ? 0 : label->height());
}

// A borderless locked box in the dialog colour, showing its design text until a load.
inline QLineEdit *ReadOnlyField(QWidget *parent, int width, const QString &design)
{
    auto *box = new QLineEdit(design, parent);
    box->setReadOnly(true);
    box->setFrame(false);
    box->setFocusPolicy(Qt::NoFocus);
    box->setMinimumWidth(width);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, parent->palette().color(QPalette::Window));
    box->setPalette(palette);
    return box;
}

// OK as the default button, Cancel beside it, both right-aligned.
inline QHBoxLayout *ButtonRow(QPushButton *ok, QPushButton *cancel)
{
    ok->setDefault(true);
    cancel->setAutoDefault(false);
    const int width = std::max({ok->sizeHint().width(), cancel->sizeHint().width(), 88});
    ok->setMinimumWidth(width);
    cancel->setMinimumWidth(width);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

} // namespace zemclient::dialogparts
