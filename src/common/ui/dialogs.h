#pragma once

#include <QList>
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
        QString pdfFile;  // empty: leave the printer as it is
        int part = -1;    // the index in Parts::captions chosen; -1: the one offered first
        int fromPage = 0; // the page range chosen, from 1; 0: all pages
        int toPage = 0;
    };

    // Which part of a document to print, offered as a choice on a tab of the
    // dialog beside its page range: captions, whether each can be chosen,
    // and the one chosen.
    struct Parts
    {
        QString title;
        QStringList captions;
        QList<bool> enabled;
        int chosen = 0;
    };

    // Shows the dialog (or plays the next script). True when the user accepted;
    // the chosen number of copies is then in `copies`, and the chosen part
    // in `parts` when given.
    static bool exec(QPrinter& printer, int& copies, QWidget* parent, Parts* parts = nullptr);
    // The parts offered the last time it was shown.
    static Parts lastParts();

    static void scriptNext(const Script& script);
    static int timesShown();
    static void reset();
};

// The save-file chooser, through one place so that tests can name the file or
// cancel instead of a user.
class SaveFileDialog
{
public:
    struct Script
    {
        bool accept = true;
        QString fileName;
        QString filter; // the chosen filter; empty: the first of `filters`
    };

    // Shows the dialog (or plays the next script). Returns the chosen file, or
    // an empty text when the user cancelled; `chosenFilter` (when given)
    // receives the filter the user chose. `filters` as QFileDialog takes them,
    // e.g. {"PNG image (*.png)", "SVG drawing (*.svg)"}.
    static QString getFileName(QWidget* parent, const QString& caption, const QString& suggestedPath,
                               const QStringList& filters, QString* chosenFilter = nullptr);

    static void scriptNext(const Script& script);
    static int timesShown();
    // The caption, suggested path and filters of the last time it was shown.
    static QString lastCaption();
    static QString lastSuggestedPath();
    static QStringList lastFilters();
    static void reset();
};

// The open-file chooser, through one place so that tests can name the file or
// cancel instead of a user.
class OpenFileDialog
{
public:
    struct Script
    {
        bool accept = true;
        QString fileName;
    };

    // Shows the dialog (or plays the next script). Returns the chosen file, or
    // an empty text when the user cancelled.
    static QString getFileName(QWidget* parent, const QString& caption, const QString& folder,
                               const QStringList& filters);

    static void scriptNext(const Script& script);
    static int timesShown();
    // The folder it started in the last time it was shown.
    static QString lastFolder();
    static void reset();
};

} // namespace kvor::ui
