#pragma once

#include "results/chartdata.h"

#include <QImage>
#include <QWidget>

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace kvor::ui {

// The chart pane `chartResults` of the result-set viewer: draws what
// results::ChartModel makes of the current set, the grid's selection and the
// sets chosen in the list of sets. A pane that is not visible draws when it
// is next shown.
class ChartResults : public QWidget
{
    Q_OBJECT
public:
    explicit ChartResults(QWidget* parent = nullptr);
    ~ChartResults() override;

    // On every navigation (the grid's selection is then cleared).
    void setCurrentSet(const results::ChartSet& set);
    // When the grid's selection changes: the value column (0-based, -1 none)
    // and the rows (0-based table rows, the effective-dose row last).
    void setSelection(int column, const QList<int>& rows);
    // When the selection of the list of sets changes: every chosen set.
    void setComparedSets(const QList<results::ChartSet>& sets);

    void setKind(results::ChartKind kind);
    results::ChartKind kind() const { return m_model.kind(); }
    void setOrder(results::OrganOrder order);

    // Where "Save Chart" first suggests to save.
    void setSaveFolder(const QString& folder) { m_saveFolder = folder; }

    // What is drawn (or the message shown instead).
    const results::ChartData& shownData() const { return m_data; }
    QChart* chart() const;

    // The chart as it is on screen. Null when there is nothing to draw.
    QImage image() const;
    // PNG or SVG by the file's extension. False when it could not be written.
    bool saveImage(const QString& path) const;

    // "Copy Chart": the image to the clipboard.
    void copyChart();
    // "Save Chart...": asks for a file and writes it; a failure is reported.
    void saveChart();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void draw();
    void drawBars();
    void drawLines();
    void settleLayout() const;
    void setTitles();

    results::ChartModel m_model;
    results::ChartData m_data;
    bool m_stale = true;
    QString m_saveFolder;

    QComboBox* m_kind = nullptr;
    QComboBox* m_order = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_save = nullptr;
    QStackedWidget* m_pages = nullptr;
    QChartView* m_view = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_note = nullptr;
};

} // namespace kvor::ui
