/*
 * Edits, creates or copies a terminal character set on a single property page. The three opening
 * methods differ only in what they pass to Run: a target means edit, a source means copy, neither
 * means new. Prepare stores both and fills the page, and OK leads to SaveSet, which first finds or
 * creates the set in the database's collection and then writes the fields and the grid into it.
 * Once a save was tried, m_target holds the new set even if the save failed, so a second OK goes
 * on with that object instead of adding another.
 */
#include "views/configuration/frmPPGTermcharSet.h"

#include "assets/ResourceConstants.h"
#include "objects/configuration/TermcharSet.h"
#include "objects/configuration/TermcharSets.h"
#include "objects/session/Database.h"
#include "platform/basic/Basic.h"
#include "views/configuration/ctlTermChar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace zemviews {

namespace {

const QString DesignCaption = QStringLiteral("TermcharSet");
const QString CaptionBase = QStringLiteral("Termcharset Properties");
const QString CaptionNew = QStringLiteral(" - New Termcharset");
const QString LabelEnabled = QStringLiteral("&Enabled:");
const QString LabelTermchar = QStringLiteral("&Termchar:");
// The two names are added in this order because the list index is used directly as the code type,
// both when filling the page and when saving.
const QString TypeAscii = QStringLiteral("ASCII");
const QString TypeEbcdic = QStringLiteral("EBCDIC");
const QString DuplicateText = QStringLiteral(
    "A termchar set with the name you specified already exists. Specify a different name.");
const QString DuplicateTitle = QStringLiteral("Error Creating Termchar Set");

// The collection's set under the name (without regard to case), or nullptr.
std::shared_ptr<zemobjects::TermcharSet> HeldSet(const zemobjects::TermcharSets &sets,
                                                 const QString &name)
{
    // A linear search, since the name must match regardless of case: "Latin" finds a set called
    // "LATIN". The result shares ownership, so it stays valid after the set is removed from the
    // collection.
    for (const auto &set : sets) {
        if (set->Name().compare(name, Qt::CaseInsensitive) == 0)
            return set;
    }
    return nullptr;
}

} // namespace

frmPPGTermcharSet::frmPPGTermcharSet(QWidget *parent)
    : CharSetPage({QStringLiteral("frmPPGTermcharSet"), QStringLiteral("picTermcharSet"),
                   DesignCaption, CaptionBase, CaptionNew, CaptionNew,
                   zemassets::zemResImg32TermcharSet, DuplicateText, DuplicateTitle},
                  parent)
{
    cmbType()->addItems({TypeAscii, TypeEbcdic});
    m_chkEnabled = new QCheckBox(PageContainer());
    m_chkEnabled->setObjectName(QStringLiteral("chkEnabled"));
    m_ctrTermChar = new ctlTermChar(PageContainer());
    AddRow(LabelEnabled, m_chkEnabled, {}, Qt::AlignLeft);
    AddRow(LabelTermchar, m_ctrTermChar, Qt::AlignTop, {});
    // Called after both rows are added, as it closes the layout of the page.
    FinishPage();

    // activated reports only choices by the user, so setting the index in ClearPage and FillPage
    // does not mark the page as changed.
    connect(cmbType(), &QComboBox::activated, this, &frmPPGTermcharSet::cmbType_Click);
    connect(m_ctrTermChar, &CharSetGrid::Change, this, &frmPPGTermcharSet::MarkChanged);
    connect(m_chkEnabled, &QCheckBox::clicked, this, &frmPPGTermcharSet::MarkChanged);
}

frmPPGTermcharSet::~frmPPGTermcharSet() = default;

bool frmPPGTermcharSet::NewTermcharSet(std::shared_ptr<zemobjects::Database> db,
                                       std::shared_ptr<zemobjects::TermcharSet> &set)
{
    const bool saved = Run(std::move(db), nullptr, nullptr);
    // Read after the dialog closes, because SaveSet creates the set. It can be non-null with a
    // false result: a save failed and the user then cancelled.
    set = m_target;
    return saved;
}

bool frmPPGTermcharSet::EditTermcharSet(std::shared_ptr<zemobjects::Database> db,
                                        std::shared_ptr<zemobjects::TermcharSet> &set)
{
    // Run gets its own pointer to the set, so the caller's stays as it was.
    return Run(std::move(db), set, nullptr);
}

bool frmPPGTermcharSet::CopyTermcharSet(std::shared_ptr<zemobjects::Database> db,
                                        std::shared_ptr<zemobjects::TermcharSet> &set)
{
    // The source goes in as the third argument and the target stays null, so the page is filled
    // from the source but SaveSet treats the entry as new.
    const bool saved = Run(std::move(db), nullptr, set);
    set = m_target;
    return saved;
}

void frmPPGTermcharSet::Prepare(std::shared_ptr<zemobjects::Database> db,
                                std::shared_ptr<zemobjects::TermcharSet> target,
                                std::shared_ptr<zemobjects::TermcharSet> source)
{
    m_database = std::move(db);
    m_target = std::move(target);
    m_source = std::move(source);
    // Uses the members, since the parameters were moved from just above.
    SetModeTitle(m_target != nullptr, m_target ? m_target->Name() : QString(), m_source != nullptr);
    FillPage();
}

bool frmPPGTermcharSet::Run(std::shared_ptr<zemobjects::Database> db,
                            std::shared_ptr<zemobjects::TermcharSet> target,
                            std::shared_ptr<zemobjects::TermcharSet> source)
{
    Prepare(std::move(db), std::move(target), std::move(source));
    exec();
    return !Canceled();
}

// Resets the page to an empty, unchanged ASCII set that is not enabled, so FillPage has to set
// only what differs.
void frmPPGTermcharSet::ClearPage()
{
    SetChanged(false);
    txtName()->clear();
    cmbType()->setCurrentIndex(zemobjects::zemTermcharCodeTypeASCII);
    m_chkEnabled->setChecked(false);
    m_ctrTermChar->Grid_Clear();
}

// Fills the page for the mode given by m_target and m_source. Only a set without a target gets an
// editable name; an existing one keeps the name it is stored under.
void frmPPGTermcharSet::FillPage()
{
    ClearPage();
    if (!m_target) {
        txtName()->setReadOnly(false);
        txtName()->setBackgroundRole(QPalette::Base);
        if (m_source) {
            cmbType()->setCurrentIndex(m_source->CodeType());
            m_ctrTermChar->Grid_Setup(*m_source);
            // A copy counts as changed from the start, since none of its content is stored under
            // the new name yet. The source's enabled state is not taken over; the box stays
            // unchecked.
            SetChanged(true);
        } else {
            // The captioned rows of all entries, as for an existing set.
            m_ctrTermChar->Grid_Setup(zemobjects::TermcharSet());
        }
        SetFirstFocus(txtName());
    } else {
        LockName(m_target->Name());
        cmbType()->setCurrentIndex(m_target->CodeType());
        m_chkEnabled->setChecked(m_target->Enabled());
        m_ctrTermChar->Grid_Setup(*m_target);
        SetFirstFocus(m_ctrTermChar);
    }
    UpdateOKButton();
}

void frmPPGTermcharSet::cmbType_Click()
{
    // Only a difference from the stored type sets the mark, and choosing the old type again does
    // not take it back.
    if (m_target && cmbType()->currentIndex() != m_target->CodeType())
        SetChanged(true);
    UpdateOKButton();
}

// Makes room for the name and adds a set under it. A name that is on the server is refused with a
// message and nullptr.
std::shared_ptr<zemobjects::TermcharSet> frmPPGTermcharSet::NewSetNamed(const QString &name)
{
    const std::shared_ptr<zemobjects::TermcharSets> sets = m_database->TermcharSets();
    if (const auto held = HeldSet(*sets, name)) {
        // A set dropped or never saved since the last reload is only a stale entry.
        if (held->OnServer()) {
            ShowNameTaken();
            return nullptr;
        }
        // The old entry has to go before the new one is added, so that the collection does not
        // hold two sets under one name.
        sets->RemoveSet(held->Name());
    }
    return sets->AddNewSet(name);
}

// Brings the entry into a set of the collection and saves it; false means that the name was taken
// or the save failed.
bool frmPPGTermcharSet::SaveSet()
{
    const QString name = platform::basic::Trim(txtName()->text());
    const auto type = static_cast<zemobjects::TermcharCodeTypeConstants>(cmbType()->currentIndex());
    const bool enabled = m_chkEnabled->isChecked();
    // compare gives 0 for equal names, so a nonzero result means a different one. If saving "A"
    // failed and the name is now "B", the set "A" is removed and "B" is added; if it is now "a",
    // the same set is kept and only SetName changes the spelling.
    if (!m_target || (!m_target->OnServer() && m_target->Name().compare(name, Qt::CaseInsensitive))) {
        // A new set, or one whose first save failed and whose name has changed since: the
        // collection keys it by the name it is saved under.
        if (m_target)
            m_database->TermcharSets()->RemoveSet(m_target->Name());
        m_target = NewSetNamed(name);
        // m_target is null again here, so the next OK starts as for a new set.
        if (!m_target)
            return false;
    }
    m_target->SetName(name);
    m_target->SetCodeType(type);
    m_target->SetEnabled(enabled);
    // The grid keeps its edits to itself until now; they must be in the set before Save runs.
    m_ctrTermChar->Grid_PutTermchars(*m_target);
    return SaveWaiting(*m_database, [this] { return m_target->Save(); });
}

bool frmPPGTermcharSet::OKClicked()
{
    return SaveSet();
}

} // namespace zemviews
