#pragma once

#include <QProxyStyle>

// The application's style: no focus frames, and disabled text drawn flat instead of etched.
class CustomWindowsStyle : public QProxyStyle
{
public:
    CustomWindowsStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};
