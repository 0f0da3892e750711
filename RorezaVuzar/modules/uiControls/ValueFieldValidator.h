#pragma once
// What a value slider's text field takes and how it reads it: a number with a point or a comma as its
// decimal mark, whatever the language (the ranges here never reach a thousand, so neither mark can be
// meant as a group separator), with "-" or "−" as its minus sign, in plain or full-width characters.
// A keystroke that cannot make such a number is refused; a number beyond the range is still read, and
// taken as the range's nearer end, so that no keystroke is dropped from a number the user meant.

#include <QValidator>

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

private:
    int m_bottom = 0;
    int m_top = 0;
    int m_decimals = 0;
};
