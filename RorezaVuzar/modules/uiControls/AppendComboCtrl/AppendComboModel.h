#pragma once
// Rows of the append combo: named values of any type, then a separator row and, last, the row that
// invites the user to add a value. In the sorted mode the value rows stand in case-insensitive
// order of their names, and one row can be pinned above a second separator at the top.

#include <QList>
#include <QPair>
#include <QStringListModel>
#include <QVariant>

#include <memory>

class AppendComboModel : public QStringListModel
{
    Q_OBJECT

public:
    enum Mode { Sorted = 0, Unsorted = 1 };

    AppendComboModel(QObject* parent, int mode, const QString& appendText);
    ~AppendComboModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Refused: values change only through the model's own operations.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Ascending only; the pinned row and the two service rows never move.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Fills the model once: a row per entry in the map's key order, then the service rows.
    void setValues(const QVariantMap& values);
    // Leaves only the service rows and unpins the top row.
    void clearValues();
    bool appendValue(const QString& name, const QVariant& value);
    void setTopRow(int row);
    void setValueByName(const QString& name, const QVariant& value);
    void setValueAt(int row, const QVariant& value);
    QPair<QString, QVariant> item(int row) const;
    int indexOfName(const QString& name) const;
    int indexOfValue(const QVariant& value) const;
    QStringList names() const;
    int count() const;
    int firstValueRow() const;
    int separatorRow() const;
    int appendItemRow() const;
    int insertRow() const;
    int topSeparatorRow() const;
    int mode() const;
    // Puts the value rows in the mode's order: the sorted mode sorts them, the unsorted mode keeps
    // them where they were put. Either way the views are told that the rows changed.
    void sortValues();
    // The separator row, then the top separator when there is one; the delegate draws them.
    QList<int> separatorRows() const;

private:
    void addServiceRows();
    void insertTopSeparator();
    // dataChanged over every row.
    void announceRows();

    struct Data;
    std::unique_ptr<Data> d;
};
