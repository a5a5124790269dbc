#include "results/ui/resultprinting.h"

#include "common/files.h"
#include "common/ui/dialogs.h"
#include "results/printlayout.h"
#include "results/resultsfile.h"
#include "results/ui/jobprogress.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <limits>
#include <map>

namespace kvor::ui {

// The context of this file's texts for translators.
class PrintingText
{
    Q_DECLARE_TR_FUNCTIONS(PrintingText)
};

namespace {

QFont printFont()
{
    QFont courier(QStringLiteral("Courier"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPointSizeF(8.5);
    return courier;
}

// In characters, without the line ends.
qsizetype longestLine(QFile& file)
{
    qsizetype longest = 0;
    QByteArray block(1 << 20, Qt::Uninitialized);
    qsizetype run = 0;
    for (qint64 n; (n = file.read(block.data(), block.size())) > 0;) {
        for (qint64 i = 0; i < n; ++i) {
            const char c = block[static_cast<qsizetype>(i)];
            if (c == '\n') {
                longest = std::max(longest, run);
                run = 0;
            } else if (c != '\r') {
                ++run;
            }
        }
    }
    return std::max(longest, run);
}

// The page turns to landscape when the longest line would not fit across a
// portrait page; lines are never wrapped, so none may be wider.
void orientForLongestLine(QPrinter& printer, const QFont& font, qsizetype longest)
{
    const QFontMetricsF metrics(font, &printer);
    const qreal needed = metrics.horizontalAdvance(QLatin1Char('M')) * static_cast<qreal>(longest);
    const qreal portrait = printer.pageLayout().paintRectPixels(printer.resolution()).width();
    printer.setPageOrientation(needed > portrait ? QPageLayout::Landscape : QPageLayout::Portrait);
}

// Where the lines go on a page, in the painter's font.
struct PageGeometry
{
    PageGeometry(const QPrinter& printer, const QPainter& painter)
        : metrics(painter.fontMetrics()), page(printer.pageLayout().paintRectPixels(printer.resolution())),
          lineSpacing(metrics.lineSpacing()),
          // Two lines at the foot of each page are kept for its number.
          linesPerPage(std::max(1, page.height() / lineSpacing - 2)),
          charsAcross(page.width() / std::max(1, metrics.horizontalAdvance(QLatin1Char('M'))) + 1)
    {
    }

    QFontMetrics metrics;
    QRect page;
    int lineSpacing;
    int linesPerPage;
    qsizetype charsAcross;
};

// Every line of the ranges of the file, copy after copy, each copy from a new
// page. The lines are laid out once first, to count the pages each footer
// names.
class PrintJob
{
public:
    PrintJob(QFile& file, QList<results::ByteRange> ranges, QPrinter& printer, QPainter& painter,
             const PageGeometry& geometry, JobProgress& progress)
        : m_file(file), m_ranges(std::move(ranges)), m_printer(printer), m_painter(painter),
          m_geometry(geometry), m_progress(progress)
    {
        for (const results::ByteRange& range : m_ranges) {
            m_size += range.end - range.begin;
        }
    }

    // A printout of some sets begins with the first of them, not the blank
    // lines before it.
    void skipLeadingBlanks() { m_skipLeadingBlanks = true; }
    // Lines printed after the file's: the notices of a set the file ends inside.
    void addClosingLines(const QStringList& lines)
    {
        for (const QString& l : lines) {
            m_closing.append(files::toLatin1(l));
        }
    }
    // Lines printed after the line of the file that reaches `offset`: the
    // notices of a damaged set, after its effective-dose line.
    void addLinesAfter(qint64 offset, const QStringList& lines)
    {
        QByteArrayList& after = m_after[offset];
        for (const QString& l : lines) {
            after.append(files::toLatin1(l));
        }
    }

    // Only pages `from` to `to` of each copy (counted from 1, in the
    // printout of the chosen sets), as the printer dialog's page range asks.
    void limitPages(int from, int to)
    {
        m_fromPage = std::max(1, from);
        m_toPage = std::max(m_fromPage, to);
    }

    // False on cancel or a printer error.
    bool print(int copies)
    {
        m_total = m_size * (copies + 1);
        const int pages = flowFile([](int, int, const QByteArray&) { return true; });
        bool ok = pages >= 0;
        for (int copy = 1; ok && copy <= copies; ++copy) {
            ok = printCopy(pages);
        }
        return ok;
    }

private:
    bool wanted(int pageIndex) const
    {
        return m_fromPage == 0 || (pageIndex + 1 >= m_fromPage && pageIndex + 1 <= m_toPage);
    }

    // Ends the page the lines went on and goes on to `pageIndex`; a page
    // left out of the range takes no sheet.
    bool turnTo(int& pageShown, int pageIndex, int pages)
    {
        while (pageShown < pageIndex) {
            if (pageShown >= 0 && wanted(pageShown)) {
                drawFooter(pageShown, pages);
            }
            ++pageShown;
            if (wanted(pageShown)) {
                // The printer starts on a sheet of its own; every further one is asked for.
                if (m_sheetUsed && !m_printer.newPage()) {
                    return false;
                }
                m_sheetUsed = true;
            }
        }
        return true;
    }

    bool printCopy(int pages)
    {
        int pageShown = -1;
        const int printed = flowFile([&](int pageIndex, int row, const QByteArray& line) {
            if (!turnTo(pageShown, pageIndex, pages)) {
                return false;
            }
            if (wanted(pageIndex)) {
                m_painter.drawText(0, m_geometry.metrics.ascent() + row * m_geometry.lineSpacing,
                                   QString::fromLatin1(line.left(m_geometry.charsAcross)));
            }
            return true;
        });
        if (printed < 0 || !turnTo(pageShown, std::max(pageShown, 0), pages)) {
            return false;
        }
        if (wanted(pageShown)) {
            drawFooter(pageShown, pages);
        }
        return true;
    }

    void drawFooter(int pageIndex, int pages)
    {
        const QString text = PrintingText::tr("Page %1 of %2").arg(pageIndex + 1).arg(pages);
        const QRect& page = m_geometry.page;
        m_painter.drawText(
            QRect(0, page.height() - m_geometry.lineSpacing, page.width(), m_geometry.lineSpacing),
            Qt::AlignHCenter | Qt::AlignBottom, text);
    }

    // The pages of the ranges, or -1 once the sink, the file or the user stops it.
    int flowFile(const results::PageFlow::Sink& sink)
    {
        results::PageFlow flow(m_geometry.linesPerPage, sink);
        bool started = !m_skipLeadingBlanks;
        for (const results::ByteRange& range : m_ranges) {
            if (!m_file.seek(range.begin)) {
                return -1;
            }
            while (m_file.pos() < range.end && !m_file.atEnd()) {
                const qint64 lineStart = m_file.pos();
                QByteArray line = m_file.readLine();
                if (line.isEmpty() && m_file.error() != QFileDevice::NoError) {
                    return -1;
                }
                m_done += line.size();
                if (line.endsWith('\n')) {
                    line.chop(1);
                }
                if (line.endsWith('\r')) {
                    line.chop(1);
                }
                started = started || !line.trimmed().isEmpty();
                if (started && !flow.addLine(line)) {
                    return -1;
                }
                for (auto after = m_after.upper_bound(lineStart);
                     after != m_after.end() && after->first <= m_file.pos(); ++after) {
                    for (const QByteArray& notice : after->second) {
                        if (!flow.addLine(notice)) {
                            return -1;
                        }
                    }
                }
                if (!tick()) {
                    return -1;
                }
            }
        }
        for (const QByteArray& line : std::as_const(m_closing)) {
            if (!flow.addLine(line)) {
                return -1;
            }
        }
        return flow.finish() ? flow.pages() : -1;
    }

    // Now and then, so that the windows repaint and Cancel is seen.
    bool tick() { return ++m_lines % 256 != 0 || m_progress.update(m_done, m_total); }

    QFile& m_file;
    QList<results::ByteRange> m_ranges;
    qint64 m_size = 0;
    bool m_skipLeadingBlanks = false;
    QByteArrayList m_closing;
    std::map<qint64, QByteArrayList> m_after;
    int m_fromPage = 0; // 0: every page
    int m_toPage = 0;
    bool m_sheetUsed = false;
    QPrinter& m_printer;
    QPainter& m_painter;
    const PageGeometry& m_geometry;
    JobProgress& m_progress;
    qint64 m_total = 0;
    qint64 m_done = 0;
    int m_lines = 0;
};

} // namespace

void printResultsFile(const QString& path, QWidget* parent, const PrintableSets& sets)
{
    if (!FileExists(path)) {
        return;
    }
    QFile file(path);
    if (!files::openForReading(file)) {
        return;
    }
    const QFont font = printFont();
    const qsizetype longest = longestLine(file);
    QPrinter printer(QPrinter::HighResolution);
    orientForLongestLine(printer, font, longest);
    int copies = 1;
    enum Part
    {
        CurrentSet,
        ChosenSets,
        AllSets
    };
    PrintDialog::Parts parts;
    parts.chosen = AllSets;
    if (sets.current > 0) {
        parts.title = PrintingText::tr("Sets");
        parts.captions = {PrintingText::tr("Current set"), PrintingText::tr("Sets chosen in the list"),
                          PrintingText::tr("All sets")};
        parts.enabled = {true, !sets.chosen.isEmpty(), true};
    }
    if (!PrintDialog::exec(printer, copies, parent, sets.current > 0 ? &parts : nullptr) || copies < 1) {
        return;
    }
    QList<results::ByteRange> ranges{{0, file.size()}};
    // Counted again: the file may have changed since the viewer counted it.
    if (!file.seek(0)) {
        return;
    }
    const results::CountOutcome counted = results::countSets(file, 1 << 20);
    const QList<int> printed = parts.chosen == CurrentSet ? QList<int>{sets.current} : sets.chosen;
    if (parts.chosen != AllSets) {
        ranges = results::setRanges(file, counted.index, printed);
        if (counted.failed || ranges.isEmpty()) {
            return;
        }
    }
    // The set the file ends inside is printed last: its notices follow it.
    const int cutSet = counted.index.complete ? counted.index.cutSet : 0;
    const bool cutPrinted = cutSet > 0 && (parts.chosen == AllSets || printed.contains(cutSet));
    QPainter painter;
    if (!painter.begin(&printer)) {
        return;
    }
    painter.setFont(font);
    const PageGeometry geometry(printer, painter);
    JobProgress progress(parent, PrintingText::tr("Printing…"));
    PrintJob job(file, ranges, printer, painter, geometry, progress);
    if (parts.chosen != AllSets) {
        job.skipLeadingBlanks();
    }
    if (cutPrinted) {
        job.addClosingLines(results::programNotices(true, cutSet, cutSet));
    }
    // A damaged set's notice follows its effective-dose line, as it follows
    // the set in every other copy.
    {
        results::SetReader reader(file, counted.index, 1 << 20);
        results::SetBuffer buffer;
        const int count = static_cast<int>(counted.index.afterSetEnd.size());
        for (int k = 1; k <= count; ++k) {
            if (k == cutSet || (parts.chosen != AllSets && !printed.contains(k))) {
                continue;
            }
            if (reader.read(k, buffer) == results::ReadOutcome::Ok &&
                results::hasDamagedValue(buffer, results::effectiveDoseSlot(buffer))) {
                job.addLinesAfter(counted.index.afterSetEnd[static_cast<size_t>(k - 1)],
                                  results::programNotices(true, k, 0));
            }
        }
    }
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        job.limitPages(printer.fromPage(),
                       printer.toPage() > 0 ? printer.toPage() : std::numeric_limits<int>::max());
    }
    if (!job.print(copies)) {
        printer.abort();
        painter.end();
        // A cancelled job leaves no half-made document behind.
        if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
            QFile::remove(printer.outputFileName());
        }
        return;
    }
    painter.end();
}

} // namespace kvor::ui
