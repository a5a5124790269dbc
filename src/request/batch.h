#pragma once

#include <QObject>
#include <QStringList>

namespace kvor {

// The batch of the main window: the command lines (lstBatchFile) and their
// viewer lines (lstBatchFileViewer), kept index for index, with the selection
// of each list and the enabled state of "Run" (butRunFortran) and of "Save"
// (cmdSave with the menu item mnuSave, which always go together).
class BatchModel : public QObject
{
    Q_OBJECT
public:
    explicit BatchModel(QObject* parent = nullptr);

    const QStringList& commandLines() const { return m_commands; }
    const QStringList& viewerLines() const { return m_viewers; }
    int commandSelection() const { return m_commandSelection; }
    int viewerSelection() const { return m_viewerSelection; }
    bool isEmpty() const { return m_viewers.isEmpty(); }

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
    // Removes entry p of both lists without touching the selection.
    void removeAt(int p);
    void select(int commandIndex, int viewerIndex);
    // A user click in the viewer list moves only that list's selection.
    void setViewerSelection(int index);

signals:
    void changed();
    void enabledChanged();

private:
    QStringList m_commands;
    QStringList m_viewers;
    int m_commandSelection = -1;
    int m_viewerSelection = -1;
    bool m_runEnabled = true;
    bool m_saveEnabled = true;
};

} // namespace kvor
