/*
 * Shows the pane's component rows in a Qt table view without copying them: each read goes straight
 * to the list behind m_propList, so that list must outlive the model. The view learns from flags
 * what a row allows, fetches ticks and names through data, and hands a click to setData, which
 * writes into the shared list and signals the change. Code that alters the list by another way has
 * to tell the view itself.
 */
#include "ZyxInstallerProgramListDataSource.h"

#include "ZyxComponentInstallProp.h"

ZyxInstallerProgramListDataSource::ZyxInstallerProgramListDataSource(QList<ZyxComponentInstallProp>* propList,
                                                                     ZyxFindInstalledProgramsPane* pane)
    : m_propList(propList), m_pane(pane)
{
}

int ZyxInstallerProgramListDataSource::rowCount(const QModelIndex& parent) const
{
    // A valid parent asks for the children of a cell, and a flat table has none.
    return parent.isValid() ? 0 : m_propList->size();
}

int ZyxInstallerProgramListDataSource::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant ZyxInstallerProgramListDataSource::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_propList->size())
        return {};
    const ZyxComponentInstallProp& prop = m_propList->at(index.row());
    if (index.column() == checkColumn && role == Qt::CheckStateRole)
        return prop.isChecked() ? Qt::Checked : Qt::Unchecked;
    if (index.column() == titleColumn && role == Qt::DisplayRole)
        return prop.name();
    return {};
}

bool ZyxInstallerProgramListDataSource::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != checkColumn || role != Qt::CheckStateRole
        || index.row() >= m_propList->size())
        return false;
    ZyxComponentInstallProp& prop = (*m_propList)[index.row()];
    // The refusal holds for direct callers too, not just for clicks that flags already keeps out.
    if (!prop.isEnabled())
        return false;
    // Only Qt::Checked (2) ticks the row; Unchecked (0) and PartiallyChecked (1) both untick it.
    prop.setChecked(value.toInt() == Qt::Checked);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags ZyxInstallerProgramListDataSource::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= m_propList->size())
        return Qt::NoItemFlags;
    // Applies to both columns, so the title of such a row is greyed along with its box.
    if (!m_propList->at(index.row()).isEnabled())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    if (index.column() == checkColumn)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant ZyxInstallerProgramListDataSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == titleColumn ? tr("Component") : QString();
}

QString ZyxInstallerProgramListDataSource::columnIdentifier(int column)
{
    return column == checkColumn ? QStringLiteral("checkColumn") : QStringLiteral("titleColumn");
}
