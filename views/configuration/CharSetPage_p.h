#pragma once

#include "views/core/PropertySheet.h"

#include <QString>

#include <functional>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace zemobjects {
class Database;
}

namespace zemviews {

// What tells the character-set property pages apart besides their own controls.
struct CharSetPageLook
{
    QString dialogName; // object names of the dialog and of its page container
    QString pageName;
    QString designCaption;
    // The title: captionBase + " - " + the edited set's name, captionNew or captionCopy.
    QString captionBase;
    QString captionNew;
    QString captionCopy;
    int image = -1; // 32-pixel image beside the name
    // The message for a new set under a name in use.
    QString duplicateText;
    QString duplicateTitle;
};

// The frame of a character-set property page: one page with the set's image, name and code
// type above the rows of the page, OK usable once there is a name and a change, the focus
// given once to the first control and the wait bracket around the save.
class CharSetPage : public PropertySheet
{
    Q_OBJECT

public:
    ~CharSetPage() override;

    // Library-internal, for tests and renderings.
    QLineEdit *txtName() const { return m_txtName; }
    QComboBox *cmbType() const { return m_cmbType; }

protected:
    CharSetPage(CharSetPageLook look, QWidget *parent);

    // The container that the page's own controls go on.
    QWidget *PageContainer() const { return m_page; }
    // A row of a label and its buddy under the rows placed so far.
    void AddRow(const QString &label, QWidget *control, Qt::Alignment labelAlignment,
                Qt::Alignment controlAlignment);
    // After the last row: that row takes the spare height and the page becomes the tab.
    void FinishPage();

    void SetModeTitle(bool edit, const QString &editedName, bool copy);
    // The name of an existing set: shown, read-only and painted as locked.
    void LockName(const QString &name);
    // The refusal of a name in use; the focus goes back to the name.
    void ShowNameTaken();
    // Where the focus goes once, when the dialog first becomes active.
    void SetFirstFocus(QWidget *control) { m_firstFocus = control; }
    void SetChanged(bool changed) { m_changed = changed; }
    void MarkChanged();
    void UpdateOKButton();
    // Runs save with the wait cursor and the page disabled; a failure shows database's
    // LastError afterwards. Returns save's result.
    bool SaveWaiting(zemobjects::Database &database, const std::function<bool()> &save);

    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    CharSetPageLook m_look;
    QWidget *m_page = nullptr; // children
    QLabel *m_image = nullptr;
    QLineEdit *m_txtName = nullptr;
    QComboBox *m_cmbType = nullptr;
    QGridLayout *m_grid = nullptr;
    QWidget *m_firstFocus = nullptr;
    int m_nextRow = 4;
    bool m_changed = false;
    bool m_focusGiven = false;
};

} // namespace zemviews
