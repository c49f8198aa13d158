#pragma once

#include <QDialog>

namespace zemlabel {
class Label;
}

namespace zemrecovery {

// A small fixed window without caption buttons that shows one state text, centred on its
// owner, while the wizard goes on.
class frmState final : public QDialog
{
    Q_OBJECT

public:
    explicit frmState(QWidget *owner = nullptr);

    // Puts the mark-up text into the label and shows the window modelessly.
    void ShowState(const QString &text);

    zemlabel::Label *lblState = nullptr;
};

} // namespace zemrecovery
