// Any bytes as the results file: count the sets, read and show sets around
// the ends of the file, with and without the index kept from counting.
#include "common/messagebox.h"
#include "results/resultsfile.h"
#include "results/resultviewer.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

using namespace kvor::results;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    // Straight on the bytes, cut into small blocks so that items straddle them.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const qint64 block = size > 0 ? 1 + data[0] % 13 : 1;
    const CountOutcome counted = countSets(buffer, block);
    buffer.seek(0);
    if (countSets(buffer, 1 << 16).count != counted.count) {
        std::abort();
    }
    for (int k = -1; k <= counted.count + 1 && k < 40; ++k) {
        SetBuffer a;
        SetBuffer b;
        const ReadOutcome withIndex = readSet(buffer, k, a, &counted.index, block);
        const ReadOutcome without = readSet(buffer, k, b, nullptr, 1 << 16);
        if (withIndex != without || a != b) {
            std::abort(); // the index must never change what is read
        }
        const ShownSet shown = showSet(a);
        if (shown.grid &&
            (shown.grid->rows < 2 || shown.grid->cols < 1 || shown.grid->cells.size() != shown.grid->rows)) {
            std::abort();
        }
    }

    // Through the viewer's model on a real file.
    QFile file(dir.filePath("KVORDOSE.OUT"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(bytes);
        file.close();
        ResultViewerModel model(dir.path());
        model.beginLoading();
        model.finishLoading();
        model.GoNext();
        model.GoLast();
        model.GoPrevious();
    }
    kvor::MessageBox::reset();
    return 0;
}
