/*
 * Writes report HTML either as raw bytes or laid out by QTextDocument onto numbered A4 PDF pages.
 * Both paths write into a QSaveFile and commit it through files::commitWhole only after all output
 * is written. A failed open, a painter that cannot start or a cancel discards the temporary file.
 * Every write failure becomes a CannotWrite status naming the path and the reason.
 */
#include "results/ui/reportwriter.h"

#include "common/files.h"
#include "results/report.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

namespace kvor::ui {
namespace {
class ReportWriting
{
    Q_DECLARE_TR_FUNCTIONS(ReportWriting)
};

// The fixed heading and the per-file problem line are joined by CRLF.
Status cannotWrite(const QString& path, const QString& reason)
{
    return Status::failure(ErrorKind::CannotWrite,
                           ReportWriting::tr("The report could not be written.") + QLatin1String(kCrLf) +
                               files::problemLine(path, reason));
}
} // namespace

Status writeReportPdf(const QString& html, const QString& path, const std::function<bool(int, int)>& progress,
                      bool* cancelled)
{
    if (cancelled) {
        *cancelled = false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return cannotWrite(path, file.errorString());
    }
    {
        QPdfWriter writer(&file);
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                         QPageLayout::Millimeter));
        writer.setCreator(QCoreApplication::applicationName());
        writer.setTitle(ReportWriting::tr("Dose coefficients report"));
        QTextDocument doc;
        // Laying out against the writer makes the document measure text at 300 dpi, the same units
        // as the page rectangle.
        doc.documentLayout()->setPaintDevice(&writer);
        QFont font(QStringLiteral("DejaVu Sans"), 9);
        doc.setDefaultFont(font);
        doc.setHtml(html);
        const QRectF area = writer.pageLayout().paintRectPixels(writer.resolution());
        const qreal footer = writer.resolution() * 0.35; // a line and a gap, in points at 300 dpi
        // Each document page is the printable area less the footer strip: 0.35 × 300 = 105 pixels
        // come off the height.
        const QSizeF body(area.width(), area.height() - footer);
        doc.setPageSize(body);
        const int pages = doc.pageCount();
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            return cannotWrite(path, ReportWriting::tr("the PDF could not be started"));
        }
        for (int page = 0; page < pages; ++page) {
            // Progress is asked before each page is drawn. On false the temporary file is dropped,
            // so the target stays as it was, and the failure carries no message.
            if (progress && !progress(page, pages)) {
                painter.end();
                file.cancelWriting();
                if (cancelled) {
                    *cancelled = true;
                }
                return Status::failure();
            }
            if (page > 0) {
                writer.newPage();
            }
            painter.save();
            // Shifting up by whole page heights and drawing only that page's slice puts one page
            // at the top of each sheet. Page 2 (index 1) draws the document's y range from
            // body.height() to 2 × body.height().
            painter.translate(0, -page * body.height());
            doc.drawContents(&painter, QRectF(QPointF(0, page * body.height()), body));
            painter.restore();
            painter.setFont(QFont(font.family(), 8));
            painter.drawText(QRectF(0, body.height(), body.width(), footer), Qt::AlignRight | Qt::AlignBottom,
                             results::reportPageFooter(page + 1, pages));
        }
        painter.end();
    }
    // The writer and painter were destroyed with the block above, so the PDF is finished before
    // the file is committed.
    if (const QString why = files::commitWhole(file); !why.isEmpty()) {
        return cannotWrite(path, why);
    }
    return {};
}

Status writeReportHtml(const QString& html, const QString& path)
{
    QSaveFile file(path);
    const QByteArray bytes = results::reportHtmlBytes(html);
    // A short write fails the same way as a failed open.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        return cannotWrite(path, file.errorString());
    }
    if (const QString why = files::commitWhole(file); !why.isEmpty()) {
        return cannotWrite(path, why);
    }
    return {};
}

} // namespace kvor::ui
