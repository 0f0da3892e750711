// The performance report: user actions closed by the processing signals, ready-made timings, replaced
// actions, the report file and the task-activity file.

#include "performanceLogger.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using ZYX_zox2::CPerformanceLogger;

namespace {

// Stands in for the process engine: the same two signals, connected the way the engine connects them.
class CProcessingSignals : public QObject
{
    Q_OBJECT
signals:
    void processingStarted();
    void processingFinished();
};

// A missing file and an empty one both give an empty array.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The build number is written out here and has to follow ProductVersion::kBuildText when that
// changes.
const QByteArray kReportStart = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                                "<PerfomanceTestingReport BuildNumber=\"2.5.74.0\">\n";
const QByteArray kReportEnd = "</PerfomanceTestingReport>";

} // namespace

class TestPerformanceLogger : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    CProcessingSignals m_engine;

    QString reportPath() const { return m_folder.filePath(QStringLiteral("report.xml")); }

    // The report's entries, each ending with its end tag.
    QStringList savedEntries()
    {
        // The logger is one object for the process and keeps its entries, so each call writes and
        // returns all entries since the start.
        CPerformanceLogger::instance()->saveReport(reportPath());
        const QString report = QString::fromUtf8(readFile(reportPath()));
        QStringList entries;
        // The character class matches line breaks, which a plain dot would not, and the lazy
        // repeat stops at the first end tag so that two entries are not joined.
        QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("<Test [^\\x01]*?</Test>")).globalMatch(report);
        while (it.hasNext())
            entries << it.next().captured(0);
        return entries;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        const auto logger = CPerformanceLogger::instance();
        // Both objects live in the same thread, so the slots run inside the emit and the steps of
        // a row take effect in order.
        connect(&m_engine, &CProcessingSignals::processingStarted, logger.get(), &CPerformanceLogger::onProcessingStarted);
        connect(&m_engine, &CProcessingSignals::processingFinished, logger.get(), &CPerformanceLogger::onProcessingFiniched);
    }

    void reportWithoutEntries()
    {
        // Holds only while nothing has been recorded, so this slot must stay ahead of
        // recordedActions(): Qt Test runs the slots in the order of their declaration.
        CPerformanceLogger::instance()->saveReport(reportPath());
        QCOMPARE(readFile(reportPath()), kReportStart + kReportEnd);
    }

    // Each row drives the logger step by step and names the entries it must add, as patterns.
    void recordedActions_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        // The default QSize reports -1 for both sides, and the path is still empty.
        const QString noPicture = QStringLiteral("\n\t<Picture width=\"-1\" Height=\"-1\"></Picture>\n");
        QTest::newRow("ready-made timing, no picture yet")
            << QStringList{"add|Open|120"}
            << QStringList{QRegularExpression::escape("<Test Name=\"Open\">" + noPicture
                                                      + "\t<Result>passed</Result>\n\t<Time>120</Time>\n</Test>")};
        // Waits of 3300 ms outlast the 3000 ms settle time by a margin, so an entry that was going
        // to appear would have.
        QTest::newRow("a processing finish without a pending action adds nothing")
            << QStringList{"finished", "wait|3300"} << QStringList();
        // Flip's start closes Rotate at once as failed; only Flip goes on to the finish and gets a
        // time, whose value is left open.
        QTest::newRow("action replaced before it ended")
            << QStringList{"start|Rotate", "start|Flip", "finished", "wait|3300"}
            << QStringList{QRegularExpression::escape("<Test Name=\"Rotate\">" + noPicture
                                                      + "\t<Result>failed</Result>\n\t<Time>unknown</Time>\n</Test>"),
                           "<Test Name=\"Flip\">.*<Result>passed</Result>\n\t<Time>\\d+</Time>\n</Test>"};
        // The second finish comes 1000 ms after the first and restarts the timer, so one entry
        // appears, with a time of at least 1000.
        QTest::newRow("a second run postpones the end to its own end")
            << QStringList{"start|Keystone", "started", "finished", "wait|1000", "started", "finished", "wait|3300"}
            << QStringList{"<Test Name=\"Keystone\">.*<Result>passed</Result>\n\t<Time>(1\\d\\d\\d|[2-9]\\d\\d\\d)</Time>"};
        // The timer fires at 3000 ms with nothing noted. The second finish comes at about 3300 ms,
        // so the time has to be 3000 or more.
        QTest::newRow("a run still going when the timer fires keeps the action open")
            << QStringList{"start|Save", "finished", "started", "wait|3300", "finished", "wait|3300"}
            << QStringList{"<Test Name=\"Save\">.*<Time>(3\\d\\d\\d|[4-9]\\d\\d\\d)</Time>"};
        // Stays the last row: the picture remains set in the logger, and the rows above expect
        // none.
        QTest::newRow("picture set, markup in names escaped")
            << QStringList{"picture|/photos/A & B <1>.jpg|4000|3000", "add|Crop \"fast\"|7"}
            << QStringList{QRegularExpression::escape(
                "<Test Name=\"Crop &quot;fast&quot;\">\n\t<Picture width=\"4000\" Height=\"3000\">"
                "/photos/A &amp; B &lt;1&gt;.jpg</Picture>\n\t<Result>passed</Result>\n\t<Time>7</Time>\n</Test>")};
    }

    void recordedActions()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        const auto logger = CPerformanceLogger::instance();
        // Entries of earlier rows are still in the report; this count is where the row's own
        // entries begin.
        const int before = savedEntries().size();
        for (const QString& step : steps) {
            // Fields are separated by "|", so names and paths in the rows cannot contain one.
            const QStringList part = step.split(QLatin1Char('|'));
            const QString& verb = part.first();
            if (verb == QLatin1String("add"))
                logger->addUserAction(part.at(1), part.at(2).toInt());
            else if (verb == QLatin1String("start"))
                logger->startUserAction(part.at(1));
            else if (verb == QLatin1String("started"))
                emit m_engine.processingStarted();
            else if (verb == QLatin1String("finished"))
                emit m_engine.processingFinished();
            else if (verb == QLatin1String("wait"))
                QTest::qWait(part.at(1).toInt());
            else if (verb == QLatin1String("picture")) {
                logger->setPicturePath(part.at(1));
                logger->setPictureSize(QSize(part.at(2).toInt(), part.at(3).toInt()));
            }
        }
        const QStringList added = savedEntries().mid(before);
        // Compared first, because the loop below uses the same index for both lists.
        QCOMPARE(added.size(), expected.size());
        for (int i = 0; i < added.size(); ++i) {
            // Anchored at the start only. The dot has to match line breaks, since an entry spans
            // several lines.
            const QRegularExpression pattern(QLatin1Char('^') + expected.at(i),
                                             QRegularExpression::DotMatchesEverythingOption);
            QVERIFY2(pattern.match(added.at(i)).hasMatch(), qPrintable(added.at(i)));
        }
        // Every entry stands on its own line between the root's tags.
        const QByteArray report = readFile(reportPath());
        QVERIFY(report.startsWith(kReportStart));
        // Needs at least one entry in the file. The row that adds nothing passes because the first
        // row has already added one.
        QVERIFY(report.endsWith("</Test>\n" + kReportEnd));
    }

    void liveTimesGoToTheTaskActivityFile()
    {
        const auto logger = CPerformanceLogger::instance();
        // Serves only as a key by its address; it is stopped before it goes out of scope, as the
        // logger's destructor expects.
        QObject preview;
        logger->startObjectLiveTime(QStringLiteral("Preview"), &preview);
        QTest::qWait(20);
        logger->markObjectLiveTime(&preview, QStringLiteral(" rendered"));
        logger->stopObjectLiveTime(&preview);
        const QString path = m_folder.filePath(QStringLiteral("activity.txt"));
        logger->saveTaskActivity(path);
        const QString text = QString::fromUtf8(readFile(path));
        // The anchors allow exactly one line, so no other live time may have been recorded before.
        // The mark with its own time precedes the total.
        QVERIFY2(QRegularExpression(QStringLiteral("^Preview rendered\\((\\d+)\\) live time: (\\d+)\n$")).match(text).hasMatch(),
                 qPrintable(text));

        // A file that cannot be written is absent afterwards, not half written.
        const QString unwritable = m_folder.filePath(QStringLiteral("missing/report.xml"));
        logger->saveReport(unwritable);
        logger->saveTaskActivity(unwritable);
        QVERIFY(!QFile::exists(unwritable));
    }
};

// Supplies the application object whose event loop lets qWait() deliver the logger's timeouts.
QTEST_MAIN(TestPerformanceLogger)
#include "tst_performanceLogger.moc"
