#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kvor::engine {

class Catalogue;

inline constexpr const char* kChainsName = "chains.csv";

// What the decay chain of each nuclide emits, as far as it decides whether an absorbed
// dose follows from the table. Photons and electrons have a radiation weighting factor
// of 1 at every energy, so for a chain that emits nothing else an organ's absorbed dose
// per intake equals its equivalent dose per intake in number; an alpha or fission branch
// anywhere in the chain breaks that.
//
// Read strictly: a header "nuclide,chain_alpha,chain_sf", then one line per nuclide with
// "yes" or "no" in each column. A file with any line out of that form is not used at
// all, since a mark that cannot be trusted would turn a refusal into a wrong number.
class ChainMarks
{
public:
    enum class Chain : std::uint8_t
    {
        NotListed,
        PhotonsAndElectrons,
        Alpha,
        Fission,
        AlphaAndFission
    };

    ChainMarks(std::string text, const Catalogue& catalogue);

    // Empty when the marks could be read; otherwise why none of them is used.
    const std::string& unreadable() const { return unreadable_; }
    // NotListed for every nuclide while unreadable() is not empty.
    Chain chainOf(int nuclide) const;
    // Lines after the header that are not blank, as the description counts them.
    std::size_t dataRows() const { return dataRows_; }
    std::string_view bytes() const { return text_; }

private:
    bool readRow(std::string_view line, const Catalogue& catalogue, std::string& why);

    std::string text_;
    std::string unreadable_;
    std::vector<Chain> chains_; // by catalogue index
    std::size_t dataRows_ = 0;
};

} // namespace kvor::engine
