#include "run/engine.h"

#include "common/files.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace kvor {

QString DoseEngine::libraryName()
{
    return QStringLiteral("libreadcd.so");
}

bool DoseEngine::call(const QString& folder, QString* error)
{
    const QString path = QFileInfo(files::resolve(folder, libraryName())).absoluteFilePath();
    if (!QFileInfo(path).isFile()) {
        if (error) {
            *error = QStringLiteral("no engine library at ") + path;
        }
        return false;
    }
    // Loaded afresh for every call and released afterwards, so that an engine
    // dropped into the folder in place of another is the one that runs next.
    QLibrary library(path);
    if (!library.load()) {
        if (error) {
            *error = library.errorString();
        }
        return false;
    }
    using ReadCD = void (*)(int);
    auto entry = reinterpret_cast<ReadCD>(library.resolve("ReadCD"));
    if (!entry) {
        if (error) {
            *error = path + QStringLiteral(": it has no entry point ReadCD");
        }
        library.unload();
        return false;
    }
    QDir::setCurrent(folder);
    entry(0);
    library.unload();
    return true;
}

} // namespace kvor
