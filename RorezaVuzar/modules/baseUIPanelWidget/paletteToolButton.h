#pragma once
// A palette's tool button: checkable, of a fixed size with its picture filling it, reached by Tab where
// its palette lays it out and pressed by Space like any button; the style sheet paints it by its object
// name and rims the one the keyboard is on by its "paletteTool" property.

#include <QSize>
#include <QString>
#include <QToolButton>
#include <QVariant>

inline QToolButton* paletteToolButton(QWidget* parent, const QString& name, const QSize& size)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setFixedSize(size);
    button->setIconSize(size);
    button->setCheckable(true);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setProperty("paletteTool", true);
    return button;
}
