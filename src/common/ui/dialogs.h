#pragma once

#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

namespace kvor::ui {

// Shows the facade's message boxes as real modal QMessageBoxes. Called once by
// the running program; tests leave it out and read kvor::MessageBox instead.
void installMessageBoxPresenter();

// The printer dialog, through one place so that tests can choose copies,
// print to a PDF file or cancel.
class PrintDialog
{
public:
    struct Script
    {
        bool accept = true;
        int copies = 1;
        QString pdfFile; // empty: leave the printer as it is
    };

    // Shows the dialog (or plays the next script). True when the user accepted;
    // the chosen number of copies is then in `copies`.
    static bool exec(QPrinter& printer, int& copies, QWidget* parent);

    static void scriptNext(const Script& script);
    static int timesShown();
    static void reset();
};

// The file chooser, through one place so that tests can name the file or
// cancel.
class FileDialog
{
public:
    struct Script
    {
        bool accept = true;
        QString path;
        int filter = 0; // index into the filters offered
    };

    // A save-file chooser starting at `start`. True when the user chose a
    // file; its path and the index of the chosen filter are then set.
    static bool getSaveFileName(QWidget* parent, const QString& caption, const QString& start,
                                const QStringList& filters, const QString& defaultSuffix, QString& path,
                                int& filter);

    static void scriptNext(const Script& script);
    static int timesShown();
    static void reset();
};

} // namespace kvor::ui
