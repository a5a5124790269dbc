#pragma once

namespace kvor::ui {

class FormMain;

// Connects the main window to the windows of the other subsystems.
void wireWindows(FormMain& main);

} // namespace kvor::ui
