// Any bytes as the reference table dose.csv (and as its description): the reader must
// not fail, and whatever it makes of them, a number is only ever shown where the table
// holds one in its own form, within its bounds.

#include "catalogue.h"
#include "chainmarks.h"
#include "dosetable.h"
#include "layoutcheck.h"
#include "resultwriter.h"
#include "sha256.h"
#include "tabledescription.h"
#include "text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace kvor::engine;
using kvor::engine::fuzz::require;

// Requests that reach the rows of the seed tables: Co-60 (types and f1), I-131 (types and
// forms), H-3 (gases, every organ); two periods, so that a table of other periods is shown
// too, and few enough sets that each input stays quick. Absorbed doses of I-131 come from
// the same rows.
constexpr std::string_view kInput =
    "Co-60 INHL INGT SIZE(1.0,5.0) OCCU ENVI AGE(A,B) CSTP(0,0,0,1,0,0,0,0,0,1) UNIT(SV) PART\r\n"
    "I-131 INHL INGT SIZE(1.0) ENVI AGE(A) CSTP(0,0,0,1,0,0,0,0,0,1) UNIT(SV) PART\r\n"
    "H-3 INHL INGT SIZE(5.0) OCCU ENVI AGE(A) CSTP(0,0,0,0,0,0,0,0,0,1) UNIT(SV) FULL\r\n"
    "I-131 INHL INGT SIZE(1.0) ENVI AGE(A) CSTP(0,0,0,1,0,0,0,0,0,1) UNIT(GY) PART\r\n";

const ChainMarks& chains()
{
    static const ChainMarks marks("nuclide,chain_alpha,chain_sf\nH-3,no,no\nCo-60,no,no\nI-131,no,no\n",
                                  Catalogue::builtIn());
    return marks;
}

bool isLabelWithValues(std::string_view line)
{
    return line.size() > ResultWriter::kLabelWidth;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    std::string why;
    if (const auto d = readTableDescription(bytes, why)) {
        require(d->sha256.size() == 64);
        require(why.empty());
    } else {
        require(!why.empty() && why.find_first_of(",\"\r\n") == std::string::npos);
    }

    const DoseTable table{std::string(bytes), Catalogue::builtIn()};
    require(table.bytes() == bytes);
    require(table.refusals().size() <= table.dataRows());
    for (const auto& r : table.refusals())
        require(r.line >= 2 && !r.reason.empty());
    if (!table.unreadable().empty())
        require(table.dataRows() == 0 && table.refusals().empty());

    TableNotes notes;
    notes.unreadable = table.unreadable();
    notes.source = "Source: fuzz";
    std::string out;
    ResultWriter writer(Catalogue::builtIn(), &table, &chains(), notes, [&out](std::string_view piece) {
        out.append(piece);
        return true;
    });
    writer.writeInput(kInput);
    require(writer.finish());
    require(writer.setCount() >= 4);

    // Every cell of every table row is "n/a" or a value the table's checks accept.
    kvor::engine::fuzz::checkLayout(out, writer.setCount(), [](std::string_view line, int number) {
        require(line.size() <= 128);
        if (number < 7 || !isLabelWithValues(line))
            return;
        require((line.size() - ResultWriter::kLabelWidth) % ResultWriter::kCellWidth == 0);
        for (std::size_t at = ResultWriter::kLabelWidth; at < line.size(); at += ResultWriter::kCellWidth) {
            const std::string_view cell = trimBlanks(line.substr(at, ResultWriter::kCellWidth));
            require(cell == "n/a" || (!cell.empty() && DoseTable::valueProblem(cell) == nullptr));
        }
    });
    (void)sha256Hex(bytes.substr(0, 4096));
    return 0;
}
