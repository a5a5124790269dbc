/*
 * Reads a command line back into words. It matches the line against one regular expression that
 * follows the piece order commandLineOf writes, then turns each captured piece into one labelled
 * line, using the selection's entry texts for ages, periods and organs. A line that does not fit
 * the pattern is returned whole after a notice, never partly described.
 */
#include "request/linewords.h"

#include "request/commandline.h"
#include "request/selection.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

namespace kvor {

// The context of this file's texts for translators.
class LineWords
{
    Q_DECLARE_TR_FUNCTIONS(LineWords)
};

namespace {
// The command line's age letters as one text, a letter's position its entry in the age list.
const QString& ageLetters()
{
    // Built once on first use by joining the age letters, so a letter's index in this text is its
    // index in the age list.
    static const QString letters = [] {
        QString all;
        for (const char* letter : kAgeLetters) {
            all += QLatin1String(letter);
        }
        return all;
    }();
    return letters;
}

QString joinWords(const QStringList& words)
{
    // Zero or one word is returned as it is, empty for none; more are joined by commas with the
    // translated "and" before the last, as in A, B and C.
    if (words.size() <= 1) {
        return words.join(QString());
    }
    return QStringList(words.mid(0, words.size() - 1)).join(QStringLiteral(", ")) + LineWords::tr(" and ") +
           words.last();
}

// The list entries whose flags are 1, by the texts of the list.
QStringList flaggedEntries(const QString& flags, const QStringList& texts)
{
    QStringList chosen;
    const QStringList parts = flags.split(QLatin1Char(','));
    for (int i = 0; i < parts.size(); ++i) {
        if (parts.at(i) == QLatin1String("1")) {
            // A set flag past the end of the text list is still named by its position counted from
            // 1, as entry 4 for index 3.
            chosen << (i < texts.size() ? texts.at(i).trimmed() : LineWords::tr("entry %1").arg(i + 1));
        }
    }
    return chosen;
}

QString subjects(bool worker, bool publicToo, const QString& ages)
{
    QStringList ageWords;
    for (const QString& letter : ages.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const qsizetype index = ageLetters().indexOf(letter.trimmed());
        // A letter is replaced by its age text only when it is one character and found; anything
        // else is shown as written.
        ageWords << (letter.size() == 1 && index >= 0 ? Selection::ageTexts().at(index) : letter);
    }
    const QString publicWords = ageWords.isEmpty()
                                    ? LineWords::tr("members of the public (no age chosen)")
                                    : LineWords::tr("members of the public aged ") + joinWords(ageWords);
    if (worker && publicToo) {
        return LineWords::tr("adult worker and ") + publicWords;
    }
    return worker ? LineWords::tr("adult worker") : publicToo ? publicWords : LineWords::tr("none");
}

QString routes(bool inhalation, bool ingestion, const QString& sizes)
{
    QStringList words;
    if (inhalation) {
        // ALL, which sizesPiece writes for all ten sizes, gets its own wording; otherwise the
        // comma-separated tokens are listed in microns.
        if (sizes == QLatin1String("ALL")) {
            words << LineWords::tr("inhalation, all ten aerosol sizes");
        } else {
            const QStringList tokens = sizes.split(QLatin1Char(','), Qt::SkipEmptyParts);
            words << LineWords::tr("inhalation, aerosol size (AMAD) ") + joinWords(tokens) +
                         LineWords::tr(" microns");
        }
    }
    if (ingestion) {
        words << LineWords::tr("ingestion");
    }
    return words.isEmpty() ? LineWords::tr("none") : words.join(QStringLiteral("; "));
}
} // namespace

QString describeCommandLine(const QString& commandLine)
{
    // Groups: 1 the nuclide name, 2 and 3 the route words, 4 the sizes, 5 OCCU, 6 and 7 ENVI with
    // its ages, 8 the period piece with 9 its CSTP flags, 10 the unit, 11 the organ piece with 12
    // its CSTO flags.
    static const QRegularExpression grammar(
        QStringLiteral("^(.*) (N?INHL) (N?INGT)(?: SIZE\\(([^)]*)\\))?( OCCU)?( ENVI AGE\\(([^)]*)\\))?"
                       " (TEN|FIVE|CSTP\\(([01,]*)\\)) UNIT\\((SV|GY)\\) (FULL|PART|CSTO\\(([01,]*)\\))$"));
    const QRegularExpressionMatch m = grammar.match(commandLine);
    if (!m.hasMatch()) {
        return LineWords::tr("A command line of a form this program does not write:\n") + commandLine;
    }
    QStringList lines;
    lines << LineWords::tr("Nuclide: ") + m.captured(1);
    lines << LineWords::tr("Subjects: ") +
                 subjects(!m.captured(5).isEmpty(), !m.captured(6).isEmpty(), m.captured(7));
    lines << LineWords::tr("Routes: ") + routes(m.captured(2) == QLatin1String("INHL"),
                                                m.captured(3) == QLatin1String("INGT"), m.captured(4));

    const QString periods = m.captured(8);
    if (periods == QLatin1String("TEN")) {
        lines << LineWords::tr("Periods: all ten integration periods");
    } else if (periods == QLatin1String("FIVE")) {
        lines << LineWords::tr("Periods: five (to 7 d, 30 d, 1 y, 10 y and to age 70 y)");
    } else {
        lines << LineWords::tr("Periods: ") +
                     joinWords(flaggedEntries(m.captured(9), Selection::timeTexts()));
    }

    const QString organs = m.captured(11);
    if (organs == QLatin1String("FULL")) {
        lines << LineWords::tr("Organs: the standard set of organs and tissues");
    } else if (organs == QLatin1String("PART")) {
        lines << LineWords::tr("Organs: the organs and tissues with tissue weighting factors");
    } else {
        lines << LineWords::tr("Organs: ") +
                     joinWords(flaggedEntries(m.captured(12), Selection::organTexts()));
    }
    // The unit group only matches SV or GY, so anything other than SV reads as gray.
    lines << (m.captured(10) == QLatin1String("SV") ? LineWords::tr("Unit: sievert (Sv)")
                                                    : LineWords::tr("Unit: gray (Gy)"));
    return lines.join(QLatin1Char('\n'));
}

} // namespace kvor
