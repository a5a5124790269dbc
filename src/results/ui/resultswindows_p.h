#pragma once

#include <QString>

class QWidget;

namespace kvor::ui {

class FrmResultTables;
class FormRename;

// The open viewer and save dialog (each exists at most once); null when closed.
FrmResultTables* openViewer();
FormRename* openSaveDialog();
void forgetWindow(QWidget* window);

// Shows FormRename, or brings the open one forward with its fields as they are.
void showSaveDialog(const QString& appDir);
void openPrintInstructions(QWidget* parent);

} // namespace kvor::ui
