/*
 * Handles batches whose lines end in their own intake: it splits the intake off each line, picks
 * each line's committed effective dose scaled to that intake, and writes the closing summary with
 * an exact total. The caller splits first, runs each command line, and calls lineDose on that
 * line's sets. It then passes the lines and doses, index for index, to intakeTotalText.
 */
#include "query/queryintakes.h"

#include "results/resultexport.h"
#include "results/worksheet.h"

#include <QCoreApplication>

namespace kvor::query {
namespace units = results::units;
namespace {
// Holds only Q_DECLARE_TR_FUNCTIONS, giving the file's free functions tr in the IntakeText
// context.
class IntakeText
{
    Q_DECLARE_TR_FUNCTIONS(IntakeText)
};
// Spaces on both sides mean "--intake" counts only after a space and before one.
constexpr char kMarker[] = " --intake ";
} // namespace

Result<QList<BatchLine>> splitIntakes(const QStringList& lines)
{
    QList<BatchLine> out;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        const qsizetype at = line.indexOf(QLatin1String(kMarker));
        if (at < 0) {
            out.append({line, std::nullopt});
            continue;
        }
        // sizeof includes the terminating NUL, hence the -1: the marker is 10 characters, so the
        // amount starts at at + 10.
        const auto intake = units::parseIntake(line.mid(at + qsizetype(sizeof(kMarker)) - 1));
        if (!intake) {
            // The whole batch is refused at the first line whose amount does not parse; line
            // numbers count from 1.
            return Status::failure(IntakeText::tr("--batch line %1: %2").arg(i + 1).arg(intake.reasons().join(u' ')));
        }
        // The command line is the text before the marker, trimmed.
        out.append({line.left(at).trimmed(), intake.value()});
    }
    return out;
}

LineDose lineDose(const QList<QuerySet>& sets, const units::Intake& intake, units::DoseUnit unit)
{
    // Exactly one set is needed, since with several it is not known which was taken in.
    if (sets.size() != 1) {
        return {std::nullopt, sets.isEmpty() ? IntakeText::tr("it gave no result set")
                                             : IntakeText::tr("it gave %1 result sets").arg(sets.size())};
    }
    const QuerySet& set = sets.first();
    int column = -1;
    // Without a break, the last committed heading wins when there are several.
    for (int c = 0; c < set.headings.size(); ++c) {
        if (results::isCommittedHeading(set.headings[c])) {
            column = c;
        }
    }
    const qsizetype row = set.labels.indexOf(QStringLiteral("Effective dose"));
    if (column < 0 || row < 0) {
        return {std::nullopt, IntakeText::tr("its set has no committed effective dose")};
    }
    // value() gives an empty string for a missing row or column, which the check below then
    // refuses.
    const QString dose = units::doseFromIntake(set.cells.value(row).value(column), intake, unit).trimmed();
    // A one-term exactSum serves as the test that the converted dose is a number.
    if (!results::exactSum({dose})) {
        return {std::nullopt, IntakeText::tr("its committed effective dose is %1").arg(dose.isEmpty() ? "empty" : dose)};
    }
    return {dose, {}};
}

QString intakeTotalText(const QList<BatchLine>& lines, const QList<LineDose>& doses, units::DoseUnit unit)
{
    const QString unitName = units::doseUnitName(unit, units::DoseQuantity::Sievert);
    QString out = IntakeText::tr("Committed effective doses of the intakes (%1):").arg(unitName) + u'\n';
    QStringList terms;
    QStringList missing;
    // Stops at the shorter list; lines without an intake are skipped but keep their 1-based
    // number.
    for (int i = 0; i < lines.size() && i < doses.size(); ++i) {
        if (!lines[i].intake) {
            continue;
        }
        const QString who = IntakeText::tr("line %1, %2 of %3")
                                .arg(i + 1)
                                .arg(units::intakeText(*lines[i].intake), lines[i].commandLine.section(u' ', 0, 0));
        if (doses[i].dose) {
            terms << *doses[i].dose;
            out += QStringLiteral("  %1: %2\n").arg(who, *doses[i].dose);
        } else {
            missing << IntakeText::tr("%1: %2").arg(who, doses[i].why);
            out += QStringLiteral("  %1: -\n").arg(who);
        }
    }
    // A total is given only when every intake line has a dose; if exactSum still fails, "-" stands
    // in its place.
    if (missing.isEmpty()) {
        out += IntakeText::tr("Total: %1 %2").arg(results::exactSum(terms).value_or(QStringLiteral("-")), unitName) +
               u'\n';
    } else {
        out += IntakeText::tr("Total: incomplete (%1)").arg(missing.join(QLatin1String("; "))) + u'\n';
    }
    return out;
}

} // namespace kvor::query
