/*
 * Builds a fixed-size dialog that displays the four details of an error beside a critical icon.
 * The constructor does the whole job: it creates the fields with placeholder texts, lays them out
 * as a form and ties the Close button to accept. No method here loads an error, so the code that
 * shows the dialog has to write the details into the public fields first.
 */
#include "client/app/frmError.h"

#include "client/app/DialogParts_p.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>
#include <QVBoxLayout>

namespace zemclient {

namespace {

const QString Caption = QStringLiteral("Error");
const QString DatabaseLabel = QStringLiteral("Database:");
const QString ErrorCodeLabel = QStringLiteral("Error Code:");
const QString DescriptionLabel = QStringLiteral("Description:");
const QString DateTimeLabel = QStringLiteral("Date/Time:");
// A field that is not set before the dialog is shown displays its text in angle brackets.
const QString DatabaseDesign = QStringLiteral("<Database>");
const QString ErrorCodeDesign = QStringLiteral("<Error Code>");
const QString DescriptionDesign = QStringLiteral("<Description>");
const QString DateTimeDesign = QStringLiteral("<Date/Time>");
const QString CloseText = QStringLiteral("&Close");
constexpr int IconSize = 32;
constexpr int FieldWidth = 300;
constexpr int DescriptionLines = 4;

} // namespace

frmError::frmError(QWidget *parent)
    : QDialog(parent, dialogparts::FixedDialogFlags)
{
    setWindowTitle(Caption);
    imgError = new QLabel(this);
    imgError->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(IconSize));
    imgError->setFixedSize(IconSize, IconSize);
    txtDatabase = dialogparts::ReadOnlyField(this, FieldWidth, DatabaseDesign);
    txtErrorCode = dialogparts::ReadOnlyField(this, FieldWidth, ErrorCodeDesign);
    txtDescription = new QPlainTextEdit(DescriptionDesign, this);
    txtDescription->setReadOnly(true);
    txtDescription->setFrameShape(QFrame::NoFrame);
    // Keeps the description out of the Tab order, as nothing can be typed there.
    txtDescription->setFocusPolicy(Qt::NoFocus);
    txtDescription->document()->setDocumentMargin(1);
    txtDescription->setMinimumWidth(FieldWidth);
    // Leaves room for four lines; longer descriptions scroll. The frame width is 0 because NoFrame
    // was set above, so a line spacing of 16 gives 16 * 4 + 0 + 8 = 72 pixels.
    txtDescription->setFixedHeight(txtDescription->fontMetrics().lineSpacing() * DescriptionLines
                                   + 2 * txtDescription->frameWidth() + 8);
    // This local copy hides QWidget::palette, hence this->palette() below for the dialog's own
    // colours. Giving the text area the window colour makes it look like a label instead of an
    // input box.
    QPalette palette = txtDescription->palette();
    palette.setColor(QPalette::Base, this->palette().color(QPalette::Window));
    txtDescription->setPalette(palette);
    txtDateTime = dialogparts::ReadOnlyField(this, FieldWidth, DateTimeDesign);
    cmdClose = new QPushButton(CloseText, this);
    cmdClose->setDefault(true);

    auto *fields = new QFormLayout;
    fields->addRow(DatabaseLabel, txtDatabase);
    fields->addRow(ErrorCodeLabel, txtErrorCode);
    fields->addRow(DescriptionLabel, txtDescription);
    fields->addRow(DateTimeLabel, txtDateTime);
    auto *top = new QHBoxLayout;
    top->addWidget(imgError, 0, Qt::AlignTop);
    top->addSpacing(8);
    top->addLayout(fields);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace zemclient
