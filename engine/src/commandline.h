#pragma once

#include "lists.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kvor::engine {

class Catalogue;

// One command line of the engine input file, as understood.
struct Request
{
    int nuclide = -1; // catalogue index
    bool inhalation = false;
    bool ingestion = false;
    std::vector<int> sizes; // aerosol size indices, in the order written
    bool worker = false;
    bool publicSubject = false;
    std::vector<int> ages; // age indices, in the order written
    std::array<bool, kPeriodCount> periods{};
    bool gray = false;
    std::array<bool, kOrganCount> organs{}; // the effective dose is always written, flagged or not
};

struct ParseResult
{
    bool ok = false;
    Request request;
    std::string reason; // why the line cannot be read; printable, without commas or quotes
};

// Reads one command line (without its line end): the nuclide name followed by the
// blank-led keywords INHL/NINHL, INGT/NINGT, SIZE(...), OCCU, ENVI AGE(...),
// TEN/FIVE/CSTP(...), UNIT(SV|GY) and FULL/PART/CSTO(...), in that order.
ParseResult parseCommandLine(std::string_view line, const Catalogue& catalogue);

} // namespace kvor::engine
