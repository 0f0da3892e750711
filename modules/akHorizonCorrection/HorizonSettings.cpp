/*
 * Builds the palette's form and keeps its slider and the module in step in both directions. The
 * slider works in whole steps and the module in degrees, so both conversion slots use the same
 * declared scale.
 */
#include "HorizonSettings.h"

#include "CSlider.h"
#include "DeclaredSlider.h"
#include "HorizonCorrection.h"

#include <QVBoxLayout>

CHorizonSettings::CHorizonSettings(CHorizonCorrection* module, QWidget* parent)
    : CBaseKeystoningSettings(module, parent)
    , m_module(module)
{
    QVBoxLayout* column = beginForm("CHorizonSettings", QSize(271, 81), "{9E3D2A90-051D-4364-AADF-E7E13B79FF5A}",
                                    "verticalLayout_3");
    addToolRow(column, QStringLiteral(":/icons/horizon/"),
               {{"horizonHTool", 39, tr("Horizontal level"), "level-horizontal", CHorizonCorrection::HorizontalLevel,
                 "HorizontalCorrection", "horizontal"},
                {"horizonVTool", 38, tr("Vertical level"), "level-vertical", CHorizonCorrection::VerticalLevel,
                 "VerticalCorrection", "vertical"}});
    QVBoxLayout* sliders = addSliderContainer(column);
    // Degrees with one decimal; the field reads a point or a comma as its decimal mark.
    m_angleSlider = addSlider(sliders, "angleSlider");
    endForm(column);

    // The slider is set up from the same declared entry whose sliderScale the slots below use.
    m_angleSlider->setParameters(declaredSlider(Zyx::Keys::kKeystoningHorizon, tr("Rotation")));
    connect(m_angleSlider, &CSlider::parameterChanged, this, &CHorizonSettings::rotationAngleChanged);
    connect(m_angleSlider, &CSlider::valueChangedManually, this, &CHorizonSettings::onSliderValueChangedManually);
    connect(module, &CHorizonCorrection::onRotationAngleWasChanged, this, &CHorizonSettings::setRotationAngle);
}

void CHorizonSettings::rotationAngleChanged(const QString& key, int value)
{
    // At ten steps to a degree, step 25 reaches the module as 2.5 degrees; the base class's
    // handler then gets the raw 25.
    m_module->setRotationAngle(value / Zyx::Keys::kKeystoningHorizon.sliderScale);
    sliderValueChanged(key, value);
}

void CHorizonSettings::setRotationAngle(double degrees)
{
    // The cast drops any fraction of a step instead of rounding: 1.29 degrees gives 12.
    m_angleSlider->setValue(int(degrees * Zyx::Keys::kKeystoningHorizon.sliderScale), false);
}
