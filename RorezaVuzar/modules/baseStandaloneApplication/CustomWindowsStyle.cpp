#include "CustomWindowsStyle.h"

#include <QStyleFactory>

// Qt 5 keeps the classic Windows look as a style plug-in; fall back to the default style without it.
CustomWindowsStyle::CustomWindowsStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows")))
{
}

void CustomWindowsStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                       QPainter* painter, const QWidget* widget) const
{
    if (element == PE_FrameFocusRect)
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

int CustomWindowsStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                  QStyleHintReturn* returnData) const
{
    if (hint == SH_EtchDisabledText)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
