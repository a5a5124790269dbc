#pragma once

#include "common/result.h"
#include "results/chartdata.h"

#include <QImage>
#include <QList>
#include <QWidget>
#include <optional>
#include <utility>

class QChart;
class QGraphicsTextItem;
class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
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
    // When the selection of the list of sets changes: the chosen sets, at
    // most results::kMaxComparedSets; `leftOut` more were chosen.
    void setComparedSets(const QList<results::ChartSet>& sets, int leftOut = 0);

    void setKind(results::ChartKind kind);
    results::ChartKind kind() const { return m_model.kind(); }
    void setOrder(results::OrganOrder order);

    // The folder "Save Chart" saved into last, suggested again while it is
    // there (otherwise the documents folder, otherwise home).
    void setSaveFolder(const QString& folder) { m_saveFolder = folder; }
    // The application folder: "Save Chart" never writes over the program's
    // own files there or beside the program.
    void setAppFolder(const QString& folder) { m_appFolder = folder; }

    // What is drawn (or the message shown instead).
    const results::ChartData& shownData() const { return m_data; }
    // Changes made between the two draw the chart once, at the release: a
    // change of unit hands over the set, the selection and the compared sets.
    void holdRedraw() { ++m_held; }
    void releaseRedraw();
    // What is written under the chart, inside its pictures: the legend of
    // numbered bars and the notes; empty when there is none.
    QString footerText() const;

    // How many times the chart has been drawn anew, for tests and benchmarks
    // that count the work a change causes.
    int drawCount() const { return m_drawCount; }
    QChart* chart() const;

    // The chart as it is on screen. Null when there is nothing to draw.
    QImage image() const;
    // The picture as a PNG or SVG file holds it, by the extension of `path`;
    // empty when there is nothing to draw or it could not be made.
    QByteArray encodedImage(const QString& path) const;
    // PNG or SVG by the file's extension, made whole in memory and then put
    // in the file's place: the old file stays as it was until the new one is
    // complete. False when it could not be written; `reason` (when given)
    // then holds the system's words.
    Status saveImage(const QString& path) const;
    // Writes `bytes` as the file `path`, whole or not at all.
    static Status writeWhole(const QString& path, const QByteArray& bytes);

    // "Copy Chart": the image to the clipboard.
    void copyChart();
    // "Save Chart...": asks for a file and writes it; a failure is reported.
    void saveChart();

signals:
    void kindChanged(results::ChartKind kind);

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
    void fitToLabels();
    void showToolTip(bool over, int index);
    void addFooter();
    void placeFooter();

    results::ChartModel m_model;
    results::ChartData m_data;
    bool m_stale = true;
    int m_drawCount = 0;
    int m_held = 0;
    bool m_pending = false;
    // The selection last handed over: the same again changes nothing.
    std::optional<std::pair<int, QList<int>>> m_selection;
    QGraphicsTextItem* m_footer = nullptr; // a child of the chart, gone with it
    QString m_saveFolder;
    QString m_appFolder;

    QComboBox* m_kind = nullptr;
    QComboBox* m_order = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_save = nullptr;
    QStackedWidget* m_pages = nullptr;
    QScrollArea* m_scroll = nullptr;
    QChartView* m_view = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_note = nullptr;
};

} // namespace kvor::ui
