/*
 * Supplies the fixed texts of the help and About windows: the numbered instructions in three
 * layouts, the viewer's key list, and the program's title, version, rights, licence, contact and
 * credit notes. Lists come back as lines, and the matching ...Text functions join them with kCrLf
 * after every line, the last included. Only some texts go through AboutText::tr. The instruction,
 * licence body and contact texts are plain strings, although licenceLines embeds the translated
 * title, version and notice.
 */
#include "help/texts.h"

#include "common/files.h"
#include "kvor/version.h"

#include <QCoreApplication>

namespace kvor::help {

// The context of this file's texts for translators.
class AboutText
{
    Q_DECLARE_TR_FUNCTIONS(AboutText)
};

namespace {
// The Help-menu texts put an empty line between items but none after the last.
QStringList itemsWithGaps(const QStringList& items)
{
    // Three items give five lines (item, empty, item, empty, item); an empty list gives none.
    QStringList lines;
    for (qsizetype i = 0; i < items.size(); ++i) {
        lines.append(items.at(i));
        if (i + 1 < items.size()) {
            lines.append(QString());
        }
    }
    return lines;
}
} // namespace

QStringList startupInstructionLines()
{
    // These lines already carry their empty lines and indented continuations, so they skip
    // itemsWithGaps. Line wrapping is fixed in the text itself.
    return {
        "1.   Select a radionuclide either with the pull-down list or by typing in the required name.",
        "",
        "2.   Choose the subject(s).  It can be a worker, a member of the public or a combination.",
        "",
        "3.   Select the intake route(s).",
        "",
        "4.   If you have chosen inhalation select the appropriate aerosol size(s).",
        "",
        "5.   If the subject is a member of the public select the relevant age(s) at intake.",
        "",
        "6.   Choose which tissue doses are required: all tissues; those with wTs; or a customised list.",
        "",
        "7.   Choose which integration periods are required: all 10 times after intake; only 5 times after",
        "        intake (7d, 30d, 1y, 10y and to age 70y); or a customised list.",
        "",
        "8.   Click 'Add' to append your selection to the batch file, then click 'Run'.  Batch files can be",
        "        saved and retrieved.  Note, the total number of lines in all batch files is limited to 255.",
        "",
        "9.   Results can be saved in ASCII form from the Dose Coefficients Viewer.",
        "",
        "Or do items 2-7 and then double click on the radionuclide of interest to accomplish item 8.",
    };
}

QStringList menuInstructionLines()
{
    // Same steps as the start-up list, but each item is one long line (adjacent literals join) for
    // the window to wrap. The gaps come from itemsWithGaps.
    return itemsWithGaps({
        "1. Select a radionuclide either with the pull-down list or by typing in the required name.",
        "2. Choose the subject(s).  It can be a worker, a member of the public or a combination.",
        "3. Select the intake route(s).",
        "4. If you have chosen inhalation select the appropriate aerosol size(s).",
        "5. If the subject is a member of the public select the relevant age(s) at intake.",
        "6. Choose which tissue doses are required: all tissues; those with wTs; or a customised list.",
        "7. Choose which integration periods are required: all 10 times after intake; only 5 times after "
        "intake (7d, 30d, 1y, 10y and to age 70y); or a customised list.",
        "8. Click 'Add' to append your selection to the batch file, then click 'Run'.  Batch files can be "
        "saved and retrieved.  Note, the total number of lines in all batch files is limited to 255.",
        "9. Results can be saved in ASCII form from the Dose Coefficients Viewer.",
        "Or do items 2-7 and then double click on the radionuclide of interest to accomplish item 8.",
    });
}

QStringList printSaveInstructionLines()
{
    // Each continuation line here is a separate item, so itemsWithGaps puts an empty line after
    // each of them, not only between the numbered steps.
    return itemsWithGaps({
        "1. To 'PRINT' the dose coefficients...",
        "   Clicking the 'Run' button to display the dose coefficients for the selected radionuclide.",
        "   Use the 'PRINT' button to print the coefficients.",
        "2. To 'SAVE' the dose coefficients...",
        "   Clicking the 'Run' button to display the dose coefficients for the selected radionuclide.",
        "   Use the 'SAVE' button to save the coefficients in an ASCII file.",
        "   The ASCII file can then be loaded into a speadsheet or word processor software for printing or  "
        "further calculation.",
        "   The default name of the ASCII file is RESULTS.TXT, you may find it convenient to use a more  "
        "meaningful name.",
        "   The ASCII file will be written in the folder into which you installed the viewer.",
    });
}

QStringList viewerKeyLines()
{
    // Each line is translated on its own, and the leading blanks indent the keys under the
    // heading.
    return {
        AboutText::tr("Keys of the viewer:"),
        AboutText::tr("   Alt+Home, Alt+Left, Alt+Right, Alt+End: first, previous, next, last set"),
        AboutText::tr("   Ctrl+F: Find Set, the cursor in the list's filter"),
        AboutText::tr("   Ctrl+C: copy the chosen cells;  Ctrl+Shift+C: copy the whole set"),
        AboutText::tr("   Ctrl+E: Export;  Ctrl+P: Print;  Ctrl+S: Save"),
        AboutText::tr("   Ctrl+O: open a results file kept from an earlier run (or drop it on the window)"),
        AboutText::tr("   F1: help on the pane in use;  Esc: close the viewer (the results stay)"),
    };
}

QString joinLines(const QStringList& lines)
{
    // Every line, the last included, is followed by kCrLf. An empty list gives an empty string,
    // and two lines give line, kCrLf, line, kCrLf.
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += QLatin1String(kCrLf);
    }
    return text;
}

QString startupInstructionText()
{
    return joinLines(startupInstructionLines());
}

QString menuInstructionText()
{
    return joinLines(menuInstructionLines());
}

QString printSaveInstructionText()
{
    return joinLines(printSaveInstructionLines());
}

QString makerName()
{
    // Not translated, unlike the title and the notices.
    return QStringLiteral("KVOR Dosimetry Group");
}

QString programTitle()
{
    return AboutText::tr("KVOR Database of Dose Coefficients: Workers and Members of the Public");
}

QString versionText()
{
    // The number comes from kVersion and is not translated.
    return AboutText::tr("Version ") + QLatin1String(kVersion);
}

QString rightsNotice()
{
    return AboutText::tr("Copyright (c) KVOR Dosimetry Group. All rights reserved.");
}

QStringList licenceLines()
{
    // The first line joins an untranslated prefix with the translated title and version.
    return {
        "KVORDOSE - " + programTitle() + ", " + versionText(),
        "",
        rightsNotice(),
        "",
        "Permission is granted to use, copy and distribute this program, its data and its help documents "
        "for educational, research and not-for-profit purposes without fee, provided that this notice "
        "appears in every copy and that the program and its data are not changed. Any use for profit "
        "needs the written permission of the KVOR Dosimetry Group.",
        "",
        "Limitation of liability: in no event shall the KVOR Dosimetry Group, or anyone who took part in "
        "preparing the program or its data, be liable for any damage, loss of data, loss of profit or other "
        "loss, direct or indirect, arising from the use of, or the inability to use, the program, its data "
        "or its help documents, even if advised of the possibility of such damage.",
        "",
        "Warranty disclaimer: the program, its data and its help documents are provided \"as is\", without "
        "warranty of any kind, express or implied, including the warranties of merchantability, fitness for "
        "a particular purpose and accuracy of the dose coefficients. The user alone is responsible for "
        "checking that the coefficients suit the purpose for which they are used.",
    };
}

QStringList contactLines()
{
    return {
        "KVOR Dosimetry Group, Dose Coefficients Office",
        "1 Example Road, Example Town, EX1 2AB",
        "kvordose@example.org",
        "https://www.example.org/kvordose",
    };
}

QString whatIsNewNote()
{
    // Paragraphs are separated by two newline characters, not by kCrLf.
    return QStringLiteral(
        "This version is a 64-bit program for current desktop systems; it runs on Linux with Qt 6 and "
        "keeps the files, the batches and the results layout of the earlier versions.\n\n"
        "The graphical interface was redesigned by the KVOR Dosimetry Group's software team, the data "
        "retrieval was rewritten by its data team, and the help files were revised and extended by its "
        "documentation team, with thanks to the users who tested the program and reported faults.");
}

QString taskGroupNote()
{
    // Uses the same paragraph break as whatIsNewNote and is not translated.
    return QStringLiteral(
        "KVORDOSE, the program, was made by the KVOR Dosimetry Group: its software team wrote the "
        "interface and the stand-in dose engine, its data team the table checks, its documentation team "
        "the help files.\n\n"
        "The dose coefficients are not the group's own work. They are taken unchanged from the source "
        "named under \"Source\" below, which says how they were derived; the group only checks that "
        "every value is served as that source gives it.");
}

} // namespace kvor::help
