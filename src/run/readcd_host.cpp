// Runs the dose engine in a process of its own, so that an engine that crashes,
// aborts, ends the process or never returns takes only this process with it.
//
//   readcd-host <absolute path of the engine library>
//
// The caller makes the application folder current; the engine finds its files
// there, exactly as when it was called inside the program. The library is opened
// by the path given and nothing else: a path with a slash is never searched for.
//
// The program starts the host as the leader of a process group of its own, so
// that everything the engine starts can be ended with it.

#include "run/enginehost.h"

#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {
// The program has gone: the engine and everything it started go too, when the
// group is the host's own; otherwise the host alone.
extern "C" void programGone(int)
{
    if (getpgrp() == getpid()) {
        kill(0, SIGKILL);
    }
    _exit(128 + SIGTERM);
}
} // namespace

int main(int argc, char** argv)
{
    using namespace kvor::enginehost;
    if (argc != 2 || argv[1][0] != '/') {
        std::fprintf(stderr, "usage: %s <absolute path of libreadcd.so>\n", kProgramName);
        return kExitUsage;
    }
    // An engine whose program has gone (killed, crashed) has no one to read its
    // results; it must not run on, or hang, without a window to cancel it.
    struct sigaction gone
    {
    };
    gone.sa_handler = programGone;
    sigemptyset(&gone.sa_mask);
    sigaction(SIGTERM, &gone, nullptr);
    const pid_t program = getppid();
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != program) {
        return kExitUsage;
    }
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // dlerror() names the library and the reason; the program quotes it.
        std::fprintf(stderr, "%s\n", dlerror());
        return kExitCannotLoad;
    }
    auto entry = reinterpret_cast<void (*)(int)>(dlsym(library, "ReadCD"));
    if (!entry) {
        std::fprintf(stderr, "%s: no entry point ReadCD\n", argv[1]);
        return kExitCannotLoad;
    }
    entry(0);
    // The library stays loaded: the process ends here, and an engine's own
    // clean-up at unload is not worth a crash after its results are written.
    return 0;
}
