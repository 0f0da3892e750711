#pragma once
// The preferences: interface language, preview background grey, grid-overlay cell size, natural
// intensity, image size under the views, the automatic update check with "Check now", and consent to
// anonymous usage statistics and crash reports. Everything is read when the dialog is built and stored
// only by Save; Cancel stores nothing and stops a check started with "Check now".

#include "PreferencesDlgForm.h"
#include "baseDialogs/BaseDialog.h"

#include <QTime>

#include <memory>

class IUpdateCheckControl;
class QPushButton;

class CPreferencesDlg : public ZYX_zox2::CBaseDialog
{
    Q_OBJECT
public:
    // The parent is the main window; after Save the dialog asks it to repaint the view backgrounds
    // through its slot setBackgroundColor(int) when it has one.
    explicit CPreferencesDlg(QWidget* parent);
    // The same with the update check given instead of the dialog's own update manager (tests give a
    // double); the dialog does not own it.
    CPreferencesDlg(QWidget* parent, IUpdateCheckControl* updateCheck);
    ~CPreferencesDlg() override;

    // Defaults of the three sliders, to which a double click returns them.
    static const int defaultBackgroundGrey = ZYX_zox2::g_backgroundGreyField.whenAbsent;
    static const int defaultGridSize = ZYX_zox2::g_gridOverlaySizeField.whenAbsent;
    static const int defaultNaturalIntensity = ZYX_zox2::g_naturalIntensityField.whenAbsent;

public slots:
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool canUseInAATSignalService() const override { return true; }

private slots:
    void on_aboutButton_clicked();
    void on_sendStatisticsLabel_linkActivated(const QString& link);
    void onColorSliderChanged(int value);
    void onStatisticsLabelClicked();
    void onSliderColorPressed();
    void onSliderColorReleased();
    void onSliderGridPressed();
    void onSliderGridReleased();
    void onSliderNaturalPressed();
    void onSliderNaturalReleased();

private:
    void build();
    // A press within a double-click time of the last release of any of the three sliders.
    bool isDoubleClick() const;

    Ui_preferencesDlg ui;
    QWidget* mainWindow = nullptr;
    std::unique_ptr<IUpdateCheckControl> ownUpdateCheck;
    IUpdateCheckControl* updateCheck = nullptr;
    int openingLanguageRow = -1;
    QPushButton* pushButtonSave = nullptr;
    QPushButton* pushButtonCancel = nullptr;
    bool statisticsLabelPressed = false;
    QTime lastSliderRelease;
};
