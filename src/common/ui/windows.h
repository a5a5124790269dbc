#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

namespace kvor::ui {

// Every window of the program exists at most once and carries its name as its
// objectName; this finds the open one among the top-level windows.
QWidget* findWindow(const QString& objectName);

// Brings an open window forward.
void raiseWindow(QWidget* window);

// Keeps a window that is about to be shown inside the screen's available
// area, centred on it, so that small screens see all of it.
void fitOnScreen(QWidget* window, bool toContents = true);

// The program's windows, in the order in which shutdown closes them.
QStringList windowsInShutdownOrder();

} // namespace kvor::ui
