#pragma once

#include <QAbstractListModel>

class QItemSelectionModel;

namespace kvor {

class Selection;
struct SelectionList;

// One multi-select list of the selection (ages, aerosol sizes, periods,
// organs) as an item model with its own selection model, which the view
// shares, so that the view holds no copy of the list. A change of the view's
// selection is taken as the user's clicks on its entries; what the selection
// holds is put back into the selection model whenever it changes.
class SelectionListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    // True on an entry that will hold values for the request being composed.
    static constexpr int HeldRole = Qt::UserRole + 1;

    SelectionListModel(Selection& selection, SelectionList Selection::*list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    QItemSelectionModel* selectionModel() const { return m_selectionModel; }
    // Whether the user may click the list.
    bool isEnabled() const;
    // Marks the entries that will hold values, each with words on what is held (its
    // tool tip); entries past the lists given are not marked.
    void setMarks(const QList<bool>& held, const QStringList& words);
    bool isMarked(int row) const { return m_marks.value(row); }

signals:
    void enabledChanged(bool enabled);
    // The program, not a click on the list, changed which entries are selected.
    void entriesSelected();

private:
    const SelectionList& list() const;
    void follow();
    void takeClicks();

    Selection& m_selection;
    SelectionList Selection::*m_list;
    QItemSelectionModel* m_selectionModel = nullptr;
    int m_rows = 0;
    bool m_enabled = true;
    QList<bool> m_marks;
    QStringList m_markWords;
};

} // namespace kvor
