#pragma once

#include "results/resultsetlist.h"
#include "results/resultsfile.h"
#include "results/resulttablemodel.h"

#include <QString>
#include <memory>

namespace kvor::results {

// The state of the result-set viewer frmResultTables: reading the results file
// of the application folder, the set shown and the navigation among sets. The
// window only shows what this holds.
class ResultViewerModel
{
public:
    explicit ResultViewerModel(QString appDir);

    // Sets the set count; reports a missing or unreadable file.
    void CountResultSets();
    // Reads the current set into the set buffer; false (after its message)
    // when the file is missing or the set cannot be parsed.
    bool ReadResultSet();
    // Captions and grid from the set buffer; false (after its message, both
    // navigation flags cleared, grid kept) when the buffer holds no table.
    bool ShowResultSet();

    // Loading in two halves: the window is shown between them when there is
    // no set at all. beginLoading counts and returns whether to show it now.
    bool beginLoading();
    void finishLoading();

    // Each returns true when it read and showed a set (else the guard held).
    bool GoFirst();
    bool GoPrevious();
    bool GoNext();
    bool GoLast();
    // Shows set `number` as if the user had stepped there; false (nothing
    // done) for a number outside 1 to the set count.
    bool goToSet(int number);

    int setCount() const { return m_setCount; }
    int currentSet() const { return m_current; }
    bool prevEnabled() const { return m_prevEnabled; }
    bool nextEnabled() const { return m_nextEnabled; }
    QString resultSetNumbers() const;

    const SetBuffer& setBuffer() const { return m_buffer; }
    // The captions of the last ShowResultSet and the grid of the last one
    // that succeeded (none before the first).
    const std::array<QString, 4>& captions() const { return m_captions; }
    const std::optional<GridData>& grid() const { return m_grid; }
    // Goes up by one at every ShowResultSet that set the grid.
    int gridRevision() const { return m_gridRevision; }
    // The grid of the last ShowResultSet that succeeded, as an item model.
    ResultTableModel& table() { return *m_table; }

    // The list of all sets, read on first use from the positions kept while
    // counting; false (after its message, list empty) when it cannot be read.
    bool loadSetList();
    bool setListLoaded() const { return m_setListLoaded; }
    ResultSetListModel& setList() { return *m_setList; }
    ResultSetFilterModel& setFilter() { return *m_setFilter; }
    const ResultSetFilterModel& setFilter() const { return *m_setFilter; }

    QString resultsPath() const;
    // The positions of the sets found by counting, while the file is unchanged.
    const SetIndex* setIndex() const { return validIndex(resultsPath()); }

    // Test and benchmark knobs: the block size of file reads, and whether the
    // set index built while counting is used.
    void setBlockSize(qint64 bytes) { m_blockSize = bytes; }
    void setUseIndex(bool use) { m_useIndex = use; }

private:
    void showCurrent();
    const SetIndex* validIndex(const QString& path) const;

    QString m_appDir;
    qint16 m_setCount = 0;
    qint16 m_current = 1;
    bool m_prevEnabled = true;
    bool m_nextEnabled = true;
    SetBuffer m_buffer;
    std::array<QString, 4> m_captions;
    std::optional<GridData> m_grid;
    int m_gridRevision = 0;
    std::optional<SetIndex> m_index;
    std::unique_ptr<ResultTableModel> m_table;
    std::unique_ptr<ResultSetListModel> m_setList;
    std::unique_ptr<ResultSetFilterModel> m_setFilter;
    bool m_setListLoaded = false;
    qint64 m_blockSize = 1 << 20;
    bool m_useIndex = true;
};

} // namespace kvor::results
