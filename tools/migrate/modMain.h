#pragma once

#include <QString>

// The start of the update tool: one question, the target file, the export and its report.
namespace zemmigrate::modMain {

// Runs the tool from start to end; no command line is read.
void Main();

// The save dialog for the target file, starting in startFolder with "Default.zem"; empty
// when the user cancels. askOverwrite makes the dialog ask before it names an existing file.
QString AskTargetFile(const QString &startFolder, bool askOverwrite);

// "<number> <description> (zemmigrate)" in an exclamation box titled "Zemwork".
void ShowRunTimeError(int number, const QString &description);

} // namespace zemmigrate::modMain
