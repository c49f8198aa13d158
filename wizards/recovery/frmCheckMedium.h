#pragma once

#include <QDialog>

class QPushButton;
class QRadioButton;

namespace zemassets {
class Resource;
}
namespace zemlabel {
class Label;
}

namespace zemrecovery {

struct MediumDifference;

// "Check Medium Defintion": how the history's definition of a step's medium differs from the
// server's one of that name (or that the server has none), and how to go on. Made for one
// CheckMedium call; the resource is not owned.
class frmCheckMedium final : public QDialog
{
    Q_OBJECT

public:
    explicit frmCheckMedium(zemassets::Resource *resource, QWidget *parent = nullptr);

    // The text of the label for that difference (the options are offered unless the medium
    // does not exist).
    static QString InfoText(const MediumDifference &difference);
    // True on OK; then, when the options were shown, the three receive their values.
    bool CheckMedium(const MediumDifference &difference, bool &bCreate, bool &bChange,
                     bool &bNothing);

    zemlabel::Label *lblInfo = nullptr;
    QRadioButton *optCreate = nullptr;
    QRadioButton *optChange = nullptr;
    QRadioButton *optNothing = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int ArrangeControls();

    bool m_options = true;
};

} // namespace zemrecovery
