/*
 * Gives the whole application a fixed dark look: one style for each platform, and a palette of
 * dark backgrounds with light text.
 */
#include "crashSenderLook.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

void applyCrashSenderLook(QApplication& app)
{
    // Fusion draws its controls from the palette, which native styles may partly ignore.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QColor text(0xe5, 0xe5, 0xe5);
    const QColor disabledText(0x74, 0x74, 0x74);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x42, 0x42, 0x42));
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, QColor(0x28, 0x28, 0x28));
    palette.setColor(QPalette::AlternateBase, QColor(0x41, 0x41, 0x41));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(0x4a, 0x4a, 0x4a));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Highlight, QColor(0x49, 0x70, 0x9c));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Mid, QColor(0x53, 0x53, 0x53));
    palette.setColor(QPalette::Dark, QColor(0x26, 0x26, 0x26));
    // The calls above set a role for all colour groups, so the disabled colours must come after
    // them or they would be overwritten.
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    app.setPalette(palette);
}
