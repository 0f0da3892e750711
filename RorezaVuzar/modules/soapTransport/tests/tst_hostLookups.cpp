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
        // Lookups answered from Qt's host cache never reach the resolver's threads, so each name is
        // new: "localhost" spelled in other cases, which the hosts file answers on any machine.
        const QString name = QStringLiteral("localhost");
        int spelling = 0;
        const auto nextName = [&] {
            QString spelled = name;
            const int bits = ++spelling;
            for (int i = 0; i < spelled.size(); ++i)
                if (bits & (1 << i))
                    spelled[i] = spelled[i].toUpper();
            return spelled;
        };

        QObject context;
        int answered = 0;
        int failed = 0;
        constexpr int kRounds = 20;
        constexpr int kLookups = 16;
        for (int round = 1; round <= kRounds; ++round) {
            for (int i = 0; i < kLookups; ++i) {
                HostLookups::resolve(QUrl(QStringLiteral("http://%1:1/").arg(nextName())), &context,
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
