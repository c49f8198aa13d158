#include "client/app/frmCmdLineOpt.h"

#include "common/clsCmdLine.h"
#include "common/clsHourglass.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zemclient {

namespace {

const QString Caption = QStringLiteral("Zemwork Command Line Options");
const QString OptionsCaption = QStringLiteral("Options");
const QString OKText = QStringLiteral("&OK");
const QString ExeMark = QStringLiteral("[.exe]");
const QString PasswordNote = QStringLiteral(
    "A password written after the operator name in -u can be read by every user of the "
    "computer in the process list. Give -u the operator name alone and write the password as "
    "one line to the standard input of the program: it then stays out of the process list.");

// Option texts hold "<...>": never read as mark-up.
QLabel *PlainLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

frmCmdLineOpt::frmCmdLineOpt(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(Caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lblExeName = PlainLabel(this);
    lblCmdLineOpts = PlainLabel(this);
    lblCmdLineOpts->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fraOptions = new QGroupBox(OptionsCaption, this);
    m_options = new QGridLayout(fraOptions);
    m_options->setHorizontalSpacing(16);
    m_options->setColumnStretch(1, 1);
    lblName.push_back(PlainLabel(fraOptions));
    lblDescription.push_back(PlainLabel(fraOptions));
    m_options->addWidget(lblName[0], 0, 0);
    m_options->addWidget(lblDescription[0], 0, 1);
    cmdOK = new QPushButton(OKText, this);
    cmdOK->setDefault(true);

    auto *top = new QHBoxLayout;
    top->addWidget(lblExeName, 0, Qt::AlignTop);
    top->addWidget(lblCmdLineOpts, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(fraOptions);
    lblNote = PlainLabel(this);
    lblNote->setWordWrap(true);
    lblNote->setMinimumWidth(lblNote->fontMetrics().averageCharWidth() * 70);
    lblNote->setText(PasswordNote);
    layout->addWidget(lblNote);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

frmCmdLineOpt::~frmCmdLineOpt()
{
    if (m_suspended)
        zemcommon::Hourglass().Continue();
}

QString frmCmdLineOpt::UsageLine(const zemcommon::clsCmdLine &cmdLine)
{
    QString line;
    for (const auto &option : cmdLine) {
        if (option->IsOptional())
            line += u'[';
        line += option->PrefixString() + option->Name();
        if (!option->ValueDesc().isEmpty())
            line += u' ' + option->ValueDesc();
        if (option->IsOptional())
            line += u']';
        line += u' ';
    }
    return line;
}

void frmCmdLineOpt::Form_Load()
{
    zemcommon::Hourglass().Show();
    fraOptions->setAutoFillBackground(true);
    fraOptions->setBackgroundRole(QPalette::Button);
    lblExeName->setText(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                        + ExeMark);
    if (m_cmdLine) {
        int i = 0;
        for (const auto &option : *m_cmdLine) {
            if (i > 0) {
                lblName.push_back(PlainLabel(fraOptions));
                lblDescription.push_back(PlainLabel(fraOptions));
                m_options->addWidget(lblName[size_t(i)], i, 0);
                m_options->addWidget(lblDescription[size_t(i)], i, 1);
            }
            lblName[size_t(i)]->setText(option->PrefixString() + option->Name()
                                        + option->ValueDesc());
            lblDescription[size_t(i)]->setText(option->Description());
            ++i;
        }
        lblCmdLineOpts->setText(UsageLine(*m_cmdLine));
    }
    zemcommon::Hourglass().Hide();
    zemcommon::Hourglass().Break();
    m_suspended = true;
}

void frmCmdLineOpt::showEvent(QShowEvent *event)
{
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
    QDialog::showEvent(event);
}

void frmCmdLineOpt::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    if (m_suspended) {
        m_suspended = false;
        zemcommon::Hourglass().Continue();
    }
}

} // namespace zemclient
