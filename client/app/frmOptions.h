#pragma once

#include <QDialog>
#include <QFont>
#include <QList>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace zemlabel {
class Label;
}
namespace zemsettings {
class Settings;
}

namespace zemclient {

// What the options dialog changes in the main window besides the settings: the size unit of
// the pages, the columns of the instance list (numbers 0 to 15, in display order) and the
// protocol font. Implemented by the main window.
class OptionsTarget
{
public:
    virtual ~OptionsTarget() = default;
    virtual QList<int> ShownColumns() const = 0;
    // The checked columns in order; the list keeps the widths of columns shown before, sorts
    // by its first column and refills.
    virtual void ApplyColumns(const QList<int> &shownColumns) = 0;
    virtual void SetPreferredUnit(qint32 unit) = 0;
    virtual void SetProtocolFont(const QFont &font) = 0;
};

// The preferences of the main program: size unit, instance list columns, three default
// logons and the protocol font. Each tab is read from the settings when first selected, and
// only those tabs are written back on OK. Passwords are stored only in the codec's form.
class frmOptions final : public QDialog
{
    Q_OBJECT

public:
    explicit frmOptions(QWidget *parent = nullptr);

    // Opens the dialog modally over owner; target may be null (no window to update).
    static bool Options(std::shared_ptr<zemsettings::Settings> settings, OptionsTarget *target,
                        QWidget *owner = nullptr);
    void Prepare(std::shared_ptr<zemsettings::Settings> settings, OptionsTarget *target);
    // Takes a font as the font dialog's OK does.
    void ApplyChosenFont(const QFont &font);
    // 1 OK, 2 Cancel.
    int ResultCode() const { return m_result; }
    static QString ColumnName(int column);

    QTabWidget *tabOptions = nullptr;
    QComboBox *cmbPreferredUnit = nullptr;
    QListWidget *lvwColumns = nullptr;
    QPushButton *cmdUp = nullptr;
    QPushButton *cmdDown = nullptr;
    QPushButton *cmdShow = nullptr;
    QPushButton *cmdHide = nullptr;
    QCheckBox *chkAuthorization[3] = {};
    QLineEdit *txtUsername[3] = {};
    QLineEdit *txtPassword[3] = {};
    QCheckBox *chkASave = nullptr;
    zemlabel::Label *lblAInfo = nullptr;
    QLineEdit *txtFont = nullptr;
    QPushButton *cmdFont = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    QWidget *BuildGeneral();
    QWidget *BuildColumns();
    QWidget *BuildAuthorization();
    QWidget *BuildAppearance();
    void FillTab(int index);
    void TurnTab(int step);
    void SaveTab(int index);
    void LockRow(int row);
    void UpdateColumnButtons();
    void MoveColumn(int step);
    void ShowFontText();
    void cmdFont_Click();
    void cmdOK_Click();

    std::shared_ptr<zemsettings::Settings> m_settings;
    OptionsTarget *m_target = nullptr;
    bool m_filled[4] = {};
    QString m_fontName;
    qint16 m_fontSize = 10;
    int m_result = 2;
};

} // namespace zemclient
