// The bytes as arguments of kvordose-query, one per line, read as UTF-8 as the
// program reads its arguments; every outcome must be a request or one message.

#include "query/queryrequest.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto parsed = kvor::query::parseArguments(text.split(u'\n'));
    if (!parsed && parsed.reasons().size() != 1) {
        std::abort();
    }
    if (parsed && parsed.value().mode == kvor::query::Mode::Single && parsed.value().commandLine.isEmpty()) {
        std::abort();
    }
    return 0;
}
