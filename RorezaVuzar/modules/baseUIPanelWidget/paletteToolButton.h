#pragma once
// A palette's tool button: checkable, of a fixed size with its picture filling it, taking no keyboard
// focus; the style sheet paints it by its object name.

#include <QSize>
#include <QString>
#include <QToolButton>

inline QToolButton* paletteToolButton(QWidget* parent, const QString& name, const QSize& size)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setFixedSize(size);
    button->setIconSize(size);
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
