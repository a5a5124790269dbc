#include "common/ui/dialogs.h"

#include "common/messagebox.h"

#include <QApplication>
#include <QFileDialog>
#include <QList>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace kvor::ui {
namespace {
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
};

PrintState& printState()
{
    static PrintState s;
    return s;
}

struct FileState
{
    QList<FileDialog::Script> scripts;
    int shown = 0;
};

FileState& fileState()
{
    static FileState s;
    return s;
}
} // namespace

void installMessageBoxPresenter()
{
    kvor::MessageBox::setPresenter([](const kvor::MessageBox::Shown& shown) {
        QMessageBox box(toIcon(shown.icon), shown.title, shown.text, QMessageBox::NoButton,
                        QApplication::activeWindow());
        box.setObjectName(QStringLiteral("MessageBox"));
        QMessageBox::StandardButtons buttons;
        for (auto b : shown.buttons) {
            buttons |= toButton(b);
        }
        box.setStandardButtons(buttons);
        box.setDefaultButton(toButton(shown.defaultButton));
        if (shown.buttons.contains(kvor::MessageBox::No)) {
            box.setEscapeButton(QMessageBox::No);
        }
        return fromButton(box.exec());
    });
}

bool PrintDialog::exec(QPrinter& printer, int& copies, QWidget* parent)
{
    PrintState& s = printState();
    ++s.shown;
    if (!s.scripts.isEmpty()) {
        const Script script = s.scripts.takeFirst();
        if (!script.accept) {
            return false;
        }
        if (!script.pdfFile.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(script.pdfFile);
        }
        copies = script.copies;
        return true;
    }
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // The program prints each copy itself, one after the other.
    copies = printer.copyCount();
    printer.setCopyCount(1);
    return true;
}

void PrintDialog::scriptNext(const Script& script)
{
    printState().scripts.append(script);
}

int PrintDialog::timesShown()
{
    return printState().shown;
}

void PrintDialog::reset()
{
    printState() = PrintState{};
}

bool FileDialog::getSaveFileName(QWidget* parent, const QString& caption, const QString& start,
                                 const QStringList& filters, const QString& defaultSuffix, QString& path,
                                 int& filter)
{
    FileState& s = fileState();
    ++s.shown;
    if (!s.scripts.isEmpty()) {
        const Script script = s.scripts.takeFirst();
        if (!script.accept) {
            return false;
        }
        path = script.path;
        filter = script.filter;
        return true;
    }
    QFileDialog dialog(parent, caption, start);
    dialog.setObjectName(QStringLiteral("FileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return false;
    }
    path = dialog.selectedFiles().constFirst();
    filter = std::max<int>(0, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())));
    return true;
}

void FileDialog::scriptNext(const Script& script)
{
    fileState().scripts.append(script);
}

int FileDialog::timesShown()
{
    return fileState().shown;
}

void FileDialog::reset()
{
    fileState() = FileState{};
}

} // namespace kvor::ui
