// A test palette holding one of every palette control, for screenshots of their look:
//   controlsPreview OUT.png
// It shows the window, waits for it to be painted and saves the window's own rendering.
#include "ARWidget.h"
#include "AppendComboModel.h"
#include "AppendComboWidget.h"
#include "CGroupBox.h"
#include "CHoveredButton.h"
#include "CProgressBar.h"
#include "CScrollArea.h"
#include "CSlider.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Nothing here needs deleting by the caller: adding the slider to the layout makes it a child of
// the widget that the layout belongs to.
CSlider* addSlider(QLayout* layout, const char* name, const CSliderParameters& parameters, int value)
{
    CSlider* slider = new CSlider;
    slider->setObjectName(name);
    slider->setParameters(parameters);
    slider->setParameterName(name);
    slider->setValue(value, false);
    layout->addWidget(slider);
    return slider;
}

// The label has no parent until the caller adds it to a layout. The object name lets a style sheet
// pick out the section titles with #paletteTitle.
QLabel* title(const QString& text)
{
    QLabel* label = new QLabel(text);
    label->setObjectName("paletteTitle");
    return label;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // QApplication has already taken out Qt's own options, such as -platform, so the first
    // argument left is the output path.
    if (app.arguments().size() < 2) {
        qWarning("usage: controlsPreview OUT.png");
        return 2;
    }
    const QString out = app.arguments().at(1);
    // The macro has to expand to a string literal, since QStringLiteral accepts nothing else.
    QFile sheet(QStringLiteral(ZYX_PREVIEW_SHEET));
    if (sheet.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(sheet.readAll()));

    // Declared after the application, so it is destroyed first and takes its child widgets with
    // it.
    QWidget palette;
    palette.setWindowTitle("Palette controls");
    QVBoxLayout* column = new QVBoxLayout(&palette);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(4);

    column->addWidget(title("Perspective"));
    addSlider(column, "Vertical", {"Vertical", -100, 100, 0, 1, false, 1.0, {}}, 35);
    addSlider(column, "Horizontal", {"Horizontal", -100, 100, 0, 1, false, 1.0, {}}, -12);
    CSlider* rotation = addSlider(column, "Rotation", {"Rotation", -450, 450, 0, 1, true, 1.0, {}}, 0);
    rotation->setValue(-125, false);
    column->addSpacing(12);

    column->addWidget(title("Crop"));
    ARWidget* ratios = new ARWidget;
    ratios->setAspectRatios({{"Unconstrained", -1.0}, {"Original", 0.0}, {"1/1", 1.0}, {"4/3", 4.0 / 3.0},
                             {"3/2", 1.5}, {"16/9", 16.0 / 9.0}},
                            true, 5, 4);
    column->addWidget(ratios);
    AppendComboModel* presets = new AppendComboModel(&palette, AppendComboModel::Sorted, "Add preset...");
    presets->setValues({{"Landscape", 1}, {"Portrait", 2}, {"A very long preset name for the elision", 3}});
    AppendComboWidget* presetCombo = new AppendComboWidget;
    presetCombo->setModel(presets);
    presetCombo->setCurrentIndex(0);
    // The column is 344 pixels wide inside its margins (360 - 2 * 8), so without this limit the
    // combo could grow past 200.
    presetCombo->setMaximumWidth(200);
    column->addWidget(presetCombo);
    column->addSpacing(12);

    CGroupBox* options = new CGroupBox;
    options->setTitle("Volume");
    options->setCheckable(true);
    options->setChecked(true);
    // A layout built on the box installs itself there, so the slider added below becomes the box's
    // child and not the palette's.
    QVBoxLayout* optionColumn = new QVBoxLayout(options);
    addSlider(optionColumn, "Cylindrical", {"Cylindrical", 0, 100, 0, 1, false, 1.0, {}}, 60);
    CGroupBox* folded = new CGroupBox;
    folded->setTitle("Folded section");
    folded->setCheckable(true);
    folded->setChecked(false);
    new QVBoxLayout(folded);
    column->addWidget(options);
    column->addWidget(folded);
    column->addSpacing(12);

    column->addWidget(title("Download"));
    CProgressBar* progress = new CProgressBar;
    progress->setFixedSize(160, 27);
    // 524288 of 2097152 bytes, a quarter done, so both the filled and the empty part show.
    progress->setProgress(512 * 1024, 2 * 1024 * 1024);
    column->addWidget(progress);
    CHoveredButton* plain = new CHoveredButton;
    plain->setText("Apply");
    column->addWidget(plain);
    CScrollArea* area = new CScrollArea;
    QLabel* loupe = new QLabel("Loupe content in a scroll area");
    // Taller than the 60 pixels given to the area below, so the content overflows and there is
    // something to scroll.
    loupe->setMinimumSize(300, 200);
    loupe->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    area->setWidget(loupe);
    area->setFixedHeight(60);
    column->addWidget(area);
    // Takes up the spare height, which would otherwise be spread among the controls.
    column->addStretch();

    palette.resize(360, 640);
    palette.show();
    // The timer can fire only once exec() runs the event loop. The locals captured by reference
    // outlive it, because main stays in exec() until the lambda calls exit().
    QTimer::singleShot(300, [&] {
        const bool saved = palette.grab().save(out, "PNG");
        // exec() returns this value, so the process ends with 1 when the picture could not be
        // written.
        app.exit(saved ? 0 : 1);
    });
    return app.exec();
}
