/*
 * Records, for each nuclide, subject and route, which organ cells of each period hold a value in
 * the engine's dose table, and answers questions from that record. fromFolder reads the working
 * files and hands their texts to fromTexts. fromTexts fills m_parts with one range per key into
 * the flat m_forms array of per-period organ bit masks, plus a per-nuclide flag for absorbed dose.
 * marks turns a composed scope into flags and tool-tip words for the size, period and organ lists.
 * cellsOf counts how many cells a command line's sets will have and how many of them hold values.
 */
#include "request/tablecoverage.h"

#include "common/files.h"

#include "engine/src/catalogue.h"
#include "engine/src/chainmarks.h"
#include "engine/src/commandline.h"
#include "engine/src/dosetable.h"
#include "engine/src/sha256.h"
#include "engine/src/tabledescription.h"

#include <QFile>

#include <bit>

namespace kvor {

namespace {

// Subjects are the ages plus the worker, and routes are the aerosol sizes plus ingestion; key
// combines both to index m_parts.
constexpr int kSubjects = TableCoverage::kAges + 1;
constexpr int kRoutes = TableCoverage::kSizes + 1;
// The effective dose is the highest organ bit, and kAllOrganBits sets all kOrgans low bits of a
// 64-bit mask.
constexpr std::uint64_t kEffectiveBit = std::uint64_t{1} << (TableCoverage::kOrgans - 1);
constexpr std::uint64_t kAllOrganBits = (std::uint64_t{1} << TableCoverage::kOrgans) - 1;
constexpr std::array<double, TableCoverage::kSizes> kSizeValues = {0.001, 0.003, 0.01, 0.03, 0.1,
                                                                   0.3,   1.0,   3.0,  5.0,  10.0};

// The worker, ingestion, organ and period indices used here must be the engine's own, so the build
// stops if they diverge.
static_assert(engine::kWorkerKey == TableCoverage::kWorker && engine::kIngestionKey == TableCoverage::kIngestion &&
              engine::kOrganCount == TableCoverage::kOrgans && engine::kPeriodCount == TableCoverage::kPeriods);

// A working file's bytes; false when there is none to read.
bool readFile(const QString& appDir, const QString& name, std::string& text)
{
    QFile file(files::resolve(appDir, name));
    if (!files::openForReading(file)) {
        return false;
    }
    const QByteArray bytes = file.readAll();
    text.assign(bytes.constData(), std::size_t(bytes.size()));
    return true;
}

} // namespace

// Without dose.csv there is no table, and a default-built coverage is returned rather than null. A
// missing chains.csv leaves the chain text empty, and a missing dosedata.txt passes no
// description; either way every absorbed-dose flag stays false.
std::shared_ptr<const TableCoverage> TableCoverage::fromFolder(const QString& appDir)
{
    std::string table;
    if (!readFile(appDir, QStringLiteral("dose.csv"), table)) {
        return std::shared_ptr<const TableCoverage>(new TableCoverage);
    }
    std::string chains;
    std::string description;
    readFile(appDir, QStringLiteral("chains.csv"), chains);
    const bool described = readFile(appDir, QStringLiteral("dosedata.txt"), description);
    return fromTexts(std::move(table), std::move(chains), described ? &description : nullptr);
}

std::shared_ptr<const TableCoverage> TableCoverage::fromTexts(std::string tableText, std::string chainsText,
                                                              const std::string* description)
{
    auto coverage = std::shared_ptr<TableCoverage>(new TableCoverage);
    TableCoverage& c = *coverage;
    const engine::Catalogue& catalogue = engine::Catalogue::builtIn();
    const auto nuclides = std::size_t(catalogue.size());
    c.m_loaded = true;
    // One Part per nuclide, subject and route, each holding no forms until the table is scanned.
    c.m_parts.assign(nuclides * kSubjects * kRoutes, Part{});

    // As the engine does: the marks only when they are exactly the file described, since
    // a wrong "no" would promise an absorbed dose where none follows.
    c.m_grayHeld.assign(nuclides, false);
    std::string why;
    const auto d = description ? engine::readTableDescription(*description, why) : std::nullopt;
    if (d && d->chains && d->chains->file == engine::kChainsName) {
        const engine::ChainMarks marks(std::move(chainsText), catalogue);
        if (marks.unreadable().empty() && marks.dataRows() == d->chains->rows &&
            engine::sha256Hex(marks.bytes()) == d->chains->sha256) {
            for (std::size_t n = 0; n < nuclides; ++n) {
                c.m_grayHeld[n] =
                    marks.chainOf(int(n)) == engine::ChainMarks::Chain::PhotonsAndElectrons;
            }
        }
    }

    const engine::DoseTable table(std::move(tableText), catalogue);
    // An unreadable table still leaves the coverage loaded, but every Part stays empty. marks then
    // shows nothing held, while cellsOf still counts each set's cells with none of them held.
    if (!table.unreadable().empty()) {
        return coverage;
    }
    std::vector<engine::DoseTable::Served> served;
    std::vector<std::string_view> fields;
    for (int n = 0; n < int(nuclides); ++n) {
        for (int s = 0; s < kSubjects; ++s) {
            for (int r = 0; r < kRoutes; ++r) {
                table.servedForms(n, s, r, served);
                // Forms are appended in key order, so each Part's forms sit together in m_forms,
                // from first for count entries.
                Part& part = c.m_parts[key(n, s, r)];
                part.first = int(c.m_forms.size());
                part.count = int(served.size());
                for (const engine::DoseTable::Served& form : served) {
                    FormCells cells{};
                    for (std::size_t p = 0; p < kPeriods; ++p) {
                        const std::int32_t row = form.form->row[p];
                        // A period without a row, or whose row the table flags, keeps a zero mask,
                        // so none of its cells count as held.
                        if (row < 0 || !table.rowProblem(row).empty()) {
                            continue;
                        }
                        table.splitRow(row, fields);
                        for (int o = 0; o < kOrgans; ++o) {
                            // m_allOrgans gathers every organ bit seen anywhere in the table, and
                            // heldWords compares against it.
                            if (!table.valueIn(fields, o).empty()) {
                                cells[p] |= std::uint64_t{1} << o;
                            }
                        }
                        c.m_allOrgans |= cells[p];
                    }
                    c.m_forms.push_back(cells);
                }
            }
        }
    }
    return coverage;
}

std::size_t TableCoverage::key(int nuclide, int subject, int route)
{
    // The layout is row-major, with route varying fastest. For example, with 7 subjects and 11
    // routes, nuclide 2, subject 1 and route 3 land at (2*7+1)*11+3 = 168.
    return (std::size_t(nuclide) * kSubjects + std::size_t(subject)) * kRoutes + std::size_t(route);
}

const TableCoverage::FormCells* TableCoverage::formsOf(int nuclide, int subject, int route, int& count) const
{
    const std::size_t k = key(nuclide, subject, route);
    // A key past the table, or a Part without forms, yields a null pointer and a count of 0, so
    // callers' loops over count do nothing.
    if (k >= m_parts.size() || m_parts[k].count == 0) {
        count = 0;
        return nullptr;
    }
    count = m_parts[k].count;
    return &m_forms[std::size_t(m_parts[k].first)];
}

std::uint64_t TableCoverage::unitMask(int nuclide, bool gray) const
{
    // In Sv every organ is shown. In Gy the effective dose is dropped, and a nuclide whose chain
    // was not confirmed shows nothing at all.
    if (!gray) {
        return kAllOrganBits;
    }
    // The effective dose has no absorbed-dose form.
    return m_grayHeld[std::size_t(nuclide)] ? kAllOrganBits & ~kEffectiveBit : 0;
}

QString TableCoverage::heldWords(std::uint64_t organs, std::uint64_t unit) const
{
    // Callers pass only non-zero masks already limited by the unit. "all organs" means every organ
    // the whole table holds in this unit. Otherwise the effective dose is named apart from the
    // count: three organ bits plus the effective bit give "3 organ(s) and the effective dose".
    if (organs == kEffectiveBit) {
        return tr("effective dose only");
    }
    const std::uint64_t all = m_allOrgans & unit;
    if ((organs & all) == all) {
        return tr("all organs");
    }
    const int count = std::popcount(organs & ~kEffectiveBit);
    return (organs & kEffectiveBit) ? tr("%n organ(s) and the effective dose", "", count)
                                    : tr("%n organ(s)", "", count);
}

std::array<QList<int>, 2> TableCoverage::groups(const Scope& scope)
{
    // g[0] is the worker group and g[1] the public ages, in the order of groupNames in marks; ages
    // outside the range are dropped.
    std::array<QList<int>, 2> g;
    if (scope.worker) {
        g[0].append(kWorker);
    }
    for (int age : scope.ages) {
        if (age >= 0 && age < kAges) {
            g[1].append(age);
        }
    }
    return g;
}

TableCoverage::Marks TableCoverage::marks(const Scope& scope) const
{
    Marks m;
    // The name is trimmed and looked up in the built-in catalogue. An unknown name or an unloaded
    // coverage gives default-built marks.
    const int n = m_loaded ? engine::Catalogue::builtIn().find(scope.nuclide.trimmed().toStdString()) : -1;
    if (n < 0) {
        return m;
    }
    const std::uint64_t unit = unitMask(n, scope.gray);
    const std::array<QList<int>, 2> subjects = groups(scope);
    const std::array<QString, 2> groupNames = {tr("workers"), tr("public")};
    QList<int> routes;
    if (scope.inhalation) {
        for (int size : scope.sizes) {
            if (size >= 0 && size < kSizes) {
                routes.append(size);
            }
        }
    }
    if (scope.ingestion) {
        routes.append(kIngestion);
    }
    const auto routeName = [](int route) {
        return route == kIngestion ? tr("ingestion") : tr("%1 µm").arg(kSizeValues[std::size_t(route)]);
    };
    // Organs held by the subjects of one group at one route, in one period (-1: any).
    const auto held = [&](const QList<int>& group, int route, int period) {
        std::uint64_t organs = 0;
        for (int s : group) {
            int count = 0;
            const FormCells* forms = formsOf(n, s, route, count);
            for (int f = 0; f < count; ++f) {
                for (int p = 0; p < kPeriods; ++p) {
                    if (period < 0 || p == period) {
                        organs |= forms[f][std::size_t(p)];
                    }
                }
            }
        }
        return organs & unit;
    };

    if (scope.inhalation) {
        // Every size is checked, not only the selected ones, so the list shows which sizes would
        // hold values. A tip reads, for instance, "workers: all organs; public: 2 organ(s)".
        for (int size = 0; size < kSizes; ++size) {
            QStringList said;
            for (std::size_t g = 0; g < subjects.size(); ++g) {
                if (const std::uint64_t organs = held(subjects[g], size, -1)) {
                    said << groupNames[g] + QStringLiteral(": ") + heldWords(organs, unit);
                }
            }
            m.sizes[std::size_t(size)] = !said.isEmpty();
            m.sizeTips[std::size_t(size)] = said.join(QStringLiteral("; "));
        }
    }
    // Each period is checked only over the selected routes.
    for (int period = 0; period < kPeriods; ++period) {
        QStringList said;
        for (std::size_t g = 0; g < subjects.size(); ++g) {
            QStringList where;
            for (int route : routes) {
                if (const std::uint64_t organs = held(subjects[g], route, period)) {
                    where << routeName(route) + QLatin1Char(' ') + heldWords(organs, unit);
                }
            }
            if (!where.isEmpty()) {
                said << groupNames[g] + QStringLiteral(": ") + where.join(QStringLiteral(", "));
            }
        }
        m.periods[std::size_t(period)] = !said.isEmpty();
        m.periodTips[std::size_t(period)] = said.join(QStringLiteral("; "));
    }
    // Each group's organs per route over all periods are computed once here, so the organ loop
    // does not rerun held for every organ.
    std::array<std::array<std::uint64_t, kRoutes>, 2> organsAt{};
    for (std::size_t g = 0; g < subjects.size(); ++g) {
        for (int route : routes) {
            organsAt[g][std::size_t(route)] = held(subjects[g], route, -1);
        }
    }
    for (int organ = 0; organ < kOrgans; ++organ) {
        QStringList said;
        for (std::size_t g = 0; g < subjects.size(); ++g) {
            QStringList where;
            for (int route : routes) {
                // An organ is marked when any selected route of either group holds it in some
                // period; its tip names only those routes.
                if (organsAt[g][std::size_t(route)] & (std::uint64_t{1} << organ)) {
                    where << routeName(route);
                }
            }
            if (!where.isEmpty()) {
                said << groupNames[g] + QStringLiteral(": ") + where.join(QStringLiteral(", "));
            }
        }
        m.organs[std::size_t(organ)] = !said.isEmpty();
        m.organTips[std::size_t(organ)] = said.join(QStringLiteral("; "));
    }
    return m;
}

TableCoverage::Cells TableCoverage::cellsOf(const QString& commandLine) const
{
    Cells cells;
    // An unloaded coverage, or a line the engine's parser rejects, gives default-built Cells.
    if (!m_loaded) {
        return cells;
    }
    const QByteArray line = commandLine.toLatin1();
    const engine::ParseResult parsed =
        engine::parseCommandLine(std::string_view(line.constData(), std::size_t(line.size())),
                                 engine::Catalogue::builtIn());
    if (!parsed.ok) {
        return cells;
    }
    const engine::Request& r = parsed.request;
    // The organ rows of every set: those asked for, and the effective dose always.
    std::uint64_t organs = kEffectiveBit;
    // The last organ index is the effective dose, already set above, so the loop stops one short
    // of it.
    for (int o = 0; o + 1 < kOrgans; ++o) {
        if (r.organs[std::size_t(o)]) {
            organs |= std::uint64_t{1} << o;
        }
    }
    // rows counts the effective dose even in Gy, where shown drops it, so for a Gy request held
    // stays below total.
    const qint64 rows = std::popcount(organs);
    qint64 periods = 0;
    for (bool p : r.periods) {
        periods += p ? 1 : 0;
    }
    const std::uint64_t shown = organs & unitMask(r.nuclide, r.gray);
    QList<int> subjects;
    if (r.worker) {
        subjects.append(kWorker);
    }
    subjects.append(QList<int>(r.ages.begin(), r.ages.end()));
    QList<int> routes;
    if (r.inhalation) {
        routes = QList<int>(r.sizes.begin(), r.sizes.end());
    }
    if (r.ingestion) {
        routes.append(kIngestion);
    }
    for (int s : subjects) {
        for (int route : routes) {
            int count = 0;
            const FormCells* forms = formsOf(r.nuclide, s, route, count);
            // A route the table holds nothing for still gets its set, without values.
            cells.total += qint64(std::max(count, 1)) * periods * rows;
            // Example: 2 forms, 3 chosen periods and 4 organ rows add 24 cells to total, and a
            // route with no forms still adds 12, none of them held.
            for (int f = 0; f < count; ++f) {
                for (std::size_t p = 0; p < kPeriods; ++p) {
                    if (r.periods[p]) {
                        cells.held += std::popcount(forms[f][p] & shown);
                    }
                }
            }
        }
    }
    return cells;
}

} // namespace kvor
