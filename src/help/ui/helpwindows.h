#pragma once

#include <QString>

class QMenuBar;
class QWidget;

namespace kvor::ui {

// The start-up instructions (frmTip), modal; returns when they are closed. The
// window decides by the user's preference whether it stays on screen, and
// keeps the main window disabled while it is shown.
void showStartupTip(QWidget* mainWindow);

enum class InfoWindow
{
    Instructions,
    WhatIsNew,
    Licence,
    Contact,
    About,
    PrintInstructions
};

// Opens an information window, or brings it forward when it is open already.
// The contact window leaves the rest of the program usable; the others are
// modal (they return at once, the modality blocks the other windows).
// About describes the engine and data found in `appDir` (the program's folder
// when empty).
void openInfoWindow(InfoWindow which, QWidget* parent, const QString& appDir = QString());

// objectName of the window that openInfoWindow opens.
QString infoWindowName(InfoWindow which);

// Starts the help viewer on a document of the application folder, at one of
// its pages when `page` is given; an error message when no viewer can be
// started. The viewer program is set with kvor::help::HelpLauncher::setViewer.
void openHelpDocument(const QString& appDir, const QString& documentName, const QString& page = QString());

// A page of the general help (the document the menu bar's "&General Info"
// opens), as the result viewer's Help menu and F1 ask for them.
void openGeneralHelpPage(const QString& appDir, const QString& page);

// Appends the four help-document items and the "&Help" menu to the menu bar
// (call after adding "&File").
void addHelpMenus(QMenuBar* menuBar, QWidget* mainWindow, const QString& appDir);

// Prints the image of a window through the printer dialog. False when printing
// failed (the user was told); cancelling the dialog is not a failure.
bool printWindowImage(QWidget* window);

} // namespace kvor::ui
