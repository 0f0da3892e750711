#pragma once
// Keys typed as a keyboard types them: one key event a character, so that a field sees every key as the
// user's own typing shows it to it.

#include <QString>
#include <QTest>
#include <QWidget>

// Keys typed one by one; QTest::keyClicks sends Latin-1 characters only, so the others ("−", full-width
// digits) come as the key events a keyboard layout or an input method gives, with their text.
inline void typeKeys(QWidget* target, const QString& typed)
{
    for (const QChar c : typed) {
        if (c.unicode() < 0x100)
            QTest::keyClick(target, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The field's text replaced by what is typed, as a user clicks into it, selects all and types over it.
inline void typeOver(QWidget* field, const QString& typed)
{
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    typeKeys(field, typed);
}
