/*
 * Holds the state behind the request form: the typed nuclide name, the selection, the catalogue,
 * the batch and an optional coverage table. Names are normalised and looked up in the catalogue to
 * choose a row, announced through rowSelected. A change of name, selection or coverage recomputes
 * the marks on the size, period and organ lists. addRequest turns name and selection into a batch
 * line; removal leaves a current line or turns Run and Save off. loadCatalogue must run before
 * lookups.
 */
#include "request/requestmodel.h"

#include "request/commandline.h"

#include <algorithm>

namespace kvor {
namespace {
// Upper case character by character, so that the length never changes.
QString upper(const QString& s)
{
    QString out = s;
    for (QChar& c : out) {
        c = c.toUpper();
    }
    return out;
}
} // namespace

RequestModel::RequestModel(QObject* parent) : QObject(parent)
{
    connect(&m_selection, &Selection::changed, this, &RequestModel::updateMarks);
}

void RequestModel::loadCoverage(const QString& appDir)
{
    setCoverage(TableCoverage::fromFolder(appDir));
}

void RequestModel::setCoverage(std::shared_ptr<const TableCoverage> coverage)
{
    m_coverage = std::move(coverage);
    // The batch gets the same table so its tool tips count cells, and the marks are redone against
    // it.
    m_batch.setCoverage(m_coverage);
    updateMarks();
}

void RequestModel::updateMarks()
{
    // The scope mirrors the current name and choices; ages count only when members of the public
    // are chosen, while sizes are passed whatever the inhalation flag, alongside it.
    TableCoverage::Scope scope;
    scope.nuclide = m_text;
    scope.worker = m_selection.occupational;
    if (m_selection.environmental) {
        for (int i = 0; i < m_selection.ages.count(); ++i) {
            if (m_selection.ages.isSelected(i)) {
                scope.ages.append(i);
            }
        }
    }
    scope.inhalation = m_selection.inhalation;
    for (int i = 0; i < m_selection.sizes.count(); ++i) {
        if (m_selection.sizes.isSelected(i)) {
            scope.sizes.append(i);
        }
    }
    scope.ingestion = m_selection.ingestion;
    scope.gray = m_selection.unit == Selection::Unit::Gy;
    const TableCoverage::Marks marks = m_coverage ? m_coverage->marks(scope) : TableCoverage::Marks{};
    const auto show = [](SelectionListModel& list, const auto& held, const auto& words) {
        list.setMarks(QList<bool>(held.begin(), held.end()), QStringList(words.begin(), words.end()));
    };
    show(m_sizes, marks.sizes, marks.sizeTips);
    show(m_times, marks.periods, marks.periodTips);
    show(m_organs, marks.organs, marks.organTips);
}

QString RequestModel::noValueNotice() const
{
    // Empty means no notice: no table, an unloaded table, an empty batch, or at least one engine
    // line with a held cell.
    if (!m_coverage || !m_coverage->isLoaded() || m_batch.isEmpty()) {
        return {};
    }
    for (const QString& line : m_batch.engineLines()) {
        if (m_coverage->cellsOf(line).held > 0) {
            return {};
        }
    }
    return tr("No request of this batch can hold a value: the table holds none for its nuclides, subjects, "
              "routes, sizes, periods and organs. The marked entries of the lists show where values are.");
}

void RequestModel::loadCatalogue()
{
    m_catalogue.load();
    m_symbolsUpper.clear();
    m_namesFolded.clear();
    for (const CatalogueRow& row : catalogue().rows()) {
        // The caches follow catalogue order, symbol i-1 belonging to row i, and the folded names
        // serve nameOutsideCatalogue.
        m_symbolsUpper.append(upper(row.symbol));
        m_namesFolded.insert(row.name().toCaseFolded());
    }
}

void RequestModel::setNuclideName(const QString& text)
{
    if (text == m_text) {
        return;
    }
    m_text = text;
    lookUpNuclideName();
    updateMarks();
}

void RequestModel::setNameFromRow(int row)
{
    const CatalogueRow* r = catalogue().row(row);
    if (!r) {
        return;
    }
    const QString name = r->name();
    if (name != m_text) {
        m_text = name;
        emit nuclideNameChanged(m_text, false);
        lookUpNuclideName();
        updateMarks();
    }
}

void RequestModel::selectRow(int row)
{
    if (row >= 1 && row <= catalogue().count()) {
        m_selectedRow = row;
        // A row is only recorded here; rowSelected is emitted once the outermost lookup ends, and
        // the last call made during a lookup wins.
        m_rowTouched = true;
    }
}

int RequestModel::symbolMatch(const QString& u) const
{
    // Every matching row is selected in turn from the last row up, so the
    // lowest-numbered match is the one left selected.
    const qsizetype n = u.size();
    for (int i = 0; i < m_symbolsUpper.size(); ++i) {
        const QString& sym = m_symbolsUpper[i];
        // A prefix match on upper-cased symbols: C matches every symbol starting with C and the
        // first such row is returned, while an empty text matches row 1 when there are rows.
        if (sym.size() >= n && QStringView(sym).left(n) == u) {
            return i + 1;
        }
    }
    return 0;
}

int RequestModel::hyphenMatch(const QString& before, const QString& after) const
{
    // A row matches when its symbol followed by as many characters of its mass
    // designation as follow the hyphen equals the text without the hyphen,
    // compared exactly.
    const qsizetype k = after.size();
    const qsizetype wantedSize = before.size() + k;
    for (int i = 0; i < catalogue().count(); ++i) {
        const CatalogueRow& r = catalogue().rows()[i];
        const QStringView mass = QStringView(r.mass).left(k);
        // For Co-6, before is Co and after is 6; a row with symbol Co and mass 60 gives Co plus 6,
        // the wanted size 3, and so matches.
        if (r.symbol.size() + mass.size() != wantedSize) {
            continue;
        }
        const QString candidate = r.symbol + mass.toString();
        if (QStringView(candidate).left(before.size()) == before &&
            QStringView(candidate).mid(before.size()) == after) {
            return i + 1;
        }
    }
    return 0;
}

void RequestModel::lookUpNuclideName()
{
    // The depth counts nested calls, so only the outermost one emits rowSelected and resets the
    // flags.
    ++m_lookupDepth;
    QString t = m_text;
    // One or two characters are put in symbol case, co or CO becoming Co, and the caret is asked
    // to move to the end.
    if (t.size() == 2) {
        t[0] = t[0].toUpper();
        t[1] = t[1].toLower();
        m_caretToEnd = true;
    } else if (t.size() == 1) {
        t[0] = t[0].toUpper();
        m_caretToEnd = true;
    }
    if (t != m_text) {
        m_text = t;
        emit nuclideNameChanged(m_text, m_caretToEnd);
        // The box's change runs the lookup again on the normalised text.
        lookUpNuclideName();
    }

    // Later matches override earlier ones: the symbol prefix first, then row 1 for an empty name,
    // then one match per hyphen among the first nine characters.
    if (const int row = symbolMatch(upper(m_text))) {
        selectRow(row);
    }
    if (m_text.isEmpty()) {
        selectRow(1);
    }
    const int last = std::min<int>(9, static_cast<int>(m_text.size()));
    for (int p = 0; p < last; ++p) {
        if (m_text[p] != QLatin1Char('-')) {
            continue;
        }
        if (const int row = hyphenMatch(m_text.left(p), m_text.mid(p + 1))) {
            selectRow(row);
        }
    }

    if (--m_lookupDepth == 0) {
        if (m_rowTouched) {
            emit rowSelected(m_selectedRow);
        }
        m_rowTouched = false;
        m_caretToEnd = false;
    }
}

void RequestModel::pickRow(int row)
{
    if (row < 1 || row > catalogue().count()) {
        return;
    }
    m_selectedRow = row;
    setNameFromRow(row);
}

bool RequestModel::nameOutsideCatalogue() const
{
    // Asked on every keystroke: one look-up, not a pass over the catalogue.
    return !m_text.isEmpty() && !m_namesFolded.contains(m_text.toCaseFolded());
}

Status RequestModel::pickRowAndAdd(int row)
{
    pickRow(row);
    return addRequest();
}

Status RequestModel::addRequest()
{
    const int row = m_selectedRow;
    const Result<QString> commandLine = buildCommandLine(m_selection, m_text);
    if (m_text.isEmpty()) {
        // Without a name nothing is added, but an incomplete selection is still told.
        return commandLine.status();
    }
    if (commandLine) {
        const CatalogueRow* r = catalogue().row(row);
        const QString element = r ? r->element : QString();
        // The element, the name in brackets, then the viewer text, as in "Cobalt (Co-60), INHL
        // NINGT ..."; with no catalogue row the element part is empty.
        const QString viewerLine =
            element + QStringLiteral(" (") + m_text + QStringLiteral("),") + buildViewerText(m_selection);
        m_batch.append(commandLine.value(), viewerLine);
    }
    // Run and Save are turned on for any call with a name, whether or not a line was added.
    m_batch.setRunEnabled(true);
    m_batch.setSaveEnabled(true);
    return commandLine.status();
}

void RequestModel::removeRequest()
{
    const QList<int> chosen = m_batch.chosenRows();
    if (chosen.isEmpty()) {
        return;
    }
    m_batch.removeLines(chosen);
    // The line before the first one taken, or the first.
    const int next = std::max(0, chosen.first() - 1);
    // Removing rows 2 and 3 of five selects row 1; emptying the batch gives -1, and
    // settleAfterRemoval then turns Run and Save off.
    settleAfterRemoval(std::min(next, m_batch.size() - 1));
}

void RequestModel::clearBatch()
{
    if (m_batch.isEmpty()) {
        return;
    }
    m_batch.replace(QList<BatchLine>{});
    settleAfterRemoval(0);
}

void RequestModel::settleAfterRemoval(int next)
{
    if (!m_batch.isEmpty()) {
        m_batch.select(next);
    } else {
        m_batch.setRunEnabled(false);
        m_batch.setSaveEnabled(false);
    }
}

} // namespace kvor
