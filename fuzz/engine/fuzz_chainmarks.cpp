// Any bytes as the decay chain marks chains.csv: the reader must not fail, marks it
// refuses give no nuclide a chain, and a set in Gy only ever shows a value its set in Sv
// shows for the same organ, never for the effective dose and never for a chain that is
// not of photons and electrons only.

#include "catalogue.h"
#include "chainmarks.h"
#include "dosetable.h"
#include "layoutcheck.h"
#include "resultwriter.h"
#include "text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace kvor::engine;
using kvor::engine::fuzz::require;

// Rows of the nuclides of the seed files, every organ held but ET1.
std::string tableText()
{
    // One column per organ follows the eight key columns; every row gets the same values.
    std::string header = "nuclide,subject,route,amad,type,form,f1,period";
    std::string values;
    for (std::size_t o = 0; o < kOrganNames.size(); ++o) {
        header += "," + std::string(kOrganNames[o]);
        // o % 9 + 1 cycles the cells through 1.0E-09 to 9.0E-09: organ 10 gets 2.0E-09.
        values += o == 18 ? "," : "," + std::to_string(o % 9 + 1) + ".0E-09";
    }
    std::string text = header + "\n";
    for (const char* nuclide : {"H-3", "Co-60", "Pu-239", "Cf-252", "Md-257"})
        text += std::string(nuclide) + ",Adult Worker,ingestion,,,,0.1,To age 70 years" + values + "\n";
    return text;
}

const DoseTable& table()
{
    // Built once and shared by all inputs, since only the chain marks vary.
    static const DoseTable t(tableText(), Catalogue::builtIn());
    return t;
}

// Each nuclide twice, in Sv and then in Gy: the sets come in pairs.
constexpr std::string_view kInput = "H-3 NINHL INGT OCCU FIVE UNIT(SV) PART\r\n"
                                    "H-3 NINHL INGT OCCU FIVE UNIT(GY) PART\r\n"
                                    "Co-60 NINHL INGT OCCU FIVE UNIT(SV) FULL\r\n"
                                    "Co-60 NINHL INGT OCCU FIVE UNIT(GY) FULL\r\n"
                                    "Pu-239 NINHL INGT OCCU FIVE UNIT(SV) PART\r\n"
                                    "Pu-239 NINHL INGT OCCU FIVE UNIT(GY) PART\r\n"
                                    "Cf-252 NINHL INGT OCCU FIVE UNIT(SV) PART\r\n"
                                    "Cf-252 NINHL INGT OCCU FIVE UNIT(GY) PART\r\n"
                                    "Md-257 NINHL INGT OCCU FIVE UNIT(SV) PART\r\n"
                                    "Md-257 NINHL INGT OCCU FIVE UNIT(GY) PART\r\n";
// In kInput's order, so the set pair k and k + 1 belongs to kNuclides[k / 2].
constexpr const char* kNuclides[] = {"H-3", "Co-60", "Pu-239", "Cf-252", "Md-257"};

std::vector<std::vector<std::string_view>> setsOf(std::string_view out)
{
    // Lines between blank lines form a set. A run of blank lines opens only one new set, and a
    // trailing empty set is dropped: lines a, b, two blanks, c give the sets {a, b} and {c}.
    std::vector<std::vector<std::string_view>> sets(1);
    while (!out.empty()) {
        const std::string_view line = takeLine(out);
        if (line.empty()) {
            if (!sets.back().empty())
                sets.emplace_back();
            continue;
        }
        sets.back().push_back(line);
    }
    if (sets.back().empty())
        sets.pop_back();
    return sets;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Catalogue& catalogue = Catalogue::builtIn();
    const ChainMarks chains{std::string(bytes), catalogue};
    // The marks keep the bytes they were given, unchanged, whatever they hold.
    require(chains.bytes() == bytes);
    const bool refused = !chains.unreadable().empty();
    if (refused) {
        for (int n = 0; n < catalogue.size(); ++n)
            require(chains.chainOf(n) == ChainMarks::Chain::NotListed);
    }

    TableNotes notes;
    notes.source = "Source: fuzz";
    notes.chainsSource = "Source: fuzz chains";
    std::string out;
    // The sink never refuses, so finish must report success.
    ResultWriter writer(catalogue, &table(), &chains, notes, [&out](std::string_view piece) {
        out.append(piece);
        return true;
    });
    writer.writeInput(kInput);
    require(writer.finish());
    // Ten command lines give one set each.
    require(writer.setCount() == 10);
    kvor::engine::fuzz::checkLayout(out, writer.setCount(),
                                    [](std::string_view line, int) { require(line.size() <= 128); });

    const auto sets = setsOf(out);
    require(sets.size() == 10);
    for (std::size_t k = 0; k < sets.size(); k += 2) {
        const auto& sv = sets[k];
        const auto& gy = sets[k + 1];
        require(sv.size() == gy.size() && sv.size() >= 7);
        const ChainMarks::Chain chain = chains.chainOf(catalogue.find(kNuclides[k / 2]));
        const bool follows = chain == ChainMarks::Chain::PhotonsAndElectrons;
        require(gy[3].starts_with(follows ? "Quantity: Absorbed dose" : "No values: "));
        if (refused)
            require(gy[3] == "No values: " + printable("chains.csv " + chains.unreadable(), 110));
        for (std::size_t l = 6; l < sv.size(); ++l) {
            // The cells start after the 28-character label.
            const std::string_view cell = trimBlanks(gy[l].substr(ResultWriter::kLabelWidth));
            const bool effective = l + 1 == sv.size();
            // The organ rows of such a chain must equal the Sv rows. Every other row, including
            // the effective-dose line, may hold only the letters of n/a and blanks.
            if (follows && !effective)
                require(gy[l] == sv[l]);
            else
                require(cell.find_first_not_of("n/a ") == std::string_view::npos);
        }
    }
    return 0;
}
