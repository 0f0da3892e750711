// The update check against a real SOAP server on 127.0.0.1: what is sent, what the user sees for
// each kind of answer, the once-a-day rule and the update dialog driven by key and mouse events.

#include "checkForUpdateDialog.h"
#include "checkForUpdateManager.h"
#include "checkForUpdatesService.h"
#include "testHttpServer.h"

#include "baseDialogs/messageBox.h"
#include "languageSupport/languageManager.h"
#include "utilsDll/settings.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDomDocument>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTimer>

namespace {

// The addresses of the links of a document, in order.
QStringList linksOf(const QTextDocument* document)
{
    QStringList links;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor())
                links << it.fragment().charFormat().anchorHref();
    return links;
}

// The answer of the operation the update check calls.
const auto findUpdateAnswer = &CTestHttpServer::findUpdateWithNotesAnswer;

// Text of the argument elements of the request's method element, by name.
QMap<QString, QString> requestArguments(const QByteArray& body, QString* methodName)
{
    QDomDocument document;
    document.setContent(body, true);
    const QDomElement method = document.documentElement().firstChildElement().firstChildElement();
    *methodName = method.namespaceURI() + QLatin1Char('#') + method.localName();
    QMap<QString, QString> arguments;
    QStringList order;
    for (QDomElement e = method.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        arguments.insert(e.localName(), e.text());
        order << e.localName() + (e.namespaceURI().isEmpty() ? QString() : QStringLiteral("(ns)"));
    }
    arguments.insert(QStringLiteral("#order"), order.join(QLatin1Char(',')));
    return arguments;
}

// What came up while the check ran: the update dialog or a message box, with its text. The window
// is closed with a real key press (Escape or Return) or a click on "Update".
// A message box's text as the user reads it: laid out when Qt takes it for markup.
QString readText(const QMessageBox* box)
{
    const QString text = box->text();
    if (box->textFormat() == Qt::PlainText || (box->textFormat() == Qt::AutoText && !Qt::mightBeRichText(text)))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

struct SSeenWindow
{
    QString kind; // "dialog", "critical", "information" or empty
    QString text;
};

class CWindowWatcher : public QObject
{
public:
    enum EAnswer { ePressEscape, eClickUpdate, eClickRemindLater };
    explicit CWindowWatcher(EAnswer answer)
        : m_answer(answer)
    {
        connect(&m_timer, &QTimer::timeout, this, &CWindowWatcher::poll);
        m_timer.start(20);
    }
    SSeenWindow seen;

private:
    void poll()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible())
                continue;
            if (auto* dialog = qobject_cast<CCheckForUpdateDialog*>(w)) {
                seen = {QStringLiteral("dialog"), dialog->ui.description->toPlainText()};
                if (m_answer == eClickUpdate)
                    QTest::mouseClick(dialog->ui.pbUpdate, Qt::LeftButton);
                else if (m_answer == eClickRemindLater)
                    QTest::mouseClick(dialog->ui.pbRemindMeLater, Qt::LeftButton);
                else
                    QTest::keyClick(dialog, Qt::Key_Escape);
                return;
            }
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                seen = {box->icon() == QMessageBox::Critical ? QStringLiteral("critical") : QStringLiteral("information"),
                        readText(box)};
                QTest::keyClick(box, Qt::Key_Return);
                return;
            }
        }
    }
    QTimer m_timer;
    EAnswer m_answer;
};

class CUrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

} // namespace

class TestCheckForUpdate : public QObject
{
    Q_OBJECT

private:
    CTestHttpServer m_server;
    CUrlCatcher m_urls;
    QWidget m_window;

    void resetSettings()
    {
        ZYX_zox2::CSettings settings;
        settings.remove(QStringLiteral("CheckForUpdate"));
        settings.setValue(QStringLiteral("CheckForUpdate/ServiceAddress"), m_server.baseAddress());
        m_server.clearRequests();
        m_urls.opened.clear();
    }
    static QDateTime lastCheckDate()
    {
        ZYX_zox2::CSettings settings;
        return settings.value(QStringLiteral("CheckForUpdate/lastCheckDate")).toDateTime();
    }
    // Runs one check that asks the server, and waits for its answer: false when none came within 10 s, the
    // test's failure (a local server answers at once).
    bool runCheck(bool force, SSeenWindow* seen = nullptr, CWindowWatcher::EAnswer answer = CWindowWatcher::ePressEscape)
    {
        CCheckForUpdateManager manager(&m_window);
        CWindowWatcher watcher(answer);
        QSignalSpy completed(&manager, &CCheckForUpdateManager::checkForUpdateRequestCompleted);
        force ? manager.onForceCheckForUpdate() : manager.onCheckForUpdate();
        if (!completed.wait(10000))
            return false;
        QTest::qWait(100);
        if (seen)
            *seen = watcher.seen;
        return true;
    }
    // An automatic check the rules hold back: it asks nothing, so no answer comes (a local server's would
    // come within a second).
    bool checkHeldBack()
    {
        CCheckForUpdateManager manager(&m_window);
        QSignalSpy completed(&manager, &CCheckForUpdateManager::checkForUpdateRequestCompleted);
        manager.onCheckForUpdate();
        return !completed.wait(1000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        ZYX_zox2::CLanguageManager::instance()->loadLanguages();
        ZYX_zox2::CMessageBox::setShowWithoutDisplay(true);
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_urls, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_urls, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_urls, "open");
        m_window.resize(400, 300);
        m_window.show();
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }

    // A forced check per interface language: the request names the language (Japanese as "jp"),
    // and the release notes in that language reach the dialog intact.
    void newVersionWithNotesPerLanguage_data()
    {
        QTest::addColumn<uint>("languageNumber");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("notes");
        QTest::newRow("English") << 1033u << "en" << "Faster previews.\nNew lens profiles.";
        QTest::newRow("German") << 1031u << "de" << QString::fromUtf8("Schnellere Vorschau.\nNeue Objektivprofile für Weitwinkel.");
        QTest::newRow("French") << 1036u << "fr" << QString::fromUtf8("Aperçus plus rapides.\nNouveaux profils d’objectifs.");
        QTest::newRow("Japanese") << 1041u << "jp" << QString::fromUtf8("プレビューが速くなりました。\n新しいレンズプロファイル。");
    }
    void newVersionWithNotesPerLanguage()
    {
        QFETCH(uint, languageNumber);
        QFETCH(QString, locale);
        QFETCH(QString, notes);
        resetSettings();
        ZYX_zox2::CLanguageManager::instance()->setCurrentLanguageNumber(languageNumber);
        m_server.setHandler([&](const CTestHttpServer::Request&) {
            CTestHttpServer::Response reply;
            reply.body = findUpdateAnswer("NoError", QStringLiteral("2.6.0"), QStringLiteral("https://example.org/zox2.tar.gz"), notes);
            return reply;
        });
        SSeenWindow seen;
        QVERIFY(runCheck(true, &seen, CWindowWatcher::eClickUpdate));
        QCOMPARE(seen.kind, QStringLiteral("dialog"));
        QCOMPARE(seen.text, notes);
        QCOMPARE(m_urls.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/zox2.tar.gz"))});

        QCOMPARE(m_server.requests().size(), 1);
        const CTestHttpServer::Request& request = m_server.requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QByteArray("/CheckForUpdates/WSCheckForUpdates.asmx"));
        QCOMPARE(request.headers.value("soapaction"),
                 QByteArray("\"http://updates.zyxlabs.com/CheckForUpdates/FindUpdateWithNotes\""));
        QString method;
        const QMap<QString, QString> arguments = requestArguments(request.body, &method);
        QCOMPARE(method, QStringLiteral("http://updates.zyxlabs.com/CheckForUpdates#FindUpdateWithNotes"));
        QCOMPARE(arguments.value("#order"), QStringLiteral("locale,product,platform,version"));
        QCOMPARE(arguments.value("locale"), locale);
        QCOMPARE(arguments.value("product"), QStringLiteral("Zyx Orthix 2"));
        QCOMPARE(arguments.value("platform"), QStringLiteral("Linux"));
        QCOMPARE(arguments.value("version"), QStringLiteral("2.5.74.0"));
        ZYX_zox2::CLanguageManager::instance()->setCurrentLanguageNumber(1033);
    }

    // What a forced and an automatic check show for each kind of answer; every completed check,
    // a failed one included, records its time so the daily rule goes on.
    void answers_data()
    {
        QTest::addColumn<int>("kind"); // 0 no update, 1 fault, 2 garbage, 3 server down, 4 no answer, 5 unsafe URL, 6 empty notes, 7 fault with markup
        QTest::addColumn<bool>("force");
        QTest::addColumn<QString>("seenKind");
        QTest::addColumn<QString>("seenText");
        const QString latest = QStringLiteral("You are using the latest version of Zyx Orthix 2.");
        QTest::newRow("no update, forced") << 0 << true << "information" << latest;
        QTest::newRow("no update, automatic") << 0 << false << "" << "";
        QTest::newRow("fault, forced") << 1 << true << "critical" << "The check for updates failed: Service is closed for maintenance.";
        QTest::newRow("fault, automatic") << 1 << false << "" << "";
        // A server's words are shown as the characters they are, not laid out as markup.
        QTest::newRow("fault with markup, forced") << 7 << true << "critical"
                                                   << "The check for updates failed: <b>down</b> & <i>out</i>.";
        QTest::newRow("garbage, forced") << 2 << true << "critical" << "The check for updates failed: ";
        QTest::newRow("server down, forced") << 3 << true << "critical" << "The check for updates failed: Connection refused.";
        QTest::newRow("server down, automatic") << 3 << false << "" << "";
        QTest::newRow("no answer, forced") << 4 << true << "critical" << "The check for updates failed: ";
        QTest::newRow("download address not on the web") << 5 << true << "information" << latest;
        QTest::newRow("new version, automatic, empty notes") << 6 << false << "dialog" << "";
    }
    void answers()
    {
        QFETCH(int, kind);
        QFETCH(bool, force);
        QFETCH(QString, seenKind);
        QFETCH(QString, seenText);
        resetSettings();
        m_server.setHandler([kind](const CTestHttpServer::Request&) {
            CTestHttpServer::Response reply;
            if (kind == 0)
                reply.body = findUpdateAnswer("NoUpdateFound", QString(), QString(), QString());
            else if (kind == 1)
                reply = CTestHttpServer::soapFault(QStringLiteral("Service is closed for maintenance"));
            else if (kind == 7)
                reply = CTestHttpServer::soapFault(QStringLiteral("<b>down</b> & <i>out</i>"));
            else if (kind == 2)
                reply.raw = "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n<<garbage";
            else if (kind == 4)
                reply.silent = true;
            else if (kind == 5)
                reply.body = findUpdateAnswer("NoError", QStringLiteral("9.0"), QStringLiteral("file:///etc/passwd"), QStringLiteral("x"));
            else
                reply.body = findUpdateAnswer("NoError", QStringLiteral("2.6.0"), QStringLiteral("https://example.org/z"), QString());
            return reply;
        });
        if (kind == 3) {
            // A port nobody listens on.
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            const quint16 port = closed.serverPort();
            closed.close();
            ZYX_zox2::CSettings().setValue(QStringLiteral("CheckForUpdate/ServiceAddress"),
                                           QStringLiteral("http://127.0.0.1:%1").arg(port));
        }
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        SSeenWindow seen;
        if (kind == 4) {
            // A server that never answers: the transport gives up with a fault (a short time-out
            // stands in for the long one of real use).
            CSoapHttpTransport transport;
            transport.setTimeout(300);
            QSignalSpy ready(&transport, &CSoapHttpTransport::responseReady);
            CheckForUpdatesService::submit(transport, CheckForUpdatesService::findUpdate("p", "Linux", "1"));
            QVERIFY(ready.wait(5000));
            QVERIFY(transport.getResponse().isFault());
            QVERIFY(!transport.getResponse().faultString().isEmpty());
            return;
        }
        QVERIFY(runCheck(force, &seen));
        QCOMPARE(seen.kind, seenKind);
        if (seenText.endsWith(QLatin1String(": ")))
            QVERIFY2(seen.text.startsWith(seenText) && seen.text.size() > seenText.size(), qPrintable(seen.text));
        else
            QCOMPARE(seen.text, seenText);
        QVERIFY(lastCheckDate() >= before);
        QVERIFY(m_urls.opened.isEmpty());
    }

    // An answer larger than a SOAP answer can be is refused while it comes in, and the user is told;
    // one just within the bound is read.
    void answerBound_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("announced");
        QTest::addColumn<QString>("seenKind");
        QTest::addColumn<QString>("seenText");
        const qint64 bound = CSoapHttpTransport::kDefaultMaxAnswerBytes;
        const QString refused = QStringLiteral("The check for updates failed: The server’s answer is larger than %1 bytes "
                                               "and was refused.").arg(bound);
        QTest::newRow("2 GiB announced") << (qint64(2) << 30) << true << "critical" << refused;
        QTest::newRow("2 GiB streamed without a length") << (qint64(2) << 30) << false << "critical" << refused;
        QTest::newRow("one byte past the bound") << bound + 1 << false << "critical" << refused;
        QTest::newRow("at the bound") << bound << true << "information"
                                      << "You are using the latest version of Zyx Orthix 2.";
    }
    void answerBound()
    {
        QFETCH(qint64, size);
        QFETCH(bool, announced);
        QFETCH(QString, seenKind);
        QFETCH(QString, seenText);
        resetSettings();
        // A real answer padded with white space to the size, or, past twice the bound, white space
        // without end.
        const QByteArray answer = findUpdateAnswer("NoUpdateFound", QString(), QString(), QString());
        CTestHttpServer hostile;
        QVERIFY(hostile.listen());
        CTestHttpServer::Response response;
        response.contentType = "text/xml; charset=utf-8";
        response.body = size > 2 * CSoapHttpTransport::kDefaultMaxAnswerBytes
                            ? QByteArray(4096, ' ')
                            : answer + QByteArray(int(size - answer.size()), ' ');
        response.repeatTo = size;
        response.announceLength = announced;
        hostile.setResponse("/CheckForUpdates/WSCheckForUpdates.asmx", response);
        ZYX_zox2::CSettings().setValue(QStringLiteral("CheckForUpdate/ServiceAddress"), hostile.url(QString()).toString());
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        SSeenWindow seen;
        QVERIFY(runCheck(true, &seen));
        QCOMPARE(seen.kind, seenKind);
        QCOMPARE(seen.text, seenText);
        QVERIFY(lastCheckDate() >= before);
        // Refused on the way: the server got to send only a little more than the bound.
        QVERIFY(hostile.bytesSent("/CheckForUpdates/WSCheckForUpdates.asmx") < 64 * 1024 * 1024);
    }

    // The once-a-day rule and the user's choice.
    void dailyRule()
    {
        m_server.setHandler([](const CTestHttpServer::Request&) {
            CTestHttpServer::Response reply;
            reply.body = findUpdateAnswer("NoUpdateFound", QString(), QString(), QString());
            return reply;
        });
        // First automatic check: sends at once.
        resetSettings();
        QVERIFY(runCheck(false));
        QCOMPARE(m_server.requests().size(), 1);
        // Minutes later: nothing.
        QVERIFY(checkHeldBack());
        QCOMPARE(m_server.requests().size(), 1);
        // A forced check always sends.
        QVERIFY(runCheck(true));
        QCOMPARE(m_server.requests().size(), 2);
        // A day after the last check: sends again.
        ZYX_zox2::CSettings().setValue(QStringLiteral("CheckForUpdate/lastCheckDate"),
                                       QDateTime::currentDateTime().addDays(-1).addSecs(-5));
        QVERIFY(runCheck(false));
        QCOMPARE(m_server.requests().size(), 3);
        // Turned off: automatic checks never send, forced ones do.
        CCheckForUpdateManager::setAutoCheck(false);
        QVERIFY(!CCheckForUpdateManager::isAutoCheck());
        ZYX_zox2::CSettings().remove(QStringLiteral("CheckForUpdate/lastCheckDate"));
        QVERIFY(checkHeldBack());
        QCOMPARE(m_server.requests().size(), 3);
        QVERIFY(runCheck(true));
        QCOMPARE(m_server.requests().size(), 4);
    }

    // A cancelled check shows nothing and records nothing; the transport is free for the next one.
    void cancel()
    {
        resetSettings();
        m_server.setHandler([](const CTestHttpServer::Request&) {
            CTestHttpServer::Response reply;
            reply.silent = true;
            return reply;
        });
        CCheckForUpdateManager manager(&m_window);
        QSignalSpy completed(&manager, &CCheckForUpdateManager::checkForUpdateRequestCompleted);
        manager.onForceCheckForUpdate();
        QVERIFY(m_server.waitForRequests(1));
        const QDateTime written = lastCheckDate();
        manager.onCancelCheckForUpdate();
        QTest::qWait(200);
        QCOMPARE(completed.count(), 0);
        QCOMPARE(lastCheckDate(), written);

        m_server.setHandler([](const CTestHttpServer::Request&) {
            CTestHttpServer::Response reply;
            reply.body = findUpdateAnswer("NoUpdateFound", QString(), QString(), QString());
            return reply;
        });
        CWindowWatcher watcher(CWindowWatcher::ePressEscape);
        manager.onForceCheckForUpdate();
        QVERIFY(completed.wait(5000));
        QTRY_COMPARE(watcher.seen.kind, QStringLiteral("information"));
    }

    // The dialog: fixed size, texts, the server's rich notes laid out (paragraphs, emphasis, lists,
    // links), focus on "Update"; "Remind me later" and the close box reject.
    void dialog()
    {
        const QString notes = QStringLiteral("<p><b>Faster</b> previews.</p><ul><li>New <i>lens</i> profiles</li></ul>"
                                             "<p>See <a href=\"https://example.org/notes?a=1&amp;b=2\">the notes</a>.</p>");
        CCheckForUpdateDialog dialog(&m_window, notes, QStringLiteral("2.6"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.size(), QSize(550, 340));
        QCOMPARE(dialog.objectName(), QStringLiteral("CheckForUpdateDialog"));
        QCOMPARE(dialog.ui.topLabel->text(), QStringLiteral("A NEW UPDATE IS AVAILABLE"));
        QTextDocument* document = dialog.ui.description->document();
        QCOMPARE(document->toPlainText(), QStringLiteral("Faster previews.\nNew lens profiles\nSee the notes."));
        QCOMPARE(linksOf(document), QStringList{QStringLiteral("https://example.org/notes?a=1&b=2")});
        QVERIFY(document->begin().begin().fragment().charFormat().fontWeight() > QFont::Normal);
        QVERIFY(document->begin().next().textList());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.ui.pbUpdate));
        QTest::mouseClick(dialog.ui.pbRemindMeLater, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));

        dialog.show();
        dialog.close();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // Notes a hostile server sends: no image, script, style, table or frame reaches the document, links
    // lead only to web addresses, and the text around the refused mark-up reads as written.
    void hostileNotes_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("links");
        QTest::newRow("plain notes with an address")
            << "See https://example.org/notes?a=1&b=2 \"or\" mail.\n1 < 2" << "See https://example.org/notes?a=1&b=2 \"or\" mail.\n1 < 2"
            << QStringList{QStringLiteral("https://example.org/notes?a=1&b=2")};
        QTest::newRow("script") << "<p>Hi</p><script>document.write('<b>x</b>')</script><p>there</p>" << "Hi\nthere"
                                << QStringList();
        QTest::newRow("remote and local images")
            << "<p>A<img src=\"https://evil.example/x.png\">B<img src='file:///etc/hosts'/></p>" << "AB" << QStringList();
        QTest::newRow("style sheet and style attribute")
            << "<style>p { font-size: 90px }</style><p style=\"font-size:90px; color:red\">Big</p>" << "Big" << QStringList();
        QTest::newRow("script and file links")
            << "<p><a href=\"javascript:alert(1)\">a</a> <a href=' file:///etc/passwd'>b</a> <a href=data:text/html,x>c</a></p>"
            << "a b c" << QStringList();
        QTest::newRow("event handler attribute") << "<b onmouseover=\"x()\" class=y>bold</b>" << "bold" << QStringList();
        QTest::newRow("stray brackets and ampersands") << "<p>1 < 2 & 3 > 2 &amp; &bogus; &#169;</p>"
                                                       << QString::fromUtf8("1 < 2 & 3 > 2 & &bogus; ©") << QStringList();
        QTest::newRow("unclosed comment") << "<p>a</p><!-- <img src=x>" << "a" << QStringList();
        QTest::newRow("frame and table")
            << "<p>Notes</p><iframe src=\"https://evil.example\"></iframe><table><tr><td>cell</td></tr></table>"
            << "Notes\ncell" << QStringList();
        QTest::newRow("quoted tag in address") << "<p><a href='https://example.org/\"><img src=x>'>t</a></p>" << "t"
                                               << QStringList();
        QTest::newRow("unterminated tag") << "<p>ok</p><a href=\"https://example.org" << "ok\n<a href=\"https://example.org"
                                          << QStringList();
    }

    void hostileNotes()
    {
        QFETCH(QString, notes);
        QFETCH(QString, text);
        QFETCH(QStringList, links);
        CCheckForUpdateDialog dialog(&m_window, notes, QStringLiteral("2.6"));
        QTextDocument* document = dialog.ui.description->document();
        QCOMPARE(document->toPlainText().trimmed(), text);
        QCOMPARE(linksOf(document), links);
        QCOMPARE(document->rootFrame()->childFrames().size(), 0);
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                QVERIFY(!format.isImageFormat());
                QVERIFY(format.foreground().color() != QColor(Qt::red));
                QVERIFY(format.fontPointSize() < 40 && format.property(QTextFormat::FontPixelSize).toInt() < 40);
            }
    }
};

QTEST_MAIN(TestCheckForUpdate)
#include "tst_checkForUpdate.moc"
