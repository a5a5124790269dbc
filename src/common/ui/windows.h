#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

namespace kvor::ui {

// Brings an open window forward.
void raiseWindow(QWidget* window);

// Keeps a window that is about to be shown inside the screen's available
// area, so that small screens see all of it: centred on the window it belongs
// to (its parent's window) when that is shown, else on the screen.
void fitOnScreen(QWidget* window, bool toContents = true);

// Centres a window on its owner's window, inside the owner's screen.
void centreOnOwner(QWidget* window, const QWidget* owner);

// Where a window of `frame` (position and size with the window frame) goes
// among the screens' available areas: where it is when its centre lies on one
// of them (made smaller and moved to fit it wholly), else centred on the first.
QRect placeOnScreens(const QRect& frame, const QList<QRect>& areas);

// Moves and shrinks a window by placeOnScreens over the screens there are.
void keepOnScreens(QWidget* window);

// Makes Enter on a focused push button of the window press it, as Space does
// (dialogs do so already; plain windows do not).
void pressButtonsOnEnter(QWidget* window);

// From now on, the list, table or other scrolling view that holds the
// keyboard focus shows a frame around it: the default style marks focus in a
// view only by a faint line around its current item, which a chosen item
// hides and an empty view lacks. The frame is the style's own focus frame.
// Once per application; later calls do nothing.
void showFocusOfViews();

// The program's windows, in the order in which shutdown closes them.
QStringList windowsInShutdownOrder();

} // namespace kvor::ui
