#pragma once

// What several pages of the backup wizard share: the read-only text box that passes its keys
// to the frame, the summary document and the transferred-size line.

#include "wizards/common/WizardPage.h"

class QLabel;

namespace platform::controls {
class RichTextBox;
}
namespace zemstatus {
class ProgressBar;
}

namespace zembackup {

class WizardData;

namespace BackupPage {

// Twips 120 and 240 at 96 dpi.
constexpr int Gap = 8;
constexpr int DoubleGap = 16;

// A read-only rich-text box on the page whose keys go to the page's frame.
platform::controls::RichTextBox *NewTextBox(zemwizcommon::WizardPage *page);
// The box shows the summary of the chosen backup settings.
void ShowSummary(platform::controls::RichTextBox *box, WizardData &data);
// The bar at the percentage and the label with the transferred size.
void ShowTransferred(zemstatus::ProgressBar *bar, QLabel *label, WizardData &data,
                     qint32 percent, qint32 transferredPages);
// A bold label.
QLabel *NewBoldLabel(QWidget *parent);

} // namespace BackupPage
} // namespace zembackup
