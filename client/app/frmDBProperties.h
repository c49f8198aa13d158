#pragma once

#include <QDialog>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace zemlabel {
class Label;
}
namespace zemobjects {
class Database;
}
namespace zemsettings {
class Database;
}

namespace zemclient {

// What the suite keeps about one registered instance: descriptive data, the stored logon and
// encryption, the automatic state refresh and, when connected, the kernel variant with the
// registration of variants. The settings item is written on OK only; passwords are stored in
// the codec's form. Register and unregister act on the server at once.
class frmDBProperties final : public QDialog
{
    Q_OBJECT

public:
    explicit frmDBProperties(QWidget *parent = nullptr);

    // oXmlDB: the settings item (never null); oLibDB: the connected instance or null.
    static void Properties(std::shared_ptr<zemsettings::Database> oXmlDB,
                           std::shared_ptr<zemobjects::Database> oLibDB,
                           QWidget *owner = nullptr);
    // Loads every tab; the dialog is not shown.
    void Prepare(std::shared_ptr<zemsettings::Database> oXmlDB,
                 std::shared_ptr<zemobjects::Database> oLibDB);
    // True when OK saved the tabs.
    bool Saved() const { return m_saved; }

    QTabWidget *tabProperties = nullptr;
    QLabel *imgGDatabase = nullptr;
    QLineEdit *txtGName = nullptr;
    QLineEdit *txtGSystemname = nullptr;
    QLineEdit *txtGServer = nullptr;
    QLineEdit *txtGDatabase = nullptr;
    QLineEdit *txtGVersion = nullptr;
    QLineEdit *txtGBuild = nullptr;
    QLineEdit *txtGPath = nullptr;
    QLineEdit *txtGOS = nullptr;
    QLineEdit *txtCUsername = nullptr;
    QLineEdit *txtCPassword = nullptr;
    QCheckBox *chkCEncryption = nullptr;
    zemlabel::Label *lblCInfo = nullptr;
    QCheckBox *chkAAutorefresh = nullptr;
    QLineEdit *txtAInterval = nullptr;
    QGroupBox *fraUseKernel = nullptr;
    QRadioButton *optKernel[4] = {};
    QPushButton *cmdRegUnreg[4] = {};
    zemlabel::Label *lblKInfo = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *BuildGeneral();
    QWidget *BuildAuthorization();
    QWidget *BuildAutorefresh();
    QWidget *BuildKernel();
    void LoadGeneral();
    void LoadAuthorization();
    void LoadAutorefresh();
    void LoadKernel(bool selectWanted);
    void SaveAll();
    // False (message shown, text "60") for a text that is not a number.
    bool CheckInterval();
    void cmdRegUnreg_Click(int index);

    std::shared_ptr<zemsettings::Database> m_xmlDB;
    std::shared_ptr<zemobjects::Database> m_libDB;
    bool m_encryptionAvailable = true;
    int m_kernelIndex = 0;
    bool m_saved = false;
};

} // namespace zemclient
