/*
 * Keeps name and value pairs in one list whose last two entries are a separator and the append
 * entry, so both are found by counting from the end. setValues has to come first, as it adds those
 * two entries. appendValue then inserts at a remembered row and hands over to sortValues, which
 * orders the rows in the sorted mode and announces them through dataChanged. Pinning reserves row
 * 0 and, once another value exists, puts a second separator at row 1.
 */
#include "AppendComboModel.h"

#include <utilsDll/logger.h>

#include <QSize>

#include <algorithm>

struct AppendComboModel::Data
{
    QList<QPair<QString, QVariant>> rows;
    // Where appendValue puts a new row: 0 when sorted, 1 once a row is pinned, 2 below the top
    // separator, and the number of initial values when unsorted.
    int insertRow = 0;
    int mode = Sorted;
    bool initialized = false;
    QString appendText;
    bool topRowPinned = false;
    // -1 while there is no top separator, otherwise 1.
    int topSeparatorRow = -1;
};

// The list stays empty until setValues; until then separatorRow() gives -2 and appendItemRow() -1.
AppendComboModel::AppendComboModel(QObject* parent, int mode, const QString& appendText)
    : QStringListModel(parent)
    , d(new Data)
{
    d->mode = mode;
    d->appendText = appendText;
}

AppendComboModel::~AppendComboModel() = default;

int AppendComboModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : d->rows.size();
}

QVariant AppendComboModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || index.row() >= d->rows.size())
        return QVariant();
    if (role == Qt::DisplayRole)
        return d->rows.at(index.row()).first;
    if (role == Qt::SizeHintRole)
        return separatorRows().contains(index.row()) ? QSize(100, 5) : QSize(100, 24);
    // The base class's own string list is never filled, so other roles, Qt::EditRole included,
    // give an invalid value.
    return QStringListModel::data(index, role);
}

bool AppendComboModel::setData(const QModelIndex&, const QVariant&, int)
{
    ZYX_ASSERT_X(false);
    return false;
}

bool AppendComboModel::insertRows(int, int, const QModelIndex&)
{
    ZYX_ASSERT_X(false);
    return false;
}

Qt::ItemFlags AppendComboModel::flags(const QModelIndex& index) const
{
    if (index.isValid() && separatorRows().contains(index.row()))
        return Qt::NoItemFlags;
    return QStringListModel::flags(index);
}

void AppendComboModel::sort(int, Qt::SortOrder order)
{
    // Two rows are the service rows alone. Leaving here also keeps end() - 2 below within the list
    // when it is still empty.
    if (d->rows.size() <= 2)
        return;
    if (d->mode == Unsorted || order == Qt::DescendingOrder) {
        ZYX_ASSERT_X(false);
    } else {
        // The pinned row is left out of the range, but the top separator is not: its empty text
        // sorts ahead of any non-empty name, which keeps it at row 1.
        const int first = d->topRowPinned ? 1 : 0;
        std::sort(d->rows.begin() + first, d->rows.end() - 2,
                  [](const QPair<QString, QVariant>& a, const QPair<QString, QVariant>& b) {
                      return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
                  });
    }
    announceRows();
}

void AppendComboModel::setValues(const QVariantMap& values)
{
    ZYX_TRACE();
    if (d->initialized) {
        ZYX_ASSERT_X(false);
        return;
    }
    d->initialized = true;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        d->rows.append({it.key(), it.value()});
    addServiceRows();
    if (d->mode == Sorted)
        d->insertRow = 0;
    else if (d->mode == Unsorted)
        d->insertRow = values.size();
    else
        ZYX_ASSERT_X(false);
    // The map's keys come in case-sensitive order ("B" before "a"), so the sorted mode still has
    // to reorder them.
    sortValues();
}

void AppendComboModel::addServiceRows()
{
    // The order matters: separatorRow() and appendItemRow() expect the separator second to last
    // and the append entry last.
    d->rows.append({QString(), QVariant()});
    d->rows.append({d->appendText, QVariant()});
}

void AppendComboModel::clearValues()
{
    const int rows = d->rows.size();
    if (rows < 2) {
        ZYX_ASSERT_X(false);
        return;
    }
    if (rows == 2)
        return;
    if (d->mode == Unsorted) {
        ZYX_ASSERT_X(false);
        return;
    }
    // The last row to go is rows - 3: of 5 rows, 0 to 2 are removed and the two service rows stay.
    beginRemoveRows(QModelIndex(), 0, rows - 3);
    d->rows.erase(d->rows.begin(), d->rows.end() - 2);
    endRemoveRows();
    d->topRowPinned = false;
    d->insertRow = 0;
    d->topSeparatorRow = -1;
}

bool AppendComboModel::appendValue(const QString& name, const QVariant& value)
{
    // When unsorted, this row does not advance, so the newest addition stands before earlier ones.
    // When sorted, it is only a starting place and sortValues moves the value on.
    const int row = d->insertRow;
    beginInsertRows(QModelIndex(), row, row);
    d->rows.insert(row, {name, value});
    endInsertRows();
    // A row pinned while it was the only value has no separator yet; this addition may bring it.
    if (d->topRowPinned)
        insertTopSeparator();
    sortValues();
    return true;
}

void AppendComboModel::insertTopSeparator()
{
    // Four rows are the pinned one, one other value and the two service rows; with fewer, the
    // separator would have nothing to divide.
    if (d->topSeparatorRow != -1 || d->rows.size() < 4)
        return;
    beginInsertRows(QModelIndex(), 1, 1);
    d->rows.insert(1, {QString(), QVariant()});
    endInsertRows();
    d->topSeparatorRow = 1;
    d->insertRow = 2;
    sortValues();
}

void AppendComboModel::setTopRow(int row)
{
    // The last two rows are the service rows, which cannot be pinned.
    if (row < 0 || row >= d->rows.size() - 2 || d->mode == Unsorted) {
        ZYX_ASSERT_X(false);
        return;
    }
    d->topRowPinned = true;
    d->insertRow = 1;
    if (row != 0) {
        beginMoveRows(QModelIndex(), row, row, QModelIndex(), 0);
        d->rows.swapItemsAt(0, row);
        endMoveRows();
    }
    insertTopSeparator();
}

void AppendComboModel::setValueByName(const QString& name, const QVariant& value)
{
    for (auto& row : d->rows) {
        if (row.first == name) {
            row.second = value;
            return;
        }
    }
    ZYX_ASSERT_X(false);
}

void AppendComboModel::setValueAt(int row, const QVariant& value)
{
    if (row < 0 || row >= d->rows.size() || separatorRows().contains(row) || row == appendItemRow()) {
        ZYX_ASSERT_X(false);
        return;
    }
    d->rows[row].second = value;
}

QPair<QString, QVariant> AppendComboModel::item(int row) const
{
    if (row < 0 || row >= d->rows.size() || row == separatorRow() || row == appendItemRow()) {
        ZYX_ASSERT_X(false);
        return {QString(), QVariant()};
    }
    return d->rows.at(row);
}

int AppendComboModel::indexOfName(const QString& name) const
{
    for (int row = 0; row < d->rows.size(); ++row) {
        if (row != separatorRow() && row != appendItemRow() && d->rows.at(row).first == name)
            return row;
    }
    return -1;
}

int AppendComboModel::indexOfValue(const QVariant& value) const
{
    // Separators hold an invalid QVariant, so a search for an invalid value would stop at one if
    // they were not skipped.
    const QList<int> skipped = separatorRows();
    for (int row = 0; row < d->rows.size(); ++row) {
        if (!skipped.contains(row) && row != appendItemRow() && d->rows.at(row).second == value)
            return row;
    }
    return -1;
}

QStringList AppendComboModel::names() const
{
    QStringList result;
    // Starts at the insert row, so a pinned row and its separator are left out; when unsorted,
    // only the values added after setValues are listed.
    for (int row = d->insertRow; row <= d->rows.size() - 3; ++row)
        result << d->rows.at(row).first;
    return result;
}

int AppendComboModel::count() const
{
    if (d->mode == Unsorted) {
        ZYX_ASSERT_X(false);
        return -1;
    }
    return d->rows.size() - 2;
}

int AppendComboModel::firstValueRow() const
{
    if (d->mode == Unsorted) {
        ZYX_ASSERT_X(false);
        return -1;
    }
    return 0;
}

int AppendComboModel::separatorRow() const
{
    return d->rows.size() - 2;
}

int AppendComboModel::appendItemRow() const
{
    return d->rows.size() - 1;
}

int AppendComboModel::insertRow() const
{
    return d->insertRow;
}

int AppendComboModel::topSeparatorRow() const
{
    return d->topSeparatorRow;
}

int AppendComboModel::mode() const
{
    return d->mode;
}

void AppendComboModel::sortValues()
{
    // Unsorted rows stay where they were put; the views still learn of the filling or the addition.
    if (d->mode == Unsorted) {
        if (d->rows.size() > 2)
            announceRows();
        return;
    }
    sort(0, Qt::AscendingOrder);
}

void AppendComboModel::announceRows()
{
    emit dataChanged(index(0, 0), index(d->rows.size() - 1, 0));
}

QList<int> AppendComboModel::separatorRows() const
{
    QList<int> rows{separatorRow()};
    if (d->topSeparatorRow != -1)
        rows << d->topSeparatorRow;
    return rows;
}
