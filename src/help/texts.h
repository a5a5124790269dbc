#pragma once

#include <QString>
#include <QStringList>

// The fixed texts of the instruction and information windows. Each multi-line
// text is built line by line with CR LF after every line, so that a window shows
// (and prints) exactly these lines.
namespace kvor::help {

// Lines of the start-up instructions (frmTip); an empty entry is an empty line.
QStringList startupInstructionLines();
// Lines of the instructions opened from the Help menu (frmTipInside).
QStringList menuInstructionLines();
// Lines of the print/save instructions opened from the viewer (frmTipPrintInst).
QStringList printSaveInstructionLines();

// The keys of the result viewer, one "keys: what they do" line each, shown
// under the print/save instructions.
QStringList viewerKeyLines();

// Every line followed by CR LF.
QString joinLines(const QStringList& lines);

QString startupInstructionText();
QString menuInstructionText();
QString printSaveInstructionText();

// Texts of the information windows. They name only the program and its maker.
QString makerName();
QString programTitle();
QString versionText();
QString rightsNotice();
QStringList licenceLines();
QStringList contactLines();
QString whatIsNewNote();
QString taskGroupNote();

} // namespace kvor::help
