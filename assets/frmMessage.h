#pragma once

// The message dialog of Resource::Message: a message image, a mark-up text and one of four
// button sets; sizes itself to the text up to a fixed width and returns the button that
// closed it. Geometry is held in twips. GUI thread only.

#include "assets/ResourceConstants.h"

#include <QDialog>

#include <cstdint>

class QLabel;
class QPushButton;

namespace zemlabel {
class Label;
}

namespace zemassets {

class Resource;

class frmMessage final : public QDialog
{
    Q_OBJECT

public:
    explicit frmMessage(QWidget *parent = nullptr);

    // Sets the dialog up, shows it modally and returns the result.
    ZEMRersourceMessageReturnConstants Message(const Resource &oRes, const QString &sText,
                                               int lImage, int lButtons,
                                               const QString &sCaption);

    void reject() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Form_Resize();
    void Finish(ZEMRersourceMessageReturnConstants result);
    ZEMRersourceMessageReturnConstants CancelRole() const;
    void MoveTwips(QWidget *widget, qint32 left, qint32 top) const;
    qint32 WidthTwips(const QWidget *widget) const;
    qint32 HeightTwips(const QWidget *widget) const;

    QLabel *imgImage = nullptr;
    zemlabel::Label *lblMessage = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdYes = nullptr;
    QPushButton *cmdNo = nullptr;
    QPushButton *cmdCancel = nullptr;
    int m_tppX = 15;
    int m_tppY = 15;
    ZEMRersourceMessageReturnConstants m_result = zemResMsgReturnCancel;
    int m_buttons = zemResMsgBtnOK;
    bool m_sizing = false;
};

} // namespace zemassets
