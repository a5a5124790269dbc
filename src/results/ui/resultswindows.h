#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace kvor::ui {

// Opens the result-set viewer frmResultTables on the results file of the
// application folder: counts the sets, shows set 1 and shows the window, not
// modal. An open viewer is unloaded first.
void loadResultViewer(const QString& appDir, QWidget* mainWindow);

// Closes an open viewer without deleting the results file (a new run, the
// program's shutdown).
void unloadResultViewer();

// What the viewer's "Help" menu item opens (the print/save instructions).
// Until one is set the menu item does nothing.
void setPrintInstructionsOpener(std::function<void(QWidget* parent)> opener);

} // namespace kvor::ui
