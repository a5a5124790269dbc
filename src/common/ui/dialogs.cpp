/*
 * Puts real Qt dialogs behind the facades declared alongside, each backed by a function-local
 * static state. Every call counts itself and records what it was asked, then plays the next queued
 * Script if there is one, and opens the real dialog only when the queue is empty. reset() replaces
 * a state wholesale, so its count, records and scripts clear together.
 * installMessageBoxPresenter() links kvor::MessageBox to this layer, turning each box it is asked
 * to show into a modal QMessageBox.
 */
#include "common/ui/dialogs.h"

#include "common/messagebox.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFileDialog>
#include <QList>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace kvor::ui {
namespace {
// Exclamation maps to QMessageBox::Warning; NoIcon, and any value outside the enum, falls through
// to no icon.
QMessageBox::Icon toIcon(kvor::MessageBox::Icon icon)
{
    switch (icon) {
    case kvor::MessageBox::Information:
        return QMessageBox::Information;
    case kvor::MessageBox::Exclamation:
        return QMessageBox::Warning;
    case kvor::MessageBox::Critical:
        return QMessageBox::Critical;
    case kvor::MessageBox::Question:
        return QMessageBox::Question;
    case kvor::MessageBox::NoIcon:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton toButton(kvor::MessageBox::Button button)
{
    switch (button) {
    case kvor::MessageBox::Yes:
        return QMessageBox::Yes;
    case kvor::MessageBox::No:
        return QMessageBox::No;
    case kvor::MessageBox::Cancel:
        return QMessageBox::Cancel;
    case kvor::MessageBox::Ok:
        return QMessageBox::Ok;
    case kvor::MessageBox::NoButton:
        break;
    }
    return QMessageBox::NoButton;
}

// Takes an int because QMessageBox::exec() returns the clicked standard button as an int; anything
// but the four mapped buttons becomes NoButton.
kvor::MessageBox::Button fromButton(int button)
{
    switch (button) {
    case QMessageBox::Yes:
        return kvor::MessageBox::Yes;
    case QMessageBox::No:
        return kvor::MessageBox::No;
    case QMessageBox::Cancel:
        return kvor::MessageBox::Cancel;
    case QMessageBox::Ok:
        return kvor::MessageBox::Ok;
    default:
        return kvor::MessageBox::NoButton;
    }
}

struct PrintState
{
    QList<PrintDialog::Script> scripts;
    int shown = 0;
    PrintDialog::Parts parts;
};

// The tab that offers the parts; its buttons' ids are the parts' indexes.
QWidget* partsTab(const PrintDialog::Parts& parts, QButtonGroup*& group)
{
    // The group is handed back through the reference so exec() can read the checked id after the
    // dialog closes; the tab owns the group and the buttons.
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabPrintParts"));
    tab->setWindowTitle(parts.title);
    auto* layout = new QVBoxLayout(tab);
    group = new QButtonGroup(tab);
    for (int i = 0; i < parts.captions.size(); ++i) {
        auto* option = new QRadioButton(parts.captions.at(i), tab);
        option->setObjectName(QStringLiteral("optPrintPart%1").arg(i));
        // A missing entry in enabled counts as enabled, so enabled may be shorter than captions or
        // empty.
        option->setEnabled(parts.enabled.value(i, true));
        // A chosen outside the captions' range checks no button, and checkedId() is then -1.
        option->setChecked(i == parts.chosen);
        group->addButton(option, i);
        layout->addWidget(option);
    }
    layout->addStretch(1);
    return tab;
}

PrintState& printState()
{
    static PrintState s;
    return s;
}

struct SaveFileState
{
    QList<SaveFileDialog::Script> scripts;
    int shown = 0;
    QString caption;
    QString suggestedPath;
    QStringList filters;
};

SaveFileState& saveFileState()
{
    static SaveFileState s;
    return s;
}
} // namespace

void installMessageBoxPresenter()
{
    kvor::MessageBox::setPresenter([](const kvor::MessageBox::Shown& shown) {
        // A parent that is not a QWidget, or one already destroyed (the QPointer reads null),
        // falls back to the active window.
        auto* parent = qobject_cast<QWidget*>(shown.parent.data());
        QMessageBox box(toIcon(shown.icon), shown.title, shown.text, QMessageBox::NoButton,
                        parent ? parent : QApplication::activeWindow());
        box.setObjectName(QStringLiteral("MessageBox"));
        QMessageBox::StandardButtons buttons;
        for (auto b : shown.buttons) {
            buttons |= toButton(b);
        }
        box.setStandardButtons(buttons);
        box.setDefaultButton(toButton(shown.defaultButton));
        // Escape answers No when the box offers No; otherwise the escape button is left to
        // QMessageBox's own choice.
        if (shown.buttons.contains(kvor::MessageBox::No)) {
            box.setEscapeButton(QMessageBox::No);
        }
        return fromButton(box.exec());
    });
}

bool PrintDialog::exec(QPrinter& printer, int& copies, QWidget* parent, Parts* parts)
{
    PrintState& s = printState();
    ++s.shown;
    // Recorded before the script or dialog runs, so lastParts() shows what was offered even when
    // the user cancels; without parts it is an empty Parts.
    s.parts = parts ? *parts : Parts{};
    if (!s.scripts.isEmpty()) {
        const Script script = s.scripts.takeFirst();
        if (!script.accept) {
            return false;
        }
        // A script part of -1 leaves parts->chosen as the caller set it.
        if (parts && script.part >= 0) {
            parts->chosen = script.part;
        }
        if (!script.pdfFile.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(script.pdfFile);
        }
        if (script.fromPage > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            // The range end is at least its start: a script with fromPage 3 and toPage 0 prints
            // pages 3 to 3.
            printer.setFromTo(script.fromPage, std::max(script.fromPage, script.toPage));
        }
        copies = script.copies;
        return true;
    }
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    QButtonGroup* group = nullptr;
    // The tab is added only for a caller with captions; group stays null otherwise, which the
    // check after exec() relies on before it writes through parts.
    if (parts && !parts->captions.isEmpty()) {
        dialog.setOptionTabs({partsTab(*parts, group)});
    }
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // checkedId() is -1 when no option is checked, and then the caller's chosen stays.
    if (group && group->checkedId() >= 0) {
        parts->chosen = group->checkedId();
    }
    // The program prints each copy itself, one after the other.
    copies = printer.copyCount();
    // Set back to one so the printer does not repeat each of the program's own copies: a choice of
    // 3 gives copies 3 and a printer that prints once per pass.
    printer.setCopyCount(1);
    return true;
}

void PrintDialog::scriptNext(const Script& script)
{
    printState().scripts.append(script);
}

PrintDialog::Parts PrintDialog::lastParts()
{
    return printState().parts;
}

int PrintDialog::timesShown()
{
    return printState().shown;
}

void PrintDialog::reset()
{
    printState() = PrintState{};
}

QString SaveFileDialog::getFileName(QWidget* parent, const QString& caption, const QString& suggestedPath,
                                    const QStringList& filters, QString* chosenFilter)
{
    SaveFileState& s = saveFileState();
    ++s.shown;
    // Caption, suggested path and filters are recorded on every call, scripted or not, before a
    // script can cancel.
    s.caption = caption;
    s.suggestedPath = suggestedPath;
    s.filters = filters;
    if (!s.scripts.isEmpty()) {
        const Script script = s.scripts.takeFirst();
        if (!script.accept) {
            return {};
        }
        // An empty script filter answers the first of filters, or an empty text when there are
        // none.
        if (chosenFilter) {
            *chosenFilter = script.filter.isEmpty() ? filters.value(0) : script.filter;
        }
        return script.fileName;
    }
    QFileDialog dialog(parent, caption);
    dialog.setObjectName(QStringLiteral("SaveFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.selectFile(suggestedPath);
    // An accepted dialog with no selection counts as cancelled and returns the same empty text.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    if (chosenFilter) {
        *chosenFilter = dialog.selectedNameFilter();
    }
    return dialog.selectedFiles().first();
}

void SaveFileDialog::scriptNext(const Script& script)
{
    saveFileState().scripts.append(script);
}

int SaveFileDialog::timesShown()
{
    return saveFileState().shown;
}

QString SaveFileDialog::lastCaption()
{
    return saveFileState().caption;
}

QString SaveFileDialog::lastSuggestedPath()
{
    return saveFileState().suggestedPath;
}

QStringList SaveFileDialog::lastFilters()
{
    return saveFileState().filters;
}

void SaveFileDialog::reset()
{
    saveFileState() = SaveFileState{};
}

namespace {
// Records only the starting folder; the open chooser's caption and filters are not kept.
struct OpenFileState
{
    QList<OpenFileDialog::Script> scripts;
    int shown = 0;
    QString folder;
};

OpenFileState& openFileState()
{
    static OpenFileState s;
    return s;
}
} // namespace

QString OpenFileDialog::getFileName(QWidget* parent, const QString& caption, const QString& folder,
                                    const QStringList& filters)
{
    OpenFileState& s = openFileState();
    ++s.shown;
    s.folder = folder;
    if (!s.scripts.isEmpty()) {
        const Script script = s.scripts.takeFirst();
        // A declined script gives the empty text that a cancelled dialog gives.
        return script.accept ? script.fileName : QString();
    }
    QFileDialog dialog(parent, caption, folder);
    dialog.setObjectName(QStringLiteral("OpenFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile lets the user pick only a file that is already there.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().first();
}

void OpenFileDialog::scriptNext(const Script& script)
{
    openFileState().scripts.append(script);
}

int OpenFileDialog::timesShown()
{
    return openFileState().shown;
}

QString OpenFileDialog::lastFolder()
{
    return openFileState().folder;
}

void OpenFileDialog::reset()
{
    openFileState() = OpenFileState{};
}

} // namespace kvor::ui
