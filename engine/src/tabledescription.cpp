#include "tabledescription.h"

#include <charconv>

namespace kvor::engine {

std::optional<TableDescription> readTableDescription(std::string_view text, std::string& why)
{
    // A description is a few short lines; anything large is not one.
    if (text.size() > 4096) {
        why = "it is too large to be a description";
        return std::nullopt;
    }
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80 || (u < 0x20 && c != '\r' && c != '\n')) {
            why = "it holds characters that are not plain ASCII text";
            return std::nullopt;
        }
    }
    TableDescription d;
    bool seen[5] = {};
    constexpr std::string_view kKeys[5] = {"Engine", "Table", "Rows", "SHA-256", "Source"};
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            continue;
        const std::string at = "line " + std::to_string(lineNumber) + " ";
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            why = at + "is not of the form key=value";
            return std::nullopt;
        }
        const std::string_view key = line.substr(0, eq);
        const std::string_view value = line.substr(eq + 1);
        int k = 0;
        while (k < 5 && kKeys[k] != key)
            ++k;
        if (k == 5)
            continue; // a later build may add keys; the ones read here must still be there
        if (seen[k]) {
            why = at + "repeats the key " + std::string(key);
            return std::nullopt;
        }
        seen[k] = true;
        switch (k) {
        case 0:
            d.engine = value;
            break;
        case 1:
            d.table = value;
            break;
        case 2: {
            const auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), d.rows);
            if (value.empty() || ec != std::errc() || p != value.data() + value.size()) {
                why = at + "does not give the rows as a number";
                return std::nullopt;
            }
            break;
        }
        case 3:
            if (value.size() != 64 || value.find_first_not_of("0123456789abcdef") != std::string_view::npos) {
                why = at + "does not give the SHA-256 as 64 lowercase hexadecimal digits";
                return std::nullopt;
            }
            d.sha256 = value;
            break;
        default:
            d.source = value;
            break;
        }
    }
    for (int k = 0; k < 5; ++k) {
        if (!seen[k]) {
            why = "the key " + std::string(kKeys[k]) + " is missing";
            return std::nullopt;
        }
    }
    return d;
}

} // namespace kvor::engine
