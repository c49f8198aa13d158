#pragma once

#include "views/configuration/ZEMDocParametersRules.h"
#include "views/core/PropertySheet.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zemobjects {
class Database;
class Parameter;
} // namespace zemobjects

namespace zemviews {

// The modal page that changes one kernel parameter: the new value (typed or from its value
// set), its default, a comment and the durability of the change. The server checks the value.
class frmPPGParameter final : public PropertySheet
{
    Q_OBJECT

public:
    explicit frmPPGParameter(QWidget *parent = nullptr);
    ~frmPPGParameter() override;

    // True after an OK whose save succeeded.
    bool EditParameter(zemobjects::Database &database,
                       std::shared_ptr<zemobjects::Parameter> parameter);

    // Library-internal, for tests and renderings.
    QLineEdit *NameBox() const { return m_txtName; }
    QLabel *ActiveValueLabel() const { return m_lblActiveValue; }
    QLineEdit *ActiveValueBox() const { return m_txtActiveValue; }
    QLineEdit *NewValueBox() const { return m_txtNewValue; }
    QComboBox *NewValueList() const { return m_cmbNewValue; }
    QPushButton *DefaultButton() const { return m_cmdDefault; }
    QGroupBox *DurabilityFrame() const { return m_fraDurability; }
    QCheckBox *PermanentBox() const { return m_chkPermanent; }
    QCheckBox *RunningBox() const { return m_chkRunning; }
    QLineEdit *CommentBox() const { return m_txtComment; }
    QPlainTextEdit *HelpBox() const { return m_txtParamHelp; }

protected:
    bool OKClicked() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildPage();
    void FillParameterPage();
    void UpdateParameterOKState();
    bool SaveParameterValue();
    void OnDefaultClick();
    void OnDurabilityClick(QCheckBox *box);

    zemobjects::Database *m_database = nullptr; // not owned; set while the page is open
    std::shared_ptr<zemobjects::Parameter> m_parameter;
    parameterrules::EditKind m_editKind = parameterrules::EditNone;
    QString m_oldValue;
    QString m_oldComment;

    QWidget *m_picParameter = nullptr;
    QLabel *m_imgParameter = nullptr;
    QLineEdit *m_txtName = nullptr;
    QLabel *m_lblActiveValue = nullptr;
    QLineEdit *m_txtActiveValue = nullptr;
    QLabel *m_lblNewValue = nullptr;
    QLineEdit *m_txtNewValue = nullptr;
    QComboBox *m_cmbNewValue = nullptr;
    QPushButton *m_cmdDefault = nullptr;
    QGroupBox *m_fraDurability = nullptr;
    QCheckBox *m_chkPermanent = nullptr;
    QCheckBox *m_chkRunning = nullptr;
    QLabel *m_lblComment = nullptr;
    QLineEdit *m_txtComment = nullptr;
    QPlainTextEdit *m_txtParamHelp = nullptr;
};

} // namespace zemviews
