/*
 * Turns the mouse and property-page signals of a media view into one stored selection and one open
 * flag. Each handler updates its state first and emits Changed afterwards, so a listener that
 * reads Selected() or PropertiesOpen() sees the new values.
 */
#include "wizards/common/MediaSelection.h"

#include "objects/backup/Medium.h"
#include "views/backup/ZEMDocMedia.h"

namespace zemwizcommon {

MediaSelection::MediaSelection(zemviews::ZEMDocMedia *view, QObject *parent)
    : QObject(parent)
    , m_view(view)
{
    using zemviews::ZEMDocMedia;
    connect(view, &ZEMDocMedia::NothingClick, this, [this] { Select(false); });
    connect(view, &ZEMDocMedia::MediumClick, this, [this](zemobjects::Medium *) { Select(true); });
    connect(view, &ZEMDocMedia::MediumDblClick, this, [this](zemobjects::Medium *) {
        // Select runs first, so the medium is stored and Changed delivered before a listener
        // handles Accepted.
        Select(true);
        emit Accepted();
    });
    connect(view, &ZEMDocMedia::MediumPropertiesOpen, this, [this] {
        m_propertiesOpen = true;
        emit Changed();
    });
    connect(view, &ZEMDocMedia::MediumPropertiesClose, this, [this] {
        m_propertiesOpen = false;
        emit Changed();
    });
}

void MediaSelection::TakeViewSelection()
{
    m_selected = m_view ? m_view->SelectedMedium() : nullptr;
}

void MediaSelection::Select(bool withMedium)
{
    // The medium is read from the view as a shared pointer; the raw pointer the signal carries is
    // not used.
    m_selected = withMedium && m_view ? m_view->SelectedMedium() : nullptr;
    emit Changed();
}

} // namespace zemwizcommon
