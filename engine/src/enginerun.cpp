#include "enginerun.h"

#include "catalogue.h"
#include "dosetable.h"
#include "resultwriter.h"
#include "text.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kvor::engine {

namespace {

constexpr const char* kPartialName = "KVORDOSE.OUT.part";

// Names of a folder's entries that equal `name` without regard to letter case.
std::vector<std::string> entriesNamed(const std::string& folder, std::string_view name)
{
    std::vector<std::string> found;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return found;
    while (const dirent* entry = readdir(dir)) {
        if (equalsNoCase(entry->d_name, name))
            found.emplace_back(entry->d_name);
    }
    closedir(dir);
    return found;
}

// The one file a case-blind name reaches: the name as given when it exists, otherwise
// the first match in name order, so that the choice does not depend on the listing.
std::optional<std::string> findNamed(const std::string& folder, std::string_view name)
{
    auto found = entriesNamed(folder, name);
    if (found.empty())
        return std::nullopt;
    for (const auto& f : found) {
        if (f == name)
            return f;
    }
    std::string best = found.front();
    for (const auto& f : found)
        best = std::min(best, f);
    return best;
}

bool readFile(const std::string& path, std::string& text)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st
    {
    };
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    text.clear();
    text.reserve(static_cast<std::size_t>(st.st_size));
    char chunk[1 << 16];
    while (true) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return false;
        }
        text.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

bool writeAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool writeWholeFile(const char* name, std::string_view data)
{
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok = writeAll(fd, data);
    return ::close(fd) == 0 && ok;
}

void removeAllNamed(std::string_view name)
{
    for (const auto& f : entriesNamed(".", name))
        ::unlink(f.c_str());
}

// Closes a file descriptor on every way out of a scope.
struct Descriptor
{
    int fd;
    explicit Descriptor(int f) : fd(f) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    bool close()
    {
        const int f = fd;
        fd = -1;
        return ::close(f) == 0;
    }
};

} // namespace

void runInCurrentFolder(const std::string& tableFolder)
{
    std::vector<std::string> problems;
    std::string errText;
    bool partialOpen = false;
    try {
        const Catalogue& catalogue = Catalogue::builtIn();

        std::unique_ptr<DoseTable> table;
        std::string tableProblem;
        {
            std::string text;
            const auto tableName = findNamed(tableFolder, kTableName);
            if (tableName && readFile(tableFolder + "/" + *tableName, text)) {
                table = std::make_unique<DoseTable>(std::move(text), catalogue);
            } else {
                tableProblem = "The reference table dose.csv could not be read: no values are held.";
                problems.push_back(tableProblem + " (looked for in " + tableFolder + ")");
            }
        }

        std::string input;
        bool haveInput = false;
        std::string inputProblem;
        if (const auto inputName = findNamed(".", kInputName)) {
            haveInput = readFile(*inputName, input);
            if (!haveInput)
                inputProblem = "The engine input file " + *inputName + " could not be read.";
        } else {
            inputProblem = "The engine input file KVORDOSE.IN was not found in the current folder.";
        }

        removeAllNamed(kResultsName);
        removeAllNamed(kErrorName);

        // The results go to a side file first and take the results file's name only when
        // complete, so that the program never sees a results file cut short.
        ::unlink(kPartialName);
        Descriptor out(::open(kPartialName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (out.fd >= 0) {
            const int fd = out.fd;
            partialOpen = true;
            ResultWriter writer(catalogue, table.get(), tableProblem,
                                [fd](std::string_view data) { return writeAll(fd, data); });
            if (haveInput) {
                writer.writeInput(input);
            } else {
                problems.push_back(inputProblem);
                writer.writeNotice("No engine input file", inputProblem, "There is nothing to compute.", "");
            }
            bool ok = writer.finish();
            ok = out.close() && ok;
            ok = ok && ::rename(kPartialName, kResultsName) == 0;
            if (!ok) {
                ::unlink(kPartialName);
                problems.emplace_back("The results file could not be written completely.");
                // A short explanation may still fit where the whole results did not.
                std::string notice;
                ResultWriter small(catalogue, nullptr, "", [&notice](std::string_view data) {
                    notice.append(data);
                    return true;
                });
                small.writeNotice("No results", "The results file could not be written completely.",
                                  "The folder may be full or not writable.", "");
                small.finish();
                if (!writeWholeFile(kResultsName, notice))
                    ::unlink(kResultsName);
            }
            partialOpen = false;
            for (const auto& p : writer.problems())
                problems.push_back(p);
            errText = "Command lines read: " + std::to_string(writer.commandLines()) + "\r\n" +
                      "Result sets written: " + std::to_string(writer.setCount()) + "\r\n";
            if (writer.unreadableCells() > 0)
                problems.push_back(std::to_string(writer.unreadableCells()) +
                                   " cells of the reference table are not numbers and read n/a.");
        } else {
            problems.emplace_back("The results file could not be created in the current folder.");
        }
        if (table && table->unusedRows() > 0)
            problems.push_back(std::to_string(table->unusedRows()) +
                               " rows of the reference table name no known nuclide or subject or route or "
                               "size or period and were not used.");
    } catch (...) {
        if (partialOpen)
            ::unlink(kPartialName);
        problems.emplace_back("The engine stopped on an internal failure.");
    }

    try {
        std::string text = errText;
        if (problems.empty())
            text += "No errors.\r\n";
        for (const auto& p : problems)
            text += p + "\r\n";
        writeWholeFile(kErrorName, text);
    } catch (...) {
        writeWholeFile(kErrorName, "The engine stopped on an internal failure.\r\n");
    }
}

} // namespace kvor::engine
