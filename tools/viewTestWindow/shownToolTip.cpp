/*
 * Finds the tool tip among the application's top-level labels by the object name Qt gives it,
 * skipping hidden ones, and returns the first match's plain text.
 */
#include "shownToolTip.h"

#include <QApplication>
#include <QLabel>
#include <QTextDocument>

QString shownToolTip()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* label = qobject_cast<QLabel*>(widget);
        if (!label || !label->isVisible() || label->objectName() != QLatin1String("qtooltip_label"))
            continue;
        const auto* document = label->findChild<QTextDocument*>();
        return document ? document->toPlainText() : label->text();
    }
    return QString();
}
