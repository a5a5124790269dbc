/*
 * Turns one command line of the engine input file into a Request, or into a readable reason why
 * the line is refused. parseCommandLine tries each blank that is followed by INHL or NINHL as the
 * end of the free-text nuclide name. TailReader then consumes the keyword groups from that point
 * in a fixed order, fills the Request and stops at the first failure with a message in `why`. The
 * first split whose whole tail reads wins. Only after that are the name looked up in the catalogue
 * and the cross-group checks applied.
 */
#include "commandline.h"

#include "catalogue.h"
#include "text.h"

#include <algorithm>

namespace kvor::engine {

namespace {

// Reads the keyword part of a command line, the text after the nuclide name.
class TailReader
{
public:
    // The reader only views the text, so the line passed in must outlive it; every successful
    // accept moves rest_ forward.
    explicit TailReader(std::string_view text) : rest_(text) {}

    // Each keyword group has its place: routes, subjects, periods, unit, organs.
    bool read(Request& r, std::string& why)
    {
        // Short-circuit order matters: each reader starts where the previous one stopped, and the
        // message of the first group that fails is the one left in why.
        if (!readRoutes(r, why) || !readSubjects(r, why) || !readPeriods(r, why) || !readUnit(r, why) ||
            !readOrgans(r, why))
            return false;
        // Trailing blanks are tolerated, but any other leftover text fails even though every group
        // read correctly.
        if (!trimBlanks(rest_).empty())
            return fail(why, "Unexpected text at the end of the line: " + printable(trimBlanks(rest_), 30));
        return true;
    }

private:
    static bool fail(std::string& why, std::string text)
    {
        why = std::move(text);
        return false;
    }

    // substr clamps to the shorter length, so a rest shorter than the word compares unequal
    // instead of throwing.
    bool startsWith(std::string_view word) const { return rest_.substr(0, word.size()) == word; }

    bool accept(std::string_view word)
    {
        if (!startsWith(word))
            return false;
        rest_.remove_prefix(word.size());
        return true;
    }

    bool readRoutes(Request& r, std::string& why)
    {
        // Each keyword carries its own single leading blank, so two blanks between keywords, or a
        // tab, fail to match.
        if (accept(" INHL"))
            r.inhalation = true;
        else if (!accept(" NINHL"))
            return fail(why, "INHL or NINHL is missing after the nuclide name.");
        if (accept(" INGT"))
            r.ingestion = true;
        else if (!accept(" NINGT"))
            return fail(why,
                        "INGT or NINGT is missing after " + std::string(r.inhalation ? "INHL." : "NINHL."));

        // SIZE(...) is required exactly when INHL was given, and is refused after NINHL.
        if (r.inhalation) {
            if (!accept(" SIZE("))
                return fail(why, "SIZE(...) with the aerosol sizes is missing after INHL.");
            return readSizes(r, why);
        }
        if (startsWith(" SIZE("))
            return fail(why, "SIZE(...) is given although inhalation is not asked for (NINHL).");
        return true;
    }

    bool readSubjects(Request& r, std::string& why)
    {
        // OCCU is optional and may be combined with ENVI; parseCommandLine later requires at least
        // OCCU or one age.
        r.worker = accept(" OCCU");
        if (accept(" ENVI")) {
            r.publicSubject = true;
            if (!accept(" AGE("))
                return fail(why, "AGE(...) with the ages at intake is missing after ENVI.");
            return readAges(r, why);
        }
        if (startsWith(" AGE("))
            return fail(why, "AGE(...) is given without ENVI.");
        return true;
    }

    bool readPeriods(Request& r, std::string& why)
    {
        if (accept(" TEN")) {
            r.periods.fill(true);
        } else if (accept(" FIVE")) {
            r.periods = kFivePeriods;
        } else if (accept(" CSTP(")) {
            // CSTP takes exactly kPeriodCount flags; a shorter or longer list fails in readFlags.
            return readFlags(r.periods.data(), kPeriodCount, "CSTP", why);
        } else {
            return fail(why, "TEN or FIVE or CSTP(...) is missing: the periods are not named.");
        }
        return true;
    }

    bool readUnit(Request& r, std::string& why)
    {
        if (accept(" UNIT(SV)"))
            r.gray = false;
        else if (accept(" UNIT(GY)"))
            r.gray = true;
        else
            return fail(why, "UNIT(SV) or UNIT(GY) is missing after the periods.");
        return true;
    }

    bool readOrgans(Request& r, std::string& why)
    {
        if (accept(" FULL")) {
            r.organs.fill(true);
        } else if (accept(" PART")) {
            r.organs.fill(false);
            // Starting from all false, PART sets only the organs listed in kWeightedOrgans.
            for (int organ : kWeightedOrgans)
                r.organs[static_cast<std::size_t>(organ)] = true;
        } else if (accept(" CSTO(")) {
            return readFlags(r.organs.data(), kOrganCount, "CSTO", why);
        } else {
            return fail(why, "FULL or PART or CSTO(...) is missing after the unit.");
        }
        return true;
    }

    // The next list element, up to a comma or the closing parenthesis (not taken).
    std::string_view element()
    {
        // find gives npos for a missing character, so min picks whichever of ',' or ')' comes
        // first. With neither, the token is the whole rest and separator then reports an unclosed
        // list. Example: "A,B)" yields "A" and leaves ",B)".
        const std::size_t end = std::min(rest_.find(','), rest_.find(')'));
        const std::string_view token = rest_.substr(0, end);
        rest_.remove_prefix(token.size());
        return token;
    }

    // After an element: "," continues the list (true), ")" closes it (false, closed set).
    bool separator(bool& closed)
    {
        if (accept(","))
            return true;
        // closed becomes true only when a ')' was actually consumed; any other character ends the
        // list as unclosed.
        closed = accept(")");
        return false;
    }

    // The words a list keyword's messages are made of.
    struct ListWords
    {
        const char* keyword;  // "SIZE"
        const char* missing;  // said when an element is empty
        const char* noun;     // "The aerosol size "
        const char* notKnown; // " is not one of the ten sizes."
    };

    // A parenthesised list of distinct elements, each turned into its index by `indexOf`
    // (negative when the element is not one of the list's own).
    template <typename IndexOf>
    bool readIndexList(std::vector<int>& out, IndexOf indexOf, const ListWords& words, std::string& why)
    {
        while (true) {
            const std::string_view token = element();
            const int index = indexOf(token);
            // An empty token, as in "SIZE(,", maps to a negative index in both lambdas, so it gets
            // the 'missing' message rather than 'not known'.
            if (index < 0) {
                if (token.empty())
                    return fail(why, words.missing);
                return fail(why, words.noun + printable(token, 20) + words.notKnown);
            }
            // Repeating an element is an error rather than being ignored; the search is linear
            // over the short list read so far.
            if (std::find(out.begin(), out.end(), index) != out.end())
                return fail(why, words.noun + std::string(token) + " is named twice.");
            out.push_back(index);
            bool closed = false;
            if (!separator(closed)) {
                if (!closed)
                    return fail(why, std::string(words.keyword) + "(...) is not closed by a parenthesis.");
                return true;
            }
        }
    }

    bool readSizes(Request& r, std::string& why)
    {
        // "ALL)" is accepted only directly after "SIZE(" and selects every size index in ascending
        // order.
        if (accept("ALL)")) {
            for (int i = 0; i < kSizeCount; ++i)
                r.sizes.push_back(i);
            return true;
        }
        const auto indexOf = [](std::string_view token) {
            const auto it = std::find(kSizeTokens.begin(), kSizeTokens.end(), token);
            return it == kSizeTokens.end() ? -1 : static_cast<int>(it - kSizeTokens.begin());
        };
        return readIndexList(r.sizes, indexOf,
                             {"SIZE", "An aerosol size is missing in SIZE(...).", "The aerosol size ",
                              " is not one of the ten sizes."},
                             why);
    }

    bool readAges(Request& r, std::string& why)
    {
        // An empty AGE() reads correctly but leaves ages empty, so the line passes only when OCCU
        // is also given.
        if (accept(")"))
            return true; // no age selected
        const auto indexOf = [](std::string_view token) {
            if (token.size() != 1)
                return -1;
            const auto it = std::find(kAgeLetters.begin(), kAgeLetters.end(), token[0]);
            return it == kAgeLetters.end() ? -1 : static_cast<int>(it - kAgeLetters.begin());
        };
        return readIndexList(
            r.ages, indexOf,
            {"AGE", "An age letter is missing in AGE(...).", "The age ", " is not one of A Y J C I B."}, why);
    }

    bool readFlags(bool* flags, int count, const char* keyword, std::string& why)
    {
        const std::string bad = std::string(keyword) + "(...) must hold " + std::to_string(count) +
                                " flags 0 or 1 separated by commas.";
        // Flags are single characters with no blanks; for count 3, "1,0,1)" expects a comma after
        // each flag and ')' after the last.
        for (int i = 0; i < count; ++i) {
            if (accept("1"))
                flags[i] = true;
            else if (accept("0"))
                flags[i] = false;
            else
                return fail(why, bad);
            if (!accept(i + 1 < count ? "," : ")"))
                return fail(why, bad);
        }
        return true;
    }

    std::string_view rest_;
};

std::string_view withoutLineEnd(std::string_view line)
{
    // Removes any run of trailing CR and LF, so both "\r\n" and "\n" endings are dropped.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    return line;
}

} // namespace

ParseResult parseCommandLine(std::string_view line, const Catalogue& catalogue)
{
    ParseResult result;
    line = withoutLineEnd(line);
    if (trimBlanks(line).empty()) {
        result.reason = "The command line is empty.";
        return result;
    }

    // The name is free text, so it ends where a keyword part that reads completely
    // begins; the first such place wins. Without one, the first attempt says why.
    std::string firstWhy;
    std::size_t split = std::string_view::npos;
    // Every blank is a candidate split, because the name may itself contain blanks and
    // keyword-like words; the earliest split that reads fully wins.
    for (std::size_t at = line.find(" "); at != std::string_view::npos; at = line.find(' ', at + 1)) {
        const std::string_view tail = line.substr(at);
        // A cheap prefix test avoids a full read at blanks that cannot start the route group.
        if (tail.substr(0, 5) != " INHL" && tail.substr(0, 6) != " NINHL")
            continue;
        Request request;
        std::string why;
        // A fresh Request for each attempt keeps fields set by a failed attempt out of the result.
        if (TailReader(tail).read(request, why)) {
            result.request = std::move(request);
            split = at;
            break;
        }
        if (firstWhy.empty())
            firstWhy = std::move(why);
    }
    // When no blank is followed by INHL or NINHL, firstWhy is still empty and the generic message
    // is used.
    if (split == std::string_view::npos) {
        result.reason =
            firstWhy.empty() ? "No intake route keyword (INHL or NINHL) follows the nuclide name." : firstWhy;
        return result;
    }

    Request& r = result.request;
    // A blank right at the start before INHL leaves an empty name here, which is refused.
    const std::string_view name = trimBlanks(line.substr(0, split));
    if (name.empty()) {
        result.reason = "The command line names no nuclide.";
        return result;
    }
    r.nuclide = catalogue.find(name);
    if (r.nuclide < 0) {
        result.reason = "The nuclide " + printable(name, 30) + " is not in the catalogue.";
        return result;
    }
    // NINHL NINGT is valid syntax, so it is refused only at this point.
    if (!r.inhalation && !r.ingestion) {
        result.reason = "No route of intake is asked for (NINHL and NINGT).";
        return result;
    }
    if (!r.worker && r.ages.empty()) {
        result.reason = "No subject is asked for: neither OCCU nor an age in AGE(...).";
        return result;
    }
    // Reached, for example, by CSTP(...) with every flag 0.
    if (std::find(r.periods.begin(), r.periods.end(), true) == r.periods.end()) {
        result.reason = "No integration period is flagged in CSTP(...).";
        return result;
    }
    // ok is set only after all checks pass; on any earlier return the request may be partly filled
    // and must not be used.
    result.ok = true;
    return result;
}

} // namespace kvor::engine
