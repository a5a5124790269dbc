// The viewer's report: the sets shown or chosen, as the viewer shows them,
// written as a PDF (or an HTML page) for a record.
#include "common/files.h"
#include "common/messagebox.h"
#include "common/programfiles.h"
#include "common/ui/dialogs.h"
#include "help/enginedata.h"
#include "results/report.h"
#include "results/ui/jobprogress.h"
#include "results/ui/reportwriter.h"
#include "results/ui/resultviewerwindow.h"
#include "results/ui/setlistpane.h"
#include "results/ui/worksheetpane.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace kvor::ui {
namespace {
constexpr char kReportFolderKey[] = "frmResultTables/reportFolder";
}

// 35: Adds three actions to the given File menu. Report writes straight to a file, Report Preview
// shows the page before saving, and Intake Worksheet opens the worksheet pane. The object names
// let each action be found by name.
void ResultViewerWindow::buildReportItem(QMenu* file)
{
    QAction* mnuReport = file->addAction(tr("Repor&t\u2026"));
    mnuReport->setObjectName(QStringLiteral("mnuReport"));
    mnuReport->setToolTip(tr("A PDF (or HTML) record of the set shown, or of the sets chosen in the list, as "
                             "shown here"));
    connect(mnuReport, &QAction::triggered, this, &ResultViewerWindow::writeReport);
    QAction* mnuPreview = file->addAction(tr("Report Pre&view\u2026"));
    mnuPreview->setObjectName(QStringLiteral("mnuReportPreview"));
    connect(mnuPreview, &QAction::triggered, this, &ResultViewerWindow::previewReport);
    QAction* mnuWorksheet = file->addAction(tr("Intake &Worksheet\u2026"));
    mnuWorksheet->setObjectName(QStringLiteral("mnuWorksheet"));
    connect(mnuWorksheet, &QAction::triggered, this, &ResultViewerWindow::openWorksheet);
}

// 50: Null until openWorksheet has made the pane; callers such as reportPage test it before use.
WorksheetPane* ResultViewerWindow::worksheet() const
{
    return m_worksheet.data();
}

// 55: Makes the pane on the first call only; later calls show and raise the same one.
void ResultViewerWindow::openWorksheet()
{
    if (!m_worksheet) {
        m_worksheet = new WorksheetPane(this);
    }
    m_worksheet->show();
    m_worksheet->raise();
}

// 64: Reads each numbered set from the results file through the model's set index and turns it
// into a report set, in the order given. With no index, or a file that will not open, the list is
// empty. A set that does not read Ok is skipped without a word, so {3, 7, 9} with 7 unreadable
// gives two sets. A cancel returns an empty list with cancelled set, never a partial one.
QList<results::ReportSet> ResultViewerWindow::reportSets(const QList<int>& numbers, JobProgress& progress,
                                                         bool& cancelled) const
{
    QList<results::ReportSet> out;
    cancelled = false;
    const results::SetIndex* index = m_model.setIndex();
    QFile file(m_model.resultsPath());
    if (!index || !files::openForReading(file, QIODevice::Unbuffered)) {
        return out;
    }
    results::SetReader reader(file, *index);
    results::SetBuffer buffer;
    // 76: The report follows the window's hide-empty check box, so it leaves out what the grid
    // leaves out.
    const bool leaveOut = m_hideEmpty->isChecked();
    for (int i = 0; i < numbers.size(); ++i) {
        // 78: Asked before each set with the count done so far; false means the user cancelled.
        if (!progress.update(i, numbers.size())) {
            cancelled = true;
            return {};
        }
        const int number = numbers.at(i);
        if (reader.read(number, buffer) != results::ReadOutcome::Ok) {
            continue;
        }
        // 86: The last argument flags whether this set is the model's cutSet().
        out << results::reportSet(number, buffer, m_display, leaveOut, number == m_model.cutSet());
    }
    return out;
}

// 91: Builds the report's HTML. It uses the sets chosen in the list when the list is visible and
// has a selection, otherwise only the current set. The header carries the time, the program and
// engine data, the results path and the annual limit. Returns an empty page with cancelled set
// when the user cancels.
QString ResultViewerWindow::reportPage(JobProgress& progress, bool& cancelled) const
{
    // 93: A selection in a hidden list is ignored.
    QList<int> numbers = m_setList->isVisible() ? selectedSets() : QList<int>{};
    if (numbers.isEmpty()) {
        numbers << m_model.currentSet();
    }
    results::ReportHeader header;
    header.made = QDateTime::currentDateTime();
    header.program = help::programVersionText();
    header.engineData = help::engineDataLines(help::readEngineDataDescription(m_appDir));
    header.resultsFile = QDir::toNativeSeparators(m_model.resultsPath());
    header.limitSv = m_display.limitSv();
    const QList<results::ReportSet> sets = reportSets(numbers, progress, cancelled);
    if (cancelled) {
        return {};
    }
    // 107: The worksheet goes into the page only when the pane has been made.
    return results::reportHtml(header, sets, m_worksheet ? &m_worksheet->worksheet() : nullptr);
}

// 110: With no sets it does nothing. The progress object lives in its own block, so its window is
// gone before the preview appears, and a cancel shows nothing.
void ResultViewerWindow::previewReport()
{
    if (m_model.setCount() < 1) {
        return;
    }
    bool cancelled = false;
    QString page;
    {
        JobProgress progress(this, tr("Writing the report\u2026"));
        page = reportPage(progress, cancelled);
    }
    if (cancelled) {
        return;
    }
    // 124: Only one preview at a time: an earlier one still open, found by its object name, is
    // deleted first; with none, the delete is of null.
    delete findChild<QWidget*>(QStringLiteral("frmReportPreview"));
    auto* preview = new QWidget(this, Qt::Window);
    preview->setObjectName(QStringLiteral("frmReportPreview"));
    preview->setWindowTitle(tr("Report Preview"));
    preview->setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(preview);
    auto* text = new QTextBrowser(preview);
    text->setObjectName(QStringLiteral("txtReportPreview"));
    text->setHtml(page);
    column->addWidget(text);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* save = new QPushButton(tr("&Save\u2026"), preview);
    save->setObjectName(QStringLiteral("cmdReportSave"));
    auto* close = new QPushButton(tr("Close"), preview);
    close->setObjectName(QStringLiteral("cmdReportClose"));
    buttons->addWidget(save);
    buttons->addWidget(close);
    column->addLayout(buttons);
    // 143: Save runs the same writeReport as the menu, which builds the page again rather than
    // saving the HTML shown. The preview closes only after a successful write, so a cancel or a
    // failure leaves it open.
    connect(save, &QPushButton::clicked, this, [this, preview] {
        if (writeReport()) {
            preview->close();
        }
    });
    connect(close, &QPushButton::clicked, preview, &QWidget::close);
    preview->resize(760, 900);
    preview->show();
}

bool ResultViewerWindow::writeReport()
{
    if (m_model.setCount() < 1) {
        return false;
    }
    QString folder = settings().value(QLatin1String(kReportFolderKey)).toString();
    // 159: A remembered folder that no longer exists falls back to Documents.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
    QString filter;
    const QString pdfFilter = tr("PDF document (*.pdf)");
    const QString htmlFilter = tr("HTML page (*.html)");
    QString target = SaveFileDialog::getFileName(this, tr("Report"), QDir(folder).filePath(QStringLiteral("report.pdf")),
                                                 {pdfFilter, htmlFilter}, &filter);
    if (target.isEmpty()) {
        return false;
    }
    // 170: HTML when the HTML filter is chosen or the name ends in .html or .htm in any case;
    // otherwise PDF. For example, "notes.htm" with the PDF filter is written as HTML.
    const bool html = filter == htmlFilter || target.endsWith(QLatin1String(".html"), Qt::CaseInsensitive) ||
                      target.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive);
    // 172: A suffix is added only when there is none. "report" with the PDF filter becomes
    // "report.pdf", but "report.txt" stays as it is and is written as a PDF.
    if (QFileInfo(target).suffix().isEmpty()) {
        target += html ? QStringLiteral(".html") : QStringLiteral(".pdf");
    }
    // Never over the program's own files, nor over the results it reports on.
    if (const auto own = programfiles::ownFileAt(target, programfiles::folders(m_appDir))) {
        MessageBox::error(programfiles::refusalMessage(target, *own), this);
        return false;
    }
    // 180: Canonical paths catch another spelling of the results file. The exists test comes first
    // because canonicalFilePath is empty for a missing file.
    if (QFileInfo::exists(target) &&
        QFileInfo(target).canonicalFilePath() == QFileInfo(m_model.resultsPath()).canonicalFilePath()) {
        MessageBox::error(tr("The report cannot be written over the results file it reports on.") +
                              QLatin1String(kCrLf) + files::problemLine(target, tr("this is the results file shown")),
                          this);
        return false;
    }

    bool cancelled = false;
    Status written;
    {
        JobProgress progress(this, tr("Writing the report\u2026"));
        // 192: The wait cursor is restored inside the block, before the progress window goes.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const QString page = reportPage(progress, cancelled);
        if (!cancelled) {
            // 195: Only the PDF writer reports progress, through the same progress window, and it
            // can set cancelled itself.
            written = html ? writeReportHtml(page, target)
                           : writeReportPdf(page, target,
                                            [&](int done, int total) { return progress.update(done, total); },
                                            &cancelled);
        }
        QApplication::restoreOverrideCursor();
    }
    // 202: A cancel while building the page or writing the PDF ends without any message.
    if (cancelled) {
        return false;
    }
    tell(written);
    if (written) {
        // 207: The folder is remembered only after a successful write.
        settings().setValue(QLatin1String(kReportFolderKey), QFileInfo(target).absolutePath());
    }
    return written.ok();
}

} // namespace kvor::ui
