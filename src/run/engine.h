#pragma once

#include <QString>

namespace kvor {

// The dose engine: a closed library in the application folder with the C entry
// `void ReadCD(int)`. It is loaded by its full path only, never through the
// system's library search path, so that the engine beside the program is the
// one that runs.
class DoseEngine
{
public:
    static QString libraryName(); // "libreadcd.so"

    // Loads the engine from `folder`, makes `folder` the current folder and
    // calls ReadCD(0), waiting for it to return. False when the library cannot
    // be loaded or has no ReadCD; the engine is then not called.
    static bool call(const QString& folder, QString* error = nullptr);
};

} // namespace kvor
