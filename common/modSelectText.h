#pragma once

class QLineEdit;

namespace zemcommon::modSelectText {

// Selects the whole text of the text box (start 0, length of the text); null is left alone.
void SelectAllText(QLineEdit *textBox);

} // namespace zemcommon::modSelectText
