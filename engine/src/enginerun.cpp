#include "enginerun.h"

#include "catalogue.h"
#include "chainmarks.h"
#include "dosetable.h"
#include "resultwriter.h"
#include "sha256.h"
#include "tabledescription.h"
#include "text.h"

#include <cerrno>
#include <cstring>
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
    // Without waiting: a FIFO in a data file's place would hold the run
    // until the host's time ran out. Only a regular file is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st
    {
    };
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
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

// The line that follows a message about a file: its name and the system's words
// for what went wrong.
std::string reasonLine(std::string_view name, int error)
{
    return std::string(name) + ": " + std::strerror(error != 0 ? error : EIO);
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

// What differs between the table read and its description; empty when nothing does.
std::vector<std::string> differencesFrom(const TableDescription& d, const DoseTable& table)
{
    std::vector<std::string> differences;
    if (d.table != kTableName)
        differences.push_back("it describes " + printable(d.table, 30) + " instead");
    if (d.rows != table.dataRows())
        differences.push_back(std::to_string(d.rows) + " rows described and " +
                              std::to_string(table.dataRows()) + " read");
    if (d.sha256 != sha256Hex(table.bytes()))
        differences.push_back("its SHA-256 differs");
    return differences;
}

// Compares the table with the description beside it and says where it comes from, or
// that it may have been changed. Gives the description when it could be read.
std::optional<TableDescription> checkDescription(const std::string& folder, const DoseTable& table,
                                                 TableNotes& notes, std::vector<std::string>& problems)
{
    std::string checked;
    std::string description;
    std::optional<TableDescription> d;
    const auto descriptionName = findNamed(folder, kDescriptionName);
    if (!descriptionName || !readFile(folder + "/" + *descriptionName, description)) {
        checked = "dosedata.txt was not found beside dose.csv";
    } else {
        std::string why;
        if ((d = readTableDescription(description, why))) {
            const std::vector<std::string> differences = differencesFrom(*d, table);
            if (differences.empty()) {
                notes.source = "Source: " + d->source;
                for (auto [to, from] : {std::pair{&notes.workerSource, &d->workerSource},
                                        std::pair{&notes.worker1umSource, &d->worker1umSource},
                                        std::pair{&notes.publicSource, &d->publicSource}})
                    *to = from->empty() ? std::string() : "Source: " + *from;
            } else {
                std::string list;
                for (const auto& diff : differences)
                    list += (list.empty() ? "" : "; ") + diff;
                problems.push_back("dose.csv does not match its description in dosedata.txt (" + list +
                                   "): the table has been changed or damaged.");
                notes.warning = "Warning: dose.csv changed or damaged";
                notes.source = "Source: unknown (dose.csv is not the table described)";
            }
        } else {
            checked = "dosedata.txt is garbled: " + why;
        }
    }
    if (!checked.empty()) {
        problems.push_back(checked + "; dose.csv cannot be checked and may be changed or damaged.");
        notes.warning = "Warning: dose.csv may be changed or damaged";
        notes.source = "Source: unknown (dose.csv has no readable description)";
    }
    return d;
}

// Reads the decay chain marks beside the table and checks them against their description.
// Unlike the table's rows, a mark cannot be checked on its own (a "no" where "yes" belongs
// reads as well as the right one and would give a number where none follows), so marks
// that are not exactly the ones described are not used at all: every set in Gy says so.
std::unique_ptr<ChainMarks> loadChains(const std::string& folder, const Catalogue& catalogue,
                                       const std::optional<TableDescription>& description, TableNotes& notes,
                                       std::vector<std::string>& problems)
{
    const std::string noGray = ": no absorbed dose (Gy) is given.";
    std::string text;
    const auto name = findNamed(folder, kChainsName);
    if (!name || !readFile(folder + "/" + *name, text)) {
        notes.chainsUnavailable = "chains.csv could not be read";
        notes.chainsSource = "Source: none (chains.csv could not be read)";
        problems.push_back("The decay chain marks chains.csv could not be read in " + folder + noGray);
        return nullptr;
    }
    const ChainsDescription* d = description && description->chains ? &*description->chains : nullptr;
    if (!d) {
        notes.chainsUnavailable = "chains.csv may be changed or damaged";
        notes.chainsSource = "Source: unknown (chains.csv has no readable description)";
        problems.push_back(std::string(description ? "dosedata.txt does not describe chains.csv"
                                                   : "dosedata.txt cannot be read") +
                           "; chains.csv cannot be checked" + noGray);
        return nullptr;
    }
    auto chains = std::make_unique<ChainMarks>(std::move(text), catalogue);
    std::string list;
    if (d->file != kChainsName)
        list = "it describes " + printable(d->file, 30) + " instead";
    if (d->rows != chains->dataRows())
        list += (list.empty() ? "" : "; ") + std::to_string(d->rows) + " rows described and " +
                std::to_string(chains->dataRows()) + " read";
    if (d->sha256 != sha256Hex(chains->bytes()))
        list += (list.empty() ? "" : "; ") + std::string("its SHA-256 differs");
    if (!list.empty()) {
        notes.chainsUnavailable = "chains.csv changed or damaged";
        notes.chainsSource = "Source: unknown (chains.csv is not the file described)";
        problems.push_back("chains.csv does not match its description in dosedata.txt (" + list +
                           "): it has been changed or damaged" + noGray);
        return nullptr;
    }
    if (!chains->unreadable().empty()) {
        notes.chainsUnavailable = "chains.csv " + chains->unreadable();
        notes.chainsSource = "Source: unknown (chains.csv is damaged)";
        problems.push_back("chains.csv " + chains->unreadable() + noGray);
        return nullptr;
    }
    notes.chainsSource = "Source: " + d->source;
    return chains;
}

// The first refusals say what is wrong; a thoroughly damaged table would otherwise
// bury everything else in the error file.
void listRefusals(const DoseTable& table, std::vector<std::string>& problems)
{
    constexpr std::size_t kListed = 50;
    const auto& refusals = table.refusals();
    for (std::size_t i = 0; i < refusals.size() && i < kListed; ++i)
        problems.push_back("dose.csv line " + std::to_string(refusals[i].line) + ": " + refusals[i].reason +
                           "; the row is not used.");
    if (refusals.size() > kListed)
        problems.push_back("dose.csv: " + std::to_string(refusals.size() - kListed) +
                           " more rows are not used (not listed).");
}

// Reads the reference table and its description, and says what a user must know about
// them: on every set (notes) and in the error file (problems). The table's rows are
// checked one by one whatever the description says: a table that differs from it may be
// a larger one of the same columns, so a mismatch warns and refuses nothing.
void loadTable(const std::string& folder, const Catalogue& catalogue, std::unique_ptr<DoseTable>& table,
               std::unique_ptr<ChainMarks>& chains, TableNotes& notes, std::string& summary,
               std::vector<std::string>& problems)
{
    std::string text;
    const auto tableName = findNamed(folder, kTableName);
    if (!tableName || !readFile(folder + "/" + *tableName, text)) {
        notes.unreadable = "dose.csv could not be read";
        notes.source = "Source: none (dose.csv could not be read)";
        problems.push_back("The reference table dose.csv could not be read in " + folder +
                           ": no values are held.");
        return;
    }
    const std::string path = folder + "/" + *tableName;
    table = std::make_unique<DoseTable>(std::move(text), catalogue);
    summary = "Reference table: " + path + " (" + std::to_string(table->dataRows()) + " rows)\r\n";
    const auto description = checkDescription(folder, *table, notes, problems);
    chains = loadChains(folder, catalogue, description, notes, problems);
    if (!table->unreadable().empty()) {
        notes.unreadable = "dose.csv " + table->unreadable();
        notes.warning.clear(); // the set already says that it holds nothing from the table
        problems.push_back("dose.csv " + table->unreadable() + "; no row is used.");
        return;
    }
    listRefusals(*table, problems);
}

// The engine input file of the current folder, or why there is none to read.
struct EngineInput
{
    bool read = false;
    std::string text;
    std::string problem;
};

EngineInput readInput()
{
    EngineInput input;
    if (const auto inputName = findNamed(".", kInputName)) {
        input.read = readFile(*inputName, input.text);
        if (!input.read)
            input.problem = "The engine input file " + *inputName + " could not be read.";
    } else {
        input.problem = "The engine input file KVORDOSE.IN was not found in the current folder.";
    }
    return input;
}

// Writes the sets of the input (or a notice that there is none) into the side file and
// gives it the results file's name; false when any of that failed, with the system's
// error number in `error` (kept by the sink for a failed write).
bool writeResultsFile(ResultWriter& writer, Descriptor& out, const EngineInput& input,
                      std::vector<std::string>& problems, int& error)
{
    if (input.read) {
        writer.writeInput(input.text);
    } else {
        problems.push_back(input.problem);
        writer.writeNotice("No engine input file", input.problem, "There is nothing to compute.", "");
    }
    bool ok = writer.finish();
    if (!out.close() && ok) {
        error = errno;
        ok = false;
    }
    if (ok && ::rename(kPartialName, kResultsName) != 0) {
        error = errno;
        ok = false;
    }
    return ok;
}

// A short explanation may still fit where the whole results did not.
void writeShortResults(const Catalogue& catalogue, const std::string& reason)
{
    std::string notice;
    ResultWriter small(catalogue, nullptr, nullptr, {}, [&notice](std::string_view data) {
        notice.append(data);
        return true;
    });
    small.writeNotice("No results", "The results file could not be written completely.", reason,
                      "The folder may be full or not writable.");
    small.finish();
    if (!writeWholeFile(kResultsName, notice))
        ::unlink(kResultsName);
}

void writeErrorFile(const std::string& errText, const std::vector<std::string>& problems)
{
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

} // namespace

void runInCurrentFolder(const std::string& tableFolder)
{
    std::vector<std::string> problems;
    std::string errText;
    bool partialOpen = false;
    try {
        const Catalogue& catalogue = Catalogue::builtIn();

        std::unique_ptr<DoseTable> table;
        std::unique_ptr<ChainMarks> chains;
        TableNotes notes;
        std::string tableSummary;
        loadTable(tableFolder, catalogue, table, chains, notes, tableSummary, problems);
        const EngineInput input = readInput();

        removeAllNamed(kResultsName);
        removeAllNamed(kErrorName);

        // The results go to a side file first and take the results file's name only when
        // complete, so that the program never sees a results file cut short.
        ::unlink(kPartialName);
        Descriptor out(::open(kPartialName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        const int openError = errno;
        if (out.fd >= 0) {
            const int fd = out.fd;
            partialOpen = true;
            int writeError = 0;
            ResultWriter writer(catalogue, table.get(), chains.get(), notes,
                                [fd, &writeError](std::string_view data) {
                                    if (writeAll(fd, data))
                                        return true;
                                    writeError = errno;
                                    return false;
                                });
            if (!writeResultsFile(writer, out, input, problems, writeError)) {
                ::unlink(kPartialName);
                const std::string reason = reasonLine(kResultsName, writeError);
                // First, so that the lines a message quotes of this file include it.
                problems.insert(problems.begin(),
                                "The results file could not be written completely.\r\n" + reason);
                writeShortResults(catalogue, reason);
            }
            partialOpen = false;
            for (const auto& p : writer.problems())
                problems.push_back(p);
            errText = "Command lines read: " + std::to_string(writer.commandLines()) + "\r\n" +
                      "Result sets written: " + std::to_string(writer.setCount()) + "\r\n" + tableSummary;
        } else {
            problems.insert(problems.begin(),
                            "The results file could not be created in the current folder.\r\n" +
                                reasonLine(kPartialName, openError));
        }
    } catch (...) {
        if (partialOpen)
            ::unlink(kPartialName);
        problems.emplace_back("The engine stopped on an internal failure.");
    }
    writeErrorFile(errText, problems);
}

} // namespace kvor::engine
