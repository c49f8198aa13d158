/*
 * Lets the user pick an instance type for the release in the wizard's template and writes it back
 * there. ShowPage runs InitPage only while the wizard's init flag is unset, then lays out the
 * controls, so a choice survives paging back and forth. One set of six radio buttons serves three
 * layouts: six options below 7.5, three for 7.5 and two from 7.6 on, with the rest hidden. The
 * option index links captions, enabled states, description ids and the constants that NextClick
 * stores, so their orders must agree. Checking an option runs optInstType_Click, which fills the
 * scrolling description.
 */
#include "wizards/installer/ctlWPGInstanceType.h"

#include "assets/Resource.h"
#include "controls/label/Label.h"
#include "controls/pagehost/Framework.h"
#include "objects/session/Version.h"
#include "platform/win/Twips.h"
#include "settings/InstallTemplate.h"
#include "wizards/installer/Wizard.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace zeminstaller {

namespace {
const QString TitleText = QStringLiteral("Instance Type");
const QString SubtitleText = QStringLiteral("Select the instance type.");
const QString DescriptionCaption = QStringLiteral("Description");
const QString InfoText = QStringLiteral(
    "<img 0> <li>Select an instance type for the database instance of version <b>%1</b>.");
// The position is the option index below 7.5. EnabledRow::enabled, Before75 in NextClick and the
// ids from 2001 up use the same order, so an entry moved here has to move there too.
const QString CaptionsBefore75[6] = {
    QStringLiteral("Pelox OLTP"),  QStringLiteral("Ambrel"),
    QStringLiteral("Pelox Kivora"), QStringLiteral("Pelox OLAP"),
    QStringLiteral("Pelox OLAP Archive"), QStringLiteral("Pelox Talven"),
};
const QString OLTPText = QStringLiteral("OLTP");
const QString AmbrelText = QStringLiteral("Ambrel");
const QString ArchiveText = QStringLiteral("Archive");
// One picture for each of the first four options; the last two have none, which is why the loops
// over imgInstType stop at 4.
constexpr int Images[4] = {158, 159, 160, 161};
constexpr int OptionLeft = 24;    // pixels: right of the images
constexpr int OptionGap = 4;      // pixels between the options
constexpr int FrameGap = 120;     // twips
constexpr int PaneLeft = 120;     // twips inside the frame
constexpr int PaneTop = 240;
constexpr int LabelMargin = 16;   // pixels: room for the scroll bar
constexpr qint32 DescriptionLineSpace = 15;

// Enabled states of the six options below 7.5, by release.
struct EnabledRow
{
    // Inclusive, so the upper bound of one row can be the lower bound of the next without a gap.
    qint32 from;
    qint32 below; // exclusive
    std::array<bool, 6> enabled;
};
constexpr qint32 Version740100 = zemobjects::zemVersion7401;
constexpr qint32 Version740200 = zemobjects::zemversion7402;
constexpr EnabledRow EnabledBefore75[] = {
    {0, zemobjects::zemversion73, {true, true, true, true, false, false}},
    {zemobjects::zemversion73, zemobjects::zemversion74, {true, false, true, true, false, true}},
    {Version740100, Version740100 + 1, {false, true, false, false, false, false}},
    // The releases of 7.4 before 7.4.03 other than 7.4.01.00 are treated as 7.4.02.00.
    {zemobjects::zemversion74, zemobjects::zemVersion7403, {true, true, false, false, false, false}},
    {zemobjects::zemVersion7403, zemobjects::zemVersion7404, {true, true, true, true, false, true}},
    {zemobjects::zemVersion7404, zemobjects::zemVersion75, {true, true, true, true, true, true}},
};

// Ids 2001 to 2006 belong to the six options below 7.5, 2007 to 2009 to the three of 7.5.
// optInstType_Click computes them from the option index, so each group has to stay consecutive.
struct Description
{
    int id;
    const char16_t *text;
};
constexpr Description Descriptions[] = {
    {2001, u"Pelox OLTP is a database instance type of the Pelox database system. Pelox is a "
           u"relational database system that was developed for OLTP (Online Transaction "
           u"Processing). The database system is optimized to process individual transactions "
           u"fast in environments with a high number of users and large databases."},
    {2002, u"Supply chain management needs large volumes of data that are permanently available "
           u"and can be changed at any time.<br>Ambrel is an addition to the Pelox OLTP "
           u"relational database system that maps data structures and flows such as networks "
           u"and relationships more easily and more effectively. Ambrel is object-oriented and, "
           u"unlike Pelox OLTP, keeps its data in main memory."},
    {2003, u"Much data is unstructured, such as videos or XML documents, and does not fit into "
           u"relational tables.<br>Pelox Kivora is built on the Pelox OLTP relational database "
           u"system and processes as much of this data as possible outside the OLTP database, "
           u"which improves the performance of the Pelox OLTP database."},
    {2004, u"OLAP technologies allow flexible analyses from many business perspectives on a "
           u"multi-dimensional data model that is built from relational tables.<br>Unlike "
           u"Pelox OLTP systems, a data warehouse system is configured to format large "
           u"quantities of historical and operative data with acceptable response times."},
    {2005, u"OLAP technologies allow flexible analyses from many business perspectives on a "
           u"multi-dimensional data model that is built from relational tables.<br>Unlike "
           u"Pelox OLTP systems, a data warehouse system is configured to format large "
           u"quantities of historical and operative data with acceptable response times."},
    {2006, u"Internet catalog applications must find a few hits among a great many product "
           u"descriptions. Pelox Talven enhances the functions of a Pelox OLTP instance for "
           u"this.<br>A search engine that is integrated into the Pelox OLTP relational "
           u"database system indexes product descriptions (long texts) and searches them for "
           u"terms: exact, phrase, fuzzy and linguistic search."},
    {2007, u"Quenz is a relational database system that was developed for OLTP (Online "
           u"Transaction Processing). This database instance type is optimized to process "
           u"individual transactions fast in environments with a high number of users and "
           u"large databases."},
    {2008, u"The instance type Ambrel is used only in Varn applications.<br>Ambrel is an "
           u"enhancement of the relational database system Quenz for an easier and more "
           u"effective representation of data structures and data streams such as networks "
           u"and relationships. It is object-oriented and, unlike Quenz, works with its data "
           u"only in main memory when the system is configured optimally.<br>Supply chain "
           u"management relies on Ambrel because its large volumes of data must stay "
           u"accessible and modifiable at all times."},
    {2009, u"To keep the production system fast, the data of completed periods is regularly "
           u"moved out of it.<br>The instance type Archive keeps that data in a second system "
           u"beside the production system, with direct access, and stores it more cheaply on "
           u"mass storage. Special archive volumes are linked to a storage management system "
           u"with tape or CD robots. Tables that are stored there get a specific attribute "
           u"when they are created, and a group of DML commands accesses their data. "
           u"Secondary keys can be created, but they are stored in the standard volumes, not "
           u"in the archive volumes.<br>The type suits warehouse databases with very large "
           u"amounts of data."},
};
} // namespace

QString ctlWPGInstanceType::DescriptionText(int id)
{
    for (const Description &entry : Descriptions) {
        if (entry.id == id)
            return QString::fromUtf16(entry.text);
    }
    return QString();
}

// Builds the controls once, whatever the release; InitPage sets captions and visibility later. No
// option is checked here, so the toggled handlers cannot run before lblDescription and
// scbDescription, which they use, exist.
ctlWPGInstanceType::ctlWPGInstanceType(zempagehost::Framework *framework, Wizard *wizard,
                                       QWidget *parent)
    : WizardPage(framework, parent)
    , m_wizard(wizard)
{
    auto *group = new QButtonGroup(this);
    for (int index = 0; index < 6; ++index) {
        optInstType[index] = new QRadioButton(CaptionsBefore75[index], this);
        group->addButton(optInstType[index], index);
        // toggled fires for the option that loses the check as well as for the one that gets it.
        // Only the latter may set the description, or the text of the old option could end up on
        // show.
        connect(optInstType[index], &QRadioButton::toggled, this, [this, index](bool on) {
            if (on)
                optInstType_Click(index);
        });
    }
    {
        const zemassets::Resource resource;
        for (int index = 0; index < 4; ++index) {
            imgInstType[index] = new QLabel(this);
            imgInstType[index]->setPixmap(resource.Image16(Images[index]));
        }
    }
    lblInfo = new zemlabel::Label(this);
    lblInfo->SetAppearance(zemlabel::aprFlat);
    lblInfo->SetAutoHeight(true);
    fraDescription = new QGroupBox(DescriptionCaption, this);
    scbDescription = new QScrollArea(fraDescription);
    scbDescription->setFrameShape(QFrame::NoFrame);
    scbDescription->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scbDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The scroll area then leaves the label's size alone, so its width has to be set by hand, in
    // optInstType_Click and ArrangeControls.
    scbDescription->setWidgetResizable(false);
    lblDescription = new zemlabel::Label;
    lblDescription->SetAppearance(zemlabel::aprFlat);
    lblDescription->SetAutoHeight(true);
    lblDescription->SetLineSpace(DescriptionLineSpace);
    // The label was created without a parent, because setWidget makes the scroll area its owner.
    scbDescription->setWidget(lblDescription);

    for (int index = 0; index < 5; ++index)
        setTabOrder(optInstType[index], optInstType[index + 1]);
}

// Reads the template at each call instead of keeping a copy, so the page works with the version
// that the template holds at that moment. The template must have a version by then.
qint32 ctlWPGInstanceType::VersionNumber() const
{
    return m_wizard->Template()->Version()->Number();
}

void ctlWPGInstanceType::ShowPage(bool &Cancel)
{
    Cancel = false;
    if (Framework()) {
        Framework()->SetHeaderTitle(TitleText);
        Framework()->SetHeaderSubtitle(SubtitleText);
    }
    if (!m_wizard->InitInstanceType())
        InitPage();
    // Has to follow InitPage, because new captions change the size hints and hidden options give
    // up their rows.
    ArrangeControls();
    QRadioButton *focus = optInstType[0];
    for (QRadioButton *option : optInstType) {
        if (option->isChecked())
            focus = option;
    }
    SetFocusTarget(focus);
    SetButtons(2, 2, 0, 2);
}

void ctlWPGInstanceType::InitPage()
{
    const auto tpl = m_wizard->Template();
    const qint32 version = VersionNumber();
    const qint32 type = tpl->InstanceType();
    if (version >= zemobjects::zemVersion76) {
        // Any type but intInstanceTypeAmbrel ends up at option 0, so a stored
        // intInstanceTypeArchive becomes the first option here.
        optInstType[type == zemsettings::intInstanceTypeAmbrel ? 1 : 0]->setChecked(true);
        const QString captions[2] = {OLTPText, AmbrelText};
        for (int index = 0; index < 6; ++index) {
            if (index < 2) {
                optInstType[index]->setText(captions[index]);
                // Set again on each run, since an earlier run for a release below 7.5 may have
                // disabled the option.
                optInstType[index]->setEnabled(true);
            }
            optInstType[index]->setVisible(index < 2);
        }
        for (int index = 0; index < 4; ++index)
            imgInstType[index]->setVisible(index < 2);
    } else if (version >= zemobjects::zemVersion75) {
        int selected = 0;
        if (type == zemsettings::intInstanceTypeAmbrel)
            selected = 1;
        else if (type == zemsettings::intInstanceTypeArchive)
            selected = 2;
        optInstType[selected]->setChecked(true);
        const QString captions[3] = {OLTPText, AmbrelText, ArchiveText};
        for (int index = 0; index < 6; ++index) {
            if (index < 3) {
                optInstType[index]->setText(captions[index]);
                optInstType[index]->setEnabled(true);
            }
            optInstType[index]->setVisible(index < 3);
        }
        for (int index = 0; index < 4; ++index)
            imgInstType[index]->setVisible(index < 3);
    } else {
        // The index type - 1 is right only as long as the constants run consecutively from 1 in
        // the order of Before75. A type outside the range checks option 0, which keeps the index
        // inside the array.
        const bool known = type >= zemsettings::intInstanceTypeOLTP
                           && type <= zemsettings::intInstanceTypeTalven;
        optInstType[known ? type - 1 : 0]->setChecked(true);
        for (int index = 0; index < 6; ++index) {
            optInstType[index]->setText(CaptionsBefore75[index]);
            optInstType[index]->setVisible(true);
        }
        for (QLabel *image : imgInstType)
            image->setVisible(true);
        // The rows meet end to end, so a version from 0 up to 7.5 finds one. Release 7.3 fails the
        // first row, whose upper bound is exclusive, and takes the second, which disables options
        // 1 and 4.
        for (const EnabledRow &row : EnabledBefore75) {
            if (version < row.from || version >= row.below)
                continue;
            for (int index = 0; index < 6; ++index)
                optInstType[index]->setEnabled(row.enabled[index]);
            break;
        }
        // Option 1 is the only one enabled in this release, so the selection moves there whatever
        // type the template holds. NextClick looks at the check, not at the enabled state.
        if (version == Version740100)
            optInstType[1]->setChecked(true);
    }
    lblInfo->SetText(InfoText.arg(tpl->Version()->Text()));
    // Keeps later visits from replacing the user's choice with the template's type. Until the flag
    // is cleared, the options are not rebuilt, even for another version.
    m_wizard->SetInitInstanceType(true);
}

void ctlWPGInstanceType::NextClick(bool &Cancel)
{
    Cancel = false;
    using namespace zemsettings;
    constexpr InstallTemplateInstanceTypeConstants From75[3]
        = {intInstanceTypeOLTP, intInstanceTypeAmbrel, intInstanceTypeArchive};
    // The same index can mean different types, so the two tables cannot be merged: option 2 stores
    // intInstanceTypeKivora below 7.5 but intInstanceTypeArchive from 7.5 on.
    constexpr InstallTemplateInstanceTypeConstants Before75[6]
        = {intInstanceTypeOLTP,  intInstanceTypeAmbrel,      intInstanceTypeKivora,
           intInstanceTypeOLAP, intInstanceTypeOLAPArchive, intInstanceTypeTalven};
    const bool from75 = VersionNumber() >= zemobjects::zemVersion75;
    for (int index = 0; index < 6; ++index) {
        if (!optInstType[index]->isChecked())
            continue;
        if (!from75)
            m_wizard->Template()->SetInstanceType(Before75[index]);
        else if (index < 3)
            m_wizard->Template()->SetInstanceType(From75[index]);
        // The options exclude each other, so the search can end at the first checked one. From 7.5
        // on, an index above 2 leaves the template's type as it was.
        return;
    }
}

// Turns the option index into a description id: option 2 gives 2003 on 7.4 and 2009 on 7.5. From
// 7.5 on, options 3 to 5 give 0, which clears the text.
void ctlWPGInstanceType::optInstType_Click(int index)
{
    int id = 0;
    if (VersionNumber() >= zemobjects::zemVersion75)
        id = index < 3 ? 2007 + index : 0;
    else
        id = 2001 + index;
    if (id == 0) {
        lblDescription->SetText(QString());
    } else {
        // The width is set before the text, because the height the label needs depends on where
        // its lines break. A viewport narrower than LabelMargin gives width 0, not a negative one.
        lblDescription->resize(qMax(0, scbDescription->viewport()->width() - LabelMargin), 16);
        lblDescription->SetText(DescriptionText(id));
        lblDescription->Refresh();
    }
    // The scroll area follows the label's size: its range fits the text.
}

void ctlWPGInstanceType::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

// Stacks the options on the left and gives the rest of the width to the description. With two
// visible options whose hints are 20 pixels high, the rows start at 0 and 24, top ends at 48 and
// lblInfo goes to 52.
void ctlWPGInstanceType::ArrangeControls()
{
    int optionWidth = 0;
    int top = 0;
    for (int index = 0; index < 6; ++index) {
        QRadioButton *option = optInstType[index];
        const QSize hint = option->sizeHint();
        // Hidden options count as well, so the column is as wide as the widest of the six
        // captions.
        optionWidth = qMax(optionWidth, hint.width());
        option->setGeometry(OptionLeft, top, hint.width(), hint.height());
        if (index < 4) {
            const QSize image = imgInstType[index]->sizeHint();
            imgInstType[index]->setGeometry(0, top + (hint.height() - image.height()) / 2,
                                            image.width(), image.height());
        }
        // isVisibleTo tells whether the option would show once the page does. isVisible is false
        // for all of them while the page itself is hidden, and the rows would then collapse onto
        // each other. A hidden option leaves top alone, so the next one takes its row.
        if (option->isVisibleTo(this))
            top += hint.height() + OptionGap;
    }
    const int frameLeft = OptionLeft + optionWidth + platform::win::TwipsToPixelsX(FrameGap);
    lblInfo->setGeometry(0, top + OptionGap, qMax(0, frameLeft - OptionGap), lblInfo->height());
    lblInfo->Refresh();
    fraDescription->setGeometry(frameLeft, 0, qMax(0, width() - frameLeft), height());
    // Inside the frame's own border and caption, the pane keeps its margins.
    const QRect inner = fraDescription->contentsRect();
    const int margin = platform::win::TwipsToPixelsX(PaneLeft) / 2;
    // The larger value wins, so a frame caption in a tall font cannot run into the pane.
    const int paneTop = qMax(platform::win::TwipsToPixelsY(PaneTop), inner.top() + margin);
    scbDescription->setGeometry(inner.left() + margin, paneTop,
                                qMax(0, inner.width() - 2 * margin),
                                qMax(0, inner.bottom() - margin - paneTop));
    // Only a changed width calls for a new layout. An empty label can wait, as optInstType_Click
    // sets the width itself before the next text.
    const int labelWidth = qMax(0, scbDescription->viewport()->width() - LabelMargin);
    if (lblDescription->width() != labelWidth && !lblDescription->Text().isEmpty()) {
        lblDescription->resize(labelWidth, lblDescription->height());
        lblDescription->Refresh();
    }
}

} // namespace zeminstaller
