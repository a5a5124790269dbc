/*
 * Builds the printable HTML report of result sets and turns it into the bytes written to disk.
 * reportSet gathers for one set its shown captions, source line, notices, converted table
 * (optionally without its empty rows and columns), intake and annual-limit text. reportHtml then
 * writes a header, each set in the order given, the intake worksheet with its totals when it has
 * rows, and the distinct sources in order of first appearance. The page declares ISO-8859-1, so
 * escaped turns characters beyond Latin-1 into numeric references, and reportHtmlBytes changes
 * newlines to CRLF before encoding as Latin-1.
 */
#include "results/report.h"

#include "common/files.h"
#include "results/cellvalue.h"
#include "results/resultexport.h"
#include "results/resultsmessages.h"
#include "results/valuedisplay.h"
#include "results/worksheet.h"

#include <QCoreApplication>
#include <QLocale>

namespace kvor::results {
namespace {
// Gives the report's strings a translation context of their own.
class ReportText
{
    Q_DECLARE_TR_FUNCTIONS(ReportText)
};

// Keeps the Latin-1 the page is written in: the others become references.
QString escaped(const QString& text)
{
    const QString plain = text.toHtmlEscaped();
    QString out;
    out.reserve(plain.size());
    for (const QChar c : plain) {
        // HTML escaping first handles markup characters; then each character code above 0xFF
        // becomes a decimal reference: µ (0xB5) stays as it is, while Σ (0x3A3) becomes &#931;.
        if (c.unicode() > 0xFF) {
            out += QStringLiteral("&#%1;").arg(c.unicode());
        } else {
            out += c;
        }
    }
    return out;
}

// The table without the rows and columns that hold no value; one without any
// value stays whole, as in the viewer.
GridData withoutEmpty(const GridData& grid)
{
    // Only the non-fixed cells are tested, and a cell counts when parseCellValue accepts it;
    // heading rows and columns are always kept.
    QList<bool> rowHolds(grid.rows, false);
    QList<bool> columnHolds(grid.cols, false);
    bool any = false;
    for (int r = grid.fixedRows; r < grid.rows; ++r) {
        // The bound on the row's own size tolerates rows shorter than the grid.
        for (int c = grid.fixedCols; c < grid.cols && c < grid.cells[r].size(); ++c) {
            if (parseCellValue(grid.cells[r][c])) {
                rowHolds[r] = columnHolds[c] = any = true;
            }
        }
    }
    if (!any) {
        return grid;
    }
    GridData out;
    out.fixedRows = grid.fixedRows;
    out.fixedCols = grid.fixedCols;
    for (int r = 0; r < grid.rows; ++r) {
        if (r >= grid.fixedRows && !rowHolds[r]) {
            continue;
        }
        QStringList row;
        for (int c = 0; c < grid.cols; ++c) {
            if (c < grid.fixedCols || columnHolds[c]) {
                // value(c) gives an empty string past the end of a short row, so a short row gets
                // blanks rather than shifting its cells.
                row << grid.cells[r].value(c);
            }
        }
        out.cells << row;
    }
    // Counts come from the result: a 10 by 6 grid with one fixed row and column, whose only values
    // lie in rows 2 and 4 of column 3, becomes 3 rows by 2 columns.
    out.rows = static_cast<int>(out.cells.size());
    out.cols = out.cells.isEmpty() ? 0 : static_cast<int>(out.cells.first().size());
    return out;
}

QStringList noteLines(const std::array<QString, 4>& captions)
{
    QStringList out;
    // Empty lines of the notes text are dropped, and a tab between a label and its value is shown
    // as ": ".
    for (const QString& line : notesAsText(captions).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        out << QString(line).replace(QLatin1Char('\t'), QLatin1String(": "));
    }
    return out;
}
} // namespace

ReportSet reportSet(int number, const SetBuffer& lines, const ValueDisplay& display, bool leaveOutEmpty, bool cut)
{
    ReportSet set;
    set.number = number;
    const ShownSet shown = showSet(lines);
    set.captions = display.shownCaptions(shown.captions);
    // The buffer's line at index 5, trimmed, is kept as the set's source and later listed once
    // under Sources.
    set.source = QString::fromLatin1(lines[5]).trimmed();
    set.notices = noteLines(shown.captions);
    if (shown.grid) {
        const GridData& grid = *shown.grid;
        const units::DoseQuantity quantity = ValueDisplay::quantityOf(shown.captions);
        set.table = display.copiedGrid(grid, quantity);
        // Empty rows and columns are dropped from the converted copy, so the test looks at the
        // values as displayed.
        if (leaveOutEmpty) {
            set.table = withoutEmpty(set.table);
        }
        set.hasTable = true;
        if (display.intake()) {
            set.intake = units::intakeText(*display.intake());
        }
        set.annualLimit = display.annualLimitText(shown.captions, grid);
        if (hasDamagedValue(grid)) {
            set.notices << resultsmessages::tableDamaged();
        }
    } else {
        // The no-data message's CRLF breaks become blanks so that it reads as one paragraph.
        set.notices << QString(resultsmessages::noData()).replace(QLatin1String(kCrLf), QLatin1String(" "));
    }
    // When `cut` is set, the notice that the file ends inside this set comes last.
    if (cut) {
        set.notices << resultsmessages::endsInsideSet(number);
    }
    return set;
}

QString reportPageFooter(int page, int pages)
{
    return ReportText::tr("Page %1 of %2").arg(page).arg(pages);
}

QString reportHtml(const ReportHeader& header, const QList<ReportSet>& sets, const IntakeWorksheet* worksheet)
{
    QString h;
    h += QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">"
                        "<title>%1</title></head><body>\n")
             .arg(escaped(ReportText::tr("Dose coefficients report")));
    h += QStringLiteral("<h1>%1</h1>\n").arg(escaped(ReportText::tr("Dose coefficients report")));
    // The time is formatted in the C locale, so the stamp has the same form in every language.
    h += QStringLiteral("<p>%1<br>\n%2<br>\n")
             .arg(escaped(ReportText::tr("Made %1").arg(QLocale::c().toString(header.made, "yyyy-MM-dd HH:mm:ss"))),
                  escaped(header.program));
    for (const QString& line : header.engineData) {
        h += escaped(line) + QStringLiteral("<br>\n");
    }
    h += escaped(ReportText::tr("Results file: %1").arg(header.resultsFile)) + QStringLiteral("<br>\n");
    h += escaped(ReportText::tr("ALI and DAC from an annual dose limit of %1 Sv").arg(header.limitSv)) +
         QStringLiteral("</p>\n");

    QStringList sources;
    for (const ReportSet& set : sets) {
        h += QStringLiteral("<h2>%1</h2>\n").arg(escaped(ReportText::tr("Result set %1").arg(set.number)));
        h += QStringLiteral("<p>");
        for (const QString& caption : set.captions) {
            if (!caption.trimmed().isEmpty()) {
                // The fields keep the blanks that part them, as in the viewer.
                h += escaped(caption.trimmed()).replace(QLatin1String("  "), QLatin1String("&nbsp; ")) +
                     QStringLiteral("<br>\n");
            }
        }
        h += QStringLiteral("</p>\n");
        for (const QString& notice : set.notices) {
            h += QStringLiteral("<p><b>%1</b></p>\n").arg(escaped(notice));
        }
        if (!set.intake.isEmpty()) {
            h += QStringLiteral("<p>%1</p>\n").arg(escaped(ReportText::tr("Intake: %1").arg(set.intake)));
        }
        if (!set.annualLimit.isEmpty()) {
            h += QStringLiteral("<p>%1</p>\n").arg(escaped(set.annualLimit));
        }
        // A table with no rows writes no table element at all.
        if (set.hasTable && set.table.rows > 0) {
            h += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" style=\"font-size: 7pt\">\n");
            for (int r = 0; r < set.table.rows; ++r) {
                h += QStringLiteral("<tr>");
                const QStringList& row = set.table.cells[r];
                for (int c = 0; c < row.size(); ++c) {
                    // A cell is a heading in the fixed rows or fixed columns, but only fixed
                    // columns are left-aligned, so period headings stay right-aligned over their
                    // numbers.
                    const bool heading = r < set.table.fixedRows || c < set.table.fixedCols;
                    const QString tag = heading ? QStringLiteral("th") : QStringLiteral("td");
                    const QString align = c < set.table.fixedCols ? QStringLiteral("left") : QStringLiteral("right");
                    // Organ names are not broken across lines; headings of periods may be.
                    const QString wrap = c < set.table.fixedCols ? QStringLiteral(" nowrap") : QString();
                    // The multi-argument arg fills %1 to %4 in argument order, so the cell text
                    // lands in %3 and the nowrap attribute in %4.
                    h += QStringLiteral("<%1 align=\"%2\"%4>%3</%1>").arg(tag, align, escaped(row[c].trimmed()), wrap);
                }
                h += QStringLiteral("</tr>\n");
            }
            h += QStringLiteral("</table>\n");
        }
        // Sources are collected while sets are written and listed only at the end, each once, in
        // order of first appearance.
        if (!set.source.isEmpty() && !sources.contains(set.source)) {
            sources << set.source;
        }
    }
    if (worksheet && worksheet->rowCount() > 0) {
        // The worksheet's unit is always named in its Sv form here.
        const QString unit = units::doseUnitName(worksheet->doseUnit(), units::DoseQuantity::Sievert);
        h += QStringLiteral("<h2>%1</h2>\n").arg(escaped(ReportText::tr("Intakes and their committed doses")));
        h += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" style=\"font-size: 7pt\">\n");
        h += QStringLiteral("<tr><th>%1</th><th>%2</th><th>%3</th><th>%4</th></tr>\n")
                 .arg(escaped(ReportText::tr("Set")), escaped(ReportText::tr("Request")),
                      escaped(ReportText::tr("Intake")),
                      escaped(ReportText::tr("Committed effective dose (%1)").arg(unit)));
        for (int r = 0; r < worksheet->rowCount(); ++r) {
            h += QStringLiteral("<tr>");
            for (int c = 0; c < IntakeWorksheet::ColumnCount; ++c) {
                h += QStringLiteral("<td>%1</td>").arg(escaped(worksheet->index(r, c).data().toString()));
            }
            h += QStringLiteral("</tr>\n");
        }
        h += QStringLiteral("</table>\n<p>%1</p>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" "
                            "style=\"font-size: 7pt\">\n")
                 .arg(escaped(ReportText::tr("Totals (%1):").arg(unit)));
        for (const IntakeWorksheet::Total& total : worksheet->totals()) {
            h += QStringLiteral("<tr><th align=\"left\" nowrap>%1</th><td align=\"right\">%2</td></tr>\n")
                     .arg(escaped(total.organ), escaped(total.value.value_or(total.missing)));
        }
        h += QStringLiteral("</table>\n");
    }
    h += QStringLiteral("<h2>%1</h2>\n<ul>\n").arg(escaped(ReportText::tr("Sources")));
    for (const QString& source : sources) {
        h += QStringLiteral("<li>%1</li>\n").arg(escaped(source));
    }
    h += QStringLiteral("</ul>\n</body></html>\n");
    return h;
}

QByteArray reportHtmlBytes(const QString& html)
{
    QString text = html;
    // Newlines become CRLF before the text is encoded in the Latin-1 that the page's meta tag
    // declares.
    text.replace(QLatin1String("\n"), QLatin1String(kCrLf));
    return text.toLatin1();
}

} // namespace kvor::results
