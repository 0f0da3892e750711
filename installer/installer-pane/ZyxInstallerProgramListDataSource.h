#pragma once
// The component table's model: a check column and a title column over the pane's rows. Rows of
// programs that were not found cannot be ticked.
#include <QAbstractTableModel>
#include <QList>

class ZyxComponentInstallProp;
class ZyxFindInstalledProgramsPane;

class ZyxInstallerProgramListDataSource : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { checkColumn = 0, titleColumn = 1 };

    ZyxInstallerProgramListDataSource(QList<ZyxComponentInstallProp>* propList, ZyxFindInstalledProgramsPane* pane);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Column identifiers as the pane's layout names them.
    static QString columnIdentifier(int column);

private:
    QList<ZyxComponentInstallProp>* m_propList;
    ZyxFindInstalledProgramsPane* m_pane;
};
