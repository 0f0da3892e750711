/*
 * Creates the controls of the preferences dialog, lays them out and gives them their texts.
 * setupUi() makes each control through the small factory functions at the end of the class, places
 * it in one shared grid, then calls retranslateUi() for the texts and finally connects slots by
 * object name. That order matters: texts need existing widgets, and the connection needs their
 * names. Ranges and first values of the numeric controls come from the stored-number fields, so
 * the form and the code that reads the settings use the same limits. The dialog replaces the first
 * values with stored ones afterwards.
 */
#pragma once
// The preferences dialog's form: one grid of rows separated by rules (language; background grey; grid
// size; natural intensity; image size display; update check; statistics and crash-report consent),
// then the about button and the dialog's own buttons. Texts are translated in the context
// "preferencesDlg".

#include "utilsDll/storedNumber.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpacerItem>

#include "NumberSpinBox.h"

// The pointers have no value until setupUi() has run, so nothing here may be used before that. The
// widgets and layouts belong to the dialog through Qt's parent chain; this class deletes none of
// them.
class Ui_preferencesDlg
{
public:
    // The dialog's outer layout; its only item is gridLayout, which holds the rows.
    QGridLayout* gridLayout_2;
    QGridLayout* gridLayout;
    QLabel* languageLabel;
    QComboBox* languageComboBox;
    QLabel* labelSeparator_1;
    QLabel* label_3;
    QSlider* colorSlider;
    // Shows the chosen grey. Its colour comes from a style sheet the dialog sets on each slider
    // change.
    QLabel* labelColorPicker;
    QLabel* labelSeparator_2;
    QLabel* label_2;
    QSlider* gridOverlaySizeSlider;
    // Holds the grid-size spin box and its unit text, so that together they take one cell range of
    // the main grid.
    QWidget* widget;
    QGridLayout* gridLayout_3;
    CNumberSpinBox* gridOverlaySizeSpin;
    // The unit shown after the grid-size spin box.
    QLabel* label;
    QLabel* labelSeparator_7;
    QLabel* label_4;
    QSlider* naturalIntensitySlider;
    QHBoxLayout* horizontalLayout_3;
    CNumberSpinBox* naturalIntensitySpin;
    QLabel* labelSeparator_6;
    QCheckBox* checkBoxShowImageSize;
    QLabel* labelSeparator_19;
    QCheckBox* autoCheckForUpdate;
    QPushButton* checkForUpdate;
    QLabel* labelSeparator_4;
    QHBoxLayout* horizontalLayout_2;
    QCheckBox* sendStatisticsCheckbox;
    // Carries the text for sendStatisticsCheckbox, whose own text stays empty, because a check box
    // cannot show a link within its text.
    QLabel* sendStatisticsLabel;
    QLabel* labelSeparator_5;
    QCheckBox* sendCrashLogCheckbox;
    // The last row. The dialog appends Cancel and Save to it after setupUi() has put in the about
    // button and a stretch.
    QHBoxLayout* horizontalLayout;
    QPushButton* aboutButton;

    void setupUi(QDialog* dialog)
    {
        // The colour sample's style sheet selects by this name, so it must stay in step with the
        // sheet.
        dialog->setObjectName(QStringLiteral("preferencesDlg"));
        dialog->resize(565, 317);
        // Only the height is fixed here; the dialog fixes the width when it is shown, from its
        // size hint.
        dialog->setFixedHeight(317);
        dialog->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        dialog->setCursor(Qt::ArrowCursor);
        dialog->setFocusPolicy(Qt::ClickFocus);

        // Given the dialog as parent, this becomes its top layout. gridLayout has no parent until
        // it is added at the end, and the widgets are created as children of the dialog directly.
        gridLayout_2 = new QGridLayout(dialog);
        gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
        gridLayout = new QGridLayout();
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        gridLayout->setVerticalSpacing(6);

        // Row 0: the language.
        languageLabel = named<QLabel>(dialog, "languageLabel");
        gridLayout->addWidget(languageLabel, 0, 0);
        languageComboBox = named<QComboBox>(dialog, "languageComboBox");
        languageComboBox->setFixedSize(145, 23);
        gridLayout->addWidget(languageComboBox, 0, 1);
        // The grid has 11 columns, 0 to 10. This stretch starts at column 2 and spans 8, so it
        // fills columns 2 to 9 and leaves column 10 to the height spacers; the separators span all
        // 11.
        gridLayout->addItem(stretch(), 0, 2, 1, 8);
        labelSeparator_1 = separator(dialog, "labelSeparator_1", 1, 11);

        // Row 2: the background grey with its sample.
        label_3 = named<QLabel>(dialog, "label_3");
        gridLayout->addWidget(label_3, 2, 0);
        // The slider's ends are the field's own limits, so the user cannot pick a number outside
        // them.
        colorSlider = slider(dialog, "colorSlider", ZYX_zox2::g_backgroundGreyField.lowest,
                             ZYX_zox2::g_backgroundGreyField.highest);
        gridLayout->addWidget(colorSlider, 2, 1);
        labelColorPicker = named<QLabel>(dialog, "labelColorPicker");
        labelColorPicker->setFixedSize(20, 20);
        gridLayout->addWidget(labelColorPicker, 2, 2);
        // Starts at column 7 and spans 3, so it ends at column 9 as in the other rows.
        gridLayout->addItem(stretch(), 2, 7, 1, 3);
        labelSeparator_2 = separator(dialog, "labelSeparator_2", 3, 11);

        // Row 4: the grid overlay's cell size.
        label_2 = named<QLabel>(dialog, "label_2");
        gridLayout->addWidget(label_2, 4, 0);
        gridOverlaySizeSlider = slider(dialog, "gridOverlaySizeSlider", ZYX_zox2::g_gridOverlaySizeField.lowest,
                                       ZYX_zox2::g_gridOverlaySizeField.highest);
        gridLayout->addWidget(gridOverlaySizeSlider, 4, 1);
        // Spans columns 2 to 6, and the stretch after it 7 to 9. A wide spin box thus does not
        // have to fit into column 2, which the colour sample uses.
        widget = named<QWidget>(dialog, "widget");
        gridLayout_3 = new QGridLayout(widget);
        gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
        gridLayout_3->setContentsMargins(0, 0, 0, 0);
        gridLayout_3->setVerticalSpacing(0);
        // Created as a child of widget, not of the dialog, because the layout that places it
        // belongs to widget.
        gridOverlaySizeSpin = spin(widget, "gridOverlaySizeSpin", ZYX_zox2::g_gridOverlaySizeField.lowest,
                                   ZYX_zox2::g_gridOverlaySizeField.highest, ZYX_zox2::g_gridOverlaySizeField.whenAbsent);
        gridLayout_3->addWidget(gridOverlaySizeSpin, 0, 0);
        label = named<QLabel>(widget, "label");
        gridLayout_3->addWidget(label, 0, 1);
        gridLayout_3->addItem(stretch(), 0, 2);
        gridLayout->addWidget(widget, 4, 2, 1, 5);
        gridLayout->addItem(stretch(), 4, 7, 1, 3);
        labelSeparator_7 = separator(dialog, "labelSeparator_7", 5, 11);

        // Row 6: the natural intensity.
        label_4 = named<QLabel>(dialog, "label_4");
        gridLayout->addWidget(label_4, 6, 0);
        naturalIntensitySlider = slider(dialog, "naturalIntensitySlider", ZYX_zox2::g_naturalIntensityField.lowest,
                                        ZYX_zox2::g_naturalIntensityField.highest);
        // Gives the slider the same first value as its spin box below, so the two agree even
        // before the dialog connects them.
        naturalIntensitySlider->setValue(ZYX_zox2::g_naturalIntensityField.whenAbsent);
        gridLayout->addWidget(naturalIntensitySlider, 6, 1);
        horizontalLayout_3 = new QHBoxLayout();
        horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
        naturalIntensitySpin = spin(dialog, "naturalIntensitySpin", ZYX_zox2::g_naturalIntensityField.lowest,
                                    ZYX_zox2::g_naturalIntensityField.highest, ZYX_zox2::g_naturalIntensityField.whenAbsent);
        horizontalLayout_3->addWidget(naturalIntensitySpin);
        horizontalLayout_3->addItem(stretch());
        gridLayout->addLayout(horizontalLayout_3, 6, 2, 1, 5);
        gridLayout->addItem(stretch(), 6, 7, 1, 3);
        labelSeparator_6 = separator(dialog, "labelSeparator_6", 7, 11);

        // Row 9: the image size under the views.
        checkBoxShowImageSize = named<QCheckBox>(dialog, "checkBoxShowImageSize");
        // Row 8 holds nothing; the row numbers only need to rise from top to bottom.
        gridLayout->addWidget(checkBoxShowImageSize, 9, 0, 1, 2);
        gridLayout->addItem(stretch(), 9, 2, 1, 8);
        labelSeparator_19 = separator(dialog, "labelSeparator_19", 10, 11);

        // Row 11: the update check.
        autoCheckForUpdate = named<QCheckBox>(dialog, "autoCheckForUpdate");
        // A first value only. The dialog sets the real state from the update check, and those of
        // the two consent boxes from the stored consents.
        autoCheckForUpdate->setChecked(true);
        gridLayout->addWidget(autoCheckForUpdate, 11, 0, 1, 2);
        checkForUpdate = named<QPushButton>(dialog, "checkForUpdate");
        checkForUpdate->setFixedHeight(25);
        // Spans columns 2 to 7, wider than the controls above it, so its stretch is left with
        // columns 8 and 9.
        gridLayout->addWidget(checkForUpdate, 11, 2, 1, 6);
        gridLayout->addItem(stretch(), 11, 8, 1, 2);
        labelSeparator_4 = separator(dialog, "labelSeparator_4", 12, 11);

        // Row 13: the statistics consent, a box and a sentence with a link.
        horizontalLayout_2 = new QHBoxLayout();
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        // No gap between box and label, so that the two read as one check box with its text.
        horizontalLayout_2->setSpacing(0);
        sendStatisticsCheckbox = named<QCheckBox>(dialog, "sendStatisticsCheckbox");
        // The box can be reached by Tab as well as by click; the dialog gives the label the same
        // policy, since each answers to keys of its own.
        sendStatisticsCheckbox->setFocusPolicy(Qt::StrongFocus);
        sendStatisticsCheckbox->setChecked(true);
        horizontalLayout_2->addWidget(sendStatisticsCheckbox);
        sendStatisticsLabel = named<QLabel>(dialog, "sendStatisticsLabel");
        // Set explicitly, so the sentence is treated as rich text and its link works whatever the
        // translation contains.
        sendStatisticsLabel->setTextFormat(Qt::RichText);
        horizontalLayout_2->addWidget(sendStatisticsLabel);
        horizontalLayout_2->addItem(stretch());
        gridLayout->addLayout(horizontalLayout_2, 13, 0, 1, 10);
        labelSeparator_5 = separator(dialog, "labelSeparator_5", 14, 11);

        // Row 15: the crash-report consent.
        sendCrashLogCheckbox = named<QCheckBox>(dialog, "sendCrashLogCheckbox");
        sendCrashLogCheckbox->setChecked(true);
        gridLayout->addWidget(sendCrashLogCheckbox, 15, 0, 1, 10);
        // Takes up the height left over within the fixed dialog height, which keeps the about row
        // at the bottom.
        gridLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 16, 0, 1, 11);

        // Row 17: about, then the dialog's own buttons (added by the dialog).
        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        aboutButton = named<QPushButton>(dialog, "aboutButton");
        aboutButton->setFixedHeight(25);
        horizontalLayout->addWidget(aboutButton);
        horizontalLayout->addItem(stretch());
        gridLayout->addLayout(horizontalLayout, 17, 0, 1, 11);

        // Column 10 keeps the rows at their height.
        for (int row : {0, 2, 4, 6, 11, 13, 15})
            gridLayout->addItem(new QSpacerItem(0, 28, QSizePolicy::Minimum, QSizePolicy::Expanding), row, 10);
        // Row 9 is kept out of the loop because its spacer is 20 wide where the others are 0; it
        // alone gives column 10 a width.
        gridLayout->addItem(new QSpacerItem(20, 28, QSizePolicy::Minimum, QSizePolicy::Expanding), 9, 10);
        gridLayout_2->addLayout(gridLayout, 0, 0);

        // Must follow the creation of all controls, since it writes to them without testing the
        // pointers.
        retranslateUi(dialog);
        // Connects the dialog's slots named on_, object name, signal, such as
        // on_aboutButton_clicked. The match is by text at run time: renaming a control or a slot
        // still compiles but breaks the connection.
        QMetaObject::connectSlotsByName(dialog);
    }

    // Builds each text anew from its source string and never from what a widget shows, so it can
    // run again without adding the link markup twice.
    void retranslateUi(QDialog* dialog)
    {
        dialog->setWindowTitle(QCoreApplication::translate("preferencesDlg", "Preferences"));
        languageLabel->setText(QCoreApplication::translate("preferencesDlg", "Language:"));
        label_3->setText(QCoreApplication::translate("preferencesDlg", "Background color"));
        label_2->setText(QCoreApplication::translate("preferencesDlg", "Overlay grid size"));
        label->setText(QCoreApplication::translate("preferencesDlg", "pixels"));
        label_4->setText(QCoreApplication::translate("preferencesDlg", "Natural intensity"));
        checkBoxShowImageSize->setText(QCoreApplication::translate("preferencesDlg", "Show image size"));
        autoCheckForUpdate->setText(
            QCoreApplication::translate("preferencesDlg", "Automatically check for updates once a day"));
        checkForUpdate->setText(QCoreApplication::translate("preferencesDlg", "Check now"));
        sendStatisticsCheckbox->setText(QString());
        // One sentence with the link inside, so that each language places the link where its word
        // order needs it; the link's target and look are added here, not by the translator.
        QString sentence = QCoreApplication::translate(
            "preferencesDlg", "I agree to participate anonymously in the <a>Product Improvement Program</a>");
        // Only bare link tags are replaced. The opening one becomes a link with its target and an
        // underlined span, the closing one ends both. A translation that leaves the tags out shows
        // a plain sentence, and Return on it then opens nothing.
        sentence.replace(QLatin1String("<a>"),
                         QStringLiteral("<a href=\"%1\"><span style=\"text-decoration: underline; color:#d2d2d2;\">")
                             .arg(improvementPage()))
            .replace(QLatin1String("</a>"), QLatin1String("</span></a>"));
        // The sentence is inserted as a value and not searched again for marks, so percent codes
        // in the link's address stay as they are.
        sendStatisticsLabel->setText(QStringLiteral("<p>%1</p>").arg(sentence));
        sendCrashLogCheckbox->setText(QCoreApplication::translate("preferencesDlg", "Send crash reports"));
        // The product's name is no text to translate: it reads the same in every language.
        aboutButton->setText(QCoreApplication::translate("preferencesDlg", "About %1").arg(QStringLiteral("Zyx Orthix 2")));
    }

    // The page behind the sentence's link.
    static QString improvementPage();

private:
    // Creates a control that its parent owns and gives it its object name. Style sheets and the
    // connection by name both rely on that name, so controls should be made through here. T needs
    // a constructor that takes just the parent.
    template <class T>
    static T* named(QWidget* parent, const char* name)
    {
        T* widget = new T(parent);
        widget->setObjectName(QLatin1String(name));
        return widget;
    }

    // Each call makes a new item, because a layout takes ownership of what it is given and one
    // item cannot sit in two places.
    static QSpacerItem* stretch() { return new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum); }

    static QSlider* slider(QWidget* parent, const char* name, int minimum, int maximum)
    {
        auto* slider = named<QSlider>(parent, name);
        slider->setOrientation(Qt::Horizontal);
        // A new slider stands at 0, and setRange() moves that into the range: limits of 10 and 90
        // would leave it at 10 until a value is set.
        slider->setRange(minimum, maximum);
        slider->setFixedWidth(111);
        return slider;
    }

    // At least 42 wide, and as wide as the range's widest value needs in the dialog's font and style sheet.
    static CNumberSpinBox* spin(QWidget* parent, const char* name, int minimum, int maximum, int value)
    {
        auto* spin = named<CNumberSpinBox>(parent, name);
        spin->setFixedHeight(20);
        spin->setNarrowestWidth(42);
        // The range must come before the value. A fresh QSpinBox allows 0 to 99, so a value of 200
        // set first would be cut to 99 and stay there after the range was widened.
        spin->setRange(minimum, maximum);
        spin->setValue(value);
        return spin;
    }

    // A rule across the given number of columns.
    QLabel* separator(QWidget* parent, const char* name, int row, int columns)
    {
        // Not static like the other factories, because it places the rule in gridLayout itself;
        // that grid must exist before the first call.
        auto* rule = named<QLabel>(parent, name);
        rule->setPixmap(QPixmap(QStringLiteral(":/icons/separator/separator_horizontal.png")));
        rule->setScaledContents(true);
        rule->setFixedHeight(2);
        // With the width ignored, the image's own width cannot widen the dialog; the picture is
        // stretched to whatever the columns give.
        rule->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        gridLayout->addWidget(rule, row, 0, 1, columns);
        return rule;
    }
};
