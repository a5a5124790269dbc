// Runs the dose engine on the engine input file of the current folder, without the
// program's window: for scripts, tests and benchmarks. The engine is the libreadcd.so
// beside this executable, loaded by its full path.
//
//   readcd-run [folder]     (folder: where KVORDOSE.IN is; default the current folder)

#include <climits>
#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
        std::fprintf(stderr, "usage: %s [folder]\n", argv[0]);
        return 2;
    }
    char self[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        std::fprintf(stderr, "readcd-run: cannot find its own folder\n");
        return 2;
    }
    std::string folder(self, static_cast<std::size_t>(n));
    folder = folder.substr(0, folder.rfind('/'));
    const std::string library = folder + "/libreadcd.so";

    if (argc == 2 && chdir(argv[1]) != 0) {
        std::perror(argv[1]);
        return 2;
    }
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "readcd-run: %s\n", dlerror());
        return 2;
    }
    using Entry = void (*)(int);
    auto entry = reinterpret_cast<Entry>(dlsym(handle, "ReadCD"));
    if (!entry) {
        std::fprintf(stderr, "readcd-run: %s has no ReadCD\n", library.c_str());
        dlclose(handle);
        return 2;
    }
    entry(0);
    dlclose(handle);
    return access("KVORDOSE.OUT", F_OK) == 0 ? 0 : 1;
}
