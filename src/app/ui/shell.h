#pragma once

namespace kvor::ui {

class MainWindow;

// Connects the main window to the windows of the other subsystems.
void wireWindows(MainWindow& main);

} // namespace kvor::ui
