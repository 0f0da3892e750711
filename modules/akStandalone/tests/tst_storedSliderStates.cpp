// Slider states an earlier build stored, read by this one: the main window's UI state as its undo steps
// keep it, and a snapshot file. Each slider keeps its state under a key of its own; a key changed or
// shared leaves a slider without its value, or with another's.

#include "documentWindowCase.h"
#include "windowTestDriver.h"

#include "CSlider.h"
#include "IProcessEngine.h"
#include "mainWindow.h"

#include "utilsDll/dataLocations.h"

#include <QFile>
#include <QToolButton>
#include <QtTest>

namespace {

// Each slider's value in the stored states: none at its default, no two alike.
const struct {
    const char* slider;
    int value;
} kStored[] = {
    {"sliderUpDown", 40},
    {"sliderLeftRight", -30},
    {"sliderHorizontalVerticalRatio", 25},
    {"keystoningSliderIntensity", 60},
    {"angleSlider", 35},
    {"sliderHIntensity", 120},
    {"sliderVIntensity", 30},
    {"sliderIntensity", 90},
    {"manualDistorsionIntensity", 70},
    {"autoDistorsionIntensity", 80},
};

QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(ZYX_STORED_STATES_DIR "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

CSlider* slider(const char* name)
{
    return mainWindow()->findChild<CSlider*>(QLatin1String(name));
}

} // namespace

class TestStoredSliderStates : public CDocumentWindowCase
{
    Q_OBJECT

private slots:
    void initTestCase() { CDocumentWindowCase::initTestCase(); }

    // The main window's UI state, as an undo step keeps it, sets each slider to its own value.
    void windowStateOpens_data()
    {
        QTest::addColumn<QString>("slider");
        QTest::addColumn<int>("value");
        for (const auto& stored : kStored)
            QTest::newRow(stored.slider) << QString::fromLatin1(stored.slider) << stored.value;
    }
    void windowStateOpens()
    {
        QFETCH(QString, slider);
        QFETCH(int, value);
        const QByteArray state = fixture("windowState.bin");
        QVERIFY(!state.isEmpty());
        auto* shown = mainWindow()->findChild<CSlider*>(slider);
        QVERIFY(shown);
        shown->resetToDefault();
        QVERIFY(shown->value() != value);
        mainWindow()->restoreUiState(state, false);
        QCOMPARE(shown->value(), value);
    }

    // A snapshot file recalled through the dock: the engine holds what it held, and each slider shows
    // its own value.
    void snapshotOpens()
    {
        const QByteArray snapshot = fixture("snapshot.bin");
        QVERIFY(!snapshot.isEmpty());
        QFile recall(ZYX_zox2::recallFilePath());
        QVERIFY(recall.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(recall.write(snapshot), qint64(snapshot.size()));
        recall.close();
        // The window looks for a snapshot file as a picture opens.
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        auto* button = mainWindow()->findChild<QToolButton*>(QStringLiteral("recallLastCorrection"));
        QVERIFY(button);
        QTRY_VERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(waitForIdleWindow());
        QCOMPARE(afterDictionary(), QString::fromUtf8(fixture("snapshotDictionary.txt")));
        for (const auto& stored : kStored)
            QCOMPARE(slider(stored.slider)->value(), stored.value);
    }
};

ZYX_WINDOW_TEST_MAIN(TestStoredSliderStates)

#include "tst_storedSliderStates.moc"
