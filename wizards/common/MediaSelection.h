#pragma once

// The shared wiring of a media view in a wizard's medium page or medium dialog: NothingClick
// clears the selected medium, MediumClick selects the view's medium, MediumDblClick selects it
// and accepts (the dialog's OK, the page's Next); MediumPropertiesOpen and -Close record
// whether the medium's property page is open. After each of these Changed is raised, so that
// the page or dialog sets its OK or Next again (usually: enabled exactly when Selected() and
// not PropertiesOpen()):
//
//   m_selection = new zemwizcommon::MediaSelection(docMedia, this);
//   connect(m_selection, &MediaSelection::Changed, this, [this] { SetFrameworkButtons(); });
//   connect(m_selection, &MediaSelection::Accepted, this, [this] { ClickNext(); });

#include <QObject>

#include <memory>

namespace zemobjects {
class Medium;
}
namespace zemviews {
class ZEMDocMedia;
}

namespace zemwizcommon {

// The view is not owned and outlives the selection.
class MediaSelection final : public QObject
{
    Q_OBJECT

public:
    MediaSelection(zemviews::ZEMDocMedia *view, QObject *parent = nullptr);

    std::shared_ptr<zemobjects::Medium> Selected() const { return m_selected; }
    bool PropertiesOpen() const { return m_propertiesOpen; }
    // Takes the view's selected medium now (null: none), without raising Changed.
    void TakeViewSelection();
    void Clear() { m_selected = nullptr; }

signals:
    void Changed();
    // A double click chose a medium; raised after Changed.
    void Accepted();

private:
    void Select(bool withMedium);

    zemviews::ZEMDocMedia *m_view = nullptr;
    std::shared_ptr<zemobjects::Medium> m_selected;
    bool m_propertiesOpen = false;
};

} // namespace zemwizcommon
