// The language manager, and the catalogues against the program's texts as the sources hold them.

#include <languageSupport/languageManager.h>
#include <utilsDll/settings.h>

#include <QFontDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace ZYX_zox2;

namespace {

struct Entry
{
    QString translation;
    bool finished = false;
};

// (context, source) -> translation of a Qt Linguist catalogue.
QMap<QPair<QString, QString>, Entry> readCatalogue(const QString& path)
{
    QMap<QPair<QString, QString>, Entry> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            Entry entry;
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            entry.translation = xml.readElementText();
            entry.finished = type.isEmpty() && !entry.translation.trimmed().isEmpty();
            entries.insert({context, source}, entry);
        }
    }
    return entries;
}

QSet<QString> placeholders(const QString& text)
{
    QSet<QString> found;
    auto it = QRegularExpression(QStringLiteral("%[1-9]")).globalMatch(text);
    while (it.hasNext())
        found.insert(it.next().captured());
    return found;
}

QString sourceDir()
{
    return qEnvironmentVariable("ZYX_TEST_SOURCE_DIR");
}

} // namespace

class TestLanguageSupport : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        CSettings().remove(QStringLiteral("ZyxAppLanguage"));
    }

    void offersTheFourCatalogues()
    {
        CLanguageManager* languages = CLanguageManager::instance();
        QCOMPARE(languages->langCount(), 0);
        languages->loadLanguages();
        languages->loadLanguages();
        QCOMPARE(languages->langCount(), 4);
        const QStandardItemModel* model = languages->model();
        QCOMPARE(model->rowCount(), 4);
        const QList<QStringList> rows{{"Deutsch", "1031", ":/translations/zyx_de.qm", "de"},
                                      {"English", "1033", ":/translations/zyx_en.qm", "en"},
                                      {"Français", "1036", ":/translations/zyx_fr.qm", "fr"},
                                      {"日本語", "1041", ":/translations/zyx_ja.qm", "ja"}};
        for (int row = 0; row < rows.size(); ++row)
            for (int column = 0; column < 4; ++column)
                QCOMPARE(model->index(row, column).data().toString(), rows[row][column]);
        // Qt's own catalogues sit beside them but are no languages of their own.
        QVERIFY(QFile::exists(QStringLiteral(":/translations/qt_ja.qm")));
    }

    void storedNumberNamesTheLanguage_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("abbreviation");
        QTest::addColumn<QString>("settingsAbbreviation");
        QTest::newRow("first start") << QVariant() << 1 << "en" << "en";
        QTest::newRow("German") << QVariant(1031u) << 0 << "de" << "de";
        QTest::newRow("Japanese") << QVariant(1041u) << 3 << "ja" << "ja";
        QTest::newRow("a language without catalogue") << QVariant(2052u) << -1 << "" << "en";
        QTest::newRow("not a number") << QVariant(QStringLiteral("French")) << 1 << "en" << "en";
    }

    void storedNumberNamesTheLanguage()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, index);
        QFETCH(QString, abbreviation);
        QFETCH(QString, settingsAbbreviation);
        if (stored.isValid())
            setSettingsValue(QStringLiteral("ZyxAppLanguage"), stored);
        CLanguageManager* languages = CLanguageManager::instance();
        languages->loadLanguages();
        QCOMPARE(languages->currentLanguageIndex(), index);
        QCOMPARE(languages->currentLanguageAbbrv(), abbreviation);
        QCOMPARE(languages->settingsAbbrv(), settingsAbbreviation);
    }

    void changeStoresOnlyANewLanguage()
    {
        CLanguageManager* languages = CLanguageManager::instance();
        languages->loadLanguages();
        QSignalSpy changed(languages, &CLanguageManager::languageChanged);
        QVERIFY(!languages->changeLanguage(1));
        QVERIFY(!CSettings().contains(QStringLiteral("ZyxAppLanguage")));
        QVERIFY(languages->changeLanguage(2));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(languages->currentLanguageNumber(), 1036u);
        QVERIFY(!languages->changeLanguage(2));
        QVERIFY(!languages->changeLanguage(-1));
        QVERIFY(!languages->changeLanguage(4));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(languages->currentLanguageNumber(), 1036u);
    }

    void japaneseHasAFont()
    {
        const QStringList families = QFontDatabase().families(QFontDatabase::Japanese);
        QVERIFY2(!families.isEmpty(), "no font with Japanese glyphs: install fonts-noto-cjk");
        QVERIFY(QFontMetrics(QFont(families.first())).inFontUcs4(U'語'));
    }

    // Every text the sources mark for translation is in every catalogue, finished, and keeps the
    // source's placeholders.
    void everyTextIsTranslated()
    {
        QTemporaryDir dir;
        // The program's sources, scanned as the update script scans them.
        const QString scanned = dir.filePath(QStringLiteral("sources.ts"));
        QProcess lupdate;
        lupdate.setWorkingDirectory(sourceDir());
        lupdate.start(QStringLiteral(ZYX_LUPDATE),
                      {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                       QStringLiteral("-extensions"), QStringLiteral("cpp,h,ui"), QStringLiteral("RorezaVuzar"),
                       QStringLiteral("modules"), QStringLiteral("platform"), QStringLiteral("installer"), QStringLiteral("zorozor"), QStringLiteral("-ts"), scanned});
        QVERIFY(lupdate.waitForFinished(60000));
        QCOMPARE(lupdate.exitCode(), 0);
        const auto texts = readCatalogue(scanned);
        QVERIFY2(texts.size() > 30, "the sources hold the program's texts");
        QVERIFY(texts.contains({QStringLiteral("CLanguageManager"), QStringLiteral("language name")}));
        for (const char* language : {"en", "de", "fr", "ja"}) {
            const QString path =
                sourceDir() + QStringLiteral("/resources/translations/zyx_%1.ts").arg(QLatin1String(language));
            const auto catalogue = readCatalogue(path);
            QStringList missing;
            for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
                const auto entry = catalogue.constFind(it.key());
                const QString where = QStringLiteral("[%1] %2").arg(it.key().first, it.key().second);
                if (entry == catalogue.cend() || !entry->finished)
                    missing << where;
                else if (!placeholders(entry->translation).contains(placeholders(it.key().second)))
                    missing << where + QStringLiteral(" (placeholders)");
            }
            QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("%1 lacks (run tools/update-translations.sh):\n%2")
                                                        .arg(path, missing.join(QLatin1Char('\n')))));
        }
    }

    // Last: it installs translators for the rest of the process.
    void japaneseStartInstallsBothCatalogues()
    {
        setSettingsValue(QStringLiteral("ZyxAppLanguage"), 1041u);
        CLanguageManager::instance()->loadLanguageForApp();
        QCOMPARE(QLocale().name(), QStringLiteral("ja_JP"));
        // Looked up through variables, so that the catalogue tools take none of these for texts of the
        // program.
        const auto translated = [](const char* context, const char* text) {
            return QCoreApplication::translate(context, text);
        };
        QCOMPARE(translated("ZYX_NAMESPACE::CMessageBox", "Don't save"), QStringLiteral("保存しない"));
        QCOMPARE(translated("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
        // The error texts of the shared library too.
        QVERIFY(translated("QObject", "Unhandled exception. Program will be closed.").contains(QStringLiteral("例外")));
    }
};

QTEST_MAIN(TestLanguageSupport)
#include "tst_languageSupport.moc"
