#include "CHintLineEdit.h"

#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>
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
    fitHint();
}

void CHintLineEdit::fitHint()
{
    // Measured in the field's own size, as its style gives it.
    ensurePolished();
    QFont own = font();
    own.setPixelSize(m_ownPixelSize > 0 ? m_ownPixelSize : QFontInfo(own).pixelSize());
    m_ownPixelSize = own.pixelSize();
    if (m_textEntered || m_hint.isEmpty()) {
        if (QFontInfo(font()).pixelSize() != m_ownPixelSize)
            setFont(own);
        return;
    }
    QStyleOptionFrame frame;
    initStyleOption(&frame);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &frame, this);
    // A line edit keeps 2 px between its contents and its text on each side, and draws a 1 px cursor.
    const int room = contents.width() - textMargins().left() - textMargins().right() - 2 * 2 - 1;
    QFont hint = own;
    hint.setItalic(true);
    const int smallest = 8;
    while (room > 0 && hint.pixelSize() > smallest && QFontMetrics(hint).horizontalAdvance(m_hint) > room)
        hint.setPixelSize(hint.pixelSize() - 1);
    if (hint != font())
        setFont(hint);
}

void CHintLineEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    if (!m_textEntered)
        fitHint();
}

void CHintLineEdit::restartWithHint()
{
    m_textEntered = false;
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
            if (m_rule && m_rule->validate(typed, position) == QValidator::Invalid)
                return true;
            // Cleared while the hint state lasts, so the hint does not come straight back.
            clear();
            m_textEntered = true;
            setValidator(m_rule);
            setTextItalic(false);
            fitHint();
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
