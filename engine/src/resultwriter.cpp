/*
 * Turns engine command lines into fixed-width result sets and hands the text to a caller-supplied
 * sink. writeInput splits the input into lines. writeCommandLine parses each line and writes one
 * set per subject, route and served chemical form; writeSet writes the header lines, lets
 * valueLine pick the quantity or the reason for no values (filling `held` and periodFields_), then
 * emits the organ rows. Text accumulates in a TextBuffer that endSet passes to the sink only at
 * set boundaries, once it reaches about 1 MiB; after the first failed sink call, later text is
 * dropped. Calls to writeInput and writeNotice come first, and finish comes last to flush what
 * remains.
 */
#include "resultwriter.h"

#include "catalogue.h"
#include "text.h"

#include <algorithm>
#include <cstring>

namespace kvor::engine {

namespace {

// A set that ends with at least this many bytes buffered triggers a flush, so the sink always
// receives whole sets.
constexpr std::size_t kFlushSize = std::size_t{1} << 20;
constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kLabelHeading = " Organ / tissue";
constexpr std::string_view kEffectiveLabel = " Effective dose";
constexpr std::string_view kNotAvailableCell = "       n/a";
constexpr std::string_view kGraySource =
    "Source: absorbed dose equal to equivalent dose: photons and electrons only";
constexpr std::string_view kGasNote = "gases and vapours: the value does not depend on the aerosol size";
constexpr std::string_view kEffectiveOnlyNote = "the table holds only the effective dose at this aerosol size";
constexpr int kOneMicron = 6; // the aerosol size index of 1.0 microns
// Every line of a set stays within the widest table row.
constexpr std::size_t kLongestLine = ResultWriter::kLabelWidth + kPeriodCount * ResultWriter::kCellWidth;
// organRow fills kCellWidth minus the value's length with blanks; a longer n/a cell would make
// that count wrap around.
static_assert(kNotAvailableCell.size() == ResultWriter::kCellWidth);

// Row labels in their 28 characters: " " and the organ, the effective dose as " Effective dose".
const std::array<std::string, kOrganCount>& organLabels()
{
    // Built once on the first call. Each label is cut and then blank-padded to exactly
    // kLabelWidth, so organRow can copy a fixed number of bytes; for example "Brain" becomes "
    // Brain" followed by blanks.
    static const auto labels = [] {
        std::array<std::string, kOrganCount> l;
        for (std::size_t o = 0; o < kOrganCount; ++o) {
            l[o] = (" " + std::string(kOrganNames[o])).substr(0, ResultWriter::kLabelWidth);
            l[o].resize(ResultWriter::kLabelWidth, ' ');
        }
        return l;
    }();
    return labels;
}

std::string orDash(std::string_view s)
{
    return s.empty() ? std::string("-") : printable(s, 16);
}

} // namespace

ResultWriter::ResultWriter(const Catalogue& catalogue, const DoseTable* table, const ChainMarks* chains,
                           TableNotes notes, Sink sink)
    : catalogue_(catalogue), table_(table), chains_(chains), sink_(std::move(sink)),
      periodFields_(kPeriodCount)
{
    // Every note is passed through printable with a length limit here, so later line arithmetic
    // can rely on these bounds.
    notes_.unreadable = printable(notes.unreadable, 110);
    notes_.warning = notes.warning.empty() ? std::string() : "   " + printable(notes.warning, 50);
    notes_.source = notes.source.empty() ? std::string("Source: unknown") : printable(notes.source, 100);
    // This edits the local copy before it is stored at the next step, so grayRefusal reports the
    // chains' own reason instead of consulting marks that could not be read.
    if (chains_ && !chains_->unreadable().empty()) {
        notes.chainsUnavailable = std::string(kChainsName) + " " + chains_->unreadable();
        chains_ = nullptr;
    }
    notes_.chainsUnavailable = printable(notes.chainsUnavailable, 110);
    notes_.chainsSource = notes.chainsSource.empty() ? std::string("Source: unknown")
                                                     : printable(notes.chainsSource, kLongestLine - 3);
    for (auto [to, from] : {std::pair{&notes_.workerSource, &notes.workerSource},
                            std::pair{&notes_.worker1umSource, &notes.worker1umSource},
                            std::pair{&notes_.publicSource, &notes.publicSource}})
        *to = from->empty() ? std::string() : printable(*from, kLongestLine - 3);
    // Reserves capacity up front; clear then empties the buffer without giving that capacity back.
    buffer_.grow(kFlushSize + 64 * 1024);
    buffer_.clear();
}

void ResultWriter::writeInput(std::string_view inputText)
{
    int number = 0;
    while (!inputText.empty()) {
        const std::size_t end = inputText.find('\n');
        const std::string_view text = inputText.substr(0, end);
        inputText.remove_prefix(end == std::string_view::npos ? inputText.size() : end + 1);
        writeCommandLine(++number, text);
    }
    // The count stays zero only when the input text is empty.
    if (number == 0) {
        problems_.emplace_back("The engine input file holds no command line.");
        writeNotice("No command line", "The engine input file KVORDOSE.IN holds no command line.",
                    "There is nothing to compute.", "");
    }
}

void ResultWriter::writeCommandLine(int number, std::string_view text)
{
    // Drops the carriage return of CRLF input, so it neither reaches the parser nor appears in
    // shown text.
    if (!text.empty() && text.back() == '\r')
        text.remove_suffix(1);
    ++commandLines_;
    const ParseResult parsed = parseCommandLine(text, catalogue_);
    if (!parsed.ok) {
        writeUnreadable(number, text, parsed.reason);
        return;
    }
    const Request& r = parsed.request;
    // The worker comes before the public ages, and inhalation sizes come before ingestion. Sets
    // follow this order.
    std::vector<int> subjects;
    if (r.worker)
        subjects.push_back(kWorkerKey);
    subjects.insert(subjects.end(), r.ages.begin(), r.ages.end());
    std::vector<int> routes;
    if (r.inhalation)
        routes = r.sizes;
    if (r.ingestion)
        routes.push_back(kIngestionKey);

    for (int subject : subjects) {
        for (int route : routes) {
            // served_ is a reused member, so it must be emptied for each pair.
            served_.clear();
            if (table_)
                table_->servedForms(r.nuclide, subject, route, served_);
            // With no table, or no form served, one set is still written with a null form, so
            // every asked pair appears in the output.
            if (served_.empty()) {
                writeSet(r, subject, route, {nullptr, route});
                continue;
            }
            for (const Served& s : served_)
                writeSet(r, subject, route, s);
        }
    }
}

std::string_view ResultWriter::partSource(int subject, int tableRoute) const
{
    const std::string* part = &notes_.publicSource;
    // The 1-micron worker data can carry a source of its own. Any empty part source falls back to
    // the table's general source.
    if (subject == kWorkerKey)
        part = tableRoute == kOneMicron ? &notes_.worker1umSource : &notes_.workerSource;
    return part->empty() ? std::string_view(notes_.source) : std::string_view(*part);
}

void ResultWriter::writeSet(const Request& r, int subject, int route, const Served& served)
{
    const DoseTable::Form* form = served.form;
    const Nuclide& n = catalogue_.at(r.nuclide);
    line("Nuclide: " + n.name + "   Element: " + n.element + "   Half-life: " + n.halfLife);

    std::string who = subject == kWorkerKey ? std::string("Subject: Adult Worker")
                                            : "Subject: Public   Age at intake: " +
                                                  std::string(kAgeNames[static_cast<std::size_t>(subject)]);
    if (route == kIngestionKey)
        line(who + "   Route: Ingestion");
    else
        line(who + "   Route: Inhalation   AMAD: " +
             std::string(kSizeTokens[static_cast<std::size_t>(route)]) + " microns");

    if (form) {
        line("Absorption type: " + orDash(form->type) + "   Chemical form: " + orDash(form->chemicalForm) +
             "   Gut transfer factor f1: " + orDash(form->f1));
    } else {
        line("Absorption type: -   Chemical form: -   Gut transfer factor f1: -");
    }

    // No line longer than the widest table row (128 characters), so that a printout that
    // fits the table fits the whole set; the warning about the table is never the part cut.
    std::array<bool, kPeriodCount> held{};
    std::string_view source = partSource(subject, served.tableRoute);
    std::string_view note;
    std::string values = valueLine(r, route, form, held, source, note);
    // Values are cut so the table warning always fits. With a warning of 53 characters, 75 remain;
    // a longer value line keeps 72 characters and gets "...".
    const std::size_t room = kLongestLine - notes_.warning.size();
    if (values.size() > room)
        values = values.substr(0, room - 3) + "...";
    line(values + notes_.warning);
    if (note.empty()) {
        line(source);
    } else {
        // The note says why the set looks as it does; the source is what gives way.
        const std::size_t sourceRoom = kLongestLine - note.size() - 2;
        line((source.size() > sourceRoom ? std::string(source.substr(0, sourceRoom - 3)) + "..."
                                         : std::string(source)) +
             "; " + std::string(note));
    }

    // The headings and organRow both skip the same unasked periods, so the columns line up.
    padded(kLabelHeading, kLabelWidth, false);
    for (int p = 0; p < kPeriodCount; ++p) {
        if (r.periods[static_cast<std::size_t>(p)])
            padded(kPeriodHeadings[static_cast<std::size_t>(p)], kCellWidth, true);
    }
    endLine();

    for (int o = 0; o < kEffectiveDose; ++o) {
        if (r.organs[static_cast<std::size_t>(o)])
            organRow(r, o, held);
    }
    // The effective-dose row is always written last, even when it was not asked for.
    organRow(r, kEffectiveDose, held);
    endSet();
}

std::string ResultWriter::grayRefusal(int nuclide) const
{
    if (!chains_)
        return notes_.chainsUnavailable.empty() ? std::string("absorbed doses (Gy/Bq) are not held")
                                                : notes_.chainsUnavailable;
    switch (chains_->chainOf(nuclide)) {
    case ChainMarks::Chain::PhotonsAndElectrons:
        return {};
    case ChainMarks::Chain::Alpha:
        return "its decay chain emits alpha particles";
    case ChainMarks::Chain::Fission:
        return "its decay chain has a spontaneous-fission branch";
    case ChainMarks::Chain::AlphaAndFission:
        return "its decay chain emits alpha particles and has a spontaneous-fission branch";
    case ChainMarks::Chain::NotListed:
        break;
    }
    return "no decay data for this nuclide";
}

// Line 4: the quantity and unit of a set that shows values, otherwise why it shows none.
// Marks the periods whose rows may be shown and splits those rows for organRow. A set in
// Gy shows the organs' equivalent doses of a chain of photons and electrons only, where
// they equal the absorbed doses; line 5 (`source`) then says so.
std::string ResultWriter::valueLine(const Request& r, int route, const DoseTable::Form* form,
                                    std::array<bool, kPeriodCount>& held, std::string_view& source,
                                    std::string_view& note)
{
    // An unreadable or absent table stops here before any other check, so every set gives the same
    // reason.
    if (!notes_.unreadable.empty() || !table_) {
        source = notes_.source;
        return "No values: " + notes_.unreadable;
    }
    const std::string_view partSource = source;
    if (r.gray) {
        const std::string refusal = grayRefusal(r.nuclide);
        if (!refusal.empty()) {
            source = notes_.chainsSource;
            return "No values: " + refusal;
        }
        source = kGraySource;
        if (std::none_of(r.organs.begin(), r.organs.begin() + kEffectiveDose,
                         [](bool asked) { return asked; }))
            return "No values: the effective dose has no absorbed-dose form";
    }
    if (!form) {
        return route == kIngestionKey ? "No values: the table holds none for this subject and route"
                                      : "No values: the table holds none for this subject and route at this "
                                        "aerosol size";
    }

    bool anyRow = false;
    // Only the first refused row of the asked periods is kept; a later refused row is not
    // reported.
    std::int32_t refused = -1; // the first row asked for whose values are not shown
    for (std::size_t p = 0; p < kPeriodCount; ++p) {
        const std::int32_t row = form->row[p];
        if (!r.periods[p] || row < 0)
            continue;
        anyRow = true;
        // Only rows the table found no problem with are split and marked as held. Any other period
        // shows n/a.
        if (table_->rowProblem(row).empty()) {
            held[p] = true;
            table_->splitRow(row, periodFields_[p]);
        } else if (refused < 0) {
            refused = row;
        }
    }
    // The effective dose has no absorbed-dose form: a set in Gy shows the organs only.
    const int last = r.gray ? kEffectiveDose - 1 : kEffectiveDose;
    bool anyValue = false;
    bool anyOrganHeld = false; // any organ's value at all, asked for or not
    bool effectiveHeld = false;
    for (std::size_t p = 0; p < kPeriodCount; ++p) {
        if (!held[p])
            continue;
        effectiveHeld = effectiveHeld || !table_->valueIn(periodFields_[p], kEffectiveDose).empty();
        // Every organ is scanned, asked for or not, so anyOrganHeld can tell a table that holds
        // only effective doses from one where the asked organs are simply blank.
        for (int o = kEffectiveDose; o >= 0; --o) {
            const bool value = !table_->valueIn(periodFields_[p], o).empty();
            anyOrganHeld = anyOrganHeld || (value && o != kEffectiveDose);
            if (value && o <= last && (o == kEffectiveDose || r.organs[static_cast<std::size_t>(o)]))
                anyValue = true;
        }
    }
    // Absorption type "V" marks gases and vapours.
    if (form->type == "V") {
        // A set in Gy keeps its line 5 whole: that is what its numbers rest on.
        if (!r.gray)
            note = kGasNote;
    } else if (effectiveHeld && !anyOrganHeld) {
        note = kEffectiveOnlyNote;
        if (r.gray) {
            source = partSource;
            return "No values: the effective dose has no absorbed-dose form";
        }
    }

    std::string refusal;
    if (refused >= 0) {
        refusal = "dose.csv line " + std::to_string(table_->lineOf(refused)) + ": " +
                  printable(table_->rowProblem(refused), 70);
    }
    if (anyValue) {
        const std::string quantity =
            r.gray ? "Quantity: Absorbed dose per unit intake   Unit: Gy/Bq"
                   : "Quantity: Equivalent and effective dose per unit intake   Unit: Sv/Bq";
        // Some values are shown, but at least one asked period's row was refused; that period
        // shows n/a.
        return refusal.empty() ? quantity : quantity + "   n/a in part: " + refusal;
    }
    if (!refusal.empty())
        return "No values: " + refusal;
    if (!anyRow)
        return "No values: the table holds none for the periods asked";
    return "No values: the table holds none for the organs asked";
}

void ResultWriter::organRow(const Request& r, int organ, const std::array<bool, kPeriodCount>& held)
{
    std::size_t columns = 0;
    for (bool p : r.periods)
        columns += p ? 1 : 0;
    // Reserves exactly one row: the label, one cell per asked period, and CRLF. With 3 periods
    // this is 28 + 30 + 2 = 60 bytes.
    char* out = buffer_.grow(kLabelWidth + columns * kCellWidth + kCrLf.size());
    std::memcpy(out, organLabels()[static_cast<std::size_t>(organ)].data(), kLabelWidth);
    out += kLabelWidth;
    for (std::size_t p = 0; p < kPeriodCount; ++p) {
        if (!r.periods[p])
            continue;
        std::string_view v = kNotAvailableCell;
        // The effective-dose row of a set in Gy always shows n/a.
        if (held[p] && !(r.gray && organ == kEffectiveDose)) {
            // Every value of a row that may be shown passed the table's checks, so it
            // fits its column; the test stays as the last guard of the fixed columns.
            const std::string_view value = table_->valueIn(periodFields_[p], organ);
            if (!value.empty() && value.size() <= kCellWidth)
                v = value;
        }
        // Values are right-aligned in their cell.
        std::memset(out, ' ', kCellWidth - v.size());
        std::memcpy(out + kCellWidth - v.size(), v.data(), v.size());
        out += kCellWidth;
    }
    std::memcpy(out, kCrLf.data(), kCrLf.size());
    ++lines_;
}

void ResultWriter::writeUnreadable(int number, std::string_view text, const std::string& reason)
{
    // A blank line is shown as "(empty)" so the notice title never ends bare.
    const std::string shown =
        trimBlanks(text).empty() ? std::string("(empty)") : printable(trimBlanks(text), 60);
    problems_.push_back("Line " + std::to_string(number) + ": " + reason);
    writeNotice("Command line " + std::to_string(number) + ": " + shown,
                "This command line could not be read.", reason, "No dose coefficients were computed for it.");
}

void ResultWriter::writeNotice(std::string_view title, std::string_view line1, std::string_view line2,
                               std::string_view line3)
{
    // Every caller's text starts with words of its own, so no line here can pass for
    // an effective-dose item; printable() keeps commas and quotes out.
    line(printable(title, 100));
    line(printable(line1, 100));
    line(printable(line2, 100));
    line(printable(line3, 100));
    line("No values.");
    padded(kLabelHeading, kLabelWidth, false);
    endLine();
    padded(kEffectiveLabel, kLabelWidth, false);
    endLine();
    endSet();
}

void TextBuffer::append(std::string_view text)
{
    if (!text.empty())
        std::memcpy(grow(text.size()), text.data(), text.size());
}

void TextBuffer::reallocate(std::size_t needed)
{
    // Growth at least doubles the capacity, so repeated small appends stay cheap.
    const std::size_t capacity = std::max(needed, capacity_ * 2);
    auto data = std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ > 0)
        std::memcpy(data.get(), data_.get(), size_);
    data_ = std::move(data);
    capacity_ = capacity;
}

void ResultWriter::line(std::string_view text)
{
    buffer_.append(text);
    endLine();
}

void ResultWriter::padded(std::string_view text, std::size_t width, bool right)
{
    // Text longer than the width is cut. `right` puts the padding before the text instead of after
    // it.
    text = text.substr(0, width);
    char* out = buffer_.grow(width);
    const std::size_t fill = width - text.size();
    std::memset(right ? out : out + text.size(), ' ', fill);
    std::memcpy(right ? out + fill : out, text.data(), text.size());
}

void ResultWriter::endLine()
{
    buffer_.append(kCrLf);
    ++lines_;
}

void ResultWriter::endSet()
{
    // Four empty lines separate sets; they count in lines_.
    for (int i = 0; i < 4; ++i)
        endLine();
    ++sets_;
    // After a failure, the buffer is emptied at every set end, so memory stays bounded while
    // nothing more reaches the sink.
    if (buffer_.size() >= kFlushSize && !failed_) {
        failed_ = !sink_(buffer_.view());
        buffer_.clear();
    } else if (failed_) {
        buffer_.clear();
    }
}

bool ResultWriter::finish()
{
    // The result is false if any sink call failed, including earlier ones.
    if (!failed_ && !buffer_.empty())
        failed_ = !sink_(buffer_.view());
    buffer_.clear();
    return !failed_;
}

} // namespace kvor::engine
