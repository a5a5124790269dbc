// Runs the engine on the largest batch the main window can build: 255 command lines
// over 255 nuclides, both subjects with all six ages, all ten sizes and ingestion,
// all periods, all organs. Each run happens in a child process, so that the peak
// resident size reported is the engine's (with a bare process around it).
//
//   bench_engine [--runs N] [--keep PATH] [--lib PATH] [--brief]
//
// --keep leaves the results file of the last run at PATH (a large results file for
// the viewer's own measurements).

#include "benchstats.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Takes, in file order, each catalogue row of exactly five comma-separated fields and names it by
// its third and fourth fields joined with a dash; a row "a,b,Cs,137,e" gives "Cs-137". Reading
// stops at count names or at the end of the file, and an unreadable file gives none, which the
// caller checks.
std::vector<std::string> nuclideNames(std::size_t count)
{
    std::vector<std::string> names;
    std::ifstream in(KVOR_CATALOGUE);
    std::string line;
    while (names.size() < count && std::getline(in, line)) {
        std::vector<std::string> f;
        std::size_t start = 0;
        for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
            f.push_back(line.substr(start, comma - start));
        f.push_back(line.substr(start));
        if (f.size() == 5)
            names.push_back(f[2] + "-" + f[3]);
    }
    return names;
}

// Overwrites the target and reports success only when both streams are still good after the copy.
bool copyFile(const std::string& from, const std::string& to)
{
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    return in && out.good();
}

// The defaults describe a failed run, which is what runOnce returns when it cannot make its pipe.
struct Run
{
    double seconds = 0;
    long peakKb = 0;
    long long outBytes = 0;
    bool ok = false;
};

// Forks a child that enters the work folder, loads the library and calls ReadCD(0), timing from
// before the load; the child sends its seconds through the pipe, or -1 if any step failed. The
// parent reads them, reaps the child with wait4 for its peak resident size, and takes the size of
// KVORDOSE.OUT.
Run runOnce(const std::string& folder, const std::string& library)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        double seconds = -1;
        if (chdir(folder.c_str()) == 0) {
            const auto start = std::chrono::steady_clock::now();
            if (void* h = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL)) {
                if (auto entry = reinterpret_cast<void (*)(int)>(dlsym(h, "ReadCD"))) {
                    entry(0);
                    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                }
            }
        }
        (void)!write(pipeFds[1], &seconds, sizeof seconds);
        // _exit leaves at once, without the exit handlers and stream flushes of the parent that
        // the fork copied.
        _exit(0);
    }
    // Closing the write end lets the read end at end of file if the child dies without writing.
    close(pipeFds[1]);
    Run run;
    double seconds = -1;
    const bool got = read(pipeFds[0], &seconds, sizeof seconds) == static_cast<ssize_t>(sizeof seconds);
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.seconds = seconds;
    // Reported in kilobytes on Linux.
    run.peakKb = usage.ru_maxrss;
    struct stat st
    {
    };
    const std::string out = folder + "/KVORDOSE.OUT";
    if (stat(out.c_str(), &st) == 0)
        run.outBytes = st.st_size;
    // A run counts only with a complete read, a non-negative time, a normal exit and a results
    // file that is not empty.
    run.ok = got && seconds >= 0 && WIFEXITED(status) && run.outBytes > 0;
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    // Brief: one run of the first ten nuclides' lines.
    const bool brief = takeBriefFlag(argc, argv);
    int runs = brief ? 1 : 3;
    const std::size_t lines = brief ? 10 : 255;
    std::string keep;
    std::string library = std::string(KVOR_APP_DIR) + "/libreadcd.so";
    // An unknown argument, or an option without its value, ends with usage and status 2; "--runs"
    // below 1 or not a number becomes 1.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--keep" && i + 1 < argc)
            keep = argv[++i];
        else if (a == "--lib" && i + 1 < argc)
            library = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s [--runs N] [--keep PATH] [--lib PATH] [--brief]\n", argv[0]);
            return 2;
        }
    }

    const auto names = nuclideNames(lines);
    if (names.size() != lines) {
        std::fprintf(stderr, "bench_engine: cannot read %zu nuclides from %s\n", lines, KVOR_CATALOGUE);
        return 2;
    }
    // mkdtemp rewrites the XXXXXX in place, hence a writable array.
    char folderTemplate[] = "/tmp/kvor-bench-engine-XXXXXX";
    const char* folderPath = mkdtemp(folderTemplate);
    if (!folderPath) {
        std::perror("mkdtemp");
        return 2;
    }
    const std::string folder = folderPath;
    const std::string input = folder + "/KVORDOSE.IN";
    {
        // The inner scope closes the input file, so it is complete before the first run.
        std::ofstream in(input, std::ios::binary);
        for (const auto& n : names)
            in << n << " INHL INGT SIZE(ALL) OCCU ENVI AGE(A,Y,J,C,I,B) TEN UNIT(SV) FULL\r\n";
    }

    std::printf("engine: %s\nbatch: %zu command lines, all subjects, sizes, periods and organs\n",
                library.c_str(), lines);
    bool allOk = true;
    double best = 1e9;
    long worstKb = 0;
    long long bytes = 0;
    for (int i = 0; i < runs; ++i) {
        // Removing the previous results keeps a run that writes nothing from counting a stale
        // file.
        unlink((folder + "/KVORDOSE.OUT").c_str());
        const Run r = runOnce(folder, library);
        allOk = allOk && r.ok;
        best = std::min(best, r.seconds);
        worstKb = std::max(worstKb, r.peakKb);
        // The size reported is that of the last run's results.
        bytes = r.outBytes;
        std::printf("run %d: %.3f s wall, peak resident %.1f MB, results %.1f MB%s\n", i + 1, r.seconds,
                    static_cast<double>(r.peakKb) / 1024.0, static_cast<double>(r.outBytes) / 1e6,
                    r.ok ? "" : "  (FAILED)");
    }
    std::printf(
        "best %.3f s (target < 0.5 s), peak resident %.1f MB (target < 50 MB), results file %lld bytes\n",
        best, static_cast<double>(worstKb) / 1024.0, bytes);

    if (!keep.empty()) {
        // Renaming is tried first; when it fails, for example across file systems, the file is
        // copied instead.
        if (rename((folder + "/KVORDOSE.OUT").c_str(), keep.c_str()) != 0 &&
            !copyFile(folder + "/KVORDOSE.OUT", keep)) {
            std::fprintf(stderr, "bench_engine: cannot leave the results file at %s\n", keep.c_str());
            allOk = false;
        } else {
            std::printf("results file left at %s\n", keep.c_str());
        }
    }
    // The folder is removed only when these were its only files, since rmdir needs it empty.
    for (const char* name : {"KVORDOSE.OUT", "KVORDOSE.ERR", "KVORDOSE.IN"})
        unlink((folder + "/" + name).c_str());
    rmdir(folder.c_str());
    return allOk ? 0 : 1;
}
