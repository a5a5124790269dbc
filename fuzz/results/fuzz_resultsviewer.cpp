// Any bytes as the results file of the application folder: the viewer's
// model loading it, stepping and jumping among its sets and filtering the
// list of sets, then the CSV export in either shape from the file.
#include "common/messagebox.h"
#include "results/resultexport.h"
#include "results/resultsetlist.h"
#include "results/resultviewer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

using namespace kvor::results;

namespace {
// In memory where the system offers it: the export commits its file with a
// sync, which on a disk costs more than the rest of a run together.
QString workFolderTemplate()
{
    const QString shm = QStringLiteral("/dev/shm");
    const QString base = QFileInfo(shm).isDir() && QFileInfo(shm).isWritable() ? shm : QDir::tempPath();
    return base + QStringLiteral("/kvor-fuzz-XXXXXX");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Removed when the fuzzer ends.
    static QTemporaryDir dir(workFolderTemplate());
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    // Through the viewer's model on a real file.
    QFile file(dir.filePath("KVORDOSE.OUT"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(bytes);
        file.close();
        ResultViewerModel model(dir.path());
        // Blocks of a megabyte are taken from the system and given back on
        // every run; the inputs are a few kilobytes.
        model.setBlockSize(1 << 12);
        (void)model.beginLoading();
        (void)model.finishLoading();
        (void)model.goNext();
        (void)model.goLast();
        (void)model.goPrevious();
        (void)model.tableWarning();
        (void)model.goToSet(model.setsInFile());
        (void)model.loadSetList();
        model.setFilter().setFilterWords(QStringLiteral("effective e-0"));
        model.setFilter().sort(ResultSetListModel::EffectiveDoseColumn);
        model.setFilter().setFilterWords(QStringLiteral("age:1 \"year old\" type:f set:1"));
        model.setFilter().sort(ResultSetListModel::AgeColumn, Qt::DescendingOrder);
        model.goToSet(model.setFilter().setAt(0));

        // The CSV export in either shape: written whole and as UTF-8, or not at all.
        const QString csv = dir.filePath("out.csv");
        QFile::remove(csv);
        CsvExport exporter(file.fileName(), csv, size % 2 ? ExportShape::Long : ExportShape::Wide);
        exporter.useIndex(model.setIndex());
        const ExportStatus status = exporter.run(1, -1);
        QFile written(csv);
        if ((status == ExportStatus::Written) != written.exists()) {
            std::abort();
        }
        if (written.open(QIODevice::ReadOnly)) {
            const QByteArray text = written.readAll();
            if (!text.endsWith("\r\n") || QString::fromUtf8(text).toUtf8() != text) {
                std::abort();
            }
        }
    }
    kvor::MessageBox::reset();
    return 0;
}
