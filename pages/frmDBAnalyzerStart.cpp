/*
 * Collects five start options in a modal dialog and passes them back by reference; the analyzer
 * itself is not started here. StartIt creates the dialog, runs exec and, after OK only, copies the
 * values through the getters, which read the widgets at that moment. eventFilter restricts typing
 * in the two number boxes, and LeadingNumber turns whatever text they hold into a bounded number.
 * Finish and reject record the outcome in m_result, which StartIt checks.
 */
#include "pages/frmDBAnalyzerStart.h"

#include "common/clsHourglass.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

namespace zempages {

namespace {
// The whole number at the start of the text; 0 for none.
qint32 LeadingNumber(const QString &text)
{
    // Clamping after each digit keeps the 64-bit value from overflowing however long the text is:
    // "3000000000" gives 2147483647. Reading stops at the first other character, so " 12a3" gives
    // 12 and "-5" gives 0.
    qint64 value = 0;
    for (const QChar c : text.trimmed()) {
        if (!c.isDigit())
            break;
        value = std::min<qint64>(value * 10 + c.digitValue(), std::numeric_limits<qint32>::max());
    }
    return qint32(value);
}
} // namespace

frmDBAnalyzerStart::frmDBAnalyzerStart(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Start Database Analyzer"));
    setModal(true);

    auto *intro = new QLabel(QStringLiteral(
        "For the start of the database analyzer it is possible to specify start options below. "
        "If no options were specified, the database analyzer will use the default options."), this);
    intro->setWordWrap(true);

    auto *frame = new QGroupBox(QStringLiteral("Start Options"), this);
    auto *grid = new QGridLayout(frame);
    grid->setColumnStretch(2, 1);
    int row = 0;
    // Takes the box by reference to the pointer, so the call fills the member itself; row is
    // captured by reference too and moves on with each line added.
    auto addBox = [&](const QString &caption, QLineEdit *&box, const QString &note, int width) {
        auto *label = new QLabel(caption, frame);
        box = new QLineEdit(frame);
        box->setFixedWidth(width);
        label->setBuddy(box);
        box->installEventFilter(this);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1, 1, note.isEmpty() ? 2 : 1);
        if (!note.isEmpty()) {
            auto *hint = new QLabel(note, frame);
            hint->setWordWrap(true);
            grid->addWidget(hint, row, 2);
        }
        ++row;
    };
    addBox(QStringLiteral("&Interval:"), m_txtInterval,
           QStringLiteral("Time interval (in seconds) between two evaluations."), 80);
    addBox(QStringLiteral("&Number:"), m_txtNumber, QStringLiteral("Number of desired evaluations."), 80);
    {
        // Not made through addBox, which would give the box a fixed width; this one stretches over
        // columns 1 and 2.
        auto *label = new QLabel(QStringLiteral("&Configuration File:"), frame);
        m_txtConfig = new QLineEdit(frame);
        // Serves only the select-on-focus part of eventFilter; the digit check leaves this box
        // alone.
        m_txtConfig->installEventFilter(this);
        label->setBuddy(m_txtConfig);
        grid->addWidget(label, row, 0);
        grid->addWidget(m_txtConfig, row, 1, 1, 2);
        ++row;
    }
    auto addCheck = [&](const QString &caption, QCheckBox *&box, const QString &note) {
        auto *label = new QLabel(caption, frame);
        box = new QCheckBox(frame);
        label->setBuddy(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        auto *hint = new QLabel(note, frame);
        hint->setWordWrap(true);
        grid->addWidget(hint, row, 2);
        ++row;
    };
    addCheck(QStringLiteral("&Reconnect:"), m_chkReconnect,
             QStringLiteral("Reconnect after a restart of the database instance."));
    addCheck(QStringLiteral("&Delete Protocols:"), m_chkDelete, QStringLiteral("Delete todays protocol files."));

    m_cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    m_cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cmdOK->setDefault(true);
    m_cmdCancel->setAutoDefault(false);
    m_cmdOK->setMinimumWidth(88);
    m_cmdCancel->setMinimumWidth(88);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    // The dialog takes the layout's size hint as its fixed size, so it follows its contents and
    // cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // A word-wrapped label has no natural width; the fixed one settles its line breaks and thereby
    // the height of the dialog.
    intro->setFixedWidth(440);

    // The pairs form a chain, each starting with the widget that ended the one before; Qt needs
    // them in this order to build the whole sequence.
    setTabOrder(m_txtInterval, m_txtNumber);
    setTabOrder(m_txtNumber, m_txtConfig);
    setTabOrder(m_txtConfig, m_chkReconnect);
    setTabOrder(m_chkReconnect, m_chkDelete);
    setTabOrder(m_chkDelete, m_cmdOK);
    setTabOrder(m_cmdOK, m_cmdCancel);

    connect(m_cmdOK, &QPushButton::clicked, this, [this] { Finish(ResultOK); });
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] { Finish(ResultCancel); });
}

bool frmDBAnalyzerStart::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true below keeps the key from reaching the box. Only key presses are checked: text
    // that arrives through the context menu, for instance, is left to LeadingNumber.
    if (event->type() == QEvent::KeyPress && (watched == m_txtInterval || watched == m_txtNumber)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Digits and Backspace only; keys without a character (arrows, Tab) pass.
        if (!text.isEmpty() && key->key() != Qt::Key_Backspace
            && !(text.size() == 1 && text.at(0) >= u'0' && text.at(0) <= u'9'))
            return true;
    }
    if (event->type() == QEvent::FocusIn) {
        // The filter sees FocusIn before the box does, and a mouse click sets the cursor after it,
        // which would clear a selection made now. The zero timer selects once these events are
        // handled; with box as its context it lapses if the box is destroyed.
        if (auto *box = qobject_cast<QLineEdit *>(watched))
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
    }
    return QDialog::eventFilter(watched, event);
}

qint32 frmDBAnalyzerStart::Interval() const
{
    return LeadingNumber(m_txtInterval->text());
}

qint32 frmDBAnalyzerStart::Number() const
{
    return LeadingNumber(m_txtNumber->text());
}

QString frmDBAnalyzerStart::ConfigFile() const
{
    // Only outer blanks are removed; whether the file exists is not checked here.
    return m_txtConfig->text().trimmed();
}

bool frmDBAnalyzerStart::ReconnectChecked() const
{
    return m_chkReconnect->isChecked();
}

bool frmDBAnalyzerStart::DeleteChecked() const
{
    return m_chkDelete->isChecked();
}

void frmDBAnalyzerStart::Finish(int result)
{
    // The two scales differ: ResultCancel is 2 but QDialog::Rejected is 0. So the value is kept in
    // m_result and translated for done.
    m_result = result;
    done(result == ResultOK ? QDialog::Accepted : QDialog::Rejected);
}

// Covers the ways out that bypass the buttons, such as Escape handled by QDialog, so that Result()
// reports a cancel for them too.
void frmDBAnalyzerStart::reject()
{
    m_result = ResultCancel;
    QDialog::reject();
}

bool frmDBAnalyzerStart::StartIt(qint32 &lInterval, qint32 &lNumber, QString &sConfig, bool &bReconnect,
                                 bool &bDelete, QWidget *owner)
{
    frmDBAnalyzerStart dialog(owner ? owner : QApplication::activeWindow());
    zemcommon::Hourglass().Break();
    dialog.exec();
    zemcommon::Hourglass().Continue();
    if (dialog.Result() != ResultOK)
        return false;
    // An empty box and a typed 0 both come out as 0; the caller cannot tell them apart.
    lInterval = dialog.Interval();
    lNumber = dialog.Number();
    sConfig = dialog.ConfigFile();
    bReconnect = dialog.ReconnectChecked();
    bDelete = dialog.DeleteChecked();
    return true;
}

} // namespace zempages
