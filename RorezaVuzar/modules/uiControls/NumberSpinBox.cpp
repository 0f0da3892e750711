#include "NumberSpinBox.h"

#include "ValueFieldValidator.h"

CNumberSpinBox::CNumberSpinBox(QWidget* parent)
    : QSpinBox(parent)
{
}

void CNumberSpinBox::showEvent(QShowEvent* event)
{
    // The size hint measures the range's ends with the prefix and suffix, under the style sheet's padding
    // once polished; a width set before the sheet came would cut "100 %" or "200".
    ensurePolished();
    setFixedWidth(qMax(m_narrowest, sizeHint().width()));
    QSpinBox::showEvent(event);
}

QString CNumberSpinBox::typedPart(const QString& text) const
{
    QString typed = text;
    if (!prefix().isEmpty() && typed.startsWith(prefix()))
        typed.remove(0, prefix().size());
    if (!suffix().isEmpty() && typed.endsWith(suffix()))
        typed.chop(suffix().size());
    return typed.trimmed();
}

bool CNumberSpinBox::read(const QString& text, int* value) const
{
    return CValueFieldValidator::read(typedPart(text), minimum(), maximum(), 0, value);
}

QValidator::State CNumberSpinBox::validate(QString& input, int& /*position*/) const
{
    // Full-width digits, signs and marks (an input method's) are shown as the plain ones they stand for,
    // one character for one: the field is as wide as its plain digits need, and a full-width number
    // would run past its edge while typed.
    const int typedStart = input.startsWith(prefix()) ? prefix().size() : 0;
    const int typedEnd = !suffix().isEmpty() && input.endsWith(suffix()) ? input.size() - suffix().size() : input.size();
    for (int i = typedStart; i < typedEnd; ++i) {
        const QChar plain = CTypedNumber::plainForm(input.at(i));
        if (plain.isDigit() || QStringLiteral("+-.,").contains(plain))
            input[i] = plain;
    }
    const QString typed = typedPart(input);
    CTypedNumber number;
    if (!CTypedNumber::split(typed, &number))
        return QValidator::Invalid;
    int value = 0;
    if (!read(input, &value))
        return QValidator::Intermediate;
    return typed == textFromValue(value) ? QValidator::Acceptable : QValidator::Intermediate;
}

void CNumberSpinBox::fixup(QString& input) const
{
    int value = 0;
    if (read(input, &value))
        input = prefix() + textFromValue(value) + suffix();
}

int CNumberSpinBox::valueFromText(const QString& text) const
{
    int typed = value();
    read(text, &typed);
    return typed;
}
