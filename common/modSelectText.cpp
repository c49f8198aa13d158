/*
 * Selects a line edit's text from the front, which leaves the cursor at its end.
 */
#include "common/modSelectText.h"

#include <QLineEdit>

namespace zemcommon::modSelectText {

void SelectAllText(QLineEdit *textBox)
{
    if (textBox)
        textBox->setSelection(0, int(textBox->text().size()));
}

} // namespace zemcommon::modSelectText
