// Reads arbitrary bytes as the settings file, then puts every stored batch back
// into a batch, rewrites the file, saves and deletes, and reads the result again.

#include "common/messagebox.h"
#include "request/batch.h"
#include "store/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // In memory where possible: every rewrite is synced to disk.
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm/fuzz_settingsstore-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/fuzz_settingsstore-XXXXXX"));
    if (!dir.isValid()) {
        std::abort();
    }
    const QString path = dir.filePath(QStringLiteral("KVORDOSE.INI"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::abort();
        }
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }

    kvor::SettingsStore store(dir.path());
    if (store.ReadSettingsFile()) {
        kvor::BatchModel batch;
        for (int n = 1; n <= store.count() && n <= 64; ++n) {
            store.LoadStoredBatch(n, batch);
        }
        const int count = store.count();
        if (store.WriteSettingsFile()) {
            // What was written is read back with as many stored batches.
            kvor::SettingsStore again(dir.path());
            // ... and nothing left unread.
            if (!again.ReadSettingsFile() || again.count() != count || again.recordsUnread()) {
                std::abort();
            }
        }
        if (store.SaveCurrentBatch(QStringLiteral("fuzz"), batch) && store.count() != count + 1) {
            std::abort();
        }
        if (store.count() > 0) {
            store.DeleteStoredBatch(1);
        }
    }
    kvor::MessageBox::reset();
    return 0;
}
