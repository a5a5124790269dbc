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

#include "layoutcheck.h"

namespace {

using namespace kvor::engine;
using kvor::engine::fuzz::require;

// Every organ column, so that the table is read; rows the reader refuses (a quoted cell,
// too few fields) and a row of another period beside good ones.
std::string smallTableText()
{
    std::string header = "nuclide,subject,route,amad,type,form,f1,period";
    std::string good;
    std::string quoted;
    for (std::size_t o = 0; o < kOrganNames.size(); ++o) {
        header += "," + std::string(kOrganNames[o]);
        good += o == 18 ? "," : ",1.0E-09";
        quoted += o == 21 ? ",\"1E-9\"" : ",7.1E-09";
    }
    return header + "\n" + "Co-60,Adult Worker,inhalation,5.0,M,,0.1,To age 70 years" + good + "\n" +
           "Co-60,Adult Worker,inhalation,5.0,S,\"q\",0.05,To age 70 years" + quoted + "\n" +
           "Co-60,Adult,ingestion,,,,0.1,1 year,2.0E-09,3.0E-09\n" +
           "Co-60,Adult,ingestion,,,,0.1,To age 70 years" + good + "\n" +
           "H-3,Adult,inhalation,1.0,V,HTO,1.0,To age 70 years" + good + "\n";
}

const DoseTable& smallTable()
{
    static const DoseTable table(smallTableText(), Catalogue::builtIn());
    return table;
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
    ResultWriter writer(Catalogue::builtIn(), &smallTable(), nullptr, {}, [&out](std::string_view piece) {
        out.append(piece);
        return true;
    });
    writer.writeInput(file);
    require(writer.finish());
    require(writer.setCount() >= 1 && writer.setCount() >= writer.commandLines());
    kvor::engine::fuzz::checkLayout(out, writer.setCount());
    return 0;
}
