#pragma once

#include "chainmarks.h"
#include "commandline.h"
#include "dosetable.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvor::engine {

class Catalogue;

// What is known about the reference table before any set is written.
struct TableNotes
{
    // Why the table could not be read at all ("dose.csv could not be read"); empty when it could.
    std::string unreadable;
    // Said after the quantity and unit of every set when the table is not as described.
    std::string warning;
    // Where the values come from, in a few words: line 5 of every set in Sv.
    std::string source;
    // Why no absorbed dose can be given at all ("chains.csv changed or damaged"): line 4
    // of every set in Gy. Empty when the decay chain marks could be read and checked.
    std::string chainsUnavailable;
    // Where the decay chain marks come from: line 5 of a set in Gy that a chain refuses.
    std::string chainsSource;
    // Where each part of a table that matches its description comes from, in place of
    // `source` on line 5 of that part's sets; empty when the description does not say.
    std::string workerSource;
    std::string worker1umSource;
    std::string publicSource;
};

// Turns command lines into result sets in the layout the program's viewer reads.
// Lines 1 to 4 say everything that tells a set from the other sets of its request:
// the nuclide; the subject and route; the absorption type, chemical form and f1; the
// quantity and unit, or why the set holds no value. Line 5 names the source of the
// values, then come the column heading line, one row per organ and the effective-dose
// line last; four blank lines follow every set; CR LF ends every line. No line of a set
// holds a comma or a double quote, and only the last line of a set reads as an item
// beginning "Effective dose".
// A growing byte buffer that hands out room to fill without clearing it first: the
// results of a large batch run to a hundred megabytes, written through it in pieces.
class TextBuffer
{
public:
    char* grow(std::size_t n)
    {
        if (size_ + n > capacity_)
            reallocate(size_ + n);
        char* p = data_.get() + size_;
        size_ += n;
        return p;
    }
    void append(std::string_view text);
    std::string_view view() const { return {data_.get(), size_}; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear() { size_ = 0; }

private:
    void reallocate(std::size_t needed);

    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

class ResultWriter
{
public:
    // Receives the results text in pieces; returns false when it cannot take them.
    using Sink = std::function<bool(std::string_view)>;

    // `table` may be null: every cell then reads n/a and `notes.unreadable` says why on
    // line 4 of every set. `chains` may be null: every set in Gy then reads n/a and
    // `notes.chainsUnavailable` says why.
    ResultWriter(const Catalogue& catalogue, const DoseTable* table, const ChainMarks* chains,
                 TableNotes notes, Sink sink);

    // Writes the sets of every line of an engine input file, in order.
    void writeInput(std::string_view inputText);
    // Writes the sets of one command line (numbered from 1 for the messages).
    void writeCommandLine(int number, std::string_view line);
    // Writes one set that explains why there is nothing else to show.
    void writeNotice(std::string_view title, std::string_view line1, std::string_view line2,
                     std::string_view line3);

    // Hands the rest of the text to the sink; false if any piece could not be taken.
    bool finish();

    int commandLines() const { return commandLines_; }
    int setCount() const { return sets_; }
    int lineCount() const { return lines_; }
    // One text per problem met, for the error file.
    const std::vector<std::string>& problems() const { return problems_; }

    static constexpr std::size_t kLabelWidth = 28;
    static constexpr std::size_t kCellWidth = 10;

private:
    using Served = DoseTable::Served;
    void writeSet(const Request& r, int subject, int route, const Served& served);
    void writeUnreadable(int number, std::string_view line, const std::string& reason);
    void line(std::string_view text);
    void padded(std::string_view text, std::size_t width, bool right);
    void endLine();
    std::string valueLine(const Request& r, int route, const DoseTable::Form* form,
                          std::array<bool, kPeriodCount>& held, std::string_view& source,
                          std::string_view& note);
    // Line 5 of a set from the part of the table that holds the subject's rows at `tableRoute`.
    std::string_view partSource(int subject, int tableRoute) const;
    // Why a request in Gy gets no absorbed dose for the nuclide; empty when its chain
    // emits photons and electrons only.
    std::string grayRefusal(int nuclide) const;
    void organRow(const Request& r, int organ, const std::array<bool, kPeriodCount>& held);
    void endSet();

    const Catalogue& catalogue_;
    const DoseTable* table_;
    const ChainMarks* chains_;
    TableNotes notes_;
    Sink sink_;
    TextBuffer buffer_;
    bool failed_ = false;
    int commandLines_ = 0;
    int sets_ = 0;
    int lines_ = 0;
    std::vector<std::string> problems_;
    std::vector<std::vector<std::string_view>> periodFields_;
    std::vector<Served> served_;
};

} // namespace kvor::engine
