#include "ARModel.h"

#include <utilsDll/logger.h>
#include <utilsDll/settings.h>

#include <QRegExp>
#include <QSize>

#include <cmath>

namespace {
const char* const g_customRatiosKey = "CustomAspectRatioComboboxValues";
const char* const g_nameKey = "Name";
const char* const g_valueKey = "Value";
const char* const g_separatorText = "--separator--";
constexpr qreal g_markerRatio = -2.0;
constexpr qreal g_largestRatio = 10.0;
} // namespace

const char* const ARModel::customRatioPattern = "^([1-9][0-9]{0,6})/([1-9][0-9]{0,6})$";

struct ARModel::Data
{
    QList<QPair<QString, qreal>> ratios;
    int firstCustomRow = -1;
    int separatorRow = -1;
    int maxCustom = 0;
    bool withCustom = false;
};

ARModel::ARModel(QObject* parent, const QList<QPair<QString, qreal>>& ratios, bool withCustom, int maxCustom)
    : QStringListModel(parent)
    , d(new Data)
{
    ZYX_TRACE();
    d->ratios = ratios;
    d->withCustom = withCustom;
    d->maxCustom = maxCustom;
    if (!withCustom)
        return;
    ZYX_ASSERT(maxCustom >= 1);
    d->separatorRow = d->ratios.size();
    d->ratios.append({g_separatorText, g_markerRatio});
    d->ratios.append({tr("Add Custom…"), g_markerRatio});
    d->firstCustomRow = d->ratios.size();

    // Stored entries are taken as they are, even beyond the cap.
    ZYX_zox2::CSettings settings(nullptr);
    const int size = settings.beginReadArray(g_customRatiosKey);
    for (int i = 0; i < size; ++i) {
        settings.setArrayIndex(i);
        d->ratios.append({settings.value(g_nameKey).toString(), settings.value(g_valueKey).toDouble()});
    }
    settings.endArray();
}

ARModel::~ARModel()
{
    ZYX_TRACE();
    saveCustomRatios();
}

void ARModel::saveCustomRatios() const
{
    if (!d->withCustom)
        return;
    ZYX_zox2::CSettings settings(nullptr);
    settings.remove(g_customRatiosKey);
    settings.beginWriteArray(g_customRatiosKey, -1);
    for (int row = d->firstCustomRow; row < d->ratios.size(); ++row) {
        settings.setArrayIndex(row - d->firstCustomRow);
        settings.setValue(g_nameKey, d->ratios.at(row).first);
        settings.setValue(g_valueKey, double(d->ratios.at(row).second));
    }
    settings.endArray();
}

int ARModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : d->ratios.size();
}

QVariant ARModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || index.row() >= d->ratios.size())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return d->ratios.at(index.row()).first;
    case Qt::SizeHintRole:
        return index.row() == d->separatorRow ? QSize(100, 5) : QSize(100, 24);
    case Qt::UserRole + 1:
        return d->separatorRow;
    case Qt::UserRole + 2:
        return d->firstCustomRow - 1;
    default:
        return QVariant();
    }
}

Qt::ItemFlags ARModel::flags(const QModelIndex& index) const
{
    if (index.isValid() && index.row() == d->separatorRow)
        return Qt::NoItemFlags;
    return QStringListModel::flags(index);
}

bool ARModel::insertRows(int row, int, const QModelIndex&)
{
    if (!d->withCustom || row != d->firstCustomRow)
        return false;
    beginInsertRows(QModelIndex(), row, row);
    d->ratios.insert(row, {QString(), 0.0});
    endInsertRows();
    return true;
}

bool ARModel::setData(const QModelIndex& index, const QVariant& value, int)
{
    ZYX_TRACE();
    if (!d->withCustom || !index.isValid() || !value.canConvert<QString>() || index.row() >= d->ratios.size())
        return false;
    // Only a row the combo inserted first can take the text: without one there is no custom row yet.
    if (d->firstCustomRow >= d->ratios.size())
        return false;
    // The combo inserted the row at the first custom row; that is where the typed ratio goes.
    d->ratios[d->firstCustomRow] = parseCustomRatio(value.toString());
    const QModelIndex changed = this->index(d->firstCustomRow, 0);
    emit dataChanged(changed, changed);
    if (d->ratios.size() >= d->firstCustomRow + d->maxCustom + 1)
        removeRows(d->firstCustomRow + d->maxCustom, 1);
    return true;
}

bool ARModel::removeRows(int row, int, const QModelIndex&)
{
    if (row < 0 || row >= d->ratios.size())
        return false;
    beginRemoveRows(QModelIndex(), row, row);
    d->ratios.removeAt(row);
    endRemoveRows();
    return true;
}

int ARModel::addCustomRow() const
{
    return d->firstCustomRow - 1;
}

qreal ARModel::ratioAt(int row) const
{
    if (row < 0 || row >= d->ratios.size())
        return -1.0;
    return d->ratios.at(row).second;
}

int ARModel::findRatio(qreal ratio) const
{
    for (int row = 0; row < d->ratios.size(); ++row) {
        const qreal other = d->ratios.at(row).second;
        if (std::abs(ratio - other) <= 1e-12 * qMin(std::abs(ratio), std::abs(other)))
            return row;
    }
    return -1;
}

QPair<QString, qreal> ARModel::parseCustomRatio(const QString& text)
{
    QRegExp pattern(customRatioPattern, Qt::CaseSensitive, QRegExp::RegExp);
    if (text.isEmpty() || pattern.indexIn(text) != 0 || pattern.matchedLength() != text.size())
        return {QString(), 0.0};
    int width = pattern.cap(1).toInt();
    int height = pattern.cap(2).toInt();
    const int divisor = gcd(width, height);
    if (divisor != 1) {
        width /= divisor;
        height /= divisor;
    }
    int larger = qMax(width, height);
    int smaller = qMin(width, height);
    if (double(larger) / smaller > g_largestRatio) {
        larger = int(g_largestRatio);
        smaller = 1;
    }
    return {QString("%1/%2").arg(larger).arg(smaller), double(larger) / smaller};
}

int ARModel::rowOfCustomText(const QString& text) const
{
    const QPair<QString, qreal> parsed = parseCustomRatio(text);
    return parsed.first.isEmpty() ? -1 : findRatio(parsed.second);
}

void ARModel::removeCustomRatio(int row)
{
    if (!d->withCustom)
        return;
    if (row == -1) {
        for (int last = d->ratios.size() - 1; last >= d->firstCustomRow; --last)
            removeRows(last, 1);
    } else if (row >= d->firstCustomRow && row < d->ratios.size()) {
        removeRows(row, 1);
    }
}

int ARModel::gcd(int a, int b)
{
    while (b != 0) {
        const int rest = a % b;
        a = b;
        b = rest;
    }
    return a;
}
