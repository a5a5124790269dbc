#pragma once

#include <QList>
#include <QWidget>

class QLineEdit;
class QTableView;

namespace kvor::results {
class ResultSetFilterModel;
}

namespace kvor::ui {

// The pane "Find Set" opens over the grid: a line of words to find and the
// list of sets holding them. Several sets chosen in the list are compared in
// the chart.
class SetListPane : public QWidget
{
    Q_OBJECT
public:
    SetListPane(results::ResultSetFilterModel& sets, QWidget* parent);

    // Numbers of the sets selected in the list, in set order.
    QList<int> selectedSets() const;

    // Makes the set shown the list's current row while the pane shows.
    void followSet(int number);

    void focusFilter();

signals:
    // The user made another row current; its set, or less than 1 for none.
    void setChosen(int number);
    void selectedSetsChanged();

private:
    results::ResultSetFilterModel& m_sets;
    QLineEdit* m_filter = nullptr;
    QTableView* m_list = nullptr;
    // Set while the list follows the window, so that it does not lead back.
    bool m_following = false;
};

} // namespace kvor::ui
