// The crop palette and tool pane driven by clicks and keys: activities reach the module through the
// host, each user action records its undo step, and the pane drives the grid and the mask.
#include "tst_cropCorrection.h"

#include "CProcessEngine.h"
#include "CUndoController.h"
#include "CropSettings.h"
#include "CropToolPane.h"
#include "correctionModuleHost.h"
#include "utilsDll/settings.h"

#include <QScopedPointer>
#include <QtTest>

namespace {

QString lastUndoText()
{
    return CUndoController::instance()->lastCommandText();
}

QString current()
{
    return CCorrectionModuleHost::instance()->currentCorrectionId();
}

} // namespace

void TestCropCorrection::paletteActions()
{
    QScopedPointer<QWidget> widget(m_fixture.module()->createSettingsWidget(nullptr));
    auto* palette = qobject_cast<CCropSettings*>(widget.data());
    QVERIFY(palette);
    QCOMPARE(palette->objectName(), QString("CropSettings"));
    palette->show();
    QVERIFY(QTest::qWaitForWindowExposed(palette));
    Ui_CCropSettings& ui = palette->ui;
    if (ui.cropTool->isChecked()) // left current by an earlier test
        QTest::mouseClick(ui.cropTool, Qt::LeftButton);

    QTest::mouseClick(ui.cropTool, Qt::LeftButton);
    QCOMPARE(current(), g_cropCorrectionId);
    QCOMPARE(lastUndoText(), QString("Crop correction is activated"));

    // "Preserve" to "16/9" with the keyboard: the ratio travels as six significant digits.
    ui.comboBoxAspectRatio->setCurrentIndex(1);
    QComboBox* ratios = ui.comboBoxAspectRatio->findChild<QComboBox*>();
    QVERIFY(ratios);
    ratios->setFocus();
    QTest::keyClick(ratios, Qt::Key_Down);
    QCOMPARE(m_fixture.engineRatio(), 1.77778);
    QCOMPARE(lastUndoText(), QString("Aspect ratio changed"));

    // The combo follows the module after every host notification; the user's choice is recorded.
    QCOMPARE(ui.comboBoxCorrectionType->currentIndex(), m_fixture.module()->cropTypeId() == g_cropTypeAuto ? 0 : 1);
    const bool wasAuto = m_fixture.module()->cropTypeId() == g_cropTypeAuto;
    ui.comboBoxCorrectionType->setFocus();
    QTest::keyClick(ui.comboBoxCorrectionType, wasAuto ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(m_fixture.module()->cropTypeId(), wasAuto ? g_cropTypeManual : g_cropTypeAuto);
    QCOMPARE(lastUndoText(), QString("Correction type changed"));

    QTest::mouseClick(ui.cbConstrainToImage, Qt::LeftButton);
    QVERIFY(m_fixture.module()->isConstrainToImage());
    QCOMPARE(lastUndoText(), QString("Crop constrain to image - on"));
    QTest::mouseClick(ui.cbConstrainToImage, Qt::LeftButton);
    QVERIFY(!m_fixture.module()->isConstrainToImage());
    QCOMPARE(lastUndoText(), QString("Crop constrain to image - off"));

    // A restored palette state changes the controls and nothing else.
    const QByteArray state = palette->serializeUiState();
    const int steps = CUndoController::instance()->undoStack()->count();
    QTest::mouseClick(ui.cropTool, Qt::LeftButton);
    QCOMPARE(current(), g_emptyCorrectionId);
    QCOMPARE(lastUndoText(), QString("Crop correction is applied"));
    palette->deserializeUiState(state);
    QVERIFY(ui.cropTool->isChecked());
    QCOMPARE(current(), g_emptyCorrectionId);
    QCOMPARE(CUndoController::instance()->undoStack()->count(), steps + 1);
}

void TestCropCorrection::toolPaneControls()
{
    if (current() != g_cropCorrectionId)
        m_fixture.activity(g_userActivitySpecificCorrectionActivated);
    ZYX_zox2::CSettings().remove("cropPanelShowGrid");
    QScopedPointer<QWidget> widget(m_fixture.module()->createToolPaneWidget(nullptr));
    auto* pane = qobject_cast<CCropToolPane*>(widget.data());
    QVERIFY(pane);
    pane->show();
    QVERIFY(QTest::qWaitForWindowExposed(pane));
    // Absent, the stored choice leaves the box checked and writes nothing.
    QVERIFY(pane->ui.checkBoxShowGrid->isChecked());
    QVERIFY(!ZYX_zox2::CSettings().contains("cropPanelShowGrid"));

    QTest::mouseClick(pane->ui.checkBoxShowGrid, Qt::LeftButton);
    QVERIFY(!m_fixture.controller()->gridLines().first()->isVisible());
    QVERIFY(m_fixture.controller()->body()->isVisible());
    // A new pane brings the stored choice back, and with it the hidden grid.
    m_fixture.controller()->setShowGrid(true);
    QScopedPointer<QWidget> again(m_fixture.module()->createToolPaneWidget(nullptr));
    QVERIFY(!static_cast<CCropToolPane*>(again.data())->ui.checkBoxShowGrid->isChecked());
    QVERIFY(!m_fixture.controller()->gridLines().first()->isVisible());
    QTest::mouseClick(pane->ui.checkBoxShowGrid, Qt::LeftButton);
    QVERIFY(m_fixture.controller()->gridLines().first()->isVisible());

    // The opacity slider drives the mask and is stored; a double click returns it to 100.
    QSlider* slider = pane->ui.slBackgroundOpacity->slider();
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_End);
    QCOMPARE(m_fixture.module()->overlay()->maskAlpha(), 0);
    QCOMPARE(ZYX_zox2::getSettingsValue("CropOverlayOpacity").toInt(), 255);
    QCOMPARE(slider->toolTip(), QString(" 100% "));
    QTest::mouseDClick(slider, Qt::LeftButton);
    QCOMPARE(slider->value(), 100);
    QCOMPARE(m_fixture.module()->overlay()->maskAlpha(), 155);
    QCOMPARE(slider->toolTip(), QString(" 39% "));
    QCOMPARE(CropOverlayOpacitySlider::savedOpacity(), 100);
    ZYX_zox2::setSettingsValue("CropOverlayOpacity", "not a number");
    QCOMPARE(CropOverlayOpacitySlider::savedOpacity(), 100);
}
