#pragma once
// The line edit of a combo entry: it shows an italic hint that cannot be clicked into or selected;
// the first key its rule allows replaces the hint, and erasing everything brings it back.
// Return and Enter pass only with a text the rule accepts whole.

#include <QLineEdit>
#include <QPointer>
#include <QValidator>

class CHintLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CHintLineEdit(QWidget* parent = nullptr);

    void setHint(const QString& hint) { m_hint = hint; }
    // Case-sensitive regular expression that every key and the final text must fit.
    void setRegExp(const QString& pattern);
    // The rule every key and the final text must fit, in place of a pattern; the field owns it. Without
    // a rule or a pattern every text fits.
    void setRule(QValidator* rule);
    // Takes the focus and shows the hint in italics on a transparent base.
    void showHint();
    void setTextItalic(bool italic);
    // Typed text (not the hint) that the pattern accepts whole.
    bool isInputAcceptable() const;
    // Whether the user has begun typing (the hint is not shown).
    bool isTextEntered() const { return m_textEntered; }
    // What was typed goes and the hint comes back, saying what the field takes; the next key starts anew.
    void restartWithHint();

protected:
    bool event(QEvent* event) override;

private slots:
    void onTextChanged(const QString& text);

private:
    bool m_textEntered = false;
    QPointer<QValidator> m_rule;
    QString m_hint;
};
