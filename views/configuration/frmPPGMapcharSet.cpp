/*
 * Runs the dialog that creates, edits or copies a mapchar set. Each entry point goes through Run,
 * which prepares the page, shows it and reports whether it was left without Cancel. Two pointers
 * carry the mode: a target means edit, a source means copy, and neither means new. On OK, SaveSet
 * writes code type and grid into the target or a newly added set and saves it; a new set is held
 * in m_newSet and handed to the caller afterwards.
 */
#include "views/configuration/frmPPGMapcharSet.h"

#include "assets/ResourceConstants.h"
#include "objects/configuration/MapcharSet.h"
#include "objects/configuration/MapcharSets.h"
#include "objects/session/Database.h"
#include "platform/basic/Basic.h"
#include "views/configuration/ctlMapChar.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace zemviews {

namespace {

const QString DesignCaption = QStringLiteral("Mapchar Set");
const QString CaptionBase = QStringLiteral("Mapchar Set Properties");
const QString CaptionNew = QStringLiteral(" - New Mapchar Set");
const QString CaptionCopy = QStringLiteral(" - New Mapcharset");
const QString LabelMapchar = QStringLiteral("&Mapchar:");
const QString TypeAscii = QStringLiteral("ASCII");
const QString TypeUnicode = QStringLiteral("UNICODE");
const QString DuplicateText = QStringLiteral(
    "A mapchar set with the name you specified already exists. Specify a different name.");
const QString DuplicateTitle = QStringLiteral("Error Creating Mapchar Set");

} // namespace

frmPPGMapcharSet::frmPPGMapcharSet(QWidget *parent)
    : CharSetPage({QStringLiteral("frmPPGMapcharSet"), QStringLiteral("picMapcharSet"),
                   DesignCaption, CaptionBase, CaptionNew, CaptionCopy,
                   zemassets::zemResImg32MapcharSet, DuplicateText, DuplicateTitle},
                  parent)
{
    cmbType()->setMinimumContentsLength(9);
    m_ctrMapchar = new ctlMapChar(PageContainer());
    AddRow(LabelMapchar, m_ctrMapchar, Qt::AlignTop, {});
    FinishPage();

    connect(cmbType(), &QComboBox::currentIndexChanged, this, &frmPPGMapcharSet::cmbType_Click);
    connect(m_ctrMapchar, &CharSetGrid::Change, this, &frmPPGMapcharSet::MarkChanged);
}

frmPPGMapcharSet::~frmPPGMapcharSet() = default;

bool frmPPGMapcharSet::NewMapcharSet(std::shared_ptr<zemobjects::Database> db,
                                     std::shared_ptr<zemobjects::MapcharSet> &set)
{
    const bool saved = Run(std::move(db), nullptr, nullptr);
    // Stays null when the page is cancelled or the save failed, because Prepare clears m_newSet
    // and SaveSet clears it after a failure.
    set = m_newSet;
    return saved;
}

bool frmPPGMapcharSet::EditMapcharSet(std::shared_ptr<zemobjects::Database> db,
                                      std::shared_ptr<zemobjects::MapcharSet> &set)
{
    return Run(std::move(db), set, nullptr);
}

bool frmPPGMapcharSet::CopyMapcharSet(std::shared_ptr<zemobjects::Database> db,
                                      std::shared_ptr<zemobjects::MapcharSet> &set)
{
    const bool saved = Run(std::move(db), nullptr, set);
    // The caller's pointer to the source is replaced by the copy, or by null when nothing was
    // saved.
    set = m_newSet;
    return saved;
}

void frmPPGMapcharSet::Prepare(std::shared_ptr<zemobjects::Database> db,
                               std::shared_ptr<zemobjects::MapcharSet> target,
                               std::shared_ptr<zemobjects::MapcharSet> source)
{
    m_database = std::move(db);
    m_target = std::move(target);
    m_source = std::move(source);
    m_newSet.reset();
    SetModeTitle(m_target != nullptr, m_target ? m_target->Name() : QString(), m_source != nullptr);
    FillPage();
}

bool frmPPGMapcharSet::Run(std::shared_ptr<zemobjects::Database> db,
                           std::shared_ptr<zemobjects::MapcharSet> target,
                           std::shared_ptr<zemobjects::MapcharSet> source)
{
    Prepare(std::move(db), std::move(target), std::move(source));
    exec();
    return !Canceled();
}

void frmPPGMapcharSet::ClearPage()
{
    SetChanged(false);
    txtName()->clear();
    {
        // clear() changes the current index, which would otherwise run cmbType_Click in the middle
        // of the reset.
        const QSignalBlocker blocker(cmbType());
        cmbType()->clear();
    }
    m_ctrMapchar->Grid_Clear();
}

void frmPPGMapcharSet::FillPage()
{
    ClearPage();
    {
        // Filling the list is no choice of the user; SelectCodeType raises the click.
        const QSignalBlocker blocker(cmbType());
        cmbType()->addItem(TypeAscii);
        if (m_database && m_database->UNICODE())
            cmbType()->addItem(TypeUnicode);
    }
    if (!m_target) {
        txtName()->setReadOnly(false);
        if (!m_source) {
            // Setting up an empty grid does not set the character width, so it has to come from
            // this selection.
            SelectCodeType(TypeAscii);
            m_ctrMapchar->Grid_Setup(nullptr);
        } else {
            SelectCodeType(m_source->CodeTypeStr());
            m_ctrMapchar->Grid_Setup(m_source.get());
            // A copy counts as changed from the start, before the user has typed anything.
            SetChanged(true);
        }
        SetFirstFocus(txtName());
    } else {
        LockName(m_target->Name());
        SelectCodeType(m_target->CodeTypeStr());
        m_ctrMapchar->Grid_Setup(m_target.get());
        SetFirstFocus(m_ctrMapchar);
    }
    UpdateOKButton();
}

void frmPPGMapcharSet::SelectCodeType(const QString &text)
{
    for (int index = 0; index < cmbType()->count(); ++index) {
        if (cmbType()->itemText(index).compare(text, Qt::CaseInsensitive) != 0)
            continue;
        // Adding the first entry under the blocker already made index 0 current. Choosing ASCII
        // again would emit nothing, so the handler is called directly; UNICODE at index 1 goes
        // through the signal.
        if (index == cmbType()->currentIndex())
            cmbType_Click();
        else
            cmbType()->setCurrentIndex(index);
        return;
    }
}

void frmPPGMapcharSet::cmbType_Click()
{
    const QString selected = cmbType()->currentText();
    // Only an edited set is marked here: a new or copied set has no target whose type could
    // differ.
    if (m_target && m_target->CodeTypeStr() != selected.toUpper())
        SetChanged(true);
    // Sets the cell limits: a mapped code may have 4 hex digits for ASCII and 8 for UNICODE.
    m_ctrMapchar->SetUnicode(selected == TypeUnicode);
    UpdateOKButton();
}

bool frmPPGMapcharSet::SaveSet()
{
    const QString name = platform::basic::Trim(txtName()->text());
    const QString type = cmbType()->currentText();
    const std::shared_ptr<zemobjects::MapcharSets> sets = m_database->MapcharSets();
    std::shared_ptr<zemobjects::MapcharSet> toSave = m_target;
    if (!m_target) {
        // Checked only for a new or copied set, since an edited one keeps its locked name.
        if (sets->Exists(name)) {
            ShowNameTaken();
            return false;
        }
        m_newSet = sets->AddNewSet(name);
        m_newSet->SetName(name);
        toSave = m_newSet;
    }
    toSave->SetCodeTypeStr(type);
    m_ctrMapchar->Grid_PutMapchars(*toSave);
    return SaveWaiting(*m_database, [&] {
        const bool saved = toSave->Save();
        if (!saved && !m_target) {
            // Takes the unsaved set out of the collection again; otherwise a second try with the
            // same name would be stopped by the Exists check above.
            sets->Remove(name);
            m_newSet.reset();
        }
        return saved;
    });
}

bool frmPPGMapcharSet::OKClicked()
{
    return SaveSet();
}

} // namespace zemviews
