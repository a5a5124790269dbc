#pragma once

#include "lists.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kvor::engine {

class Catalogue;

// Intake routes as the table keys them: an aerosol size index 0..9 for inhalation,
// kIngestionKey for ingestion.
inline constexpr int kIngestionKey = kSizeCount;
// Subjects as the table keys them: the age indices 0..5, kWorkerKey for the adult worker.
inline constexpr int kWorkerKey = kAgeCount;

// The reference table of dose coefficients. The whole text is kept as read and indexed
// once: for every nuclide, subject and route the table's forms (absorption type,
// chemical form, f1) in table order, each with the row that holds each period.
class DoseTable
{
public:
    struct Form
    {
        std::string_view type;
        std::string_view chemicalForm;
        std::string_view f1;
        std::array<std::int32_t, kPeriodCount> row; // -1: no row for that period
    };

    // Takes the text of a table file: a header line naming the columns, then one line
    // per row: nuclide, subject, route, aerosol size, type, form, f1, period, organ values.
    DoseTable(std::string text, const Catalogue& catalogue);

    std::span<const Form> forms(int nuclide, int subject, int route) const;

    // Splits a row into its fields (into scratch space the caller keeps between calls);
    // valueIn then gives the cell for an organ as the table writes it, empty when none.
    void splitRow(std::int32_t row, std::vector<std::string_view>& fields) const;
    std::string_view valueIn(const std::vector<std::string_view>& fields, int organ) const;

    std::size_t rowCount() const { return rows_.size(); }
    std::size_t unusedRows() const { return unusedRows_; }

private:
    static std::uint32_t key(int nuclide, int subject, int route);

    std::string text_;
    std::vector<std::string_view> rows_;
    std::array<int, kOrganCount> organColumn_{};
    std::unordered_map<std::uint32_t, std::vector<Form>> forms_;
    std::size_t unusedRows_ = 0;
};

} // namespace kvor::engine
