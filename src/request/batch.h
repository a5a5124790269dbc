#pragma once

#include <QAbstractListModel>
#include <QStringList>

#include <memory>

class QItemSelectionModel;

namespace kvor {

class BatchModel;
class TableCoverage;

// One of the batch's two lists as an item model: the command lines the engine
// reads, or the viewer lines the user reads (whose tool tip tells the command
// line of the same row in words).
class BatchLineModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum class Lines
    {
        Commands,
        Viewers
    };

    BatchLineModel(const BatchModel& batch, Lines lines, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    friend class BatchModel;
    const QStringList& lines() const;

    const BatchModel& m_batch;
    Lines m_lines;
};

// The batch of the main window: the command lines (lstBatchFile) and their
// viewer lines (lstBatchFileViewer), kept index for index, with the current
// line of each list and the enabled state of "Run" (butRunFortran) and of
// "Save" (cmdSave with the menu item mnuSave, which always go together).
// Each list is an item model with its own selection model, which the views
// share, so that a view never holds a copy of either.
class BatchModel : public QObject
{
    Q_OBJECT
public:
    explicit BatchModel(QObject* parent = nullptr);

    const QStringList& commandLines() const { return m_commands; }
    const QStringList& viewerLines() const { return m_viewers; }
    int commandSelection() const;
    int viewerSelection() const;
    bool isEmpty() const { return m_viewers.isEmpty(); }

    BatchLineModel* commandModel() { return &m_commandModel; }
    BatchLineModel* viewerModel() { return &m_viewerModel; }
    QItemSelectionModel* commandSelectionModel() const { return m_commandSelectionModel; }
    QItemSelectionModel* viewerSelectionModel() const { return m_viewerSelectionModel; }

    // Where the table holds values: each viewer line's tool tip then ends with how many of
    // its cells will hold one.
    void setCoverage(std::shared_ptr<const TableCoverage> coverage);
    // That count for command line `row`, in words; empty when it is not known.
    QString cellCountText(int row) const;

    bool runEnabled() const { return m_runEnabled; }
    bool saveEnabled() const { return m_saveEnabled; }
    void setRunEnabled(bool enabled);
    void setSaveEnabled(bool enabled);

    // Appends a pair at the end and selects it in both lists.
    void append(const QString& commandLine, const QString& viewerLine);
    // Replaces both lists (a stored batch put back); selects entry 0 of both
    // when the command list is not empty. The two lists may differ in length
    // when a stored line held the block separator.
    void replace(const QStringList& commandLines, const QStringList& viewerLines);
    // Removes entry p of both lists; a selection past the new end moves to the
    // last entry, any other stays at its number.
    void removeAt(int p);
    // Removes the given entries of both lists in one change of each list
    // (rows out of range are passed over); the selection is left to the caller.
    void removeRows(QList<int> rows);
    // The viewer lines the user has chosen, in ascending order: the selected
    // ones, or the current one when none is selected.
    QList<int> chosenViewerRows() const;
    void select(int commandIndex, int viewerIndex);
    // A user click in the viewer list moves only that list's selection.
    void setViewerSelection(int index);

signals:
    void enabledChanged();

private:
    BatchLineModel m_commandModel;
    BatchLineModel m_viewerModel;
    QItemSelectionModel* m_commandSelectionModel = nullptr;
    QItemSelectionModel* m_viewerSelectionModel = nullptr;
    QStringList m_commands;
    QStringList m_viewers;
    bool m_runEnabled = true;
    bool m_saveEnabled = true;
    std::shared_ptr<const TableCoverage> m_coverage;
};

} // namespace kvor
