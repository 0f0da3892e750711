// Shows the settings column with five correction panels, each palette holding value sliders, one of
// them with its information box, and writes a PNG of the window.
//   settingsColumnShot OUTPUT.png

#include "CBaseCorrectionSettings.h"
#include "CSettingsWidget.h"
#include "CSlider.h"
#include "CorrectionInfoWidget.h"
#include "correctionModuleHost.h"
#include "testCorrectionModule.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Builds a settings column from test modules and saves a picture of it. main registers the modules
// with the shared host, each with a factory that makes a ShotPalette, then hands the host's
// modules to the column. A palette fills itself in its constructor and has no later behaviour of
// its own. The picture is taken from a timer, so it depends on the event loop running.
class ShotPalette : public CBaseCorrectionSettings
{
    Q_OBJECT
public:
    ShotPalette(const QString& moduleId, const QStringList& sliders, bool info, QWidget* parent)
        : CBaseCorrectionSettings(CCorrectionModuleHost::instance(), moduleId, parent)
    {
        auto* layout = new QVBoxLayout(this);
        int value = 10;
        for (const QString& name : sliders) {
            auto* slider = new CSlider(this);
            CSliderParameters parameters;
            parameters.label = name;
            parameters.minimum = -100;
            parameters.maximum = 100;
            slider->setParameters(parameters);
            slider->setValue(value, false);
            // Alternates the sign so that neighbouring sliders differ: 10, then -10 + 5 = -5, then
            // 5 + 5 = 10 again, all within -100 to 100.
            value = -value + 5;
            layout->addWidget(slider);
        }
        if (info) {
            auto* box = new CorrectionInfoWidget(this);
            box->setText(tr("The photograph's data does not tell the lens's field of view: the correction "
                            "is estimated."));
            // A plain grey square drawn here serves as both icons, so no image file is needed.
            QPixmap icon(16, 16);
            icon.fill(QColor(212, 212, 212));
            box->setLink(icon, icon, tr("OK"));
            box->setPaletteMargins();
            layout->addWidget(box);
            box->show();
        }
    }

protected slots:
    void modulesStateWasChanged() override {}
    void onShowAdditionalOptions(bool) override {}
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("settings-column.png");
    QGraphicsScene before, after;
    CCorrectionModuleHost* host = CCorrectionModuleHost::instance();
    host->initialize(&before, &after);
    // Each entry holds the module's id, its number, its slider labels and whether the palette gets
    // the information box. Crop has no labels and no box, so its palette stays empty.
    const QList<std::tuple<QString, int, QStringList, bool>> modules{
        {"Distortion", 0, {"Intensity"}, false},
        {"Anamorphosis", 1, {"Horizontal", "Vertical", "Radial"}, false},
        {"Keystoning", 3, {"Vertical", "Horizontal", "Intensity"}, true},
        {"Horizon", 4, {"Angle"}, false},
        {"Crop", 5, {}, false}};
    for (const auto& module : modules) {
        auto* created = new CTestCorrectionModule(std::get<0>(module), std::get<1>(module), nullptr);
        const QStringList sliders = std::get<2>(module);
        const bool info = std::get<3>(module);
        // The labels and the flag are captured by value because the factory is stored in the
        // module and outlives this pass of the loop.
        created->settingsFactory = [sliders, info](CTestCorrectionModule* self, QWidget* parent) -> QWidget* {
            return new ShotPalette(self->id(), sliders, info, parent);
        };
        host->addCorrectionModule(ICorrectionModuleInterfacePtr(created));
    }
    host->module("Keystoning")->setModuleEnabled(true);
    host->module("Crop")->setModuleEnabled(true);

    CSettingsWidget column;
    column.addCorrectionModules(host->correctionModules(), host);
    // The two modules were enabled before the column existed, so the signal is sent by hand once
    // it is filled.
    emit host->correctionOrModuleStateIsChanged();
    column.setStyleSheet(QStringLiteral("CSettingsWidget, QWidget#contentWidget { background: #2b2b2b; color: #d4d4d4; }"
                                        "QLabel { color: #d4d4d4; }"));
    column.resize(300, 900);
    column.show();
    // Fires only inside exec() below, leaving half a second for layout and painting. Capturing by
    // reference works because main's locals live until exec() returns.
    QTimer::singleShot(500, [&] {
        column.grab().save(output);
        application.quit();
    });
    return application.exec();
}

#include "settingsColumnShot.moc"
