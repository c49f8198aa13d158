#pragma once

#include "wizards/common/WizardPage.h"

class QLabel;

namespace platform::controls {
class RichTextBox;
}
namespace zemassets {
class Resource;
}

namespace zembackup {

class WizardData;

// The layout the error and the canceled page share: a picture with a label beside it, the
// summary box and a closing text at the bottom.
class ctlWPGBackupNotice : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    QLabel *Picture() const { return m_picture; }
    QLabel *Notice() const { return m_notice; }
    platform::controls::RichTextBox *Box() const { return m_box; }
    QLabel *lblText = nullptr;

protected:
    // image: the message picture of the resource (zemResMsgImg...).
    ctlWPGBackupNotice(zempagehost::Framework *framework, WizardData *data,
                       zemassets::Resource *resource, int image, QWidget *parent);
    void resizeEvent(QResizeEvent *event) override;

    WizardData *m_data = nullptr;

private:
    QLabel *m_picture = nullptr;
    QLabel *m_notice = nullptr;
    platform::controls::RichTextBox *m_box = nullptr;
};

// The error of a continued save, with the settings; Back leads to the page of the last command.
class ctlWPGBackupError final : public ctlWPGBackupNotice
{
    Q_OBJECT

public:
    ctlWPGBackupError(zempagehost::Framework *framework, WizardData *data,
                      zemassets::Resource *resource, QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    void CancelClick(bool &Cancel);

    QLabel *lblError = nullptr;
    platform::controls::RichTextBox *rtbError = nullptr;
};

// The backup was canceled; Close ends the wizard, Back starts another backup action.
class ctlWPGBackupCanceled final : public ctlWPGBackupNotice
{
    Q_OBJECT

public:
    ctlWPGBackupCanceled(zempagehost::Framework *framework, WizardData *data,
                         zemassets::Resource *resource, QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;

    QLabel *lblCanceled = nullptr;
    platform::controls::RichTextBox *rtbCanceled = nullptr;
};

} // namespace zembackup
