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
#include <QStandardPaths>

namespace kvor::ui {
namespace {
constexpr char kReportFolderKey[] = "frmResultTables/reportFolder";
}

void ResultViewerWindow::buildReportItem(QMenu* file)
{
    QAction* mnuReport = file->addAction(tr("Repor&t\u2026"));
    mnuReport->setObjectName(QStringLiteral("mnuReport"));
    mnuReport->setToolTip(tr("A PDF (or HTML) record of the set shown, or of the sets chosen in the list, as "
                             "shown here"));
    connect(mnuReport, &QAction::triggered, this, &ResultViewerWindow::writeReport);
    QAction* mnuWorksheet = file->addAction(tr("Intake &Worksheet\u2026"));
    mnuWorksheet->setObjectName(QStringLiteral("mnuWorksheet"));
    connect(mnuWorksheet, &QAction::triggered, this, &ResultViewerWindow::openWorksheet);
}

WorksheetPane* ResultViewerWindow::worksheet() const
{
    return m_worksheet.data();
}

void ResultViewerWindow::openWorksheet()
{
    if (!m_worksheet) {
        m_worksheet = new WorksheetPane(this);
    }
    m_worksheet->show();
    m_worksheet->raise();
}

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
    const bool leaveOut = m_hideEmpty->isChecked();
    for (int i = 0; i < numbers.size(); ++i) {
        if (!progress.update(i, numbers.size())) {
            cancelled = true;
            return {};
        }
        const int number = numbers.at(i);
        if (reader.read(number, buffer) != results::ReadOutcome::Ok) {
            continue;
        }
        out << results::reportSet(number, buffer, m_display, leaveOut, number == m_model.cutSet());
    }
    return out;
}

void ResultViewerWindow::writeReport()
{
    if (m_model.setCount() < 1) {
        return;
    }
    QList<int> numbers = m_setList->isVisible() ? selectedSets() : QList<int>{};
    if (numbers.isEmpty()) {
        numbers << m_model.currentSet();
    }
    QString folder = settings().value(QLatin1String(kReportFolderKey)).toString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
    QString filter;
    const QString pdfFilter = tr("PDF document (*.pdf)");
    const QString htmlFilter = tr("HTML page (*.html)");
    QString target = SaveFileDialog::getFileName(this, tr("Report"), QDir(folder).filePath(QStringLiteral("report.pdf")),
                                                 {pdfFilter, htmlFilter}, &filter);
    if (target.isEmpty()) {
        return;
    }
    const bool html = filter == htmlFilter || target.endsWith(QLatin1String(".html"), Qt::CaseInsensitive) ||
                      target.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive);
    if (QFileInfo(target).suffix().isEmpty()) {
        target += html ? QStringLiteral(".html") : QStringLiteral(".pdf");
    }
    // Never over the program's own files, nor over the results it reports on.
    if (const auto own = programfiles::ownFileAt(target, programfiles::folders(m_appDir))) {
        MessageBox::error(programfiles::refusalMessage(target, *own), this);
        return;
    }
    if (QFileInfo::exists(target) &&
        QFileInfo(target).canonicalFilePath() == QFileInfo(m_model.resultsPath()).canonicalFilePath()) {
        MessageBox::error(tr("The report cannot be written over the results file it reports on.") +
                              QLatin1String(kCrLf) + files::problemLine(target, tr("this is the results file shown")),
                          this);
        return;
    }
    results::ReportHeader header;
    header.made = QDateTime::currentDateTime();
    header.program = help::programVersionText();
    header.engineData = help::engineDataLines(help::readEngineDataDescription(m_appDir));
    header.resultsFile = QDir::toNativeSeparators(m_model.resultsPath());
    header.limitSv = m_display.limitSv();

    bool cancelled = false;
    Status written;
    {
        JobProgress progress(this, tr("Writing the report\u2026"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const QList<results::ReportSet> sets = reportSets(numbers, progress, cancelled);
        if (!cancelled) {
            const QString page =
                results::reportHtml(header, sets, m_worksheet ? &m_worksheet->worksheet() : nullptr);
            written = html ? writeReportHtml(page, target)
                           : writeReportPdf(page, target,
                                            [&](int done, int total) { return progress.update(done, total); },
                                            &cancelled);
        }
        QApplication::restoreOverrideCursor();
    }
    if (cancelled) {
        return;
    }
    tell(written);
    if (written) {
        settings().setValue(QLatin1String(kReportFolderKey), QFileInfo(target).absolutePath());
    }
}

} // namespace kvor::ui
