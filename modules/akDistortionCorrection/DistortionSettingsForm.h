/*
 * Builds the palette's widget tree in one pass and leaves plain pointers to its parts, so the
 * palette's own code can fill, check and hide them. setupUi creates and nests everything under the
 * widget it is given, then calls retranslateUi for the wording, which can be run again later
 * without rebuilding anything. Qt's parent links own the widgets and layouts; nothing here deletes
 * them. Three static helpers give the type buttons and the information rows a common look.
 */
#pragma once
// The form of the distortion palette: the automatic and manual tool buttons, the information box, the
// automatic tool's intensity with the camera, lens and EXIF-file rows, and the manual tool's intensity
// with the three distortion types. The style sheet paints the buttons by their object names.

#include "CSlider.h"
#include "CorrectionInfoWidget.h"
#include "paletteToolButton.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariant>

// The pointers have no initial values, so reading one before setupUi has run is undefined. After
// that they stay valid as long as the palette widget does, because its destruction takes the
// children with it.
class Ui_CDistortionSettings
{
public:
    // The outer column of the palette. The layout numbers do not follow the nesting:
    // verticalLayout sits inside widget, and verticalLayout_3 inside the manual panel.
    QVBoxLayout* verticalLayout_2;
    QHBoxLayout* horizontalLayout;
    QToolButton* autoDistortion;
    QToolButton* manualDistortion;
    CorrectionInfoWidget* distortionInfoWidget;
    // Holds the automatic and the manual panel, one above the other, below the information box.
    QWidget* widget;
    QVBoxLayout* verticalLayout;
    QWidget* autoDistortionWidget;
    QFormLayout* formLayout;
    CSlider* autoDistorsionIntensity;
    QLabel* lbBodyImage;
    QLabel* lbBodyInfo;
    QLabel* lbLensImage;
    QLabel* lbLensInfo;
    QLabel* lbPathToExifImage;
    QLabel* lbPathToExifInfo;
    QWidget* manualDistortionWidget;
    QVBoxLayout* verticalLayout_3;
    CSlider* manualDistorsionIntensity;
    QHBoxLayout* horizontalLayout_2;
    QToolButton* toolButtonBarrel;
    QToolButton* toolButtonPincushion;
    QToolButton* toolButtonFishEye;
    QFrame* line;

    // Meant to run once per palette: a second run would overwrite the pointers while the first set
    // of widgets still existed, and Qt refuses a second layout on a widget that already has one.
    void setupUi(QWidget* palette)
    {
        // A name given before this call is kept. The test column looks the palette up as
        // DistortionSettings, which differs from the fallback set here, so the lookup depends on
        // that earlier name.
        if (palette->objectName().isEmpty())
            palette->setObjectName(QStringLiteral("CDistortionSettings"));
        palette->resize(349, 213);
        palette->setMinimumSize(0, 0);
        // Neither this name nor the next is a property of QWidget itself; a reader gets them
        // through property() with exactly this spelling.
        palette->setProperty("GUID", QStringLiteral("{31F6857F-FACC-449B-ACF4-6D9587DDDDFF}"));
        palette->setProperty("ShowHideController", false);
        verticalLayout_2 = new QVBoxLayout(palette);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setSpacing(0);
        verticalLayout_2->setContentsMargins(0, 0, 0, 0);

        // Created without a parent; addLayout below hands it to the outer column. The buttons get
        // the palette as their parent directly, so they are owned from the start.
        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(0);
        autoDistortion = paletteToolButton(palette, QStringLiteral("autoDistortion"), QSize(39, 35));
        manualDistortion = paletteToolButton(palette, QStringLiteral("manualDistortion"), QSize(38, 35));
        horizontalLayout->addWidget(autoDistortion);
        horizontalLayout->addWidget(manualDistortion);
        // The expanding spacer takes the spare width, which keeps the two tool buttons together at
        // the leading edge.
        horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout_2->addLayout(horizontalLayout);

        distortionInfoWidget = new CorrectionInfoWidget(palette);
        distortionInfoWidget->setObjectName(QStringLiteral("distortionInfoWidget"));
        verticalLayout_2->addWidget(distortionInfoWidget);

        widget = new QWidget(palette);
        widget->setObjectName(QStringLiteral("widget"));
        verticalLayout = new QVBoxLayout(widget);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        // The top margin is read back and kept as the style gives it, while the sides go to 0 and
        // the bottom to 6.
        verticalLayout->setContentsMargins(0, verticalLayout->contentsMargins().top(), 0, 6);

        autoDistortionWidget = new QWidget(widget);
        autoDistortionWidget->setObjectName(QStringLiteral("autoDistortionWidget"));
        autoDistortionWidget->setMinimumSize(0, 0);
        formLayout = new QFormLayout(autoDistortionWidget);
        formLayout->setObjectName(QStringLiteral("formLayout"));
        formLayout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        formLayout->setHorizontalSpacing(6);
        formLayout->setVerticalSpacing(6);
        formLayout->setContentsMargins(0, 0, 0, 0);
        autoDistorsionIntensity = new CSlider(autoDistortionWidget);
        autoDistorsionIntensity->setObjectName(QStringLiteral("autoDistorsionIntensity"));
        // The slider takes row 0 across both columns. Rows 1 to 3 pair an icon in the label column
        // with its text in the field column, so a new row needs a number of its own.
        formLayout->setWidget(0, QFormLayout::SpanningRole, autoDistorsionIntensity);
        lbBodyImage = iconLabel(autoDistortionWidget, QStringLiteral("lbBodyImage"),
                                QStringLiteral(":/icons/distortion/distortion-ic-camera.png"));
        lbBodyInfo = textLabel(autoDistortionWidget, QStringLiteral("lbBodyInfo"));
        formLayout->setWidget(1, QFormLayout::LabelRole, lbBodyImage);
        formLayout->setWidget(1, QFormLayout::FieldRole, lbBodyInfo);
        lbLensImage = iconLabel(autoDistortionWidget, QStringLiteral("lbLensImage"),
                                QStringLiteral(":/icons/distortion/distortion-ic-lens.png"));
        lbLensInfo = textLabel(autoDistortionWidget, QStringLiteral("lbLensInfo"));
        formLayout->setWidget(2, QFormLayout::LabelRole, lbLensImage);
        formLayout->setWidget(2, QFormLayout::FieldRole, lbLensInfo);
        lbPathToExifImage = iconLabel(autoDistortionWidget, QStringLiteral("lbPathToExifImage"),
                                      QStringLiteral(":/icons/distortion/distortion-ic-file.png"));
        lbPathToExifInfo = textLabel(autoDistortionWidget, QStringLiteral("lbPathToExifInfo"));
        formLayout->setWidget(3, QFormLayout::LabelRole, lbPathToExifImage);
        formLayout->setWidget(3, QFormLayout::FieldRole, lbPathToExifInfo);
        verticalLayout->addWidget(autoDistortionWidget);

        // Neither panel is hidden here, so both would show until the palette's code hides one. A
        // hidden panel takes no room in the layout, and the other moves into its place.
        manualDistortionWidget = new QWidget(widget);
        manualDistortionWidget->setObjectName(QStringLiteral("manualDistortionWidget"));
        manualDistortionWidget->setMinimumSize(0, 0);
        verticalLayout_3 = new QVBoxLayout(manualDistortionWidget);
        verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
        verticalLayout_3->setSpacing(8);
        verticalLayout_3->setContentsMargins(0, 0, 0, 0);
        manualDistorsionIntensity = new CSlider(manualDistortionWidget);
        manualDistorsionIntensity->setObjectName(QStringLiteral("manualDistorsionIntensity"));
        verticalLayout_3->addWidget(manualDistorsionIntensity);
        horizontalLayout_2 = new QHBoxLayout();
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        // Without spacing the three type buttons touch and read as one strip.
        horizontalLayout_2->setSpacing(0);
        toolButtonBarrel = typeButton(manualDistortionWidget, QStringLiteral("toolButtonBarrel"));
        toolButtonPincushion =
            typeButton(manualDistortionWidget, QStringLiteral("toolButtonPincushion"));
        toolButtonFishEye = typeButton(manualDistortionWidget, QStringLiteral("toolButtonFishEye"));
        horizontalLayout_2->addWidget(toolButtonBarrel);
        horizontalLayout_2->addWidget(toolButtonPincushion);
        horizontalLayout_2->addWidget(toolButtonFishEye);
        verticalLayout_3->addLayout(horizontalLayout_2);
        verticalLayout->addWidget(manualDistortionWidget);
        verticalLayout_2->addWidget(widget);

        line = new QFrame(palette);
        line->setObjectName(QStringLiteral("line"));
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        verticalLayout_2->addWidget(line);
        // Takes the leftover height, so the rows above stay at the top when the palette is taller
        // than its content.
        verticalLayout_2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

        // Comes last because it dereferences the buttons and labels created above.
        retranslateUi(palette);
    }

    // Safe to repeat after a language change, once setupUi has run. It leaves the camera, lens and
    // file texts alone, since these are data and not wording. The context string must stay the
    // same as in the translation files, or the lookup falls back to the English source text.
    void retranslateUi(QWidget* palette)
    {
        palette->setWindowTitle(QString());
        autoDistortion->setToolTip(
            QCoreApplication::translate("CDistortionSettings", "Automatic with Zyx Optical Module"));
        manualDistortion->setToolTip(QCoreApplication::translate("CDistortionSettings", "Manual"));
        lbBodyImage->setToolTip(QCoreApplication::translate("CDistortionSettings", "Camera that took the photograph"));
        lbLensImage->setToolTip(QCoreApplication::translate("CDistortionSettings", "Lens the photograph was taken with"));
        toolButtonBarrel->setText(QCoreApplication::translate("CDistortionSettings", "Barrel"));
        toolButtonPincushion->setText(QCoreApplication::translate("CDistortionSettings", "Pincushion"));
        toolButtonFishEye->setText(QCoreApplication::translate("CDistortionSettings", "Fisheye"));
    }

private:
    // The height is fixed at 25 pixels; 16777215 is Qt's own maximum widget size, so the width has
    // no limit and the buttons can share the row.
    static QToolButton* typeButton(QWidget* parent, const QString& name)
    {
        auto* button = new QToolButton(parent);
        button->setObjectName(name);
        button->setMinimumSize(0, 25);
        button->setMaximumSize(16777215, 25);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // Reached by Tab where the column lays it out.
        button->setFocusPolicy(Qt::StrongFocus);
        // Checkable but not exclusive: no button group is made here, so pressing Barrel does not
        // release Pincushion. The palette's code has to keep the three checks consistent.
        button->setCheckable(true);
        return button;
    }
    // A resource path that does not resolve gives a null pixmap and an empty label, with no error
    // raised, so a renamed icon has to be changed here too.
    static QLabel* iconLabel(QWidget* parent, const QString& name, const QString& pixmap)
    {
        auto* label = new QLabel(parent);
        label->setObjectName(name);
        label->setPixmap(QPixmap(pixmap));
        return label;
    }
    // Starts empty. Qt's default text format guesses, and could render a name that looks like
    // markup instead of showing its characters.
    static QLabel* textLabel(QWidget* parent, const QString& name)
    {
        auto* label = new QLabel(parent);
        label->setObjectName(name);
        // Camera, lens and file names come from the image and the module: shown as they stand.
        label->setTextFormat(Qt::PlainText);
        return label;
    }
};
