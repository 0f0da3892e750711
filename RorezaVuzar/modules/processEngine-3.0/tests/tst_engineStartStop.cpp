/*
 * Checks how the correction engine, which the tests of this program share, is started, stopped and
 * logged. The first test stops it, starts it with a pool size from the settings and reads the
 * start call back from the recorded log, then leaves it running for later tests. The others set a
 * log level or a logger and afterwards put back or detach it.
 */
#include "baseApplication.h"
#include "correctionEngineStartStop.h"
#include "testSupport.h"
#include "utilsDll/settings.h"

#include <ZyxCorrectionEngine/Engine.h>

#include <QtTest>

class TestEngineStartStop : public QObject
{
    Q_OBJECT
private slots:
    void startsOnceWithPoolsFromSettings()
    {
        CRecordingLogger* logger = CRecordingLogger::install();
        CBaseApplication::releaseEngine();
        CBaseApplication::releaseEngine(); // a second stop does nothing
        QVERIFY(!Zyx::Engine::IsInitialized());

        // The setting counts units of 2^20 bytes: 4096 shows up in the logged call as 4096 << 20.
        // It has to be stored while the engine is down, since a running engine is not initialized
        // again.
        ZYX_zox2::setSettingsValue("ZyxTitlePoolMaxRAM64", 4096);
        logger->clear();
        CBaseApplication::initializeEngine();
        QVERIFY(Zyx::Engine::IsInitialized());
        QVERIFY(logger->contains(
            "Enter LibCorrectionClientInitialize(2U,4096 << 20,2048 << 20, stdGrainDataPath, false);"));
        QVERIFY(logger->contains(
            "Exit LibCorrectionClientInitialize(2U,4096 << 20,2048 << 20, stdGrainDataPath, false);"));
        QCOMPARE(Zyx::Engine::RegisteredCorrections(), (std::vector<std::string>{"Distortion", "Keystoning"}));

        // Without emptying the record, the lines of the first start would still be found below.
        logger->clear();
        CBaseApplication::initializeEngine();
        QVERIFY(!logger->contains("LibCorrectionClientInitialize"));

        CBaseApplication::releaseEngine();
        QVERIFY(!Zyx::Engine::IsInitialized());
        // The key goes before the last start, so later tests do not inherit the 4096.
        ZYX_zox2::CSettings().remove("ZyxTitlePoolMaxRAM64");
        CBaseApplication::initializeEngine(); // the engine stays up for the tests that follow
    }

    void logLevels_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("level");
        QTest::newRow("A") << "A" << 0;
        QTest::newRow("D") << "D" << 1;
        QTest::newRow("info") << "info" << 2;
        QTest::newRow("warning") << "warning" << 3;
        QTest::newRow("E") << "E" << 4;
        // F shares level 4 with E; X, which is no listed level, ends at 0 like A.
        QTest::newRow("F") << "F" << 4;
        QTest::newRow("X") << "X" << 0;
    }
    void logLevels()
    {
        QFETCH(QString, setting);
        QFETCH(int, level);
        const QString previous = ZYX_zox2::getLogLevel();
        ZYX_zox2::setLogLevel(setting);
        CELogger logger;
        QCOMPARE(int(logger.minimumLevel()), level);
        ZYX_zox2::setLogLevel(previous);
    }

    void engineLinesReachTheLogger()
    {
        CRecordingLogger* recorder = CRecordingLogger::install();
        recorder->clear();
        installEngineLogger();
        Zyx::Log("Agent", Zyx::kLogLevelError, "made %d targets", 3);
        QVERIFY(recorder->contains("CELog Agent made 3 targets"));
        Zyx::SetCurrentLogger(static_cast<Zyx::ILogger*>(nullptr));
    }
};

QObject* createEngineStartStopTest()
{
    return new TestEngineStartStop;
}

#include "tst_engineStartStop.moc"
