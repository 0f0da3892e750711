/*
 * Keeps the hint as the field's real text and uses m_textEntered to tell it from typed text. The
 * event handler turns the hint state into the typing state on the first allowed key, and
 * onTextChanged turns it back when the text becomes empty. The rule becomes the field's validator
 * only once typing starts.
 */
#include "CHintLineEdit.h"

#include <QKeyEvent>
#include <QRegExpValidator>

CHintLineEdit::CHintLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &CHintLineEdit::onTextChanged);
}

void CHintLineEdit::setRegExp(const QString& pattern)
{
    setRule(new QRegExpValidator(QRegExp(pattern, Qt::CaseSensitive, QRegExp::RegExp)));
}

void CHintLineEdit::setRule(QValidator* rule)
{
    rule->setParent(this);
    // The active validator is replaced before the old rule is deleted, so the field is not left
    // pointing at a deleted object.
    if (m_rule && validator() == m_rule)
        setValidator(rule);
    delete m_rule;
    m_rule = rule;
}

void CHintLineEdit::showHint()
{
    setFocus(Qt::OtherFocusReason);
    setTextItalic(true);
    setText(m_hint);
    setCursorPosition(0);
    QPalette look = palette();
    look.setBrush(QPalette::All, QPalette::Base, QBrush(Qt::transparent));
    setPalette(look);
}

void CHintLineEdit::restartWithHint()
{
    m_textEntered = false;
    // Without the validator the hint is not judged by a rule meant for typed text.
    setValidator(nullptr);
    showHint();
}

void CHintLineEdit::setTextItalic(bool italic)
{
    QFont look = font();
    look.setItalic(italic);
    setFont(look);
}

bool CHintLineEdit::isInputAcceptable() const
{
    QString typed = text();
    int position = 0;
    // With the pattern [a-z]{3}, "ab" is only Intermediate and fails, while "abc" passes.
    return m_textEntered && (!m_rule || m_rule->validate(typed, position) == QValidator::Acceptable);
}

bool CHintLineEdit::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (!m_textEntered) {
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
            return true;
        if (type == QEvent::KeyPress) {
            QString typed = static_cast<QKeyEvent*>(event)->text();
            int position = 0;
            // Only Invalid blocks a key: with the pattern [a-z]{3}, "a" is Intermediate and starts
            // the text, while "7" leaves the hint standing.
            if (m_rule && m_rule->validate(typed, position) == QValidator::Invalid)
                return true;
            // Cleared while the hint state lasts, so the hint does not come straight back.
            clear();
            m_textEntered = true;
            setValidator(m_rule);
            setTextItalic(false);
        }
        return QLineEdit::event(event);
    }
    if (type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !isInputAcceptable())
            return true;
    }
    return QLineEdit::event(event);
}

void CHintLineEdit::onTextChanged(const QString& text)
{
    if (text.isEmpty() && cursorPosition() == 0 && m_textEntered) {
        showHint();
        m_textEntered = false;
    }
}
