/*
 * Turns typed text into a whole count of steps. Both the keystroke check and the reading pass the
 * text through the same split, so they agree on what a number is; only the reading looks at the
 * range. The reading works on the digits alone and applies the sign last, just before the result
 * is brought into the range.
 */
#include "ValueFieldValidator.h"

#include <QtGlobal>

namespace {

// Far beyond any range, and still far from overflowing once scaled by the decimals.
constexpr qint64 kBeyondAnyRange = qint64(1) << 40;

} // namespace

QChar CTypedNumber::plainForm(QChar c)
{
    if (c.unicode() == 0x2212)
        return QLatin1Char('-');
    // These forms lie at a fixed distance from ASCII: U+FF15 less 0xFEE0 is 0x35, the digit 5.
    if (c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E)
        return QChar(c.unicode() - 0xFEE0);
    return c;
}

// Digits are appended to what `number` already holds, so pass a fresh one.
bool CTypedNumber::split(const QString& text, CTypedNumber* number)
{
    bool afterMark = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = plainForm(text.at(i));
        if (i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+')))
            number->negative = c == QLatin1Char('-');
        else if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            (afterMark ? number->fraction : number->whole).append(c);
        else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && !afterMark)
            afterMark = true;
        else
            return false;
    }
    return true;
}

CValueFieldValidator::CValueFieldValidator(QObject* parent)
    : QValidator(parent)
{
}

void CValueFieldValidator::setRange(int bottom, int top, int decimals)
{
    m_bottom = bottom;
    m_top = top;
    m_decimals = qBound(0, decimals, 1);
    emit changed();
}

QValidator::State CValueFieldValidator::validate(QString& input, int& /*position*/) const
{
    CTypedNumber number;
    if (!CTypedNumber::split(input, &number))
        return Invalid;
    // The range plays no part here: a number beyond it is Acceptable too.
    return number.hasDigits() ? Acceptable : Intermediate;
}

bool CValueFieldValidator::read(const QString& text, int* steps) const
{
    return read(text, m_bottom, m_top, m_decimals, steps);
}

bool CValueFieldValidator::read(const QString& text, int bottom, int top, int decimals, int* steps)
{
    decimals = qBound(0, decimals, 1);
    CTypedNumber number;
    if (!CTypedNumber::split(text, &number) || !number.hasDigits())
        return false;
    // Read digit by digit rather than through a double, so that a typed half ("0.05", "0.15") rounds as
    // written and not as its nearest binary fraction.
    qint64 magnitude = 0;
    // Stopping at the cap keeps a very long number from overflowing; the later digits no longer
    // matter, as the cap already exceeds every int.
    for (const QChar digit : qAsConst(number.whole)) {
        magnitude = magnitude * 10 + digit.digitValue();
        if (magnitude >= kBeyondAnyRange) {
            magnitude = kBeyondAnyRange;
            break;
        }
    }
    // With one decimal, "1.5" gives 15 and "1" gives 10, a missing digit counting as 0.
    for (int place = 0; place < decimals; ++place)
        magnitude = magnitude * 10 + (place < number.fraction.size() ? number.fraction.at(place).digitValue() : 0);
    // Only the first dropped digit decides: with one decimal "0.15" gives 2, "0.149" gives 1.
    if (number.fraction.size() > decimals && number.fraction.at(decimals).digitValue() >= 5)
        ++magnitude;
    *steps = int(qBound<qint64>(bottom, number.negative ? -magnitude : magnitude, top));
    return true;
}
