#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace kvor::ui {

// The sets the printer dialog offers to print instead of the whole file: the
// set shown (none when 0) and those chosen in the list of sets.
struct PrintableSets
{
    int current = 0;
    QList<int> chosen;
};

// Prints the results file at `path` line for line, after the printer dialog
// over `parent`, each page numbered at its foot: the whole file, or only the
// lines of the sets the user chose among `sets`. Silent on every failure: no
// file, no printer, cancel, a printer error.
void printResultsFile(const QString& path, QWidget* parent, const PrintableSets& sets = {});

} // namespace kvor::ui
