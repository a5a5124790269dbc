#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QMenu;
class QMimeData;
class QWidget;

namespace kvor::results {
class RecentResultsFiles;
}

namespace kvor::ui {

// What the viewer and the main window share for opening a results file kept
// from an earlier run: the file chooser, the list of recent files and drops.

// Asks for a results file, starting in the folder of the last one opened.
// Empty when the user cancelled.
QString chooseResultsFile(QWidget* parent);

// Fills `menu` with the recent files, each opened through `open`, every time
// it is about to show; files that are gone are taken off the list then, and
// the menu says so.
void followRecentFiles(QMenu* menu, results::RecentResultsFiles& recent,
                       const std::function<void(const QString&)>& open);

// The local file dropped, when exactly one local file is.
QString droppedFile(const QMimeData* data);

// Lets `window` take a dropped results file and hands its path to `open`.
// The filter belongs to the window.
void acceptResultsDrops(QWidget* window, const std::function<void(const QString&)>& open);

} // namespace kvor::ui
