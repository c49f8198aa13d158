#pragma once

// The frame of a wizard's window: made, wired to the window's handlers, dressed with the
// pictures and filled with the pages, as every wizard window does it.

#include "controls/pagehost/Framework.h"

#include <QWidget>

namespace zemassets {
class Resource;
}

namespace zemwizcommon {

class WizardPage;

namespace modWizardFrame {

// A frame filling the window in pixel units; the window fixed at 620x460 pixels, or at the
// frame's default size where that is larger.
zempagehost::Framework *NewFrame(QWidget *window);
// The frame's events to the window's handlers, raised synchronously.
template <class Form>
void ConnectFrame(zempagehost::Framework *frame, Form *form,
                  void (Form::*showPageBefore)(qint32, bool &),
                  void (Form::*nextClickBefore)(bool &), void (Form::*backClickBefore)(bool &),
                  void (Form::*userClickBefore)(bool &), void (Form::*cancelClickBefore)(bool &),
                  void (Form::*closeClick)())
{
    using zempagehost::Framework;
    QObject::connect(frame, &Framework::ShowPageBefore, form, showPageBefore,
                     Qt::DirectConnection);
    QObject::connect(frame, &Framework::NextClickBefore, form, nextClickBefore,
                     Qt::DirectConnection);
    QObject::connect(frame, &Framework::BackClickBefore, form, backClickBefore,
                     Qt::DirectConnection);
    QObject::connect(frame, &Framework::UserClickBefore, form, userClickBefore,
                     Qt::DirectConnection);
    QObject::connect(frame, &Framework::CancelClickBefore, form, cancelClickBefore,
                     Qt::DirectConnection);
    QObject::connect(frame, &Framework::CloseClick, form, closeClick, Qt::DirectConnection);
}
// The header picture, the watermark and the wizard's logo; no resource: none.
void SetPictures(zempagehost::Framework *frame, zemassets::Resource *resource, int logo);
// Registers pages[1] to pages[count], the first as the welcome page.
void AddPages(zempagehost::Framework *frame, WizardPage *const *pages, qint32 count);
// The window background behind the welcome page, the button face behind the others.
void SetPageColour(zempagehost::Framework *frame, qint32 page);

} // namespace modWizardFrame
} // namespace zemwizcommon
