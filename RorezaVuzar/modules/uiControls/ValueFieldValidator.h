#pragma once
// What a value slider's text field takes and how it reads it: a number with a point or a comma as its
// decimal mark, whatever the language (the ranges here never reach a thousand, so neither mark can be
// meant as a group separator), with "-" or "−" as its minus sign, in plain or full-width characters.
// A keystroke that cannot make such a number is refused; a number beyond the range is still read, and
// taken as the range's nearer end, so that no keystroke is dropped from a number the user meant.

#include <QString>
#include <QValidator>

// A number as the user typed it: an optional sign ("-", "−" or "+"), digits, at most one decimal mark
// (point or comma) and digits, in plain or full-width characters. Every number field of the program
// splits what was typed through this one reader.
struct CTypedNumber
{
    bool negative = false;
    QString whole;    // the digits before the decimal mark, plain
    QString fraction; // the digits after it, plain

    bool hasDigits() const { return !whole.isEmpty() || !fraction.isEmpty(); }
    // False, and `number` partly filled, when the text is not such a number (an empty text is one).
    static bool split(const QString& text, CTypedNumber* number);
    // A full-width form (typed through a Japanese input method) as its plain character, the minus sign
    // U+2212 as a hyphen-minus; any other character as it is.
    static QChar plainForm(QChar c);
};

class CValueFieldValidator : public QValidator
{
    Q_OBJECT

public:
    explicit CValueFieldValidator(QObject* parent = nullptr);

    // The range in steps of the shown number: with one decimal, tenths. `decimals` is 0 or 1.
    void setRange(int bottom, int top, int decimals);
    int bottom() const { return m_bottom; }
    int top() const { return m_top; }
    int decimals() const { return m_decimals; }

    // Acceptable: a number; Intermediate: the start of one without a digit yet (empty, a sign, a mark).
    State validate(QString& input, int& position) const override;

    // The text's number in steps, rounded to the nearest step (halves away from zero) and taken as the
    // range's nearer end beyond it; false, and `steps` untouched, when the text holds no number.
    bool read(const QString& text, int* steps) const;
    // The same reading for any range, without a validator.
    static bool read(const QString& text, int bottom, int top, int decimals, int* steps);

private:
    int m_bottom = 0;
    int m_top = 0;
    int m_decimals = 0;
};
