#pragma once

#include "results/worksheet.h"

#include <QPointer>
#include <QStandardItemModel>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QTableView;

namespace kvor::ui {

class ResultViewerWindow;

// The intake worksheet beside the viewer (frmWorksheet): intakes of the sets
// the viewer shows, their committed doses and the totals. It shows the
// worksheet model and forwards the clicks.
class WorksheetPane : public QWidget
{
    Q_OBJECT
public:
    explicit WorksheetPane(ResultViewerWindow* viewer);
    ~WorksheetPane() override;

    results::IntakeWorksheet& worksheet() { return m_sheet; }
    const QStandardItemModel& totalsModel() const { return m_totals; }

    // cmdWorksheetAdd: the set shown, or the sets chosen in the list, with the amount typed.
    void addSets();
    void removeChosen();
    void save();
    void load();
    void exportCsv();

private:
    void showTotals();
    bool readSet(int number, std::array<QString, 4>& captions, results::GridData& grid) const;
    QString suggested(const QString& suffix) const;

    QPointer<ResultViewerWindow> m_viewer;
    results::IntakeWorksheet m_sheet;
    QStandardItemModel m_totals;
    QLineEdit* m_amount = nullptr;
    QComboBox* m_doseUnit = nullptr;
    QTableView* m_rows = nullptr;
    QTableView* m_totalsView = nullptr;
};

} // namespace kvor::ui
