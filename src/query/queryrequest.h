#pragma once

#include "common/result.h"
#include "results/doseunits.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kvor::query {

enum class Format
{
    Table,
    Csv,
    Json,
};

enum class Mode
{
    Help,
    Version,
    Single, // one request built from the options, as the main window builds it
    Batch,  // the command lines of a file in the engine's input format
    FromIni // a batch stored in the settings file
};

// What the command line asks for. A single request's command line is built
// here, by the main window's builder; a batch's lines are read by the caller.
struct QueryRequest
{
    Mode mode = Mode::Single;
    QString nuclide;
    QString commandLine; // Mode::Single
    QString batchFile;   // Mode::Batch
    QString iniName;     // Mode::FromIni

    // Only the sets of this absorption type and this f1 are shown: the engine
    // answers every type and f1 of a request.
    QString type;
    std::optional<double> f1;
    QString f1Text;

    results::units::CoefficientScale scale = results::units::CoefficientScale::PerBq;
    results::units::DoseQuantity quantity = results::units::DoseQuantity::Sievert;
    std::optional<results::units::Intake> intake;
    results::units::DoseUnit doseUnit = results::units::DoseUnit::Sv;
    QString limitSv; // empty: the setting, or 0.02 Sv
    Format format = Format::Table;
};

// Reads the arguments after the program's name. A failure's one reason names
// the argument that is wrong and says why.
Result<QueryRequest> parseArguments(const QStringList& arguments);

// The --help text, in the usual form of a command's help.
QString helpText();

} // namespace kvor::query
