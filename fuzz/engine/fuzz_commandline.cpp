// Any bytes as engine input: the command-line reader must not fail, and whatever it
// makes of them must come out as well-formed result sets.

#include "catalogue.h"
#include "commandline.h"
#include "dosetable.h"
#include "resultwriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace kvor::engine;

const DoseTable& smallTable()
{
    static const DoseTable table(
        "nuclide,subject,route,amad,type,form,f1,period,Adrenals,Lungs,Effective dose\n"
        "Co-60,Adult Worker,inhalation,5.0,M,,0.1,To age 70 years,1.0E-09,,7.1E-09\n"
        "Co-60,Adult Worker,inhalation,5.0,S,\"q\",0.05,To age 70 years,\"1E-9\",12345678901,3.0E-08\n"
        "Co-60,Adult,ingestion,,,,0.1,1 year,2.0E-09,3.0E-09\n"
        "H-3,Adult,inhalation,1.0,V,HTO,1.0,To age 70 years,1.8E-11,1.8E-11,1.8E-11\n",
        Catalogue::builtIn());
    return table;
}

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// The rules the program's viewer reads sets by.
void checkLayout(std::string_view out, int sets)
{
    int found = 0;
    int inSet = 0;
    int gap = 0;
    while (!out.empty()) {
        const std::size_t end = out.find("\r\n");
        require(end != std::string_view::npos);
        const std::string_view line = out.substr(0, end);
        out.remove_prefix(end + 2);
        require(line.find('\r') == std::string_view::npos && line.find('\n') == std::string_view::npos);
        if (gap > 0) {
            require(line.empty());
            --gap;
            continue;
        }
        require(line.find(',') == std::string_view::npos && line.find('"') == std::string_view::npos);
        ++inSet;
        require(inSet <= 50);
        const std::size_t first = line.find_first_not_of(' ');
        const bool effective = first != std::string_view::npos && line.substr(first, 14) == "Effective dose";
        if (effective) {
            require(line.substr(0, 15) == " Effective dose" && inSet >= 7);
            ++found;
            inSet = 0;
            gap = 4;
        }
    }
    require(gap == 0 && inSet == 0 && found == sets);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const ParseResult parsed = parseCommandLine(input, Catalogue::builtIn());
    if (parsed.ok) {
        const Request& r = parsed.request;
        require(r.nuclide >= 0 && r.nuclide < Catalogue::builtIn().size());
        require(r.inhalation || r.ingestion);
        require(r.worker || !r.ages.empty());
        require(r.inhalation == !r.sizes.empty());
    } else {
        require(!parsed.reason.empty());
        require(parsed.reason.find_first_of(",\"\r\n") == std::string::npos);
    }

    // A whole input file: at most a few lines, so that one input stays quick.
    std::string_view file = input;
    int lines = 0;
    for (std::size_t at = 0; at < file.size() && lines < 6; ++lines) {
        const std::size_t end = file.find('\n', at);
        at = end == std::string_view::npos ? file.size() : end + 1;
        if (lines == 5)
            file = file.substr(0, at);
    }
    std::string out;
    ResultWriter writer(Catalogue::builtIn(), &smallTable(), "", [&out](std::string_view piece) {
        out.append(piece);
        return true;
    });
    writer.writeInput(file);
    require(writer.finish());
    require(writer.setCount() >= 1 && writer.setCount() >= writer.commandLines());
    checkLayout(out, writer.setCount());
    return 0;
}
