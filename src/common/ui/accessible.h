#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace kvor::ui {

// A caption as a screen reader should say it: without the mnemonic's "&",
// the closing colon and the blanks around it.
QString spokenCaption(const QString& caption);

// Makes `label` the name of `control` (and its buddy, so that its mnemonic
// leads there).
void nameAfter(QLabel* label, QWidget* control);

// Gives the controls of `window` what a screen reader needs and Qt does not
// derive by itself: a control a label stands for (its buddy) is named by the
// label's words, and a list or table with a tool tip is described by it.
// Names and descriptions given by hand are kept. Call once the window is built.
void nameControls(QWidget* window);

// Tells a screen reader that `widget` now says `words`: a label's words are
// its text (set it first); any other control carries them as its description.
// The event is an alert, which a reader speaks even away from the focus.
void announce(QWidget* widget, const QString& words);

} // namespace kvor::ui
