// Host-name lookups answered across the ends of the event loop.

#include "hostLookups.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <QUrl>

class TestHostLookups : public QObject
{
    Q_OBJECT

private slots:
    // Qt deletes its own carriers of lookup answers when the loop's end is announced; a lookup that
    // answered at that moment crashed the program as it closed. Every lookup answers before the end.
    void everyLookupAnswersBeforeTheLoopEnds()
    {
        // The first round's lookup goes to the resolver's threads, the later ones are answered from Qt's
        // host cache: both hand their answer over through Qt's carrier.
        QObject context;
        int answered = 0;
        int failed = 0;
        constexpr int kRounds = 20;
        constexpr int kLookups = 16;
        for (int round = 1; round <= kRounds; ++round) {
            for (int i = 0; i < kLookups; ++i) {
                HostLookups::resolve(QUrl(QStringLiteral("http://localhost:1/")), &context,
                                     [&](const QString& error) {
                                         ++answered;
                                         failed += error.isEmpty() ? 0 : 1;
                                     });
            }
            QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
            QCoreApplication::exec();
            QCOMPARE(answered, round * kLookups);
        }
        QCOMPARE(failed, 0);
    }

    // After the program's network work has ended, a lookup answers at once with the reason.
    void lookupsAfterTheEndAnswerThatTheProgramCloses()
    {
        HostLookups::end();
        QObject context;
        QString error;
        HostLookups::resolve(QUrl(QStringLiteral("http://localhost:1/")), &context,
                             [&](const QString& reason) { error = reason; });
        QTRY_COMPARE(error, QStringLiteral("The program is closing."));
    }
};

QTEST_GUILESS_MAIN(TestHostLookups)

#include "tst_hostLookups.moc"
