/*
 * Parses the description file into a TableDescription, after refusing any text that is large or
 * not plain ASCII. Each nonblank line is split at its first '=', and the part before it is matched
 * exactly against kKeys. takeValue then stores the value by the key's index; unknown keys are
 * skipped and repeated ones refused. Once all lines are read, the first five keys must be present,
 * the four chain keys must be all present or all absent, and the last three are optional.
 */
#include "tabledescription.h"

#include "text.h"

#include <charconv>

namespace kvor::engine {

namespace {

constexpr int kKeyCount = 12;
// The order here must match the cases of takeValue and the two bounds below: indices 0 to 4 are
// always required, 5 to 8 are the chain keys, and 9 to 11 are optional.
constexpr std::string_view kKeys[kKeyCount] = {
    "Engine",       "Table",       "Rows",         "SHA-256",         "Source",      "Chains",
    "ChainRows",    "ChainSHA-256", "ChainSource", "WorkerSource", "Worker1umSource", "PublicSource"};
constexpr int kFirstChainKey = 5;
constexpr int kFirstOptionalKey = 9; // keys an older build did not write

// Whether the text can be a description at all, before any line of it is read.
bool isPlainShortText(std::string_view text, std::string& why)
{
    // A description is a few short lines; anything large is not one.
    if (text.size() > 4096) {
        why = "it is too large to be a description";
        return false;
    }
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // CR and LF are the only control characters let through; a tab or a NUL refuses the whole
        // text.
        if (u >= 0x80 || (u < 0x20 && c != '\r' && c != '\n')) {
            why = "it holds characters that are not plain ASCII text";
            return false;
        }
    }
    return true;
}

bool takeRows(std::size_t& rows, std::string_view value, const std::string& at, std::string& why)
{
    // from_chars takes no sign, blank or trailing text here: "12" passes, while "+12", " 12" and
    // "12x" are refused. A value too large for size_t gives an error code and is refused too.
    const auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), rows);
    if (value.empty() || ec != std::errc() || p != value.data() + value.size()) {
        why = at + "does not give the rows as a number";
        return false;
    }
    return true;
}

bool takeHash(std::string& hash, std::string_view value, const std::string& at, std::string& why)
{
    // Uppercase digits are refused, so the hash can be compared with sha256Hex's output as plain
    // text.
    if (value.size() != 64 || value.find_first_not_of("0123456789abcdef") != std::string_view::npos) {
        why = at + "does not give the SHA-256 as 64 lowercase hexadecimal digits";
        return false;
    }
    hash = value;
    return true;
}

// Takes the value of key k (an index into kKeys) from line `at`; false with `why` when
// the value is not of its key's form.
bool takeValue(TableDescription& d, ChainsDescription& c, int k, std::string_view value,
               const std::string& at, std::string& why)
{
    switch (k) {
    case 0:
        d.engine = value;
        return true;
    case 1:
        d.table = value;
        return true;
    case 2:
        return takeRows(d.rows, value, at, why);
    case 3:
        return takeHash(d.sha256, value, at, why);
    case 4:
        d.source = value;
        return true;
    case 5:
        c.file = value;
        return true;
    case 6:
        return takeRows(c.rows, value, at, why);
    case 7:
        return takeHash(c.sha256, value, at, why);
    case 8:
        c.source = value;
        return true;
    case 9:
        d.workerSource = value;
        return true;
    case 10:
        d.worker1umSource = value;
        return true;
    default:
        d.publicSource = value;
        return true;
    }
}

} // namespace

std::optional<TableDescription> readTableDescription(std::string_view text, std::string& why)
{
    if (!isPlainShortText(text, why))
        return std::nullopt;
    TableDescription d;
    ChainsDescription chains;
    bool seen[kKeyCount] = {};
    int lineNumber = 0;
    while (!text.empty()) {
        const std::string_view line = takeLine(text);
        // Counted before blank lines are skipped, so messages name the line as it stands in the
        // file.
        ++lineNumber;
        if (line.empty())
            continue;
        const std::string at = "line " + std::to_string(lineNumber) + " ";
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            why = at + "is not of the form key=value";
            return std::nullopt;
        }
        // Nothing is trimmed: "Rows =5" gives the key "Rows ", which is skipped as unknown and
        // then reported as Rows missing. The value keeps any later '='.
        const std::string_view key = line.substr(0, eq);
        int k = 0;
        while (k < kKeyCount && kKeys[k] != key)
            ++k;
        if (k == kKeyCount)
            continue; // a later build may add keys; the ones read here must still be there
        if (seen[k]) {
            why = at + "repeats the key " + std::string(key);
            return std::nullopt;
        }
        seen[k] = true;
        if (!takeValue(d, chains, k, line.substr(eq + 1), at, why))
            return std::nullopt;
    }
    bool anyChainKey = false;
    for (int k = kFirstChainKey; k < kFirstOptionalKey; ++k)
        anyChainKey = anyChainKey || seen[k];
    // Example: a file with Chains but no ChainRows has anyChainKey set and fails on ChainRows. A
    // file with no chain key at all passes and leaves d.chains empty.
    for (int k = 0; k < kFirstOptionalKey; ++k) {
        if (!seen[k] && (k < kFirstChainKey || anyChainKey)) {
            why = "the key " + std::string(kKeys[k]) + " is missing";
            return std::nullopt;
        }
    }
    if (anyChainKey)
        d.chains = std::move(chains);
    return d;
}

} // namespace kvor::engine
