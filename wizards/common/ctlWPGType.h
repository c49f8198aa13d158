#pragma once

// The type page every wizard shares: one option button per type and an explaining label below
// them. A click on an option remembers its index (0 before any click); Next stores it through
// the wizard's store function; showing the page sets the window caption and the header, and
// the focus to the option the wizard's read function names. A wizard makes it with its option
// captions and gives the texts and the two functions:
//
//   auto *page = new zemwizcommon::ctlWPGType(frame, {u"&Check Database Structure"_s}, frame);
//   page->SetTexts(u"Maintenance Wizard"_s, u"Type of Maintenance"_s, u"Select ..."_s);
//   page->SetTypeAccess([data] { return data->MaintenanceType; },
//                       [data](int type) { data->MaintenanceType = type; });

#include "wizards/common/WizardPage.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QRadioButton;

namespace zemlabel {
class Label;
}

namespace zemwizcommon {

class ctlWPGType final : public WizardPage
{
    Q_OBJECT

public:
    ctlWPGType(zempagehost::Framework *framework, const QStringList &options,
               QWidget *parent = nullptr);

    void SetTexts(const QString &caption, const QString &title, const QString &subtitle);
    void SetTypeAccess(std::function<int()> read, std::function<void(int)> store);

    void ShowPage(bool &Cancel) override;
    void NextClick(bool &Cancel) override;

    // The option clicked last; 0 before any click.
    int RememberedIndex() const { return m_index; }

    std::vector<QRadioButton *> optType;
    zemlabel::Label *lblInfo = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void ArrangeControls();

    QString m_caption;
    QString m_title;
    QString m_subtitle;
    std::function<int()> m_read;
    std::function<void(int)> m_store;
    int m_index = 0;
};

} // namespace zemwizcommon
