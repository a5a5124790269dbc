/*
 * Turns catalogue lines into nuclides and a lookup by lowercase name. builtIn builds one shared
 * Catalogue on first use from the compiled-in line array. The constructor splits each line on
 * commas, keeps lines of exactly five fields that have a symbol and a mass, and records each new
 * lowercase name against its position in nuclides_. find lowercases its argument and returns that
 * position, or -1.
 */
#include "catalogue.h"

#include "text.h"

namespace kvor::engine::data {
extern const char* const kCatalogueLines[];
extern const int kCatalogueLinesCount;
} // namespace kvor::engine::data

namespace kvor::engine {

namespace {

// Each comma ends a field and nothing is quoted: "a,,b" gives three fields with an empty middle
// one, and a line with no comma gives one field.
std::vector<std::string_view> splitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

} // namespace

const Catalogue& Catalogue::builtIn()
{
    // A function-local static, so the catalogue is built once, on the first call.
    static const Catalogue catalogue([] {
        std::vector<std::string_view> lines;
        lines.reserve(static_cast<std::size_t>(data::kCatalogueLinesCount));
        for (int i = 0; i < data::kCatalogueLinesCount; ++i)
            lines.emplace_back(data::kCatalogueLines[i]);
        return lines;
    }());
    return catalogue;
}

Catalogue::Catalogue(const std::vector<std::string_view>& lines)
{
    nuclides_.reserve(lines.size());
    for (std::string_view line : lines) {
        const auto f = splitFields(trimBlanks(line));
        // Field 0, the atomic number, is counted but never read.
        if (f.size() != 5)
            continue;
        const auto symbol = trimBlanks(f[2]);
        const auto mass = trimBlanks(f[3]);
        if (symbol.empty() || mass.empty())
            continue;
        Nuclide n;
        // A symbol "Co" and a mass "60" give "Co-60".
        n.name = std::string(symbol) + "-" + std::string(mass);
        n.element = printable(trimBlanks(f[1]));
        n.halfLife = printable(trimBlanks(f[4]));
        // The index is taken before push_back, so it equals the nuclide's position; a name
        // repeated in any letter case fails to emplace, and the first line with that name is kept.
        if (byLowerName_.emplace(lowerCopy(n.name), static_cast<int>(nuclides_.size())).second)
            nuclides_.push_back(std::move(n));
    }
}

int Catalogue::find(std::string_view name) const
{
    const auto it = byLowerName_.find(lowerCopy(name));
    return it == byLowerName_.end() ? -1 : it->second;
}

} // namespace kvor::engine
