/*
 * Reads a chains CSV into one chain kind per catalogue index, all or nothing. The constructor
 * walks the lines, skipping blank ones, requires the first non-blank line to be the exact header,
 * and passes each later line to readRow until one fails. The first failure's reason and line
 * number go into unreadable_, and every chain is then reset to NotListed. chainOf also answers
 * NotListed for indexes outside the catalogue.
 */
#include "chainmarks.h"

#include "catalogue.h"
#include "text.h"

namespace kvor::engine {

namespace {

constexpr std::string_view kHeader = "nuclide,chain_alpha,chain_sf";

// Text of the file quoted in a reason: short, and without what would break a results line.
std::string quoted(std::string_view s)
{
    return "'" + printable(s, 12) + "'";
}

// 1 for "yes", 0 for "no", -1 for anything else: no other spelling is a mark.
int mark(std::string_view field)
{
    // The comparison is exact: "Yes" or " yes" give -1.
    if (field == "yes")
        return 1;
    if (field == "no")
        return 0;
    return -1;
}

} // namespace

ChainMarks::ChainMarks(std::string text, const Catalogue& catalogue)
    : text_(std::move(text)), chains_(static_cast<std::size_t>(catalogue.size()), Chain::NotListed)
{
    std::string_view all(text_);
    // A leading UTF-8 byte order mark is skipped.
    if (all.substr(0, 3) == "\xEF\xBB\xBF")
        all.remove_prefix(3);
    bool first = true;
    std::size_t lineNumber = 0;
    std::string why;
    while (!all.empty()) {
        const std::string_view line = takeLine(all);
        ++lineNumber;
        // Blank lines still advance lineNumber, so a reason names the line's place in the file.
        if (trimBlanks(line).empty())
            continue;
        if (first) {
            first = false;
            if (line != kHeader)
                why = "is not the expected header";
        } else {
            // Rows are counted even after a failure, so dataRows covers every non-blank line after
            // the header.
            ++dataRows_;
            // Once a line has failed, later rows are counted but not parsed.
            if (unreadable_.empty())
                readRow(line, catalogue, why);
        }
        // unreadable_ is set only once, so it keeps the first failure.
        if (!why.empty() && unreadable_.empty())
            unreadable_ = "line " + std::to_string(lineNumber) + " " + why;
    }
    // Text with no non-blank line leaves first true.
    if (first)
        unreadable_ = "is empty";
    // The reset drops marks read before the failing line.
    if (!unreadable_.empty())
        chains_.assign(chains_.size(), Chain::NotListed);
}

bool ChainMarks::readRow(std::string_view line, const Catalogue& catalogue, std::string& why)
{
    const std::size_t comma1 = line.find(',');
    const std::size_t comma2 = comma1 == std::string_view::npos ? comma1 : line.find(',', comma1 + 1);
    // The line must hold exactly two commas: "Co-60,no,no,x" fails here.
    if (comma2 == std::string_view::npos || line.find(',', comma2 + 1) != std::string_view::npos) {
        why = "does not hold three fields";
        return false;
    }
    const std::string_view name = line.substr(0, comma1);
    const int alpha = mark(line.substr(comma1 + 1, comma2 - comma1 - 1));
    const int fission = mark(line.substr(comma2 + 1));
    // The name is not trimmed; letter case is ignored by the catalogue lookup.
    const int nuclide = catalogue.find(name);
    if (nuclide < 0) {
        why = "names " + quoted(name) + " which is not in the catalogue";
        return false;
    }
    if (alpha < 0 || fission < 0) {
        why = "marks " + quoted(name) + " with something other than yes or no";
        return false;
    }
    Chain& chain = chains_[static_cast<std::size_t>(nuclide)];
    // A second line for a nuclide is caught because the first one moved it off NotListed.
    if (chain != Chain::NotListed) {
        why = "names " + quoted(name) + " a second time";
        return false;
    }
    // "yes,no" gives Alpha, "no,yes" Fission, and "no,no" PhotonsAndElectrons.
    if (alpha == 1 && fission == 1)
        chain = Chain::AlphaAndFission;
    else if (alpha == 1)
        chain = Chain::Alpha;
    else if (fission == 1)
        chain = Chain::Fission;
    else
        chain = Chain::PhotonsAndElectrons;
    return true;
}

ChainMarks::Chain ChainMarks::chainOf(int nuclide) const
{
    // The -1 that find gives for an unknown name lands here as NotListed.
    if (nuclide < 0 || static_cast<std::size_t>(nuclide) >= chains_.size())
        return Chain::NotListed;
    return chains_[static_cast<std::size_t>(nuclide)];
}

} // namespace kvor::engine
