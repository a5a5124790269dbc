/*
 * Drives the result-set viewer. countFile counts a file's sets and keeps the set index only if the
 * file's size and modification time match before and after counting; adopt takes that count in and
 * drops the old set list. The navigation methods set m_current and the prev/next flags, then
 * showCurrent reads that set into m_buffer and turns it into captions and a grid that the table
 * model receives. validIndex hands the index to reads and to the set list only while the file
 * still matches it, and openFile swaps in another file only after a count that found sets and kept
 * an index.
 */
#include "results/resultviewer.h"

#include "common/files.h"
#include "common/workingfiles.h"
#include "results/resultsdocument.h"
#include "results/resultsmessages.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <limits>

namespace kvor::results {
namespace messages = resultsmessages;
namespace {
qint64 modifiedMs(const QFileInfo& info)
{
    // The modification time in milliseconds, compared with the size to tell whether the file
    // changed between two looks.
    return info.lastModified().toMSecsSinceEpoch();
}
} // namespace

ResultViewerModel::ResultViewerModel(QString appDir, QObject* parent)
    : QObject(parent), m_appDir(std::move(appDir)), m_table(std::make_unique<ResultTableModel>()),
      m_setList(std::make_unique<ResultSetListModel>()), m_setFilter(std::make_unique<ResultSetFilterModel>())
{
    // The filter model takes its rows from the set list; this object owns both.
    m_setFilter->setSourceModel(m_setList.get());
}

QString ResultViewerModel::resultsPath() const
{
    // After openFile, the opened file replaces the application folder's results file for every
    // later read.
    if (!m_opened.isEmpty()) {
        return m_opened;
    }
    return files::resolve(m_appDir, workingfiles::kResults);
}

QString ResultViewerModel::resultSetNumbers() const
{
    // Same translation context as resultsmessages; e.g. current 3 of 12 gives "Result 3 of 12".
    return QCoreApplication::translate("ResultsText", "Result %1 of %2").arg(m_current).arg(m_setCount);
}

QString ResultViewerModel::tableWarning() const
{
    return m_grid && m_tableDamaged ? messages::tableDamaged() : QString();
}

QStringList ResultViewerModel::notices() const
{
    return m_grid ? programNotices(m_tableDamaged, m_current, m_cutSet) : QStringList();
}

ResultViewerModel::Counted ResultViewerModel::countFile(const QString& path) const
{
    Counted c;
    if (!FileExists(path)) {
        c.status = Status::failure(messages::cannotFind());
        return c;
    }
    QFile file(path);
    const QFileInfo before(path);
    if (!files::openForReading(file, QIODevice::Unbuffered)) {
        c.status = Status::failure(messages::cannotRead());
        return c;
    }
    CountOutcome counted = countSets(file, m_blockSize);
    file.close();
    // The 16-bit count is capped at kMaxSetCount while setsInFile keeps the true number, so a
    // larger file gives the capped count together with a setsPastViewer reason.
    c.setCount = static_cast<qint16>(std::min(counted.count, kMaxSetCount));
    c.setsInFile = counted.count;
    if (counted.failed) {
        c.status = Status::failure(messages::cannotRead());
    } else if (counted.count > kMaxSetCount) {
        c.status = Status::failure(messages::setsPastViewer(counted.count, kMaxSetCount));
    }
    // A cut set is reported only when the index is marked complete, and it is added after any
    // earlier failure so both reasons are told.
    if (counted.index.complete && counted.index.cutSet > 0) {
        c.cutSet = counted.index.cutSet;
        c.status.addReason(messages::endsInsideSet(c.cutSet));
    }
    // The index stands for this file only as long as it is not changed.
    const QFileInfo after(path);
    // If size or modification time differ, c.index stays empty, so validIndex never offers it and
    // openFile refuses the file.
    if (after.size() == before.size() && modifiedMs(after) == modifiedMs(before)) {
        counted.index.path = path;
        counted.index.size = after.size();
        counted.index.modifiedMs = modifiedMs(after);
        c.index = std::move(counted.index);
    }
    return c;
}

void ResultViewerModel::adopt(Counted counted)
{
    m_setCount = counted.setCount;
    m_setsInFile = counted.setsInFile;
    m_cutSet = counted.cutSet;
    m_index = std::move(counted.index);
    // The old list belongs to the previous count; it is emptied here and read again by loadSetList
    // on next use.
    m_setList->setSets({});
    m_setListLoaded = false;
}

Status ResultViewerModel::countResultSets()
{
    Counted counted = countFile(resultsPath());
    // The status is taken out before adopt consumes the rest of the count.
    Status status = std::move(counted.status);
    adopt(std::move(counted));
    return status;
}

ResultViewerModel::Step ResultViewerModel::openFile(const QString& path)
{
    // A document refused by this check is never counted and the viewer is left as it was.
    if (Status usable = checkResultsDocument(path); !usable) {
        return {false, usable};
    }
    Counted counted = countFile(path);
    // A count that failed, or found nothing, leaves the viewer as it was: the
    // file is not one the viewer can show.
    if (counted.setsInFile == 0) {
        return {false, Status::failure(noSetInDocument(path))};
    }
    // An empty index here means the size or modification time changed while the file was being
    // counted.
    if (!counted.index) {
        return {false, Status::failure(changedWhileOpening(path))};
    }
    Status status = std::move(counted.status);
    // From here on resultsPath returns this absolute path.
    m_opened = QFileInfo(path).absoluteFilePath();
    adopt(std::move(counted));
    emit fileChanged();
    // Set before finishLoading, which clears it again only when the file holds a single set.
    m_nextEnabled = true;
    status.append(finishLoading());
    return {true, std::move(status)};
}

const SetIndex* ResultViewerModel::validIndex(const QString& path) const
{
    if (!m_useIndex || !m_index || m_index->path != path) {
        return nullptr;
    }
    const QFileInfo info(path);
    // A file rewritten since counting loses its index even at the same path, and callers get
    // nullptr.
    if (info.size() != m_index->size || modifiedMs(info) != m_index->modifiedMs) {
        return nullptr;
    }
    return &*m_index;
}

Status ResultViewerModel::readResultSet()
{
    // Cleared first, so a failed read leaves no set of an earlier step for showResultSet to use.
    m_buffer = SetBuffer{};
    const QString path = resultsPath();
    if (!FileExists(path)) {
        // Counted a moment ago, so it has gone since.
        return Status::failure(ErrorKind::Vanished, messages::noResultsFile());
    }
    QFile file(path);
    // Left as ParseError when the file cannot be opened, so that case is also reported with
    // cannotParse.
    ReadOutcome outcome = ReadOutcome::ParseError;
    if (files::openForReading(file, QIODevice::Unbuffered)) {
        outcome = readSet(file, m_current, m_buffer, validIndex(path), m_blockSize);
        file.close();
    }
    if (outcome != ReadOutcome::Ok) {
        return Status::failure(messages::cannotParse());
    }
    return {};
}

Status ResultViewerModel::showResultSet()
{
    ShownSet shown = showSet(m_buffer);
    m_captions = shown.captions;
    if (!shown.grid) {
        m_prevEnabled = false;
        m_nextEnabled = false;
        return Status::failure(messages::noData());
    }
    m_grid = std::move(shown.grid);
    // Flagged for a damaged value or for being the set the file ends inside; cutSet 7 with current
    // set 7 is flagged even if every value reads.
    m_tableDamaged = hasDamagedValue(*m_grid) || (m_cutSet > 0 && m_current == m_cutSet);
    m_table->setGrid(*m_grid);
    emit gridChanged();
    return {};
}

Status ResultViewerModel::showCurrent()
{
    // A set that cannot be read is still shown as far as it goes (its
    // captions, the grid left as it was): both reasons are told.
    Status status = readResultSet();
    // Runs even after a failed read; append keeps the read's reason before the showing's.
    const Status shown = showResultSet();
    emit setShown(m_current);
    return status.append(shown);
}

ResultViewerModel::Step ResultViewerModel::beginLoading()
{
    Status status = countResultSets();
    // With no set, setShown is emitted here and moved is true, so the window shows itself before
    // finishLoading.
    if (m_setCount == 0) {
        emit setShown(m_current);
    }
    return {m_setCount == 0, std::move(status)};
}

Status ResultViewerModel::finishLoading()
{
    m_current = 1;
    m_prevEnabled = false;
    // With a single set both buttons end disabled.
    if (m_setCount == 1) {
        m_nextEnabled = false;
    }
    return showCurrent();
}

ResultViewerModel::Step ResultViewerModel::goFirst()
{
    m_prevEnabled = false;
    m_nextEnabled = true;
    if (m_setCount == 1) {
        m_nextEnabled = false;
    }
    m_current = 1;
    return {true, showCurrent()};
}

ResultViewerModel::Step ResultViewerModel::goPrevious()
{
    // The lower bound only keeps the 16-bit number from wrapping (reachable
    // from "Result 0 of 0").
    if (m_current == 1 || m_current == std::numeric_limits<qint16>::min()) {
        return {};
    }
    m_nextEnabled = true;
    --m_current;
    if (m_current == 1) {
        m_prevEnabled = false;
    }
    return {true, showCurrent()};
}

ResultViewerModel::Step ResultViewerModel::goNext()
{
    // With no set at all ">" keeps counting up; it stops where the 16-bit
    // number would wrap.
    if (m_current == m_setCount || m_current == std::numeric_limits<qint16>::max()) {
        return {};
    }
    m_prevEnabled = true;
    ++m_current;
    if (m_current == m_setCount) {
        m_nextEnabled = false;
    }
    return {true, showCurrent()};
}

ResultViewerModel::Step ResultViewerModel::goLast()
{
    m_prevEnabled = true;
    m_nextEnabled = false;
    // With one set the last set is also the first, so both buttons are disabled.
    if (m_setCount == 1) {
        m_prevEnabled = false;
    }
    m_current = m_setCount;
    return {true, showCurrent()};
}

ResultViewerModel::Step ResultViewerModel::goToSet(int number)
{
    // Numbers above the viewer's capped count but within the file's real count are explained; 0 or
    // past setsInFile are ignored silently.
    if (number > m_setCount && number <= m_setsInFile) {
        return {false, Status::failure(messages::setPastViewer(number, kMaxSetCount))};
    }
    if (number < 1 || number > m_setCount) {
        return {};
    }
    // number is at most m_setCount, itself a qint16, so the cast cannot wrap.
    m_current = static_cast<qint16>(number);
    m_prevEnabled = number != 1;
    m_nextEnabled = number != m_setCount;
    return {true, showCurrent()};
}

Status ResultViewerModel::loadSetList()
{
    if (m_setListLoaded) {
        return {};
    }
    const QString path = resultsPath();
    if (!FileExists(path)) {
        return Status::failure(messages::cannotFind());
    }
    std::vector<SetSummary> sets;
    const SetIndex* index = validIndex(path);
    QFile file(path);
    // Without an index of the file as it is now the numbers in the list would
    // not be the viewer's.
    if (!index || !files::openForReading(file, QIODevice::Unbuffered)) {
        return Status::failure(messages::cannotRead());
    }
    // The viewer's count stops at its limit; the list takes every set.
    SetIndex whole;
    // An index that is not complete covers only the sets up to the viewer's limit; a count with no
    // limit builds one covering the whole file.
    if (!index->complete) {
        CountOutcome counted = countSets(file, m_blockSize, kNoSetLimit);
        if (counted.failed) {
            return Status::failure(messages::cannotRead());
        }
        whole = std::move(counted.index);
        index = &whole;
    }
    // validIndex is checked again after reading, so a file changed during the read yields no list.
    if (readSetList(file, *index, sets) != SetListOutcome::Ok || !validIndex(path)) {
        return Status::failure(messages::cannotRead());
    }
    file.close();
    m_setList->setSets(std::move(sets));
    // Marked only on success, so a failed load is retried on the next call.
    m_setListLoaded = true;
    return {};
}

} // namespace kvor::results
