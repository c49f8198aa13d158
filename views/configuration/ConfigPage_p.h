#pragma once

// What the parameter and volume pages share: an OK/Cancel sheet, read-only texts, the row of
// picture and name at the top, whole-text selection on focus and a save under the wait cursor.

#include <functional>

class QEvent;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QObject;
class QString;
class QWidget;

namespace zemobjects {
class Database;
}

namespace zemviews {
class PropertySheet;
}

namespace zemviews::configpage {

// OK and Cancel usable, Help and Apply hidden.
void ShowOKAndCancel(PropertySheet &sheet);
// A box that shows a value on the window colour; one that takes no focus is skipped by Tab.
QLineEdit *ReadOnlyText(QWidget *parent, bool withFrame, bool takesFocus);
// The picture, a gap, the name's label and its box, which takes the width left.
QHBoxLayout *NameRow(QLabel *picture, QLabel *label, QLineEdit *box);
// For an event filter: a line edit that gets the focus selects its whole text once the click
// that brought the focus has placed the cursor.
void SelectAllOnFocusIn(QObject *watched, QEvent *event);
// Runs save with the page disabled under the wait cursor; a failure shows the database's error.
bool SaveWithWait(QWidget &page, zemobjects::Database &database, const QString &errorTitle,
                  const std::function<bool()> &save);

} // namespace zemviews::configpage
