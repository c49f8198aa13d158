/*
 * Asks how to go on when a medium in the backup history does not match the server's definition, or
 * the server has none. CheckMedium drives it: it sets m_options, turns the MediumDifference into
 * label markup, lets ArrangeControls work out the height, runs the dialog and reads the radio
 * buttons. ArrangeControls also runs on each resize, so it must not resize the dialog itself, and
 * it relies on m_options being set before it measures.
 */
#include "wizards/recovery/frmCheckMedium.h"

#include "assets/Resource.h"
#include "controls/label/Label.h"
#include "controls/label/LabelMarkup.h"
#include "objects/backup/Medium.h"
#include "wizards/recovery/WizardData.h"

#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>

namespace zemrecovery {

namespace {
using namespace zemobjects;

constexpr int Margin = 8; // 120 twips
constexpr int Space = 16; // 240 twips
constexpr int ButtonWidth = 80;
constexpr int DialogWidth = 480;

// A type outside the table gives an empty text instead of an index past its end: 1 gives
// "Incremental Data", while -1 and 4 give nothing.
QString BackupTypeDisplay(int type)
{
    static const char *const Texts[] = {"Complete Data", "Incremental Data", "Log", "Unknown"};
    return type >= 0 && type < 4 ? QString::fromLatin1(Texts[type]) : QString();
}

QString DeviceTypeDisplay(int type)
{
    static const char *const Texts[] = {"File", "Tape", "Pipe", "Unknown"};
    return type >= 0 && type < 4 ? QString::fromLatin1(Texts[type]) : QString();
}

// Names, tool types and locations pass through here before they are joined to tags, so that their
// characters are not read as label markup.
QString Literal(const QString &text)
{
    return zemlabel::LabelMarkup::Literal(text);
}

// The picture number follows the AddImage calls of the constructor, counted from 1, so 3 is the
// Message16 picture.
QString Mark(bool marked)
{
    return marked ? QStringLiteral("<img 3> ") : QString();
}

QString DefinitionBlock(const Medium &medium, const MediumDifference &d)
{
    QString text = Mark(d.wrongBackupType) + QStringLiteral("Backup Type:<xp 144>")
                   + BackupTypeDisplay(medium.BackupType(0)) + QStringLiteral("<br>")
                   + Mark(d.wrongDeviceType) + QStringLiteral("Device Type:<xp 144>")
                   + DeviceTypeDisplay(medium.DeviceType(0)) + QStringLiteral("<br>")
                   + Mark(d.wrongToolType) + QStringLiteral("Tool Type:<xp 144>")
                   + Literal(medium.ToolType(0)) + QStringLiteral("<br>");
    // One mark stands for three differences, because the type, the number of devices and the
    // locations all show in the device lines. It stands before the heading and not before a single
    // device.
    const QString location = Mark(d.wrongType || d.wrongParallel || d.wrongLocation);
    if (medium.IsParallel()) {
        text += location + QStringLiteral("Devices/Files:<br>");
        // The shown number starts at 1 but Location counts from 0: with a ParallelCount of 3, the
        // lines #1 to #3 read Location(0) to Location(2).
        for (qint32 i = 1; i <= medium.ParallelCount(); ++i)
            text += QStringLiteral("Device/File #") + QString::number(i)
                    + QStringLiteral(":<xp 144>") + Literal(medium.Location(i - 1))
                    + QStringLiteral("<br>");
    } else {
        text += location + QStringLiteral("Device/File:<xp 144>") + Literal(medium.Location(0))
                + QStringLiteral("<br>");
    }
    return text;
}
} // namespace

frmCheckMedium::frmCheckMedium(zemassets::Resource *resource, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Check Medium Defintion"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    lblInfo = new zemlabel::Label(this);
    lblInfo->SetBackStyle(0);
    lblInfo->SetAutoHeight(true);
    // The order of these calls fixes the numbers in the markup: a picture inserted before the
    // others would shift img 1 and img 3. Without a resource no picture is added.
    if (resource) {
        lblInfo->AddImage(resource->Message22(3).value<QPixmap>());
        lblInfo->AddImage(resource->Message22(1).value<QPixmap>());
        lblInfo->AddImage(resource->Message16(3).value<QPixmap>());
    }
    optCreate
        = new QRadioButton(QStringLiteral("Create a temporary medium to use for recovey."), this);
    optChange = new QRadioButton(
        QStringLiteral("Change the existing medium definition as defined in the backup history."),
        this);
    optNothing
        = new QRadioButton(QStringLiteral("Do nothing. Use the existing medium definition."), this);
    optCreate->setChecked(true);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(DialogWidth, 300);
}

// A missing existing definition is treated like notExists, so the comparison below can dereference
// it. A missing history medium leaves an empty name and an empty block. Both blocks get the same
// difference, so the marks stand at the same rows in each.
QString frmCheckMedium::InfoText(const MediumDifference &d)
{
    const QString name = d.medium ? Literal(d.medium->Name()) : QString();
    if (d.notExists || !d.existing)
        return QStringLiteral("<img 1><xm 12><ym 4><li>") + QStringLiteral("The specified medium '")
               + name + QStringLiteral("' in the backup history was not found.<br>")
               + QStringLiteral("Choose OK to create the medium and continue recovery.");
    return QStringLiteral("<img 1><xm 12><ym 4><li>")
           + QStringLiteral("The definition of the specified medium '") + name
           + QStringLiteral("' in the backup history ")
           + QStringLiteral("was different to the definition of the existing medium.<br>")
           + QStringLiteral("<br>") + QStringLiteral("Medium definition from backup history:<br>")
           + (d.medium ? DefinitionBlock(*d.medium, d) : QString()) + QStringLiteral("<br>")
           + QStringLiteral("Existing medium definition:<br>") + DefinitionBlock(*d.existing, d)
           + QStringLiteral("<br>")
           + QStringLiteral("To continue recovery choose an option below:");
}

bool frmCheckMedium::CheckMedium(const MediumDifference &difference, bool &bCreate, bool &bChange,
                                 bool &bNothing)
{
    // The same condition as in InfoText, so the options appear just with the text that asks the
    // user to choose one.
    m_options = !(difference.notExists || !difference.existing);
    lblInfo->SetText(InfoText(difference));
    for (QRadioButton *option : {optCreate, optChange, optNothing})
        option->setVisible(m_options);
    resize(width(), 1);
    // The needed height depends on the width, the text and m_options but not on the current
    // height, so the value measured at height 1 still holds after the next resize.
    const int needed = ArrangeControls();
    resize(width(), needed);
    if (exec() != QDialog::Accepted)
        return false;
    // The buttons share one parent, so Qt keeps them exclusive and one of the three values becomes
    // true. Without options the caller's values stay as they were.
    if (m_options) {
        bCreate = optCreate->isChecked();
        bChange = optChange->isChecked();
        bNothing = optNothing->isChecked();
    }
    return true;
}

int frmCheckMedium::ArrangeControls()
{
    const int inner = qMax(0, width() - 2 * Margin);
    // The 20 is only a starting height: the label has auto height, and its real height for this
    // width is read after Refresh.
    lblInfo->setGeometry(Margin, Margin, inner, 20);
    lblInfo->Refresh();
    int top = Margin + lblInfo->height() + Space;
    if (m_options) {
        for (QRadioButton *option : {optCreate, optChange, optNothing}) {
            const int h = option->sizeHint().height();
            option->setGeometry(Margin, top, inner, h);
            top += h + Margin;
        }
        // The last option has already added Margin, so this fills the gap before the buttons up to
        // Space: 8 + 8 = 16.
        top += Space - Margin;
    }
    const int h = cmdOK->sizeHint().height();
    // At a width of 480 Cancel starts at 392 and OK at 312, directly to its left.
    cmdCancel->setGeometry(width() - Margin - ButtonWidth, top, ButtonWidth, h);
    cmdOK->setGeometry(width() - 2 * (Margin + ButtonWidth) + Margin, top, ButtonWidth, h);
    return top + h + Margin;
}

void frmCheckMedium::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ArrangeControls();
}

} // namespace zemrecovery
