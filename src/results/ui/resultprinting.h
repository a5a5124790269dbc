#pragma once

#include <QString>

class QWidget;

namespace kvor::ui {

// Prints the results file at `path` line for line, after the printer dialog
// over `parent`, each page numbered at its foot. Silent on every failure: no
// file, no printer, cancel, a printer error.
void printResultsFile(const QString& path, QWidget* parent);

} // namespace kvor::ui
