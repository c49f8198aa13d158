/*
 * Offers three radio buttons for the log setting to change, enabled by the version of the
 * connected database instance, and records the choice for the wizard. ShowPage works out what is
 * offered, lays the page out and sets the wizard buttons. A click only notes its index in
 * m_selected, and NextClick copies that to the shared LogSettings. Select writes both at once,
 * when the selection has to leave an option that is not offered. One index from 0 to 2 serves the
 * buttons, the labels, m_offered and the setting.
 */
#include "wizards/configurator/pages/ctlWPGLogSettings.h"

#include "controls/label/Label.h"
#include "objects/session/Database.h"
#include "objects/session/Version.h"
#include "wizards/configurator/WizardData.h"
#include "wizards/configurator/pages/ConfigPage_p.h"
#include "wizards/configurator/tasks/LogSettings.h"

#include <QRadioButton>
#include <QResizeEvent>

namespace zemconfigurator {

namespace {

const QString Title = QStringLiteral("Log Settings");
const QString Subtitle = QStringLiteral("Select the type of log setting that you want to set.");
// The order matters: an index into this table is cast to CGWLogSettingConstants, and the stored
// setting is used as an index in return.
const char *const Captions[] = {"Log &Mode", "&Overwrite Mode for the Log Area",
                                "Activate or Deactivate the &Redo Log Management"};
const QString LogModeText = QStringLiteral(
    "You can mirror the log area. If you cannot use hardware-based mirroring for the log area, "
    "we recommend that you use the software-based mirroring setting.");
const QString LogModeOff = QStringLiteral(
    "This feature is only available for database instances with a version lower or equal 7.3 "
    "or greater or equal 7.4.03.");
const QString OverwriteText = QStringLiteral(
    "You can decide to use the database instance without log backups. To use a non-standard "
    "log backup strategy you can set the overwrite mode for the log area.");
const QString OverwriteOff = QStringLiteral(
    "This feature is only available for database instances with a version lower than or equal "
    "to 7.3 or greater than or equal to 7.4.03.");
const QString WriterText = QStringLiteral(
    "In very special situations, you can temporarily deactivate redo log management.");
const QString WriterOff = QStringLiteral("This feature is only available for database instances "
                                         "with a version greater than or equal to 7.4.02.");
constexpr int IndentTwips = 300;
constexpr int OptionGapTwips = 180;

} // namespace

ctlWPGLogSettings::ctlWPGLogSettings(zempagehost::Framework *framework, WizardData *data,
                                     QWidget *parent)
    : WizardPage(framework, parent), m_data(data)
{
    for (int index = 0; index < 3; ++index) {
        optLogSetting[index] = new QRadioButton(QString::fromLatin1(Captions[index]), this);
        lblInfo[index] = ConfigPage::NewLabel(this);
    }
    optLogSetting[0]->setChecked(true);

    for (int index = 0; index < 3; ++index)
        connect(optLogSetting[index], &QRadioButton::clicked, this,
                [this, index] { m_selected = index; });
}

void ctlWPGLogSettings::ShowPage(bool &Cancel)
{
    Cancel = false;
    SetHeader(Title, Subtitle);
    // Has to come before the focus and the buttons are set: it fills m_offered and may move
    // Setting to another option.
    InitPage();
    ArrangeControls();
    SetFocusTarget(optLogSetting[m_data->LogSettings()->Setting]);
    const bool anyOffered = m_offered[0] || m_offered[1] || m_offered[2];
    // Where the release offers none of the settings, there is nothing to go on with.
    SetButtons(Enabled, anyOffered ? Enabled : Disabled, Hidden, Enabled, Hidden);
}

// setChecked() does not emit clicked, so the handler from the constructor does not run here and
// m_selected has to be set by hand.
void ctlWPGLogSettings::Select(int index)
{
    optLogSetting[index]->setChecked(true);
    m_selected = index;
    m_data->LogSettings()->Setting = CGWLogSettingConstants(index);
}

void ctlWPGLogSettings::InitPage()
{
    const qint32 version = m_data->Database()->Version()->Number();
    // The first two options have a gap in the 7.4 line: 7.3 has them, 7.4.02 does not, 7.4.03 has
    // them again. The third starts at 7.4.02, so a release between 7.4.00 and 7.4.01 has none.
    const bool older = version < zemobjects::zemversion74;
    const bool logMode = older || version >= zemobjects::zemVersion7403;
    const bool writer = version >= zemobjects::zemversion7402;
    m_offered = {logMode, logMode, writer};
    lblInfo[0]->SetText(logMode ? LogModeText : LogModeOff);
    lblInfo[1]->SetText(logMode ? OverwriteText : OverwriteOff);
    lblInfo[2]->SetText(writer ? WriterText : WriterOff);
    for (int index = 0; index < 3; ++index)
        optLogSetting[index]->setEnabled(m_offered[index]);

    // One pass is enough, as a moved selection is tested again at the next index. With 7.4.02 and
    // option 0 checked it goes to 1, then to 2, and stays. With nothing offered it wraps from 2 to
    // 0 and the loop ends there.
    for (int index = 0; index < 3; ++index) {
        if (optLogSetting[index]->isChecked() && !m_offered[index])
            Select((index + 1) % 3);
    }
}

void ctlWPGLogSettings::NextClick(bool &Cancel)
{
    Cancel = false;
    m_data->LogSettings()->Setting = CGWLogSettingConstants(m_selected);
}

void ctlWPGLogSettings::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

void ctlWPGLogSettings::ArrangeControls()
{
    const int indent = platform::win::TwipsToPixelsX(IndentTwips);
    int top = 0;
    for (int index = 0; index < 3; ++index) {
        QRadioButton *option = optLogSetting[index];
        option->setGeometry(0, top, width(), option->sizeHint().height());
        // The value returned for one label sets the top of the next option, so longer or more
        // heavily wrapped text pushes the rest down. This is why a resize and a change of text
        // both need a new layout.
        top = ConfigPage::PlaceLabel(lblInfo[index], indent, option->y() + option->height(),
                                     width() - indent)
              + platform::win::TwipsToPixelsY(OptionGapTwips);
    }
}

} // namespace zemconfigurator
