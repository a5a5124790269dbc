#pragma once

#include "common/result.h"
#include "results/resultsetlist.h"
#include "results/resultsfile.h"
#include "results/resulttablemodel.h"

#include <QObject>
#include <QString>
#include <memory>

namespace kvor::results {

// The state of the result-set viewer frmResultTables: reading the results file
// of the application folder, the set shown and the navigation among sets. The
// window only shows what this holds, and follows its signals.
class ResultViewerModel : public QObject
{
    Q_OBJECT

public:
    explicit ResultViewerModel(QString appDir, QObject* parent = nullptr);

    // What a step among the sets did: `moved` when a set was read and is to
    // be shown (a failed read moves too: numbers and buttons change), and
    // what went wrong on the way, to be told in order.
    struct Step
    {
        bool moved = false;
        Status status;
    };

    // Sets the set count; the reason when the file is missing or unreadable.
    Status countResultSets();
    // Reads the current set into the set buffer; the reason when the file is
    // missing or the set cannot be parsed.
    Status readResultSet();
    // Captions and grid from the set buffer; the reason (both navigation
    // flags cleared, grid kept) when the buffer holds no table.
    Status showResultSet();

    // Loading in two halves: the window is shown between them when there is
    // no set at all. beginLoading counts; `moved` tells to show it now.
    Step beginLoading();
    Status finishLoading();

    // Each moves unless the guard held.
    Step goFirst();
    Step goPrevious();
    Step goNext();
    Step goLast();
    // Shows set `number` as if the user had stepped there; does nothing for
    // a number outside 1 to the set count (saying so for a set of the file
    // past the viewer's limit).
    Step goToSet(int number);

    int setCount() const { return m_setCount; }
    // Every set the count found, past the viewer's limit too.
    int setsInFile() const { return m_setsInFile; }
    // The set the file ends inside (it may be cut), 0 when it ends whole.
    int cutSet() const { return m_cutSet; }
    // Why the table shown cannot be trusted, empty when it can: a value in it
    // is cut or garbled, or it is the set the file ends inside.
    QString tableWarning() const;
    // The program's own notices of the set shown (programNotices), which go
    // with every copy of it; empty when there is none or no set is shown.
    QStringList notices() const;
    int currentSet() const { return m_current; }
    bool prevEnabled() const { return m_prevEnabled; }
    bool nextEnabled() const { return m_nextEnabled; }
    QString resultSetNumbers() const;

    const SetBuffer& setBuffer() const { return m_buffer; }
    // The captions of the last showResultSet and the grid of the last one
    // that succeeded (none before the first).
    const std::array<QString, 4>& captions() const { return m_captions; }
    const std::optional<GridData>& grid() const { return m_grid; }
    // The grid of the last showResultSet that succeeded, as an item model.
    ResultTableModel& table() { return *m_table; }

    // The list of all sets, read on first use from the positions kept while
    // counting; the reason (list empty) when it cannot be read.
    Status loadSetList();
    bool setListLoaded() const { return m_setListLoaded; }
    ResultSetListModel& setList() { return *m_setList; }
    ResultSetFilterModel& setFilter() { return *m_setFilter; }
    const ResultSetFilterModel& setFilter() const { return *m_setFilter; }

    // The file shown: the run's results file of the application folder, or
    // the file opened with openFile.
    QString resultsPath() const;
    // The file opened with openFile, empty while the run's results are shown.
    QString openedFile() const { return m_opened; }
    // Shows set 1 of a results file kept from an earlier run, which from then
    // on is only read; `moved` when it was taken. A file that cannot be
    // opened or holds no set is refused with the reason, and the viewer keeps
    // what it showed.
    Step openFile(const QString& path);
    // The positions of the sets found by counting, while the file is unchanged.
    const SetIndex* setIndex() const { return validIndex(resultsPath()); }

    // Test and benchmark knobs: the block size of file reads, and whether the
    // set index built while counting is used.
    void setBlockSize(qint64 bytes) { m_blockSize = bytes; }
    void setUseIndex(bool use) { m_useIndex = use; }

signals:
    // openFile put another file in place of the one shown.
    void fileChanged();
    // A showResultSet set a new grid (the table model holds it by then).
    void gridChanged();
    // A step moved: the current set, its captions, the numbers and the
    // navigation flags may all have changed; gridChanged came first if the
    // set could be shown.
    void setShown(int number);

private:
    struct Counted
    {
        qint16 setCount = 0;
        int setsInFile = 0;
        int cutSet = 0;
        std::optional<SetIndex> index;
        Status status;
    };
    Counted countFile(const QString& path) const;
    void adopt(Counted counted);
    Status showCurrent();
    const SetIndex* validIndex(const QString& path) const;

    QString m_appDir;
    QString m_opened;
    qint16 m_setCount = 0;
    int m_setsInFile = 0;
    int m_cutSet = 0;
    bool m_tableDamaged = false;
    qint16 m_current = 1;
    bool m_prevEnabled = true;
    bool m_nextEnabled = true;
    SetBuffer m_buffer;
    std::array<QString, 4> m_captions;
    std::optional<GridData> m_grid;
    std::optional<SetIndex> m_index;
    std::unique_ptr<ResultTableModel> m_table;
    std::unique_ptr<ResultSetListModel> m_setList;
    std::unique_ptr<ResultSetFilterModel> m_setFilter;
    bool m_setListLoaded = false;
    qint64 m_blockSize = 1 << 20;
    bool m_useIndex = true;
};

} // namespace kvor::results
