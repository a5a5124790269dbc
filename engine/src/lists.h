#pragma once

#include <array>
#include <string_view>

namespace kvor::engine {

inline constexpr int kSizeCount = 10;
inline constexpr int kAgeCount = 6;
inline constexpr int kPeriodCount = 10;
inline constexpr int kOrganCount = 35;
inline constexpr int kEffectiveDose = 34; // the last organ entry, always written last

// Aerosol sizes (AMAD, micrometres) as written in command lines, and their values.
inline constexpr std::array<std::string_view, kSizeCount> kSizeTokens = {
    "0.001", "0.003", "0.01", "0.03", "0.1", "0.3", "1.0", "3.0", "5.0", "10.0"};
inline constexpr std::array<double, kSizeCount> kSizeValues = {0.001, 0.003, 0.01, 0.03, 0.1,
                                                               0.3,   1.0,   3.0,  5.0,  10.0};

// Ages at intake: the letter in command lines and the subject as the reference table names it.
inline constexpr std::array<char, kAgeCount> kAgeLetters = {'A', 'Y', 'J', 'C', 'I', 'B'};
inline constexpr std::array<std::string_view, kAgeCount> kAgeNames = {
    "Adult", "15 year old", "10 year old", "5 year old", "1 year old", "3 month old"};
inline constexpr std::string_view kWorkerName = "Adult Worker";

// Integration periods as the reference table names them, and their column headings
// (at most nine characters, so that a blank always separates two headings).
inline constexpr std::array<std::string_view, kPeriodCount> kPeriodNames = {
    "1 day",    "7 days",   "30 days",  "1 year",   "5 years",
    "10 years", "20 years", "30 years", "45 years", "To age 70 years"};
inline constexpr std::array<std::string_view, kPeriodCount> kPeriodHeadings = {
    "1 day",    "7 days",   "30 days",  "1 year",   "5 years",
    "10 years", "20 years", "30 years", "45 years", "To age 70"};
// " FIVE": 7 days, 30 days, 1 year, 10 years and to age 70 years.
inline constexpr std::array<bool, kPeriodCount> kFivePeriods = {false, true,  true,  true,  false,
                                                                true,  false, false, false, true};

inline constexpr std::array<std::string_view, kOrganCount> kOrganNames = {
    "Adrenals", "Bladder Wall", "Bone Surface", "Brain",      "Breast",  "Oesophagus", "St Wall",
    "SI Wall",  "ULI Wall",     "LLI wall",     "Colon",      "Kidneys", "Liver",      "Muscle",
    "Ovaries",  "Pancreas",     "Red Marrow",   "ET Airways", "ET1",     "ET2",        "LNet",
    "Lungs",    "BBsec",        "BBbas",        "bb",         "AI",      "LNth",       "Skin",
    "Spleen",   "Testes",       "Thymus",       "Thyroid",    "Uterus",  "Remainder",  "Effective dose"};

// " PART": the organs and tissues that carry a tissue weighting factor.
inline constexpr std::array<int, 14> kWeightedOrgans = {1, 2, 4, 5, 6, 10, 12, 14, 16, 21, 27, 29, 31, 33};

} // namespace kvor::engine
