/*
 * Shared helpers for configuration pages: they set up the sheet's buttons, build read-only fields
 * and name rows, and run a save. The caller supplies the save as a function and gets its result
 * back after any error has been shown.
 */
#include "views/configuration/ConfigPage_p.h"

#include "common/modSelectText.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "views/core/PropertySheet.h"
#include "views/core/clsHourglass.h"
#include "views/core/modZEMError.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace zemviews::configpage {

void ShowOKAndCancel(PropertySheet &sheet)
{
    sheet.SetButtonHelpState(PropertySheet::ButtonHidden);
    sheet.SetButtonApplyState(PropertySheet::ButtonHidden);
    sheet.SetButtonOKState(PropertySheet::ButtonUsable);
    sheet.SetButtonCancelState(PropertySheet::ButtonUsable);
}

QLineEdit *ReadOnlyText(QWidget *parent, bool withFrame, bool takesFocus)
{
    auto *text = new QLineEdit(parent);
    text->setReadOnly(true);
    text->setFrame(withFrame);
    if (!takesFocus)
        text->setFocusPolicy(Qt::NoFocus);
    // Takes the window colour as background, so the field looks like a label while its text can
    // still be selected.
    QPalette palette = text->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    text->setPalette(palette);
    return text;
}

QHBoxLayout *NameRow(QLabel *picture, QLabel *label, QLineEdit *box)
{
    auto *row = new QHBoxLayout;
    row->addWidget(picture);
    row->addSpacing(10);
    row->addWidget(label);
    row->addWidget(box, 1);
    return row;
}

void SelectAllOnFocusIn(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::FocusIn)
        return;
    auto *box = qobject_cast<QLineEdit *>(watched);
    // Deferred until the current event is handled, since a mouse press that follows the focus
    // change would clear the selection.
    QTimer::singleShot(0, box, [box] { zemcommon::modSelectText::SelectAllText(box); });
}

bool SaveWithWait(QWidget &page, zemobjects::Database &database, const QString &errorTitle,
                  const std::function<bool()> &save)
{
    Hourglass().Show();
    // Disabled so that no input reaches the page during the save; restored before the error box
    // appears.
    page.setEnabled(false);
    const bool saved = save();
    page.setEnabled(true);
    Hourglass().Hide();
    if (!saved)
        modZEMError::ShowLastError(database.LastError().get(), errorTitle);
    return saved;
}

} // namespace zemviews::configpage
