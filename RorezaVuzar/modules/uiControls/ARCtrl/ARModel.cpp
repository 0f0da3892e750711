#include "ARModel.h"

#include "ValueFieldValidator.h"

#include <utilsDll/logger.h>
#include <utilsDll/settings.h>

#include <QLocale>
#include <QSize>

#include <cmath>

namespace {
const char* const g_customRatiosKey = "CustomAspectRatioComboboxValues";
const char* const g_nameKey = "Name";
const char* const g_valueKey = "Value";
const char* const g_separatorText = "--separator--";
constexpr qreal g_markerRatio = -2.0;
constexpr qreal g_largestRatio = 10.0;
// The most digits a side of a typed ratio has, decimals included.
constexpr int g_sideDigits = 7;

// One side of a typed ratio as far as it is typed: digits with at most one decimal mark (point or comma,
// plain or full-width), no sign, no leading zero before another digit, at most seven digits. `text` is
// the side in plain characters, its mark as typed.
struct RatioSide
{
    CTypedNumber number;
    QString text;

    bool read(const QString& typed)
    {
        for (const QChar c : typed)
            text.append(CTypedNumber::plainForm(c));
        if (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-')) || !CTypedNumber::split(text, &number))
            return false;
        if (number.whole.size() > 1 && number.whole.startsWith(QLatin1Char('0')))
            return false;
        return number.whole.size() + number.fraction.size() <= g_sideDigits;
    }
    bool hasMark() const { return text.contains(QLatin1Char('.')) || text.contains(QLatin1Char(',')); }
    // The side in units of 10^-decimals.
    qint64 scaled(int decimals) const
    {
        qint64 value = 0;
        for (const QChar digit : number.whole + number.fraction.leftJustified(decimals, QLatin1Char('0')))
            value = value * 10 + digit.digitValue();
        return value;
    }
    // As typed, with the decimals' trailing zeros and a mark left without decimals dropped.
    QString shown() const
    {
        if (!hasMark())
            return text;
        QString trimmed = text;
        while (trimmed.endsWith(QLatin1Char('0')))
            trimmed.chop(1);
        if (trimmed.endsWith(QLatin1Char('.')) || trimmed.endsWith(QLatin1Char(',')))
            trimmed.chop(1);
        if (trimmed.startsWith(QLatin1Char('.')) || trimmed.startsWith(QLatin1Char(',')))
            trimmed.prepend(QLatin1Char('0'));
        return trimmed;
    }
};

// The two sides of a typed ratio, split at its slash (plain or full-width); false when there is more
// than one slash or a side is no start of a number.
bool splitRatio(const QString& typed, RatioSide* width, RatioSide* height, bool* hasSlash)
{
    int slash = -1;
    for (int i = 0; i < typed.size(); ++i) {
        if (CTypedNumber::plainForm(typed.at(i)) != QLatin1Char('/'))
            continue;
        if (slash >= 0)
            return false;
        slash = i;
    }
    *hasSlash = slash >= 0;
    return width->read(slash >= 0 ? typed.left(slash) : typed) && height->read(slash >= 0 ? typed.mid(slash + 1) : QString());
}

// The field's rule for a custom ratio: every key that may still lead to one, Return on one whole.
class RatioRule : public QValidator
{
public:
    State validate(QString& input, int&) const override
    {
        if (!ARModel::parseCustomRatio(input).first.isEmpty())
            return Acceptable;
        RatioSide width;
        RatioSide height;
        bool hasSlash = false;
        return splitRatio(input, &width, &height, &hasSlash) ? Intermediate : Invalid;
    }
};

} // namespace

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

    // Stored entries are taken even beyond the cap, each one only as the field would have written it:
    // a ratio it would not take (written by hand, or damaged) is left out, with a log line.
    ZYX_zox2::CSettings settings(nullptr);
    const int size = settings.beginReadArray(g_customRatiosKey);
    for (int i = 0; i < size; ++i) {
        settings.setArrayIndex(i);
        const QString name = settings.value(g_nameKey).toString();
        const QVariant value = settings.value(g_valueKey);
        const QPair<QString, qreal> typed = parseCustomRatio(name);
        bool isNumber = false;
        const double ratio = value.toDouble(&isNumber);
        if (!typed.first.isEmpty() && typed.first == name && isNumber && qFuzzyCompare(ratio, typed.second)) {
            d->ratios.append(typed);
        } else {
            ZYX_LOG('W', QStringLiteral("The stored custom aspect ratio \"%1\" (%2) is no ratio the field takes: left out")
                             .arg(name, value.toString()));
        }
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
    case Qt::DisplayRole: {
        // A typed ratio shows the language's decimal mark, whichever mark it was typed or stored with.
        QString text = d->ratios.at(index.row()).first;
        if (d->withCustom && index.row() >= d->firstCustomRow) {
            const QChar mark = QLocale().decimalPoint();
            for (QChar& c : text)
                if (c == QLatin1Char('.') || c == QLatin1Char(','))
                    c = mark;
        }
        return text;
    }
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
    RatioSide width;
    RatioSide height;
    bool hasSlash = false;
    if (!splitRatio(text, &width, &height, &hasSlash) || !hasSlash || !width.number.hasDigits()
        || !height.number.hasDigits())
        return {QString(), 0.0};
    // Both sides in the same units, so that "4.5/3" is 45 to 30 and never 45 to 3.
    const int decimals = qMax(width.number.fraction.size(), height.number.fraction.size());
    qint64 wide = width.scaled(decimals);
    qint64 high = height.scaled(decimals);
    if (wide == 0 || high == 0)
        return {QString(), 0.0};
    const bool widthLarger = wide >= high;
    qint64 larger = qMax(wide, high);
    qint64 smaller = qMin(wide, high);
    if (double(larger) / smaller > g_largestRatio)
        return {QString("%1/1").arg(int(g_largestRatio)), g_largestRatio};
    // Whole numbers are reduced (6/4 is 3/2); a ratio typed with decimals keeps its numbers as typed.
    if (!width.hasMark() && !height.hasMark()) {
        const qint64 divisor = gcd(larger, smaller);
        larger /= divisor;
        smaller /= divisor;
        return {QString("%1/%2").arg(larger).arg(smaller), double(larger) / smaller};
    }
    const QString first = widthLarger ? width.shown() : height.shown();
    const QString second = widthLarger ? height.shown() : width.shown();
    return {first + QLatin1Char('/') + second, double(larger) / smaller};
}

QValidator* ARModel::newCustomRatioRule()
{
    return new RatioRule;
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

qint64 ARModel::gcd(qint64 a, qint64 b)
{
    while (b != 0) {
        const qint64 rest = a % b;
        a = b;
        b = rest;
    }
    return a;
}
