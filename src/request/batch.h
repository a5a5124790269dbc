#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

#include <memory>

class QItemSelectionModel;

namespace kvor {

class TableCoverage;

// One line of the batch: the command line the engine reads and the viewer
// line the user reads, which tells the same request in words.
struct BatchLine
{
    QString command;
    QString viewer;

    bool operator==(const BatchLine&) const = default;
};

// The batch of the main window: one list of lines, each a command line and its
// viewer line, with one selection, the enabled state of "Run" (butRunFortran)
// and of "Save" (cmdSave with the menu item mnuSave, which always go
// together). It is the item model of both views: lstBatchFileViewer shows
// the viewer column (whose tool tip tells the command line in words),
// lstBatchFile the command column; they share the one selection model, so
// that a line is chosen, removed or run as a whole and no view holds a copy.
class BatchModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The line as the user reads it first: a view that shows the batch
    // without choosing a column shows the viewer lines.
    enum Column
    {
        ViewerColumn,
        CommandColumn,
        ColumnCount
    };

    explicit BatchModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const QList<BatchLine>& lines() const { return m_lines; }
    int size() const { return static_cast<int>(m_lines.size()); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    // The command lines of every line, in order; what the engine is given
    // leaves out the empty ones (see engineLines).
    QStringList commandLines() const;
    QStringList viewerLines() const;
    // What Run writes to the engine and judges the batch by: the command
    // lines of the lines that have one. Only a stored batch damaged by hand
    // can hold a line without one.
    QStringList engineLines() const;

    QItemSelectionModel* selectionModel() const { return m_selection; }
    // The current line, -1 when there is none.
    int currentRow() const;
    // The lines the user has chosen, in ascending order: the selected ones,
    // or the current one when none is selected.
    QList<int> chosenRows() const;

    // Where the table holds values: each viewer line's tool tip then ends with how many of
    // its cells will hold one.
    void setCoverage(std::shared_ptr<const TableCoverage> coverage);
    // That count for line `row`, in words; empty when it is not known.
    QString cellCountText(int row) const;

    bool runEnabled() const { return m_runEnabled; }
    bool saveEnabled() const { return m_saveEnabled; }
    void setRunEnabled(bool enabled);
    void setSaveEnabled(bool enabled);

    // Appends a line at the end and makes it the current and only chosen one.
    void append(const QString& commandLine, const QString& viewerLine);
    // Replaces every line (a stored batch put back, or none); the first line,
    // if any, becomes the current one.
    void replace(const QList<BatchLine>& lines);
    // The same from a stored batch's two blocks, paired by their order; a
    // block that holds more lines than the other (a line stored with the
    // block separator in it) pairs the rest with empty text.
    void replace(const QStringList& commandLines, const QStringList& viewerLines);
    // Removes line p; a current line past the new end moves to the last
    // line, any other stays at its number.
    void removeAt(int p);
    // Removes the given lines in one change per run of neighbours (rows out
    // of range are passed over); the selection is left to the caller.
    void removeLines(QList<int> rows);
    // Makes `row` the current and only chosen line; none when it is not a line.
    void select(int row);

signals:
    void enabledChanged();

private:
    QList<BatchLine> m_lines;
    QItemSelectionModel* m_selection = nullptr;
    bool m_runEnabled = true;
    bool m_saveEnabled = true;
    std::shared_ptr<const TableCoverage> m_coverage;
};

} // namespace kvor
