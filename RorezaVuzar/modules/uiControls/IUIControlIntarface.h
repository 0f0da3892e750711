#pragma once
// A palette control that stands for one engine parameter.

#include <QString>

class IUIControlIntarface
{
public:
    virtual void setParameterName(const QString& name) = 0;
    virtual QString parameterName() const = 0;
    virtual void resetToDefault() = 0;

protected:
    ~IUIControlIntarface() = default;
};
