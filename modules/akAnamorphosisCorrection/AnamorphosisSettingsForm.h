/*
 * Builds the palette's child widgets in code and keeps raw pointers to them for the class that
 * holds the form. The root layout stacks, from top to bottom, the tool row, the information
 * holder, the slider area, a line and a stretch, so hiding one of these moves up what lies below
 * it. setupUi must run once before a pointer is read, and it ends by calling retranslateUi for the
 * texts. The Qt parent chain owns the widgets, so the form deletes nothing.
 */
#pragma once
// The form of the volume-deformation palette: the "Horizontal/Vertical" and "Diagonal" tool buttons,
// the holder of the information box, and the horizontal, vertical and radial intensity sliders. The
// style sheet paints the tool buttons by their object names.

#include "CSlider.h"
#include "paletteToolButton.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariant>

class Ui_AnamorphosisSettings
{
public:
    // These pointers have no initial value: they hold garbage until setupUi has run, and they
    // dangle once the palette widget is destroyed.
    QVBoxLayout* verticalLayout_2;
    QHBoxLayout* horizontalLayout;
    QToolButton* hvTool;
    QToolButton* fisheyeTool;
    QWidget* infoWidgetContaier;
    QVBoxLayout* verticalLayout_6;
    QWidget* widget;
    QVBoxLayout* verticalLayout;
    QVBoxLayout* slidersLayout;
    // Two sliders share this holder, so one setVisible call on it shows or hides both;
    // fisheyeIntensityWidget does the same for the radial slider.
    QWidget* horizontalIntensityWidget;
    QVBoxLayout* verticalLayout_3;
    CSlider* sliderHIntensity;
    CSlider* sliderVIntensity;
    QWidget* fisheyeIntensityWidget;
    QVBoxLayout* verticalLayout_4;
    CSlider* sliderIntensity;
    QFrame* line;

    // Creates the widgets from the outside in. Layouts made without a parent, such as
    // horizontalLayout and slidersLayout, belong to nobody until addLayout hands them to the
    // enclosing layout.
    void setupUi(QWidget* palette)
    {
        // A name the caller has already set is kept, because lookups and style rules may depend on
        // it.
        if (palette->objectName().isEmpty())
            palette->setObjectName(QStringLiteral("AnamorphosisSettings"));
        palette->resize(277, 203);
        palette->setMinimumSize(0, 0);
        palette->setProperty("ShowHideController", false);
        // The closing bracket is part of the key under which saved UI states hold this palette.
        palette->setProperty("GUID", QStringLiteral("{C9BCB8C9-B008-4C88-ACCA-6E42C7F37E2D}]"));
        verticalLayout_2 = new QVBoxLayout(palette);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setSpacing(0);

        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(0);
        // The margins are read first and written back, so that only the bottom one changes, to 1
        // pixel.
        const QMargins margins = horizontalLayout->contentsMargins();
        horizontalLayout->setContentsMargins(margins.left(), margins.top(), margins.right(), 1);
        hvTool = paletteToolButton(palette, QStringLiteral("hvTool"), QSize(39, 35));
        fisheyeTool = paletteToolButton(palette, QStringLiteral("fisheyeTool"), QSize(38, 35));
        fisheyeTool->setFixedSize(39, 35);
        horizontalLayout->addWidget(hvTool);
        horizontalLayout->addWidget(fisheyeTool);
        // The expanding spacer takes the spare width of the row and so keeps both buttons at the
        // left edge.
        horizontalLayout->addItem(new QSpacerItem(40, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout_2->addLayout(horizontalLayout);

        infoWidgetContaier = new QWidget(palette);
        infoWidgetContaier->setObjectName(QStringLiteral("infoWidgetContaier"));
        // With no margins and nothing in it, this layout asks for no height, so the holder leaves
        // no gap until a box is put inside.
        verticalLayout_6 = new QVBoxLayout(infoWidgetContaier);
        verticalLayout_6->setObjectName(QStringLiteral("verticalLayout_6"));
        verticalLayout_6->setSpacing(0);
        verticalLayout_6->setContentsMargins(0, 0, 0, 0);
        verticalLayout_2->addWidget(infoWidgetContaier);

        widget = new QWidget(palette);
        widget->setObjectName(QStringLiteral("widget"));
        verticalLayout = new QVBoxLayout(widget);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(6);
        // The sides go to 0 and the bottom to 6, while the top keeps the margin the style gives.
        verticalLayout->setContentsMargins(0, verticalLayout->contentsMargins().top(), 0, 6);
        slidersLayout = new QVBoxLayout();
        slidersLayout->setObjectName(QStringLiteral("slidersLayout"));
        slidersLayout->setSpacing(0);

        horizontalIntensityWidget = new QWidget(widget);
        horizontalIntensityWidget->setObjectName(QStringLiteral("horizontalIntensityWidget"));
        verticalLayout_3 = new QVBoxLayout(horizontalIntensityWidget);
        verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
        verticalLayout_3->setSpacing(0);
        verticalLayout_3->setContentsMargins(0, 0, 0, 0);
        sliderHIntensity = slider(horizontalIntensityWidget, QStringLiteral("sliderHIntensity"));
        sliderVIntensity = slider(horizontalIntensityWidget, QStringLiteral("sliderVIntensity"));
        verticalLayout_3->addWidget(sliderHIntensity);
        verticalLayout_3->addWidget(sliderVIntensity);
        slidersLayout->addWidget(horizontalIntensityWidget);

        fisheyeIntensityWidget = new QWidget(widget);
        fisheyeIntensityWidget->setObjectName(QStringLiteral("fisheyeIntensityWidget"));
        verticalLayout_4 = new QVBoxLayout(fisheyeIntensityWidget);
        verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
        verticalLayout_4->setSpacing(0);
        verticalLayout_4->setContentsMargins(0, 0, 0, 0);
        sliderIntensity = slider(fisheyeIntensityWidget, QStringLiteral("sliderIntensity"));
        verticalLayout_4->addWidget(sliderIntensity);
        slidersLayout->addWidget(fisheyeIntensityWidget);
        verticalLayout->addLayout(slidersLayout);
        verticalLayout_2->addWidget(widget);

        line = new QFrame(palette);
        line->setObjectName(QStringLiteral("line"));
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Plain);
        line->setLineWidth(1);
        verticalLayout_2->addWidget(line);
        // The stretch takes the height left over when sliders are hidden, so the controls above
        // stay at the top instead of spreading out.
        verticalLayout_2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

        retranslateUi(palette);
    }

    // Sets texts only, so it can run again after a language change. Both tool buttons must exist
    // by then, and the context "AnamorphosisSettings" is part of the key under which translations
    // are found.
    void retranslateUi(QWidget* palette)
    {
        palette->setWindowTitle(QString());
        hvTool->setToolTip(QCoreApplication::translate("AnamorphosisSettings", "Horizontal/Vertical"));
        fisheyeTool->setToolTip(QCoreApplication::translate("AnamorphosisSettings", "Diagonal"));
    }

private:
    // Its range, default and the key of its saved state come from its parameter's declaration.
    static CSlider* slider(QWidget* parent, const QString& name)
    {
        auto* slider = new CSlider(parent);
        // The three sliders differ only in this name, and findChild needs it to tell them apart.
        slider->setObjectName(name);
        slider->setStyleSheet(QString());
        return slider;
    }
};
