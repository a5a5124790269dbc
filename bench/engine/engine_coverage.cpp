// How much of what the main window can ask for the engine answers with a number.
//
// Every request the main window can compose is a part of one widest request per nuclide
// and unit: both subjects with all six ages, all ten aerosol sizes and ingestion, all ten
// periods, all organs (the effective dose is always written). Every cell any request can
// show is therefore a cell of these widest requests, one per catalogue nuclide and unit.
// The engine is run on them batch by batch and its results are counted cell by cell: a
// cell holds a number or reads "n/a". Beside the totals, the share per subject and route
// (each aerosol size, ingestion), and the nuclides with a number for workers at 1 micron.
//
//   engine_coverage [--lib PATH] [--brief]
//
// PATH is the engine library, with its reference table beside it as the build lays them
// out; by default the one of this build. Exit status 1 when a run gives no results.
// --brief counts the first 20 nuclides only.

#include "benchstats.h"

#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kLabelWidth = 28;
constexpr std::size_t kCellWidth = 10;
constexpr std::size_t kPeriods = 10;
constexpr std::size_t kBatch = 100; // command lines per engine call

std::vector<std::string> nuclideNames()
{
    std::vector<std::string> names;
    std::ifstream in(KVOR_CATALOGUE);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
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

struct Count
{
    long long sets = 0;
    long long setsWithNumber = 0;
    long long cells = 0;
    long long numbers = 0;
    long long lastColumnCells = 0; // the "To age 70" column
    long long lastColumnNumbers = 0;
    long long effectiveCells = 0;
    long long effectiveNumbers = 0;

    void add(const Count& o)
    {
        sets += o.sets;
        setsWithNumber += o.setsWithNumber;
        cells += o.cells;
        numbers += o.numbers;
        lastColumnCells += o.lastColumnCells;
        lastColumnNumbers += o.lastColumnNumbers;
        effectiveCells += o.effectiveCells;
        effectiveNumbers += o.effectiveNumbers;
    }
};

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

constexpr std::array<const char*, 7> kSubjects = {"Adult Worker", "Adult",      "15 year old", "10 year old",
                                                  "5 year old",   "1 year old", "3 month old"};
constexpr std::array<const char*, 11> kRoutes = {"0.001", "0.003", "0.01", "0.03", "0.1",      "0.3",
                                                 "1.0",   "3.0",   "5.0",  "10.0", "ingestion"};

// Cells and numbers per subject (kSubjects) and route (kRoutes) of one unit.
struct Parts
{
    std::array<std::array<Count, kRoutes.size()>, kSubjects.size()> cells{};
    std::set<std::string> worker1um; // nuclides with a number for workers at 1 micron
};

// Subject and route of a set from its line 2; -1 where not known.
void partOf(std::string_view line2, int& subject, int& route)
{
    subject = route = -1;
    const bool worker = line2.find("Adult Worker") != std::string_view::npos;
    for (std::size_t s = 0; s < kSubjects.size(); ++s) {
        if (worker ? s == 0 : line2.find(std::string("Age at intake: ") + kSubjects[s] + " ") != std::string_view::npos)
            subject = static_cast<int>(s);
    }
    if (line2.find("Route: Ingestion") != std::string_view::npos) {
        route = static_cast<int>(kRoutes.size()) - 1;
        return;
    }
    for (std::size_t r = 0; r + 1 < kRoutes.size(); ++r) {
        if (line2.find(std::string("AMAD: ") + kRoutes[r] + " microns") != std::string_view::npos)
            route = static_cast<int>(r);
    }
}

// Counts the cells of a results file: a set's rows of values follow its heading (line 6)
// and end with the effective-dose row; four blank lines separate the sets.
bool countResults(const std::string& text, Count& total, Parts& parts)
{
    std::string_view all(text);
    int inSet = 0;
    bool setHasNumber = false;
    std::string nuclide;
    Count dummy;
    Count* part = &dummy;
    bool worker1um = false;
    while (!all.empty()) {
        const std::size_t end = all.find("\r\n");
        if (end == std::string_view::npos)
            return false;
        const std::string_view line = all.substr(0, end);
        all.remove_prefix(end + 2);
        if (line.empty()) {
            inSet = 0;
            continue;
        }
        ++inSet;
        if (inSet == 1)
            nuclide = std::string(line.substr(0, line.find("   ")));
        if (inSet == 2) {
            int subject = -1;
            int route = -1;
            partOf(line, subject, route);
            part = subject < 0 || route < 0 ? &dummy
                                            : &parts.cells[static_cast<std::size_t>(subject)][static_cast<std::size_t>(route)];
            worker1um = subject == 0 && route == 6;
        }
        if (inSet <= 6 || line.size() <= kLabelWidth)
            continue;
        if ((line.size() - kLabelWidth) % kCellWidth != 0)
            return false;
        const bool effective = line.substr(0, 15) == " Effective dose";
        const std::size_t columns = (line.size() - kLabelWidth) / kCellWidth;
        for (std::size_t c = 0; c < columns; ++c) {
            const std::string_view cell = trimmed(line.substr(kLabelWidth + c * kCellWidth, kCellWidth));
            const bool number = !cell.empty() && cell != "n/a";
            for (Count* count : {&total, part}) {
                ++count->cells;
                count->numbers += number;
            }
            if (number && worker1um)
                parts.worker1um.insert(nuclide);
            if (c + 1 == columns && columns == kPeriods) {
                ++total.lastColumnCells;
                total.lastColumnNumbers += number;
            }
            if (effective) {
                ++total.effectiveCells;
                total.effectiveNumbers += number;
            }
            setHasNumber = setHasNumber || number;
        }
        if (effective) {
            ++total.sets;
            total.setsWithNumber += setHasNumber;
            setHasNumber = false;
        }
    }
    return true;
}

bool runBatch(void (*entry)(int), const std::vector<std::string>& lines, Count& count, Parts& parts)
{
    {
        std::ofstream in("KVORDOSE.IN", std::ios::binary | std::ios::trunc);
        for (const auto& l : lines)
            in << l << "\r\n";
    }
    unlink("KVORDOSE.OUT");
    entry(0);
    std::ifstream out("KVORDOSE.OUT", std::ios::binary);
    if (!out)
        return false;
    std::stringstream text;
    text << out.rdbuf();
    return countResults(text.str(), count, parts);
}

double percent(long long part, long long whole)
{
    return whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
}

void print(const char* what, const Count& c)
{
    std::printf("%-6s sets %8lld (with a number %6.2f %%)  cells %10lld  numbers %9lld  share %6.2f %%  "
                "'To age 70' %6.2f %%  effective dose %6.2f %%\n",
                what, c.sets, percent(c.setsWithNumber, c.sets), c.cells, c.numbers,
                percent(c.numbers, c.cells), percent(c.lastColumnNumbers, c.lastColumnCells),
                percent(c.effectiveNumbers, c.effectiveCells));
}

void printParts(const Parts& parts)
{
    std::printf("  share of cells holding a number (%%) by subject and route (AMAD in microns)\n  %-13s", "");
    for (const char* r : kRoutes)
        std::printf("%10s", r);
    std::printf("\n");
    for (std::size_t s = 0; s < kSubjects.size(); ++s) {
        std::printf("  %-13s", kSubjects[s]);
        for (const Count& c : parts.cells[s])
            std::printf("%10.2f", percent(c.numbers, c.cells));
        std::printf("\n");
    }
    std::printf("  nuclides with a number for adult workers at 1.0 microns: %zu\n", parts.worker1um.size());
}

} // namespace

int main(int argc, char** argv)
{
    const bool brief = takeBriefFlag(argc, argv);
    std::string library = std::string(KVOR_APP_DIR) + "/libreadcd.so";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--lib" && i + 1 < argc) {
            library = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--lib PATH] [--brief]\n", argv[0]);
            return 2;
        }
    }
    if (library.find('/') == std::string::npos)
        library = "./" + library;
    if (char* real = realpath(library.c_str(), nullptr)) {
        library = real;
        std::free(real);
    }
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto entry = handle ? reinterpret_cast<void (*)(int)>(dlsym(handle, "ReadCD")) : nullptr;
    if (!entry) {
        std::fprintf(stderr, "engine_coverage: cannot load ReadCD from %s\n", library.c_str());
        return 2;
    }
    std::vector<std::string> names = nuclideNames();
    if (brief && names.size() > 20) {
        names.resize(20);
    }
    if (names.empty()) {
        std::fprintf(stderr, "engine_coverage: no nuclide in %s\n", KVOR_CATALOGUE);
        return 2;
    }
    char folderTemplate[] = "/tmp/kvor-coverage-XXXXXX";
    const char* folder = mkdtemp(folderTemplate);
    if (!folder || chdir(folder) != 0) {
        std::perror("engine_coverage");
        return 2;
    }

    std::printf(
        "engine: %s\nrequests: %zu nuclides x 2 units, each with both subjects and all ages, all sizes "
        "and ingestion, all periods, all organs\n",
        library.c_str(), names.size());
    bool ok = true;
    Count total;
    for (const char* unit : {"SV", "GY"}) {
        Count count;
        Parts parts;
        for (std::size_t from = 0; from < names.size() && ok; from += kBatch) {
            std::vector<std::string> lines;
            for (std::size_t i = from; i < names.size() && i < from + kBatch; ++i)
                lines.push_back(names[i] + " INHL INGT SIZE(ALL) OCCU ENVI AGE(A,Y,J,C,I,B) TEN UNIT(" +
                                unit + ") FULL");
            ok = runBatch(entry, lines, count, parts);
        }
        print(unit[0] == 'S' ? "Sv" : "Gy", count);
        printParts(parts);
        total.add(count);
    }
    print("both", total);
    for (const char* name : {"KVORDOSE.IN", "KVORDOSE.OUT", "KVORDOSE.ERR"})
        unlink(name);
    if (chdir("/") == 0)
        rmdir(folder);
    if (!ok)
        std::fprintf(stderr, "engine_coverage: a run gave no readable results\n");
    return ok ? 0 : 1;
}
