#pragma once
// The distortion palette as the window holds it: in a correction column of the application's host, with
// a crop module beside it (whose tool a touched distortion control makes current), shown.

#include "CSettingsWidget.h"
#include "DistortionCorrection.h"
#include "DistortionSettings.h"
#include "paletteTestSupport.h"
#include "testCorrectionModule.h"

#include <QGraphicsScene>
#include <QScopedPointer>
#include <QTest>

class CDistortionColumn
{
public:
    // Adds the modules to the host and shows the column; false when it is not shown.
    bool show()
    {
        host()->initialize(&m_before, &m_after);
        host()->addCorrectionModule(ICorrectionModuleInterfacePtr(new CDistortionCorrection(0)));
        host()->addCorrectionModule(ICorrectionModuleInterfacePtr(new CTestCorrectionModule("Crop", 5, nullptr)));
        m_column.reset(new CSettingsWidget);
        m_column->addCorrectionModules(host()->correctionModules(), host());
        m_column->resize(300, 900);
        m_column->show();
        return QTest::qWaitForWindowExposed(m_column.data());
    }

    CSettingsWidget* widget() const { return m_column.data(); }
    CDistortionSettings* palette() const { return child<CDistortionSettings>(m_column.data(), "DistortionSettings"); }

private:
    QGraphicsScene m_before;
    QGraphicsScene m_after;
    QScopedPointer<CSettingsWidget> m_column;
};
