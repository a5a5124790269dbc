/*
 * Turns the arguments after the program's name into a QueryRequest. A Words cursor splits
 * "--name=value" and hands out options and values. The loop in parseArguments matches each option,
 * checks its value, keeps subject, route, age, size, period and organ choices in a Choices, and
 * stores the filters and units straight in the request. After the loop, batch and INI modes refuse
 * nuclides and request-shaping options, and a single request must name exactly one catalogue
 * nuclide. Its command line comes from filling a main-window Selection with the choices and
 * passing it to commandLineOf.
 */
#include "query/queryrequest.h"

#include "request/catalogue.h"
#include "request/commandline.h"
#include "request/selection.h"

#include <QCoreApplication>
#include <array>

namespace kvor::query {

namespace units = results::units;

namespace {

// Every message here is looked up under the one translation context "kvor::query".
QString tr(const char* text)
{
    return QCoreApplication::translate("kvor::query", text);
}

// The argument as the message quotes it: a word that is not printable ASCII
// is shown with its characters escaped, so that the message itself stays
// readable in any terminal.
QString quoted(const QString& word)
{
    QString out;
    for (const QChar c : word.left(80)) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f) {
            out += c;
        } else {
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        }
    }
    return word.size() > 80 ? out + QStringLiteral("...") : out;
}

// A null value means the option stands alone in the message. Otherwise option and value are both
// quoted, joined by a space, then ": " and the reason, as in `--type X: the absorption types are
// F, M, S and V.`.
Status bad(const QString& option, const QString& value, const QString& why)
{
    const QString word = value.isNull() ? quoted(option) : quoted(option) + u' ' + quoted(value);
    return Status::failure(word + QStringLiteral(": ") + why);
}

// Lower case without blanks, hyphens or underscores: "Red Marrow",
// "red-marrow" and "RED_MARROW" are one name.
QString squeezed(QStringView text)
{
    QString out;
    for (const QChar c : text) {
        if (c != u' ' && c != u'-' && c != u'_') {
            out += c.toLower();
        }
    }
    return out;
}

// Splits on commas and trims each part; empty parts are kept, so "1,,5" hands an empty word to the
// index function.
QStringList listOf(const QString& value)
{
    QStringList out;
    for (const QString& part : value.split(u',')) {
        out.append(part.trimmed());
    }
    return out;
}

// Positions here are the selection's indices: ageIndex compares entry i with ageTexts()[i] and
// kAgeLetters[i] and returns i, so this order has to match theirs; kPeriodWords is read the same
// way against timeTexts().
constexpr std::array<const char*, 6> kAgeWords{"adult", "15", "10", "5", "1", "3m"};
constexpr std::array<const char*, 10> kPeriodWords{"1d", "7d", "30d", "1y", "5y", "10y", "20y", "30y", "45y", "70y"};

std::optional<int> ageIndex(const QString& word)
{
    // Accepts the short word, the short word with a trailing "y" ("15y"), the squeezed age text of
    // the selection or its age letter; "3 Months" squeezes to "3months" and gives index 5.
    const QString w = squeezed(word);
    for (int i = 0; i < int(kAgeWords.size()); ++i) {
        const QString key = QString::fromLatin1(kAgeWords[std::size_t(i)]);
        if (w == key || w == key + u'y' || w == squeezed(Selection::ageTexts()[i]) ||
            w == QString::fromLatin1(kAgeLetters[std::size_t(i)]).toLower()) {
            return i;
        }
    }
    if (w == u"3months" || w == u"3month") {
        return 5;
    }
    return std::nullopt;
}

std::optional<int> amadIndex(const QString& word)
{
    if (!units::parseDecimal(word)) {
        return std::nullopt;
    }
    // Equal as numbers: "5", "5.0" and "5.00" are one size.
    const double value = word.trimmed().toDouble();
    const QStringList& texts = Selection::particleSizeTexts();
    for (int i = 0; i < texts.size(); ++i) {
        // Only the first space-separated word of each size text is compared, as a double, so "5",
        // "5.0" and "5.00" all match a text that starts with the same number.
        if (texts[i].trimmed().section(u' ', 0, 0).toDouble() == value) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<int> periodIndex(const QString& word)
{
    const QString w = squeezed(word);
    for (int i = 0; i < int(kPeriodWords.size()); ++i) {
        if (w == QLatin1StringView(kPeriodWords[std::size_t(i)]) || w == squeezed(Selection::timeTexts()[i])) {
            return i;
        }
    }
    // "committed", "to age 70" (squeezed to "toage70") and "70" all mean index 9, the last period
    // word, "70y".
    if (w == u"committed" || w == u"toage70" || w == u"70") {
        return 9;
    }
    return std::nullopt;
}

std::optional<int> organIndex(const QString& word)
{
    const QString w = squeezed(word);
    const QStringList& texts = Selection::organTexts();
    for (int i = 0; i < texts.size(); ++i) {
        if (w == squeezed(texts[i])) {
            return i;
        }
    }
    // "effective" and "e" pick the last organ text, so this relies on the list ending with the
    // effective dose.
    if (w == u"effective" || w == u"e") {
        return int(texts.size()) - 1;
    }
    return std::nullopt;
}

// The catalogue's spelling of a nuclide typed in any letter case.
std::optional<QString> catalogueName(const QString& typed)
{
    // Built once, on the first call, as a function-local static; every later lookup reuses the
    // loaded rows.
    static const Catalogue catalogue = [] {
        Catalogue c;
        c.loadCatalogue();
        return c;
    }();
    // A linear scan whose first case-insensitive match returns the catalogue's own spelling, so
    // "cs-137" is stored as the catalogue writes it.
    for (const CatalogueRow& row : catalogue.rows()) {
        const QString name = row.name();
        if (name.compare(typed, Qt::CaseInsensitive) == 0) {
            return name;
        }
    }
    return std::nullopt;
}

// Arguments taken one after the other; "--name=value" is "--name value".
class Words
{
public:
    // Only a word starting with "--" whose '=' comes after the third character is split: "--age=5"
    // gives "--age" then "5", while "--=x" and "-a=b" stay whole.
    explicit Words(const QStringList& arguments)
    {
        for (const QString& a : arguments) {
            const qsizetype eq = a.indexOf(u'=');
            if (a.startsWith(QStringLiteral("--")) && eq > 2) {
                m_words.append({a.left(eq), true});
                m_words.append({a.mid(eq + 1), false});
            } else {
                m_words.append({a, false});
            }
        }
    }
    bool atEnd() const { return m_next >= m_words.size(); }
    // Precondition: not atEnd(); the caller's loop checks it before each take.
    QString take() { return m_words[m_next++].first; }
    // The value of the option just taken; none at the end or before another option.
    std::optional<QString> value()
    {
        if (atEnd()) {
            return std::nullopt;
        }
        const auto& [word, joined] = m_words[m_next];
        Q_UNUSED(joined);
        if (word.startsWith(QStringLiteral("--")) && word.size() > 2) {
            return std::nullopt;
        }
        ++m_next;
        return word;
    }
    // A value that may be left out: taken only when `accepts` says it is one.
    template <class Accepts> std::optional<QString> optionalValue(Accepts accepts)
    {
        // The cursor moves only when `accepts` agrees, so a word that is refused stays to be read
        // as the next option.
        if (atEnd() || !accepts(m_words[m_next].first)) {
            return std::nullopt;
        }
        return m_words[m_next++].first;
    }

private:
    QList<std::pair<QString, bool>> m_words;
    // Index of the next word to hand out; it only grows, and atEnd compares it with the word
    // count.
    qsizetype m_next = 0;
};

// Collected over every option and read only after the loop. A repeated option adds to the lists,
// and flags once set stay set.
struct Choices
{
    bool worker = false;
    bool publicSubject = false;
    bool inhalation = false;
    bool ingestion = false;
    QList<int> ages;
    QList<int> amads;
    QString agesWord;
    Selection::PeriodMode periodMode = Selection::PeriodMode::All;
    QList<int> periods;
    Selection::OrganMode organMode = Selection::OrganMode::All;
    QList<int> organs;
    QStringList requestOptions; // options that shape a command line, as given
};

// Each comma word becomes an index. The first unknown word fails the whole option. An index
// already present is skipped, so "--amad 1,1.0" selects one size, and order of first appearance is
// kept.
Status readList(const QString& option, const QString& value, std::optional<int> (*index)(const QString&),
                QList<int>& into, const QString& expected)
{
    for (const QString& word : listOf(value)) {
        const auto i = index(word);
        if (!i) {
            return bad(option, value, tr("%1 is not one of %2.").arg(quoted(word), expected));
        }
        if (!into.contains(*i)) {
            into.append(*i);
        }
    }
    return {};
}

Status readPeriods(const QString& value, Choices& c)
{
    // "all" and "ten" set All and "five" sets Five without touching c.periods; any other value
    // switches to Custom and adds its periods.
    const QString w = squeezed(value);
    if (w == u"all" || w == u"ten") {
        c.periodMode = Selection::PeriodMode::All;
        return {};
    }
    if (w == u"five") {
        c.periodMode = Selection::PeriodMode::Five;
        return {};
    }
    c.periodMode = Selection::PeriodMode::Custom;
    return readList(QStringLiteral("--period"), value, periodIndex, c.periods,
                    tr("committed, all, five or 1d, 7d, 30d, 1y, 5y, 10y, 20y, 30y, 45y, 70y"));
}

Status readOrgans(const QString& value, Choices& c)
{
    // Unlike readPeriods, the named modes clear any organs listed by an earlier --organ.
    const QString w = squeezed(value);
    if (w == u"all") {
        c.organMode = Selection::OrganMode::All;
        c.organs.clear();
        return {};
    }
    if (w == u"wt" || w == u"withwt") {
        c.organMode = Selection::OrganMode::WithWT;
        c.organs.clear();
        return {};
    }
    c.organMode = Selection::OrganMode::Custom;
    return readList(QStringLiteral("--organ"), value, organIndex, c.organs,
                    tr("all, wt or an organ of the list (thyroid, red-marrow, effective, ...)"));
}

// The main window's selection for these choices, and its command line by the
// main window's builder.
Result<QString> commandLineFor(const QString& nuclide, const Choices& c, units::DoseQuantity quantity)
{
    Selection s;
    // The lists are filled before any selection is set, and each list is deselected before the
    // choices are applied, so only the chosen entries are left selected.
    s.fillLists();
    s.occupational = c.worker;
    s.environmental = c.publicSubject;
    s.inhalation = c.inhalation;
    s.ingestion = c.ingestion;
    s.sizes.deselectAll();
    if (c.inhalation) {
        if (c.amads.isEmpty()) {
            // The window's default: 5 microns for the worker alone, 1 micron with the public.
            s.sizes.setSelected(c.worker && !c.publicSubject ? Selection::kMicron5 : Selection::kMicron1, true);
        }
        for (int i : c.amads) {
            s.sizes.setSelected(i, true);
        }
    }
    // Ages are selected only for the public; a public subject with no --age gets the adult.
    s.ages.deselectAll();
    if (c.publicSubject) {
        if (c.ages.isEmpty()) {
            s.ages.setSelected(Selection::kAdult, true);
        }
        for (int i : c.ages) {
            s.ages.setSelected(i, true);
        }
    }
    s.periodMode = c.periodMode;
    // In All or Five mode c.periods is usually empty, so no single period is selected and
    // periodMode alone decides.
    s.times.deselectAll();
    for (int i : c.periods) {
        s.times.setSelected(i, true);
    }
    s.organMode = c.organMode;
    s.organs.deselectAll();
    for (int i : c.organs) {
        s.organs.setSelected(i, true);
    }
    // Any Gray quantity selects Gy; every other quantity selects Sv.
    s.unit = quantity == units::DoseQuantity::Gray ? Selection::Unit::Gy : Selection::Unit::Sv;
    const Result<QString> line = commandLineOf(s, nuclide);
    if (!line) {
        // The window's words, with the options that answer them.
        const QString said = line.reasons().value(0).trimmed();
        // A missing subject is reported before a missing route, so a request with neither names
        // --worker, as in "--worker: <window's words> Give --worker, --public or both.".
        if (!c.worker && !c.publicSubject) {
            return bad(QStringLiteral("--worker"), QString(), said + tr(" Give --worker, --public or both."));
        }
        if (!c.inhalation && !c.ingestion) {
            return bad(QStringLiteral("--inhalation"), QString(),
                       said + tr(" Give --inhalation, --ingestion or both."));
        }
        // Any other failure of the window's builder is passed on in its own words, with no option
        // named.
        return Status::failure(said);
    }
    return line;
}

} // namespace

Result<QueryRequest> parseArguments(const QStringList& arguments)
{
    QueryRequest r;
    Choices c;
    Words words(arguments);
    bool formatGiven = false;
    QString doseUnitWord;
    std::optional<units::CoefficientUnit> unit;
    QStringList positional;
    while (!words.atEnd()) {
        const QString option = words.take();
        // Takes the word after the current option as its value and fails with "needs a value" at
        // the end of the arguments or before another option.
        const auto needValue = [&](std::optional<QString>& v) -> Status {
            v = words.value();
            if (!v) {
                return bad(option, QString(), tr("needs a value."));
            }
            return {};
        };
        std::optional<QString> v;
        // Help and version return at once, so later words are never checked, but an error in an
        // earlier option is still reported first.
        if (option == u"-h" || option == u"--help") {
            r.mode = Mode::Help;
            return r;
        } else if (option == u"--version") {
            r.mode = Mode::Version;
            return r;
        } else if (option == u"--worker") {
            c.worker = true;
            c.requestOptions.append(option);
        } else if (option == u"--public") {
            c.publicSubject = true;
            c.requestOptions.append(option);
        } else if (option == u"--age") {
            if (Status s = needValue(v); !s) {
                return s;
            }
            if (Status s = readList(option, *v, ageIndex, c.ages, tr("adult, 15, 10, 5, 1, 3m")); !s) {
                return s;
            }
            c.agesWord = *v;
            c.requestOptions.append(option);
        } else if (option == u"--inhalation") {
            c.inhalation = true;
            c.requestOptions.append(option);
            // The AMAD is taken only when the next word is empty or begins with a digit or '.', so
            // "--inhalation 5 --type F" takes 5 while "--inhalation Cs-137" leaves the nuclide as
            // a positional word.
            v = words.optionalValue([](const QString& w) { return w.isEmpty() || w.front().isDigit() || w.front() == u'.'; });
            if (v) {
                if (Status s = readList(option, *v, amadIndex, c.amads,
                                        tr("the aerosol sizes 0.001, 0.003, 0.01, 0.03, 0.1, 0.3, 1.0, 3.0, 5.0, 10.0 (microns)"));
                    !s) {
                    return s;
                }
            }
        } else if (option == u"--amad") {
            if (Status s = needValue(v); !s) {
                return s;
            }
            // --amad implies inhalation even without --inhalation.
            c.inhalation = true;
            c.requestOptions.append(option);
            if (Status s = readList(option, *v, amadIndex, c.amads,
                                    tr("the aerosol sizes 0.001, 0.003, 0.01, 0.03, 0.1, 0.3, 1.0, 3.0, 5.0, 10.0 (microns)"));
                !s) {
                return s;
            }
        } else if (option == u"--ingestion") {
            c.ingestion = true;
            c.requestOptions.append(option);
        } else if (option == u"--period") {
            if (Status s = needValue(v); !s) {
                return s;
            }
            if (Status s = readPeriods(*v, c); !s) {
                return s;
            }
            c.requestOptions.append(option);
        } else if (option == u"--organ") {
            if (Status s = needValue(v); !s) {
                return s;
            }
            if (Status s = readOrgans(*v, c); !s) {
                return s;
            }
            c.requestOptions.append(option);
        } else if (option == u"--type") {
            if (Status s = needValue(v); !s) {
                return s;
            }
            // Case is ignored, so "f" is stored as "F".
            const QString t = v->trimmed().toUpper();
            if (t != u"F" && t != u"M" && t != u"S" && t != u"V") {
                return bad(option, *v, tr("the absorption types are F, M, S and V."));
            }
            r.type = t;
        } else if (option == u"--f1") {
            if (Status s = needValue(v); !s) {
                return s;
            }
            const auto d = units::parseDecimal(*v);
            // A non-decimal value is given -1 so that the range check below fails. Only 0 < f1 <=
            // 1 passes, and the trimmed text is kept beside the number for display.
            const double f1 = d ? v->trimmed().toDouble() : -1.0;
            if (!d || !(f1 > 0.0 && f1 <= 1.0)) {
                return bad(option, *v, tr("a gut transfer factor is a number above 0 and at most 1."));
            }
            r.f1 = f1;
            r.f1Text = v->trimmed();
        } else if (option == u"--unit") {
            if (Status s = needValue(v); !s) {
                return s;
            }
            // Only recorded here; it sets scale and quantity after the loop, so the last --unit
            // given wins.
            unit = units::coefficientUnitOfName(*v);
            if (!unit) {
                return bad(option, *v, tr("the units are %1.").arg(units::coefficientUnitNames().join(u", ")));
            }
        } else if (option == u"--intake") {
            if (Status s = needValue(v); !s) {
                return s;
            }
            const auto intake = units::parseIntake(*v);
            if (!intake) {
                return bad(option, *v, intake.reasons().value(0));
            }
            r.intake = intake.value();
        } else if (option == u"--dose-unit") {
            if (Status s = needValue(v); !s) {
                return s;
            }
            const auto d = units::doseUnitOfName(*v);
            if (!d) {
                return bad(option, *v, tr("the dose units are Sv, mSv, uSv, rem and mrem (Gy, mGy, uGy, rad and mrad)."));
            }
            r.doseUnit = *d;
            // The word is kept for the check after the loop, which needs an --intake.
            doseUnitWord = *v;
        } else if (option == u"--limit") {
            if (Status s = needValue(v); !s) {
                return s;
            }
            const auto d = units::parseDecimal(*v);
            // The range is 0 < limit <= 10 Sv, yet the request stores the trimmed text rather than
            // the number.
            const double limit = d ? v->trimmed().toDouble() : -1.0;
            if (!d || !(limit > 0.0 && limit <= 10.0)) {
                return bad(option, *v, tr("the annual dose limit is a number of Sv above 0, such as 0.02."));
            }
            r.limitSv = v->trimmed();
        } else if (option == u"--format") {
            if (Status s = needValue(v); !s) {
                return s;
            }
            const QString f = v->trimmed().toLower();
            if (f == u"csv") {
                r.format = Format::Csv;
            } else if (f == u"json") {
                r.format = Format::Json;
            } else if (f == u"table") {
                r.format = Format::Table;
            } else {
                return bad(option, *v, tr("the formats are csv, json and table."));
            }
            formatGiven = true;
        } else if (option == u"--batch") {
            if (Status s = needValue(v); !s) {
                return s;
            }
            // Whichever of --batch and --from-ini comes last sets the mode.
            r.mode = Mode::Batch;
            r.batchFile = *v;
        } else if (option == u"--from-ini") {
            if (Status s = needValue(v); !s) {
                return s;
            }
            r.mode = Mode::FromIni;
            r.iniName = *v;
        } else if (option.startsWith(u'-') && option.size() > 1 && !option.at(1).isDigit()) {
            return bad(option, QString(), tr("is not an option of kvordose-query (see --help)."));
        } else {
            positional.append(option);
        }
    }
    Q_UNUSED(formatGiven);

    // Without --unit the request keeps the header's defaults, per becquerel in sieverts.
    if (unit) {
        r.scale = unit->scale;
        r.quantity = unit->quantity;
    }
    // A batch's lines may carry intakes of their own ("... --intake 1kBq").
    if (!doseUnitWord.isEmpty() && !r.intake && r.mode != Mode::Batch) {
        return bad(QStringLiteral("--dose-unit"), doseUnitWord, tr("is the unit of the dose of an --intake; give one."));
    }

    // Batch and INI modes reject nuclides and the subject, route, age, size, period and organ
    // options. Type, f1, unit, intake, dose unit, limit and format are not in requestOptions and
    // still apply to every line.
    if (r.mode != Mode::Single) {
        const QString source = r.mode == Mode::Batch ? QStringLiteral("--batch") : QStringLiteral("--from-ini");
        if (!positional.isEmpty()) {
            return bad(positional.front(), QString(), tr("a batch given with %1 brings its own nuclides.").arg(source));
        }
        if (!c.requestOptions.isEmpty()) {
            return bad(c.requestOptions.front(), QString(),
                       tr("a batch given with %1 brings its own command lines.").arg(source));
        }
        return r;
    }

    if (positional.isEmpty()) {
        // Said after the program's name, which goes before every message.
        return Status::failure(
            tr("name a nuclide (such as Cs-137), or give --batch FILE or --from-ini NAME (see --help)."));
    }
    // The message names the second word and quotes the first, for example "Sr-90: one nuclide per
    // request; Cs-137 is named already.".
    if (positional.size() > 1) {
        return bad(positional[1], QString(), tr("one nuclide per request; %1 is named already.").arg(quoted(positional[0])));
    }
    const auto name = catalogueName(positional[0]);
    if (!name) {
        return bad(positional[0], QString(), tr("is not a nuclide of the catalogue (names such as Cs-137, Tc-99m)."));
    }
    r.nuclide = *name;
    // Ages without --public are an error next to --worker alone; with no subject at all, "Cs-137
    // --age 5 --inhalation" quietly makes it the public at age 5.
    if (!c.ages.isEmpty() && !c.publicSubject) {
        if (c.worker) {
            return bad(QStringLiteral("--age"), c.agesWord,
                       tr("ages at intake are for members of the public (--public); the worker is an adult."));
        }
        c.publicSubject = true;
    }
    // The request's quantity is passed on, so a Gy unit from --unit builds a command line in Gy.
    const Result<QString> line = commandLineFor(r.nuclide, c, r.quantity);
    if (!line) {
        return line.status();
    }
    r.commandLine = line.value();
    return r;
}

// The whole usage text is one translatable string, so a translation replaces it as a block, and
// its option list must follow the matches in parseArguments.
QString helpText()
{
    return tr(R"(Usage: kvordose-query NUCLIDE SUBJECT ROUTE [OPTION]...
  or:  kvordose-query --batch FILE [OPTION]...
  or:  kvordose-query --from-ini NAME [OPTION]...
Answer a dose-coefficient request without a window: the same request as the
main window's "Add", run by the same engine, printed as a table, CSV or JSON.

Subject (one or both):
      --worker             adult worker
      --public             members of the public (the adult unless --age)
      --age LIST           ages at intake of the public: adult, 15, 10, 5, 1, 3m
Route (one or both):
      --inhalation [AMAD]  inhalation; AMAD in microns (0.001 ... 10.0, comma list),
                           by default 5.0 for the worker alone, 1.0 otherwise
      --amad LIST          the aerosol sizes of the inhalation
      --ingestion          ingestion
Output:
      --period P           committed (to age 70), all, five, or a list of
                           1d 7d 30d 1y 5y 10y 20y 30y 45y 70y    (default: all)
      --organ O            all, wt (organs with tissue weighting factors), or a
                           list of organs: thyroid,red-marrow,...  (default: all)
      --type T             only the sets of absorption type F, M, S or V
      --f1 X               only the sets of gut transfer factor X
      --unit U             Sv/Bq (as the engine writes), mSv/MBq, uSv/kBq, rem/uCi,
                           mrem/pCi, or Gy/Bq, mGy/MBq, uGy/kBq, rad/uCi, mrad/pCi
                           (asks for absorbed dose)
      --intake A           the committed dose of an intake of A (Bq, kBq, MBq, GBq,
                           pCi, nCi, uCi, mCi), such as 10kBq
      --dose-unit D        the unit of that dose: Sv, mSv, uSv, rem, mrem (default Sv)
      --limit L            the annual dose limit in Sv for the ALI of a worker
                           (default: the program's setting, 0.02)
      --format F           table (default), csv (one value per row) or json
Batches:
      --batch FILE         run the command lines of FILE (the engine's input format);
                           a line may end in --intake A: its dose, then the total
      --from-ini NAME      run the batch stored under NAME in KVORDOSE.INI
  -h, --help               show this help and exit
      --version            show the version and exit

A batch is read line by line: FILE may be a pipe, - or /dev/stdin reads
standard input; at most 100000 command lines of at most 4096 characters.
An engine run ends after 600 seconds (KVORDOSE_QUERY_TIME_LIMIT=seconds
sets another limit). At most 1000 warnings are listed, the rest counted.

Exit status: 0 answered; 1 answered with sets without values or with
warnings (on standard error); 2 a bad request (the message names the word,
or the batch file and why it cannot be read); 3 the engine failed, or the
answer could not be written (the message says why).

Example: kvordose-query Cs-137 --worker --inhalation 5 --type F --period committed --format csv
)");
}

} // namespace kvor::query
