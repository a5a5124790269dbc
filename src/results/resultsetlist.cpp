#include "results/resultsetlist.h"

#include "results/cellvalue.h"

#include <QIODevice>

namespace kvor::results {
namespace {
// Nobody reads more of a line in a list; a 10 MB line must not make one.
constexpr qsizetype kMaxListChars = 1024;
} // namespace

bool lastEffectiveDose(const QByteArray& effectiveDoseLine, QString& text, double& value)
{
    const qsizetype columns = std::min<qsizetype>(
        kMaxValueColumns, (effectiveDoseLine.size() - kLabelChars + kValueChars - 1) / kValueChars);
    for (qsizetype c = columns - 1; c >= 0; --c) {
        const QString field =
            QString::fromLatin1(effectiveDoseLine.mid(kLabelChars + c * kValueChars, kValueChars).trimmed());
        if (const std::optional<double> v = parseCellValue(field)) {
            text = field;
            value = *v;
            return true;
        }
    }
    return false;
}

SetListOutcome readSetList(QIODevice& device, const SetIndex& index, std::vector<SetSummary>& out)
{
    out.clear();
    out.reserve(index.afterSetEnd.size());
    SetReader reader(device, index, 1 << 16);
    std::array<QByteArray, 4> lines;
    QByteArray effectiveDoseLine;
    const int count = static_cast<int>(index.afterSetEnd.size());
    for (int k = 1; k <= count; ++k) {
        if (!reader.readSummary(k, lines, effectiveDoseLine, kMaxListChars)) {
            out.clear();
            return SetListOutcome::Failed;
        }
        SetSummary s;
        s.number = k;
        for (size_t i = 0; i < lines.size(); ++i) {
            s.lines[i] = QString::fromLatin1(lines[i]).trimmed();
        }
        s.hasValue = lastEffectiveDose(effectiveDoseLine, s.effectiveDose, s.effectiveDoseValue);
        s.searchText = (QString::number(k) + QLatin1Char('\n') + s.lines[0] + QLatin1Char('\n') + s.lines[1] +
                        QLatin1Char('\n') + s.lines[2] + QLatin1Char('\n') + s.lines[3] + QLatin1Char('\n') +
                        s.effectiveDose)
                           .toLower();
        out.push_back(std::move(s));
    }
    return SetListOutcome::Ok;
}

void ResultSetListModel::setSets(std::vector<SetSummary> sets)
{
    beginResetModel();
    m_sets = std::move(sets);
    endResetModel();
}

int ResultSetListModel::rowOfSet(int number) const
{
    // Rows are in set order, numbered from 1.
    const int row = number - 1;
    return row >= 0 && row < static_cast<int>(m_sets.size()) &&
                   m_sets[static_cast<size_t>(row)].number == number
               ? row
               : -1;
}

int ResultSetListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_sets.size());
}

int ResultSetListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ResultSetListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const SetSummary& s = m_sets[static_cast<size_t>(index.row())];
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        switch (index.column()) {
        case SetColumn:
            return s.number;
        case EffectiveDoseColumn:
            return s.effectiveDose;
        default:
            return s.lines[static_cast<size_t>(index.column() - TitleColumn)];
        }
    }
    if (role == Qt::TextAlignmentRole &&
        (index.column() == SetColumn || index.column() == EffectiveDoseColumn)) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    }
    return {};
}

QVariant ResultSetListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
    case SetColumn:
        return QStringLiteral("Set");
    case TitleColumn:
        return QStringLiteral("Title");
    case Line1Column:
        return QStringLiteral("Line 1");
    case Line2Column:
        return QStringLiteral("Line 2");
    case Line3Column:
        return QStringLiteral("Line 3");
    case EffectiveDoseColumn:
        return QStringLiteral("Effective dose");
    default:
        return {};
    }
}

ResultSetFilterModel::ResultSetFilterModel(QObject* parent) : QSortFilterProxyModel(parent) {}

const ResultSetListModel* ResultSetFilterModel::list() const
{
    return static_cast<const ResultSetListModel*>(sourceModel());
}

void ResultSetFilterModel::setFilterWords(const QString& text)
{
    const QStringList words = text.toLower().simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words == m_words) {
        return;
    }
    m_words = words;
    invalidateFilter();
}

int ResultSetFilterModel::setAt(int row) const
{
    const QModelIndex source = mapToSource(index(row, 0));
    return source.isValid() ? list()->sets()[static_cast<size_t>(source.row())].number : 0;
}

int ResultSetFilterModel::rowOfSet(int number) const
{
    const int sourceRow = list() ? list()->rowOfSet(number) : -1;
    return sourceRow < 0 ? -1 : mapFromSource(list()->index(sourceRow, 0)).row();
}

bool ResultSetFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    const QString& text = list()->sets()[static_cast<size_t>(sourceRow)].searchText;
    for (const QString& w : m_words) {
        if (!text.contains(w)) {
            return false;
        }
    }
    return true;
}

bool ResultSetFilterModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const SetSummary& a = list()->sets()[static_cast<size_t>(left.row())];
    const SetSummary& b = list()->sets()[static_cast<size_t>(right.row())];
    switch (left.column()) {
    case ResultSetListModel::SetColumn:
        return a.number < b.number;
    case ResultSetListModel::EffectiveDoseColumn:
        // Sets without a value come after every value, whichever way sorted
        // up; among equals the set order stands.
        if (a.hasValue != b.hasValue) {
            return a.hasValue;
        }
        if (a.hasValue && a.effectiveDoseValue != b.effectiveDoseValue) {
            return a.effectiveDoseValue < b.effectiveDoseValue;
        }
        return a.number < b.number;
    default: {
        const int c = QString::compare(a.lines[static_cast<size_t>(left.column() - 1)],
                                       b.lines[static_cast<size_t>(left.column() - 1)], Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.number < b.number;
    }
    }
}

} // namespace kvor::results
