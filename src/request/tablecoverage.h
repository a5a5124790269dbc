#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvor {

// Where the engine's reference table holds values: which cells of which sets a request
// will fill with a number, known before Run. Built once from the table, its decay chain
// marks and their description in the application folder, read by the engine's own
// reader with the engine's own rules (the rows it refuses, the gases served at every
// aerosol size, the absorbed doses of photon and electron chains only), so that what is
// promised here is what the engine answers.
class TableCoverage
{
    Q_DECLARE_TR_FUNCTIONS(TableCoverage)

public:
    static constexpr int kSizes = 10;
    static constexpr int kAges = 6;
    static constexpr int kPeriods = 10;
    static constexpr int kOrgans = 35; // the effective dose last
    static constexpr int kWorker = kAges;    // subjects: ages 0..5, then the worker
    static constexpr int kIngestion = kSizes; // routes: sizes 0..9, then ingestion

    // What the main window asks about: one nuclide for the subjects and routes ticked.
    struct Scope
    {
        QString nuclide;
        bool worker = false;
        QList<int> ages; // of the public, when Public is ticked
        bool inhalation = false;
        QList<int> sizes; // chosen for the inhalation
        bool ingestion = false;
        bool gray = false;
    };
    // Which entries of the lists of sizes, periods and organs will hold values, each
    // with a few words on what is held.
    struct Marks
    {
        std::array<bool, kSizes> sizes{};
        std::array<bool, kPeriods> periods{};
        std::array<bool, kOrgans> organs{};
        std::array<QString, kSizes> sizeTips;
        std::array<QString, kPeriods> periodTips;
        std::array<QString, kOrgans> organTips;
    };
    struct Cells
    {
        qint64 held = 0;
        qint64 total = 0;
    };

    // Reads dose.csv, chains.csv and dosedata.txt of the application folder; a table that
    // cannot be read holds nothing.
    static std::shared_ptr<const TableCoverage> fromFolder(const QString& appDir);
    // The same from the files' texts (a null description: none beside the table).
    static std::shared_ptr<const TableCoverage> fromTexts(std::string table, std::string chains,
                                                          const std::string* description);

    // Whether the table could be read: no marks and no counts are given otherwise.
    bool isLoaded() const { return m_loaded; }

    Marks marks(const Scope& scope) const;
    // The cells of the sets the engine writes for a command line, and how many of them
    // hold a number; nothing for a line the engine cannot read.
    Cells cellsOf(const QString& commandLine) const;

private:
    TableCoverage() = default;
    // Organs with a value (bit o) in each period of one form the engine serves.
    using FormCells = std::array<std::uint64_t, kPeriods>;
    struct Part
    {
        int first = 0;
        int count = 0; // forms; 0: the table holds none
    };
    static std::size_t key(int nuclide, int subject, int route);
    const FormCells* formsOf(int nuclide, int subject, int route, int& count) const;
    std::uint64_t unitMask(int nuclide, bool gray) const;
    QString heldWords(std::uint64_t organs, std::uint64_t unit) const;
    // The subjects of a scope by group: the workers, then the public.
    static std::array<QList<int>, 2> groups(const Scope& scope);

    bool m_loaded = false;
    std::vector<Part> m_parts;        // by key()
    std::vector<FormCells> m_forms;   // the forms of every part, part after part
    std::vector<bool> m_grayHeld;     // by nuclide: absorbed doses follow from the chain
    std::uint64_t m_allOrgans = 0;    // every organ with a value anywhere in the table
};

} // namespace kvor
