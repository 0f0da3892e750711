#pragma once
// A whole-number field with step arrows for the dialogs (save options, preferences) that reads what is
// typed as the palettes' value fields do: a point or a comma as the decimal mark (rounded to the whole
// number), full-width digits as digits, a sign, and a value beyond the range as the range's nearer end.
// No keystroke of a number is dropped while it is typed: the field shows what was typed and takes its
// value on Return, Tab or a click elsewhere, in place of keeping only the keys that fit the range.
// It is as wide as its widest value needs in its font and style sheet.

#include <QSpinBox>

class CNumberSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    explicit CNumberSpinBox(QWidget* parent = nullptr);

    // The field is never narrower than this, and as much wider as its widest value needs.
    void setNarrowestWidth(int width) { m_narrowest = width; }

    // Acceptable only for the text the field would show for its value; a number it must still round or
    // bring into the range is Intermediate, so that the value does not change under the typing keys.
    QValidator::State validate(QString& input, int& position) const override;
    // The typed number as the field shows it once read.
    void fixup(QString& input) const override;

protected:
    int valueFromText(const QString& text) const override;
    // Takes the width its widest value needs in the font and style sheet it is shown with.
    void showEvent(QShowEvent* event) override;

private:
    // The text without the prefix and the suffix.
    QString typedPart(const QString& text) const;
    bool read(const QString& text, int* value) const;

    int m_narrowest = 0;
};
