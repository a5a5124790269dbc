#include "request/selectionlistmodel.h"

#include "request/selection.h"

#include <QItemSelectionModel>

namespace kvor {

SelectionListModel::SelectionListModel(Selection& selection, SelectionList Selection::*list, QObject* parent)
    : QAbstractListModel(parent), m_selection(selection), m_list(list),
      m_selectionModel(new QItemSelectionModel(this, this))
{
    m_rows = this->list().count();
    m_enabled = this->list().enabled;
    connect(&m_selection, &Selection::changed, this, &SelectionListModel::follow);
    connect(m_selectionModel, &QItemSelectionModel::selectionChanged, this, &SelectionListModel::takeClicks);
    follow();
}

const SelectionList& SelectionListModel::list() const
{
    return m_selection.*m_list;
}

int SelectionListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QVariant SelectionListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
        return list().texts.value(row);
    case HeldRole:
        return isMarked(row);
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        // Unmarked entries keep the list's own tool tip.
        if (isMarked(row)) {
            return tr("Holds values: %1").arg(m_markWords.value(row));
        }
        return {};
    default:
        return {};
    }
}

void SelectionListModel::setMarks(const QList<bool>& held, const QStringList& words)
{
    if (held == m_marks && words == m_markWords) {
        return;
    }
    m_marks = held;
    m_markWords = words;
    if (m_rows > 0) {
        emit dataChanged(index(0), index(m_rows - 1),
                         {HeldRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole});
    }
}

bool SelectionListModel::isEnabled() const
{
    return m_enabled;
}

void SelectionListModel::follow()
{
    const SelectionList& l = list();
    if (l.count() != m_rows) {
        // The fixed texts are filled in once, after the model is made.
        beginResetModel();
        m_rows = l.count();
        endResetModel();
    }
    QItemSelection selected;
    bool differs = false;
    for (int i = 0; i < m_rows; ++i) {
        const QModelIndex entry = index(i);
        differs = differs || m_selectionModel->isSelected(entry) != l.isSelected(i);
        if (l.isSelected(i)) {
            selected.select(entry, entry);
        }
    }
    if (differs) {
        // In one step, so that the one change reported already matches the list.
        m_selectionModel->select(selected, QItemSelectionModel::ClearAndSelect);
        emit entriesSelected();
    }
    if (l.enabled != m_enabled) {
        m_enabled = l.enabled;
        emit enabledChanged(m_enabled);
    }
}

void SelectionListModel::takeClicks()
{
    // Every entry the view changed is one click; all are taken before any
    // of them is put back.
    QList<int> clicked;
    const SelectionList& l = list();
    for (int i = 0; i < m_rows; ++i) {
        if (m_selectionModel->isSelected(index(i)) != l.isSelected(i)) {
            clicked.append(i);
        }
    }
    for (int i : clicked) {
        m_selection.toggle(m_selection.*m_list, i);
    }
    // A list that ignores clicks is shown as it was.
    follow();
}

} // namespace kvor
