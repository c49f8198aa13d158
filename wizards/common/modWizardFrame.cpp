/*
 * Prepares the frame of a wizard window: NewFrame makes it and fixes the window's size,
 * SetPictures and AddPages fill it, and SetPageColour sets the background for a page. Page numbers
 * start at 1, and page 1 is the welcome page.
 */
#include "wizards/common/modWizardFrame.h"

#include "assets/Resource.h"
#include "controls/pagehost/PageHostConstants.h"
#include "controls/pagehost/Pages.h"
#include "wizards/common/WizardPage.h"

namespace zemwizcommon::modWizardFrame {

namespace {
constexpr uint32_t WindowBackground = 0x80000005u;
constexpr uint32_t ButtonFace = 0x8000000Fu;
constexpr int WindowWidth = 620;
constexpr int WindowHeight = 460;
} // namespace

zempagehost::Framework *NewFrame(QWidget *window)
{
    auto *frame = new zempagehost::Framework(window);
    frame->SetAmbientScaleUnits(QStringLiteral("Pixel"));
    // Width and height are compared separately: a default size of 700x400 gives a window of
    // 700x460.
    window->setFixedSize(qMax(WindowWidth, int(frame->DefaultWidth())),
                         qMax(WindowHeight, int(frame->DefaultHeight())));
    frame->setGeometry(window->rect());
    return frame;
}

void SetPictures(zempagehost::Framework *frame, zemassets::Resource *resource, int logo)
{
    if (!resource)
        return;
    frame->SetHeaderImage(resource->ImageHeader());
    frame->SetWatermark(resource->ImageWizard());
    frame->SetLogo(resource->Image48(logo).toImage());
}

void AddPages(zempagehost::Framework *frame, WizardPage *const *pages, qint32 count)
{
    // Index 0 of the array is not read, so it needs count + 1 entries; a count of 0 adds no page.
    for (qint32 number = 1; number <= count; ++number)
        frame->Pages()->Add(pages[number], number == 1 ? zempagehost::wptWelcome
                                                       : zempagehost::wptInterior);
}

void SetPageColour(zempagehost::Framework *frame, qint32 page)
{
    frame->SetBackColor(page == 1 ? WindowBackground : ButtonFace);
}

} // namespace zemwizcommon::modWizardFrame
