// The engine's only exported symbol. Everything else stays hidden in the library.

#include "enginerun.h"

#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <string>

extern "C" __attribute__((visibility("default"))) void ReadCD(int);

namespace {

// The reference table lives beside the library, wherever the caller installed it.
std::string ownFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ReadCD), &info) == 0 || !info.dli_fname)
        return ".";
    std::string path = info.dli_fname;
    if (char* real = realpath(path.c_str(), nullptr)) {
        path = real;
        std::free(real);
    }
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

} // namespace

extern "C" void ReadCD(int)
{
    try {
        kvor::engine::runInCurrentFolder(ownFolder());
    } catch (...) {
        // Nothing may leave a C entry point; runInCurrentFolder reports its own failures.
    }
}
