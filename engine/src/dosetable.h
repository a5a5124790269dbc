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

// The reference table of dose coefficients, read strictly: a number is only ever shown
// from a row that passed every check. The whole text is kept as read and indexed once:
// for every nuclide, subject and route the table's forms (absorption type, chemical form,
// f1) in table order, each with the row that holds each period.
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

    // A line of the file that is not used, or whose values are not shown.
    struct Refusal
    {
        std::size_t line; // 1-based line of the file
        std::string reason;
    };

    // Takes the text of a table file: the header line naming the eight key columns
    // nuclide, subject, route, amad, type, form, f1, period and then the organ columns
    // (each organ once, in any order), then one line per row.
    DoseTable(std::string text, const Catalogue& catalogue);

    // Empty when the table could be read; otherwise why none of its rows is used.
    const std::string& unreadable() const { return unreadable_; }

    std::span<const Form> forms(int nuclide, int subject, int route) const;

    // A form a request is answered with, and the route (aerosol size) of the table it
    // comes from: a gas or vapour answers at every size from the size of its own rows.
    struct Served
    {
        const Form* form = nullptr;
        int tableRoute = -1;
    };
    // The forms that answer a request for the nuclide, subject and route, in table order:
    // those at the route, then the gases and vapours (type V) held at other sizes only,
    // since their dose does not depend on the size. No form comes twice.
    void servedForms(int nuclide, int subject, int route, std::vector<Served>& out) const;

    // Empty when the row's values may be shown; otherwise why they are not (the row's
    // key could be read, so the sets that would have used it still appear, without values).
    std::string_view rowProblem(std::int32_t row) const;
    std::size_t lineOf(std::int32_t row) const { return rowLines_[static_cast<std::size_t>(row)]; }

    // Splits a row into its fields (into scratch space the caller keeps between calls);
    // valueIn then gives the cell for an organ as the table writes it, empty when none.
    void splitRow(std::int32_t row, std::vector<std::string_view>& fields) const;
    std::string_view valueIn(const std::vector<std::string_view>& fields, int organ) const;

    // Lines after the header that are not blank: the table's rows as its description counts them.
    std::size_t dataRows() const { return dataRows_; }
    // Every line not used or not shown, in file order.
    const std::vector<Refusal>& refusals() const { return refusals_; }
    // The file's bytes as read.
    std::string_view bytes() const { return text_; }

    // Why a cell cannot be a value of the table, or nullptr when it can (empty: no value).
    static const char* valueProblem(std::string_view cell);

private:
    // The key of a row: catalogue index, subject, route and period; -1 where not known.
    struct RowKey
    {
        int nuclide = -1;
        int subject = -1;
        int route = -1;
        int period = -1;
    };
    // The nuclide of the row before, and its catalogue index.
    struct LastNuclide
    {
        std::string_view name;
        int index = -1;
    };

    static std::uint32_t key(int nuclide, int subject, int route);
    bool readHeader(const std::vector<std::string_view>& fields);
    void readRow(std::string_view line, std::size_t lineNumber, const std::vector<std::string_view>& fields,
                 const Catalogue& catalogue, LastNuclide& lastNuclide);
    // Why the key of a row cannot be read, empty when it can.
    static std::string readKey(const std::vector<std::string_view>& fields, const Catalogue& catalogue,
                               LastNuclide& lastNuclide, RowKey& rowKey);
    // Why the first value of a row that cannot be one is refused; empty when all can.
    std::string firstValueProblem(const std::vector<std::string_view>& fields) const;
    // The row's form in the list of its key, added when it is the first row of that form.
    Form& formOf(const RowKey& rowKey, const std::vector<std::string_view>& fields);

    std::string text_;
    std::string unreadable_;
    std::vector<std::string_view> rows_;
    std::vector<std::size_t> rowLines_;
    std::vector<std::int32_t> rowRefusal_; // index into refusals_, -1 when the row is sound
    std::array<int, kOrganCount> organColumn_{};
    std::vector<int> columnOrgan_; // per field of a row: the organ, -1 for a key field
    std::size_t fieldCount_ = 0;
    std::unordered_map<std::uint32_t, std::vector<Form>> forms_;
    std::vector<Refusal> refusals_;
    std::size_t dataRows_ = 0;
};

} // namespace kvor::engine
