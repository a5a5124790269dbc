#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kvor::engine {

struct Nuclide
{
    std::string name;     // symbol, "-", mass designation: Co-60, Tc-99m
    std::string element;  // Cobalt
    std::string halfLife; // as catalogued: 5.27y, 6.02h
};

// The nuclides the engine knows, compiled in from the program's catalogue.
class Catalogue
{
public:
    static const Catalogue& builtIn();

    // Builds a catalogue from lines "atomic number,element,symbol,mass,half-life";
    // malformed lines are skipped.
    explicit Catalogue(const std::vector<std::string_view>& lines);

    // Index of the nuclide, -1 when unknown. Letter case is ignored: no two catalogue
    // names differ in case only.
    int find(std::string_view name) const;
    const Nuclide& at(int index) const { return nuclides_[static_cast<std::size_t>(index)]; }
    int size() const { return static_cast<int>(nuclides_.size()); }

private:
    std::vector<Nuclide> nuclides_;
    std::unordered_map<std::string, int> byLowerName_;
};

} // namespace kvor::engine
