#include "dosetable.h"

#include "catalogue.h"
#include "text.h"

#include <charconv>
#include <cmath>

namespace kvor::engine {

namespace {

void split(std::string_view line, std::vector<std::string_view>& fields)
{
    fields.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return;
        }
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

int subjectKey(std::string_view text)
{
    if (equalsNoCase(text, kWorkerName))
        return kWorkerKey;
    for (int i = 0; i < kAgeCount; ++i) {
        if (equalsNoCase(text, kAgeNames[static_cast<std::size_t>(i)]))
            return i;
    }
    return -1;
}

int sizeIndex(std::string_view text)
{
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return -1;
    for (int i = 0; i < kSizeCount; ++i) {
        const double size = kSizeValues[static_cast<std::size_t>(i)];
        if (std::fabs(value - size) <= size * 1e-6)
            return i;
    }
    return -1;
}

int routeKey(std::string_view route, std::string_view size)
{
    if (equalsNoCase(route, "ingestion"))
        return kIngestionKey;
    if (equalsNoCase(route, "inhalation"))
        return sizeIndex(size);
    return -1;
}

int periodIndex(std::string_view text)
{
    for (int i = 0; i < kPeriodCount; ++i) {
        if (equalsNoCase(text, kPeriodNames[static_cast<std::size_t>(i)]))
            return i;
    }
    return -1;
}

constexpr int kKeyFields = 8; // nuclide to period

} // namespace

std::uint32_t DoseTable::key(int nuclide, int subject, int route)
{
    return (static_cast<std::uint32_t>(nuclide) * (kWorkerKey + 1) + static_cast<std::uint32_t>(subject)) *
               (kIngestionKey + 1) +
           static_cast<std::uint32_t>(route);
}

DoseTable::DoseTable(std::string text, const Catalogue& catalogue) : text_(std::move(text))
{
    std::string_view all(text_);
    if (all.substr(0, 3) == "\xEF\xBB\xBF")
        all.remove_prefix(3);
    for (int o = 0; o < kOrganCount; ++o)
        organColumn_[static_cast<std::size_t>(o)] = kKeyFields + o;

    std::vector<std::string_view> fields;
    bool first = true;
    std::string_view lastNuclideName;
    int lastNuclide = -1;
    while (!all.empty()) {
        const std::size_t end = all.find('\n');
        std::string_view line = all.substr(0, end);
        all.remove_prefix(end == std::string_view::npos ? all.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (trimBlanks(line).empty())
            continue;

        split(line, fields);
        if (first) {
            first = false;
            if (equalsNoCase(trimBlanks(fields[0]), "nuclide")) {
                // Organ columns are found by name, so that a table may order them its own way.
                organColumn_.fill(-1);
                for (std::size_t i = kKeyFields; i < fields.size(); ++i) {
                    for (int o = 0; o < kOrganCount; ++o) {
                        if (equalsNoCase(trimBlanks(fields[i]), kOrganNames[static_cast<std::size_t>(o)]) &&
                            organColumn_[static_cast<std::size_t>(o)] < 0)
                            organColumn_[static_cast<std::size_t>(o)] = static_cast<int>(i);
                    }
                }
                continue;
            }
        }
        if (fields.size() < kKeyFields) {
            ++unusedRows_;
            continue;
        }

        const std::string_view name = trimBlanks(fields[0]);
        if (name != lastNuclideName) {
            lastNuclideName = name;
            lastNuclide = catalogue.find(name);
        }
        const int subject = subjectKey(trimBlanks(fields[1]));
        const int route = routeKey(trimBlanks(fields[2]), trimBlanks(fields[3]));
        const int period = periodIndex(trimBlanks(fields[7]));
        if (lastNuclide < 0 || subject < 0 || route < 0 || period < 0) {
            ++unusedRows_;
            continue;
        }

        const auto row = static_cast<std::int32_t>(rows_.size());
        rows_.push_back(line);
        const std::string_view type = trimBlanks(fields[4]);
        const std::string_view form = trimBlanks(fields[5]);
        const std::string_view f1 = trimBlanks(fields[6]);
        auto& list = forms_[key(lastNuclide, subject, route)];
        Form* target = nullptr;
        for (Form& f : list) {
            if (f.type == type && f.chemicalForm == form && f.f1 == f1) {
                target = &f;
                break;
            }
        }
        if (!target) {
            Form f{type, form, f1, {}};
            f.row.fill(-1);
            list.push_back(f);
            target = &list.back();
        }
        // A second row for the same form and period adds nothing: the first one holds.
        if (target->row[static_cast<std::size_t>(period)] < 0)
            target->row[static_cast<std::size_t>(period)] = row;
        else
            ++unusedRows_;
    }
}

std::span<const DoseTable::Form> DoseTable::forms(int nuclide, int subject, int route) const
{
    const auto it = forms_.find(key(nuclide, subject, route));
    if (it == forms_.end())
        return {};
    return it->second;
}

void DoseTable::splitRow(std::int32_t row, std::vector<std::string_view>& fields) const
{
    split(rows_[static_cast<std::size_t>(row)], fields);
}

std::string_view DoseTable::valueIn(const std::vector<std::string_view>& fields, int organ) const
{
    const int column = organColumn_[static_cast<std::size_t>(organ)];
    if (column < 0 || static_cast<std::size_t>(column) >= fields.size())
        return {};
    return trimBlanks(fields[static_cast<std::size_t>(column)]);
}

} // namespace kvor::engine
