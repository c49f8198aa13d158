/*
 * Builds a four-tab preferences dialog and moves values between its widgets, the settings object
 * and the window behind OptionsTarget. Prepare has to run before the dialog is shown: it takes the
 * settings and the target, clears the m_filled flags and fills the first tab. From then on a tab
 * change leads to FillTab, which loads a page once and marks it. The widgets and the two font
 * members hold the edits, and nothing reaches the settings or the target until cmdOK_Click passes
 * the marked tabs to SaveTab. The indexes 0 to 3 must mean the same page in the constructor,
 * FillTab and SaveTab.
 */
#include "client/app/frmOptions.h"

#include "client/app/DialogParts_p.h"
#include "client/app/DialogRules.h"
#include "common/clsHourglass.h"
#include "controls/label/Label.h"
#include "platform/basic/Basic.h"
#include "platform/codec/PasswordCodec.h"
#include "settings/Authorization.h"
#include "settings/Authorizations.h"
#include "settings/Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zemclient {

namespace {

namespace basic = platform::basic;
using DialogRules::LogonChange;

const QString Caption = QStringLiteral("Options");
const QString TabCaptions[4] = {QStringLiteral("&General"), QStringLiteral("&Columns"),
                                QStringLiteral("&Authorization"), QStringLiteral("A&ppearance")};
const QString UnitLabel = QStringLiteral("Preferred Unit:");
// The position in this list is the stored unit. FillTab uses the setting as the combo box index
// and SaveTab writes the index back, so reordering the entries would change the meaning of
// settings already saved.
const QStringList Units = {QStringLiteral("KB"), QStringLiteral("MB"), QStringLiteral("GB"),
                           QStringLiteral("Pages")};
const QString ColumnsLabel = QStringLiteral("&Columns:");
const QString UpText = QStringLiteral("Move &Up");
const QString DownText = QStringLiteral("Move &Down");
const QString ShowText = QStringLiteral("&Show");
const QString HideText = QStringLiteral("&Hide");
const QString UserHeading = QStringLiteral("User Name");
const QString PasswordHeading = QStringLiteral("Password");
const QString RowTexts[3] = {QStringLiteral("Authorization #&1"),
                             QStringLiteral("Authorization #&2"),
                             QStringLiteral("Authorization #&3")};
const QString SaveText = QStringLiteral("&Store user name and password.");
const QString AuthorizationInfo
    = QStringLiteral("<img 0> <li>") + QStringLiteral("You can define up to three default authorizations ")
      + QStringLiteral("that will be used if the authorization has not been stored ")
      + QStringLiteral("for this database instance.");
const QString FontLabel = QStringLiteral("Font for protocol output:");
const QString FontButton = QStringLiteral("Font...");
const QString OKText = QStringLiteral("OK");
const QString CancelText = QStringLiteral("&Cancel");
// The array index is the column number exchanged with OptionsTarget, so entries must keep their
// places. The length 16 is repeated in ColumnName and in the loop of FillTab. Column 0 has rules
// of its own: it cannot be unchecked.
const QString ColumnNames[16] = {
    QStringLiteral("Name"),          QStringLiteral("State"),
    QStringLiteral("Data"),          QStringLiteral("Log"),
    QStringLiteral("Sessions"),      QStringLiteral("Data Cache Hit Rate"),
    QStringLiteral("Auto Log"),      QStringLiteral("Database Server"),
    QStringLiteral("Database Name"), QStringLiteral("Rundirectory"),
    QStringLiteral("Version"),       QStringLiteral("Build"),
    QStringLiteral("Kernel"),        QStringLiteral("Operating System"),
    QStringLiteral("Warning"),       QStringLiteral("Systemname")};
// Each list item carries its column number under this role, because its row stops matching the
// number as soon as columns are moved.
constexpr int ColumnRole = Qt::UserRole;
constexpr int PageWidth = 440;

// Read-only rather than disabled, so the text of a locked box can still be selected. The colour
// comes from the parent's palette, since the box's own Base colour was replaced by the last call;
// the box therefore needs a parent.
void SetLocked(QLineEdit *box, bool locked)
{
    box->setReadOnly(locked);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, box->parentWidget()->palette().color(
                                         locked ? QPalette::Button : QPalette::Base));
    box->setPalette(palette);
}

} // namespace

// The pages are made without a parent and addTab hands them to the tab widget. currentChanged is
// connected only after the tabs exist, so adding the first one, which makes it current, does not
// call FillTab before there are settings.
frmOptions::frmOptions(QWidget *parent)
    : QDialog(parent, dialogparts::FixedDialogFlags)
{
    setWindowTitle(Caption);
    tabOptions = new QTabWidget(this);
    tabOptions->addTab(BuildGeneral(), TabCaptions[0]);
    tabOptions->addTab(BuildColumns(), TabCaptions[1]);
    tabOptions->addTab(BuildAuthorization(), TabCaptions[2]);
    tabOptions->addTab(BuildAppearance(), TabCaptions[3]);
    cmdOK = new QPushButton(OKText, this);
    cmdCancel = new QPushButton(CancelText, this);
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(tabOptions);
    layout->addLayout(dialogparts::ButtonRow(cmdOK, cmdCancel));

    // Ctrl+Tab and Ctrl+Shift+Tab turn the tabs from any field, round at the ends.
    auto *nextTab = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    // Qt can report Tab with Shift as Key_Backtab or as Key_Tab with the modifier, so backwards
    // needs both sequences.
    auto *previousTab = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this);
    auto *previousTabToo = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), this);

    connect(tabOptions, &QTabWidget::currentChanged, this, &frmOptions::FillTab);
    connect(nextTab, &QShortcut::activated, this, [this] { TurnTab(1); });
    connect(previousTab, &QShortcut::activated, this, [this] { TurnTab(-1); });
    connect(previousTabToo, &QShortcut::activated, this, [this] { TurnTab(-1); });
    connect(cmdOK, &QPushButton::clicked, this, &frmOptions::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        m_result = dialogparts::ResultCancel;
        reject();
    });
}

QWidget *frmOptions::BuildGeneral()
{
    auto *page = new QWidget;
    auto *label = new QLabel(UnitLabel, page);
    cmbPreferredUnit = new QComboBox(page);
    cmbPreferredUnit->addItems(Units);
    label->setBuddy(cmbPreferredUnit);
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(label);
    layout->addWidget(cmbPreferredUnit);
    layout->addStretch();
    layout->setAlignment(Qt::AlignTop);
    return page;
}

// Only builds the page; the items come from FillTab. A move, a check or a new current row ends in
// UpdateColumnButtons, which keeps the four buttons in step with the current item.
QWidget *frmOptions::BuildColumns()
{
    auto *page = new QWidget;
    auto *label = new QLabel(ColumnsLabel, page);
    lvwColumns = new QListWidget(page);
    label->setBuddy(lvwColumns);
    cmdUp = new QPushButton(UpText, page);
    cmdDown = new QPushButton(DownText, page);
    cmdShow = new QPushButton(ShowText, page);
    cmdHide = new QPushButton(HideText, page);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : {cmdUp, cmdDown, cmdShow, cmdHide}) {
        // Without this, Enter could trigger one of these buttons instead of the dialog's default
        // button.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto *row = new QHBoxLayout;
    row->addWidget(lvwColumns, 1);
    row->addLayout(buttons);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(label);
    layout->addLayout(row);

    // Setting the check mark back emits itemChanged once more from inside the handler. The nested
    // call finds the item checked, so the recursion ends after one step.
    connect(lvwColumns, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (item->data(ColumnRole).toInt() == 0 && item->checkState() != Qt::Checked)
            item->setCheckState(Qt::Checked); // the name column always shows
        UpdateColumnButtons();
    });
    connect(lvwColumns, &QListWidget::currentRowChanged, this, [this] { UpdateColumnButtons(); });
    connect(cmdUp, &QPushButton::clicked, this, [this] { MoveColumn(-1); });
    connect(cmdDown, &QPushButton::clicked, this, [this] { MoveColumn(1); });
    for (QPushButton *button : {cmdShow, cmdHide}) {
        // Show and Hide only change the check mark; the item keeps its row. A hidden column thus
        // keeps its place in the list while the dialog is open.
        connect(button, &QPushButton::clicked, this, [this, button] {
            if (QListWidgetItem *item = lvwColumns->currentItem())
                item->setCheckState(button == cmdShow ? Qt::Checked : Qt::Unchecked);
            lvwColumns->setFocus();
            UpdateColumnButtons();
        });
    }
    return page;
}

// Array index i stands in grid row i + 1, because row 0 holds the headings.
QWidget *frmOptions::BuildAuthorization()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(UserHeading, page), 0, 1);
    grid->addWidget(new QLabel(PasswordHeading, page), 0, 2);
    for (int i = 0; i < 3; ++i) {
        chkAuthorization[i] = new QCheckBox(RowTexts[i], page);
        txtUsername[i] = new QLineEdit(page);
        txtPassword[i] = new QLineEdit(page);
        txtPassword[i]->setEchoMode(QLineEdit::Password);
        grid->addWidget(chkAuthorization[i], i + 1, 0);
        grid->addWidget(txtUsername[i], i + 1, 1);
        grid->addWidget(txtPassword[i], i + 1, 2);
        // clicked comes only from the user, not from setChecked, so FillTab has to call LockRow
        // itself.
        connect(chkAuthorization[i], &QCheckBox::clicked, this, [this, i] { LockRow(i); });
    }
    chkASave = new QCheckBox(SaveText, page);
    lblAInfo = dialogparts::NewMarkupLabel(page, PageWidth);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addWidget(chkASave);
    layout->addWidget(lblAInfo);
    layout->addStretch();
    return page;
}

// The font box only displays text made by ShowFontText. It takes no focus and wears the same
// colour as a locked box; the values themselves are in m_fontName and m_fontSize.
QWidget *frmOptions::BuildAppearance()
{
    auto *page = new QWidget;
    auto *label = new QLabel(FontLabel, page);
    txtFont = new QLineEdit(page);
    txtFont->setReadOnly(true);
    txtFont->setFocusPolicy(Qt::NoFocus);
    QPalette palette = txtFont->palette();
    palette.setColor(QPalette::Base, page->palette().color(QPalette::Button));
    txtFont->setPalette(palette);
    cmdFont = new QPushButton(FontButton, page);
    cmdFont->setAutoDefault(false);
    auto *row = new QHBoxLayout;
    row->addWidget(txtFont, 1);
    row->addWidget(cmdFont);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(label);
    layout->addLayout(row);
    layout->addStretch();
    connect(cmdFont, &QPushButton::clicked, this, &frmOptions::cmdFont_Click);
    return page;
}

// The dialog lives on the stack for the length of exec(). It keeps target as a plain pointer, so
// the target must outlive this call. Break before the modal loop and Continue after it have to
// stay paired.
bool frmOptions::Options(std::shared_ptr<zemsettings::Settings> settings, OptionsTarget *target,
                         QWidget *owner)
{
    frmOptions dialog(owner);
    dialog.Prepare(std::move(settings), target);
    zemcommon::clsHourglass &hourglass = zemcommon::Hourglass();
    hourglass.Hide();
    hourglass.Break();
    dialog.exec();
    hourglass.Continue();
    return dialog.ResultCode() == dialogparts::ResultOK;
}

void frmOptions::Prepare(std::shared_ptr<zemsettings::Settings> settings, OptionsTarget *target)
{
    m_settings = std::move(settings);
    m_target = target;
    // Cancel is the starting value, so closing the window or pressing Escape, which reach neither
    // button handler, also counts as Cancel.
    m_result = dialogparts::ResultCancel;
    for (bool &filled : m_filled)
        filled = false;
    // The font is read here and not in FillTab, so the two members already hold the stored values
    // when the last tab is opened.
    m_fontName = m_settings ? m_settings->ProtocolFontName() : QString();
    m_fontSize = DialogRules::FontSizeFromSetting(m_settings ? m_settings->ProtocolFontSize()
                                                             : QString());
    // The page still switches, but no currentChanged is emitted. The direct FillTab call is needed
    // in any case, because selecting a tab that is already current emits nothing.
    const QSignalBlocker block(tabOptions);
    tabOptions->setCurrentIndex(0);
    FillTab(0);
    cmbPreferredUnit->setFocus();
}

QString frmOptions::ColumnName(int column)
{
    return column >= 0 && column < 16 ? ColumnNames[column] : QString();
}

void frmOptions::TurnTab(int step)
{
    const int count = tabOptions->count();
    // Adding count keeps the left side from going negative. With four tabs, a step of -1 from tab
    // 0 gives (0 - 1 + 4) % 4 = 3, and a step of 1 from tab 3 gives (3 + 1 + 4) % 4 = 0.
    tabOptions->setCurrentIndex((tabOptions->currentIndex() + step + count) % count);
}

// Loads a page on its first visit only. A second fill would overwrite what the user has entered
// since. Without settings the tab stays unmarked and empty.
void frmOptions::FillTab(int index)
{
    if (index < 0 || index > 3 || m_filled[index] || !m_settings)
        return;
    m_filled[index] = true;
    switch (index) {
    case 0:
        // A stored value outside the list is brought to the nearest end: 7 shows as index 3,
        // "Pages", and OK then writes 3.
        cmbPreferredUnit->setCurrentIndex(std::clamp(m_settings->PreferredUnit(), 0, 3));
        break;
    case 1: {
        // Filling sets check marks, and each would otherwise run the itemChanged handler on a
        // half-built list.
        const QSignalBlocker block(lvwColumns);
        lvwColumns->clear();
        QList<int> shown = m_target ? m_target->ShownColumns() : QList<int>{0};
        // Shown columns come first in display order, then the rest by number. With 0, 5, 2 shown,
        // the list reads 0, 5, 2, 1, 3, 4, 6 and so on to 15.
        QList<int> order = shown;
        for (int column = 0; column < 16; ++column) {
            if (!order.contains(column))
                order.append(column);
        }
        for (int column : order) {
            auto *item = new QListWidgetItem(ColumnName(column), lvwColumns);
            item->setData(ColumnRole, column);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(shown.contains(column) ? Qt::Checked : Qt::Unchecked);
        }
        UpdateColumnButtons();
        break;
    }
    case 2: {
        const auto authorizations = m_settings->Authorizations();
        platform::codec::PasswordCodec codec;
        for (int i = 0; i < 3; ++i) {
            chkAuthorization[i]->setChecked(false);
            txtUsername[i]->clear();
            txtPassword[i]->clear();
            if (authorizations->Count() > i) {
                // The collection counts from 1, the widget arrays from 0.
                const auto item = authorizations->Item(i + 1);
                chkAuthorization[i]->setChecked(item->Enabled());
                // A logon with only one of its two parts is shown as an empty row; its enabled
                // mark is still taken over.
                if (!item->Username().isEmpty() && !item->Password().isEmpty()) {
                    txtUsername[i]->setText(item->Username());
                    txtPassword[i]->setText(basic::Trim(codec.Decode(item->Password())));
                }
            }
            LockRow(i);
        }
        chkASave->setChecked(authorizations->SaveUserPwd());
        dialogparts::SetMarkup(lblAInfo, AuthorizationInfo);
        break;
    }
    case 3:
        ShowFontText();
        break;
    }
}

void frmOptions::LockRow(int row)
{
    const bool locked = !chkAuthorization[row]->isChecked();
    SetLocked(txtUsername[row], locked);
    SetLocked(txtPassword[row], locked);
}

// Without a current item the buttons keep their state, so the handlers behind them test for an
// item themselves. The last line keeps Hide off for column 0.
void frmOptions::UpdateColumnButtons()
{
    QListWidgetItem *item = lvwColumns->currentItem();
    if (!item)
        return;
    const int row = lvwColumns->row(item);
    const bool checked = item->checkState() == Qt::Checked;
    cmdUp->setEnabled(row > 0);
    cmdDown->setEnabled(row < lvwColumns->count() - 1);
    cmdShow->setEnabled(!checked);
    cmdHide->setEnabled(checked && item->data(ColumnRole).toInt() > 0);
}

void frmOptions::MoveColumn(int step)
{
    const int row = lvwColumns->currentRow();
    const int target = row + step;
    if (row < 0 || target < 0 || target >= lvwColumns->count())
        return;
    const QSignalBlocker block(lvwColumns);
    // takeItem passes the item to the caller and insertItem gives it back to the list. The target
    // counts in the shortened list: moving row 2 down takes it out, old row 3 becomes row 2, and
    // inserting at 3 puts the item behind it. Signals are blocked meanwhile, hence the explicit
    // button update at the end.
    QListWidgetItem *item = lvwColumns->takeItem(row);
    lvwColumns->insertItem(target, item);
    lvwColumns->setCurrentItem(item);
    lvwColumns->scrollToItem(item);
    lvwColumns->setFocus();
    UpdateColumnButtons();
}

void frmOptions::ShowFontText()
{
    txtFont->setText(m_fontName + QStringLiteral(" (") + QString::number(m_fontSize) + u')');
}

void frmOptions::ApplyChosenFont(const QFont &font)
{
    // Only family and size are kept; bold, italic and the like from the font dialog are dropped.
    // The settings change on OK.
    m_fontName = font.family();
    m_fontSize = DialogRules::FontSizeFromDialog(font.pointSizeF());
    ShowFontText();
}

void frmOptions::cmdFont_Click()
{
    QFont current(m_fontName);
    current.setPointSize(m_fontSize);
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, current, this);
    if (chosen)
        ApplyChosenFont(font);
    else
        ShowFontText();
}

void frmOptions::SaveTab(int index)
{
    switch (index) {
    case 0:
        // The target gets the value read back from the settings, not the combo box index.
        m_settings->SetPreferredUnit(cmbPreferredUnit->currentIndex());
        if (m_target)
            m_target->SetPreferredUnit(m_settings->PreferredUnit());
        break;
    case 1: {
        // Row order becomes display order; unchecked columns are left out, and their position with
        // them.
        QList<int> shown;
        for (int row = 0; row < lvwColumns->count(); ++row) {
            const QListWidgetItem *item = lvwColumns->item(row);
            if (item->checkState() == Qt::Checked)
                shown.append(item->data(ColumnRole).toInt());
        }
        if (m_target)
            m_target->ApplyColumns(shown);
        break;
    }
    case 2: {
        const auto authorizations = m_settings->Authorizations();
        platform::codec::PasswordCodec codec;
        for (int i = 0; i < 3; ++i) {
            // Missing entries are added so that three exist afterwards. With one stored, i = 0
            // takes Item(1), and i = 1 and i = 2 each add one. The enabled mark is then set from
            // the check box either way.
            const auto item = authorizations->Count() > i
                                  ? authorizations->Item(i + 1)
                                  : authorizations->Add(QString(), QString(), true);
            item->SetEnabled(chkAuthorization[i]->isChecked());
            const QString user = basic::Trim(txtUsername[i]->text());
            const QString password = basic::Trim(txtPassword[i]->text());
            switch (DialogRules::DefaultLogonChange(user, password)) {
            case LogonChange::Store: {
                // A password the codec cannot protect is not stored at all.
                const QString stored = codec.Encode(password);
                if (!stored.isEmpty()) {
                    // Name and password change together or not at all; if encoding fails, the
                    // earlier pair stays.
                    item->SetUsername(user);
                    item->SetPassword(stored);
                }
                break;
            }
            case LogonChange::Delete:
                item->SetUsername(QString());
                item->SetPassword(QString());
                break;
            // The stored name and password stay untouched, though the enabled mark above was
            // already written.
            case LogonChange::Keep:
                break;
            }
        }
        authorizations->SetSaveUserPwd(chkASave->isChecked());
        break;
    }
    case 3: {
        m_settings->SetProtocolFontName(m_fontName);
        m_settings->SetProtocolFontSize(QString::number(m_fontSize));
        QFont font(m_fontName);
        font.setPointSize(m_fontSize);
        font.setBold(false);
        font.setItalic(false);
        font.setUnderline(false);
        font.setStrikeOut(false);
        if (m_target)
            m_target->SetProtocolFont(font);
        break;
    }
    }
}

// Unmarked tabs must be skipped: their widgets were never loaded, and saving the empty logon or
// column page would overwrite stored values with blanks.
void frmOptions::cmdOK_Click()
{
    if (m_settings) {
        for (int index = 0; index < 4; ++index) {
            if (m_filled[index])
                SaveTab(index);
        }
    }
    m_result = dialogparts::ResultOK;
    accept();
}

} // namespace zemclient
