#pragma once

#include "common/result.h"
#include "query/queryoutput.h"
#include "results/doseunits.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kvor::query {

// A batch whose lines carry intakes of their own ("<command line> --intake
// 1kBq"): each line is answered with its intake, and the committed effective
// doses of the lines are summed, as the viewer's intake worksheet does.

struct BatchLine
{
    QString commandLine;
    std::optional<results::units::Intake> intake;
};

// Splits a trailing "--intake A" off each line; a line whose amount is not an
// intake is refused, naming the line.
Result<QList<BatchLine>> splitIntakes(const QStringList& lines);

// The committed effective dose of an intake from the sets of its one command
// line, in `unit`; why there is none when the line gave no set, several sets
// (which of them was taken in is not known) or no number.
struct LineDose
{
    std::optional<QString> dose;
    QString why;
};
LineDose lineDose(const QList<QuerySet>& sets, const results::units::Intake& intake,
                  results::units::DoseUnit unit);

// The closing lines: each line's dose and the total, or "incomplete" naming
// the lines without a number; never a sum of part of the terms.
QString intakeTotalText(const QList<BatchLine>& lines, const QList<LineDose>& doses,
                        results::units::DoseUnit unit);

} // namespace kvor::query
