// The language manager, and the catalogues against the program's texts as the sources hold them.

#include "shownLanguage.h"

#include <languageSupport/languageManager.h>
#include <utilsDll/interfaceHelpers.h>
#include <utilsDll/settings.h>

#include <QAction>
#include <QDirIterator>
#include <QFontDatabase>
#include <QKeySequence>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

using namespace ZYX_zox2;

namespace {

struct Entry
{
    QString translation;
    QStringList forms; // the counted forms of a text with %n
    bool finished = false;

    // Every text the user may read: the counted forms, or the one translation.
    QStringList texts() const { return forms.isEmpty() ? QStringList{translation} : forms; }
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
            while (!(xml.readNext() == QXmlStreamReader::EndElement && xml.name() == QLatin1String("translation"))
                   && !xml.atEnd()) {
                if (xml.isCharacters())
                    entry.translation += xml.text();
                else if (xml.isStartElement() && xml.name() == QLatin1String("numerusform"))
                    entry.forms << xml.readElementText();
            }
            entry.finished = type.isEmpty();
            for (const QString& text : entry.texts())
                entry.finished = entry.finished && !text.trimmed().isEmpty();
            entries.insert({context, source}, entry);
        }
    }
    return entries;
}

QSet<QString> placeholders(const QString& text)
{
    QSet<QString> found;
    auto it = QRegularExpression(QStringLiteral("%[1-9n]")).globalMatch(text);
    while (it.hasNext())
        found.insert(it.next().captured());
    return found;
}

// The mark-up tags of a text, in order ("<a>", "</a>", ...), without their attributes.
QStringList tags(const QString& text)
{
    QStringList found;
    auto it = QRegularExpression(QStringLiteral("<(/?[A-Za-z]+)[^>]*>")).globalMatch(text);
    while (it.hasNext())
        found << it.next().captured(1);
    return found;
}

// The text a reader sees: mark-up tags removed.
QString withoutTags(const QString& text)
{
    return QString(text).remove(QRegularExpression(QStringLiteral("<[^>]*>")));
}

// The accelerator letter of a menu text ("&Open" gives 'o'), or a null character when there is none.
QChar accelerator(const QString& text)
{
    const auto match = QRegularExpression(QStringLiteral("&([^&\\s])")).match(QString(text).remove(QStringLiteral("&&")));
    return match.hasMatch() ? match.captured(1).at(0).toLower() : QChar();
}

const QString kJapanese = QStringLiteral("[\\x{3000}-\\x{30ff}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]");

// Typographic faults of one text in one language, each as a short description.
QStringList typographyFaults(const QString& language, const QString& translated)
{
    const QString text = withoutTags(translated);
    QStringList faults;
    const auto fault = [&](const QString& pattern, const char* what) {
        if (QRegularExpression(pattern).match(text).hasMatch())
            faults << QLatin1String(what);
    };
    if (language != QLatin1String("en"))
        fault(QStringLiteral("\\.\\.\\."), "three dots for an ellipsis");
    // A number and its unit stay on one line: a no-break space between them ("400\u00a0mm"), or none in
    // Japanese.
    fault(QStringLiteral("(\\d|%[1-9]) +(mm|cm|px|KB|MB|KiB|MiB)\\b"), "a breaking space between a number and its unit");
    if (language == QLatin1String("en")) {
        // The curly apostrophe beside the curly quotation marks.
        fault(QStringLiteral("'"), "straight apostrophe");
        // One spelling: American.
        fault(QStringLiteral("(?i)\\b(colour|grey|greyscale|cancell(ed|ing)|visualis|licence|centre|behaviour|favourite|"
                             "initialis|recognis|organis|optimis)"),
              "British spelling");
    }
    if (language == QLatin1String("fr")) {
        fault(QStringLiteral("'"), "straight apostrophe");
        fault(QStringLiteral("[^\\x{a0}\\x{202f}][;?!]"), "no narrow non-breaking space before ; ? !");
        fault(QStringLiteral("[^\\x{a0}\\x{202f}]:(\\s|$|%)"), "no non-breaking space before :");
        fault(QStringLiteral("«[^\\x{a0}\\x{202f}]|[^\\x{a0}\\x{202f}]»"), "no non-breaking space inside « »");
        // "%1" and "%n" are placeholders, not percent signs.
        fault(QStringLiteral("\\d %(?![1-9n])"), "breaking space before %");
        // One kind of space before "%" everywhere: the narrow no-break space.
        fault(QStringLiteral("\\x{a0}%(?![1-9n])"), "a wide no-break space before %");
        // A short name in quotation marks (« Rapport H/V ») breaks nowhere: no breaking space and a word
        // joiner after a slash.
        fault(QStringLiteral("«\\x{a0}(?=[^»]{1,12}\\x{a0}»)[^»]*( |/(?!\\x{2060}))[^»]*»"), "a short quotation that may break");
    } else if (language == QLatin1String("ja")) {
        fault(QStringLiteral("%1[?!:;]|[?!:;]%1").arg(kJapanese), "half-width punctuation in Japanese text");
        // Brackets are full-width, a shortcut key's too ("切り抜き（C）"); only a menu's accelerator keeps
        // the half-width form Japanese menus use ("開く(&O)").
        fault(QStringLiteral("%1 ?\\((?!&)|\\((?!&)[^)]*%1|\\)%1").arg(kJapanese),
              "half-width parenthesis in Japanese text");
        fault(QStringLiteral("%1 +%1").arg(kJapanese), "space between Japanese words");
        fault(QStringLiteral("(^|[^%\\w ])\\d+ +%1").arg(kJapanese), "space between a number and its counter");
        // A number and its unit stand together: "24mm", "%2mm".
        fault(QStringLiteral("(\\d|%[1-9])[ \\x{a0}]+(mm|cm|px|KB|MB)\\b"), "space between a number and its unit");
        // A message (a text with a sentence's end) breaks only between phrases: most places between two
        // Japanese characters hold a word joiner.
        if (QRegularExpression(QStringLiteral("[\\x{3002}\\x{ff1f}\\x{ff01}]")).match(text).hasMatch()) {
            int places = 0, joined = 0;
            QChar before;
            bool joiner = false;
            const QRegularExpression japanese(kJapanese);
            for (const QChar c : text) {
                if (c == QChar(0x2060)) {
                    joiner = true;
                    continue;
                }
                if (!before.isNull() && japanese.match(QString(before)).hasMatch() && japanese.match(QString(c)).hasMatch()) {
                    ++places;
                    joined += joiner ? 1 : 0;
                }
                before = c;
                joiner = false;
            }
            if (joined * 2 < places)
                faults << QStringLiteral("a message not glued by phrases");
        }
        // A text that marks its line breaks with word joiners may break only between phrases: each of these
        // words holds a joiner between every two letters.
        const QChar joiner(0x2060);
        if (text.contains(joiner) || text.contains(QChar(0x3002))) {
            for (const QString& word : {QStringLiteral("ファイル"), QStringLiteral("ください"), QStringLiteral("上書き"),
                                        QStringLiteral("申し訳"), QStringLiteral("切り抜き"), QStringLiteral("切り替え"),
                                        QStringLiteral("読み込み"), QStringLiteral("読み取"), QStringLiteral("書き込み"),
                                        QStringLiteral("書き出"), QStringLiteral("呼び出"), QStringLiteral("空き容量"),
                                        QStringLiteral("強度"), QStringLiteral("やり直"), QStringLiteral("あり得"),
                                        QStringLiteral("もう一度")}) {
                const QString joined = word.split(QString(), Qt::SkipEmptyParts).join(joiner);
                if (QString(text).remove(joiner).count(word) != text.count(joined)) {
                    faults << QStringLiteral("a line break allowed inside %1").arg(word);
                    break;
                }
            }
        }
        // Glued by phrases, not whole: a run held together longer than a phrase leaves a short ragged line
        // before it.
        auto runs = QRegularExpression(QStringLiteral("(?:[^\\x{2060}\\x{200b}\\s]\\x{2060})+[^\\x{2060}\\x{200b}\\s]")).globalMatch(text);
        while (runs.hasNext()) {
            const QString run = runs.next().captured().remove(QChar(0x2060));
            if (run.size() > 16) {
                faults << QStringLiteral("a glued run of %1 characters (%2)").arg(run.size()).arg(run);
                break;
            }
        }
    } else if (language == QLatin1String("de")) {
        fault(QStringLiteral("\""), "straight quotation marks");
        // A name may be of several words ("Zyx Orthix"): joined to a noun by a hyphen it reads as broken
        // ("Zyx Orthix-Logo"), unless the whole compound is joined ("Photoshop-Elements-%1-Plug-in").
        fault(QStringLiteral("(?<![\\w-])%[1-9]-\\p{L}"), "a name joined to a word by a hyphen");
    }
    return faults;
}

QString sourceDir()
{
    return qEnvironmentVariable("ZYX_TEST_SOURCE_DIR");
}

QString catalogue(const char* language)
{
    return sourceDir() + QStringLiteral("/resources/translations/zyx_%1.ts").arg(QLatin1String(language));
}

// The program's source files, tests left out.
QStringList programSources()
{
    QStringList paths;
    for (const char* folder : {"RorezaVuzar", "modules", "platform", "installer", "zorozor"}) {
        QDirIterator files(sourceDir() + QLatin1Char('/') + QLatin1String(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            if (!path.contains(QLatin1String("/tests/")))
                paths << path;
        }
    }
    return paths;
}

QString readSource(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The texts a C++ string literal's body stands for ("\"" is a quotation mark).
QString unescaped(QString literal)
{
    return literal.replace(QLatin1String("\\\""), QLatin1String("\"")).replace(QLatin1String("\\n"), QLatin1String("\n"));
}

// The source texts the program hands to tool tips: tr("...") or translate("context", "...") set with
// setToolTip.
QSet<QString> toolTipSources()
{
    // Set directly, with the shortcut appended, as a dock title button's tip or as a colour swatch's.
    static const QRegularExpression setToolTip(QStringLiteral(
        "(?:setToolTip\\s*\\(\\s*(?:[\\w:]*toolTipWithShortcut\\s*\\(\\s*)?|addTitleButton\\s*\\([^,]*,\\s*"
        "|swatchLabel\\s*\\([^,]*,[^,]*,\\s*)"
        "(?:[\\w:]*tr|[\\w:]*translate)\\s*\\(\\s*(?:\"[^\"]*\"\\s*,\\s*)?\"((?:[^\"\\\\]|\\\\.)*)\""));
    QSet<QString> texts;
    for (const QString& path : programSources()) {
        auto it = setToolTip.globalMatch(readSource(path));
        while (it.hasNext())
            texts.insert(unescaped(it.next().captured(1)));
    }
    return texts;
}

// The source texts of labels, check boxes and slider names: tr("...") handed to a new QLabel, a label's or a
// check box's setText, or a slider's record ({slider, tr("..."), ...}).
QSet<QString> labelSources()
{
    static const QRegularExpression label(QStringLiteral(
        "(?:new QLabel\\(\\s*|\\b(?:label|checkBox)\\w*->setText\\(\\s*|\\{\\s*[\\w.>-]*[Ss]lider\\w*\\s*,\\s*)"
        "(?:[\\w:]*tr|[\\w:]*translate)\\s*\\(\\s*(?:\"[^\"]*\"\\s*,\\s*)?\"((?:[^\"\\\\]|\\\\.)*)\""));
    QSet<QString> texts;
    for (const QString& path : programSources()) {
        auto it = label.globalMatch(readSource(path));
        while (it.hasNext())
            texts.insert(unescaped(it.next().captured(1)));
    }
    return texts;
}

// Names keep their capitals wherever they stand.
bool isName(const QString& word)
{
    static const QSet<QString> names{QStringLiteral("Zyx"),       QStringLiteral("Orthix"),   QStringLiteral("Optical"),
                                     QStringLiteral("Module"),    QStringLiteral("Modules"),  QStringLiteral("Photoshop"),
                                     QStringLiteral("Lightroom"), QStringLiteral("Aperture"), QStringLiteral("Elements"),
                                     QStringLiteral("Labs"),      QStringLiteral("Ctrl"),     QStringLiteral("Shift")};
    return names.contains(word);
}

// The words of an English text that break its case rule: in sentence case (a tool tip, a label, a slider's
// name) a capital only on the first word and on names; in title case (a menu item) a capital on every word
// but the short ones.
QStringList caseFaults(const QString& text, bool titleCase)
{
    static const QSet<QString> small{QStringLiteral("a"),  QStringLiteral("an"), QStringLiteral("and"), QStringLiteral("as"),
                                     QStringLiteral("at"), QStringLiteral("by"), QStringLiteral("for"), QStringLiteral("in"),
                                     QStringLiteral("of"), QStringLiteral("on"), QStringLiteral("or"),  QStringLiteral("the"),
                                     QStringLiteral("to")};
    // Each word with what stands before it: a word after a slash pairs with the one before ("Up / Down").
    QStringList words;
    QList<bool> paired;
    auto it = QRegularExpression(QStringLiteral("([\\s/…()]*)([^\\s/…()]+)")).globalMatch(QString(text).remove(QLatin1Char('&')));
    while (it.hasNext()) {
        const auto match = it.next();
        words << match.captured(2);
        paired << match.captured(1).contains(QLatin1Char('/'));
    }
    QStringList faults;
    for (int i = 1; i < words.size(); ++i) {
        const QString& word = words.at(i);
        if (!word.at(0).isLetter() || isName(word))
            continue;
        const bool capital = word.at(0).isUpper();
        if (paired.at(i)) {
            if (capital != words.at(i - 1).at(0).isUpper())
                faults << word;
        } else if (titleCase && !capital && !small.contains(word)) {
            faults << word;
        } else if (!titleCase && capital && word.size() > 1 && word.at(1).isLower()) {
            faults << word;
        }
    }
    return faults;
}

// What a tool tip must not carry: a menu item's accelerator or closing ellipsis.
QString menuMarks(const QString& toolTip)
{
    // A Japanese menu's letter comes as "(&O)", or as "(O)" once Qt has taken the "&" out.
    const auto match = QRegularExpression(QStringLiteral(
        "\\(&[^&\\s]\\)|(?<=[^\\x{0}-\\x{7f}])\\([A-Z0-9]\\)|&[^&\\s]|\\.\\.\\.|\\x{2026}")).match(toolTip);
    return match.hasMatch() ? match.captured() : QString();
}

// The end a sentence takes in the language for the source's end ("." or "?"), or a null string when
// the source is no sentence.
QString sentenceEnd(const QString& language, const QString& source)
{
    const QString text = withoutTags(source).trimmed();
    if (text.endsWith(QLatin1String("...")) || text.endsWith(QChar(0x2026)) || !text.contains(QLatin1Char(' ')))
        return QString();
    const bool japanese = language == QLatin1String("ja");
    if (text.endsWith(QLatin1Char('.')))
        return japanese ? QString(QChar(0x3002)) : QStringLiteral(".");
    if (text.endsWith(QLatin1Char('?')))
        return japanese ? QString(QChar(0xff1f)) : QStringLiteral("?");
    return QString();
}

// A text as the window shows it, to compare a name with a control's label: no accelerator, no word
// joiner or zero-width space, its blanks (no-break ones too) single and none at its ends.
QString shownName(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\(&[^&\\s]\\)|&(?!&)")));
    text.remove(QChar(0x2060));
    text.remove(QChar(0x200b));
    // French sets no-break spaces inside its quotation marks.
    return text.simplified();
}

// Whether a source text tells the user to use a control it names in quotation marks: "the “Intensity”
// slider", "click “Send Report”".
bool quotesAControl(const QString& source)
{
    static const QRegularExpression control(QStringLiteral(
        "[“\"][^”\"]+[”\"]\\s+(slider|button|check box)\\b|\\b(click|press)\\s+(the\\s+)?[“\"]"));
    return control.match(source).hasMatch();
}

// What a text holds in the language's quotation marks.
QStringList quotations(const QString& language, const QString& text)
{
    QString pattern = QStringLiteral("[“\"]([^”\"]+)[”\"]");
    if (language == QLatin1String("de"))
        pattern = QStringLiteral("„([^“]+)“");
    else if (language == QLatin1String("fr"))
        pattern = QStringLiteral("«([^»]+)»");
    else if (language == QLatin1String("ja"))
        pattern = QStringLiteral("「([^」]+)」");
    QStringList found;
    auto it = QRegularExpression(pattern).globalMatch(text);
    while (it.hasNext())
        found << it.next().captured(1);
    return found;
}

// The controls a catalogue's messages tell the user to use, named otherwise than the controls' labels in
// the same catalogue.
QStringList misnamedControls(const QString& language, const QMap<QPair<QString, QString>, Entry>& entries)
{
    QSet<QString> labels;
    for (const Entry& entry : entries)
        for (const QString& text : entry.texts())
            labels.insert(shownName(withoutTags(text)));
    QStringList faults;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        if (!quotesAControl(it.key().second))
            continue;
        for (const QString& text : it->texts())
            for (const QString& name : quotations(language, withoutTags(text)))
                if (!name.contains(QLatin1Char('%')) && !labels.contains(shownName(name)))
                    faults << QStringLiteral("[%1] %2: “%3” is no control's label").arg(it.key().first, text, name);
    }
    return faults;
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
            const QString path = catalogue(language);
            const auto entries = readCatalogue(path);
            QStringList missing;
            for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
                const auto entry = entries.constFind(it.key());
                const QString& source = it.key().second;
                const QString where = QStringLiteral("[%1] %2").arg(it.key().first, source);
                if (entry == entries.cend() || !entry->finished) {
                    missing << where;
                    continue;
                }
                for (const QString& text : entry->texts()) {
                    if (!placeholders(text).contains(placeholders(source)))
                        missing << where + QStringLiteral(" (placeholders)");
                    // Mark-up the source carries (a link) stays; key-like sources may gain some.
                    else if (!tags(source).isEmpty() && tags(text) != tags(source))
                        missing << where + QStringLiteral(" (mark-up)");
                }
            }
            QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("%1 lacks (run tools/update-translations.sh):\n%2")
                                                        .arg(path, missing.join(QLatin1Char('\n')))));
        }
    }

    // Each language's typography, checked on every entry of its catalogue.
    void typographyOfEveryEntry_data()
    {
        QTest::addColumn<QString>("language");
        for (const char* language : {"en", "de", "fr", "ja"})
            QTest::newRow(language) << QString::fromLatin1(language);
    }

    void typographyOfEveryEntry()
    {
        QFETCH(QString, language);
        const auto entries = readCatalogue(catalogue(qPrintable(language)));
        QVERIFY(!entries.isEmpty());
        QStringList faults;
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            for (const QString& text : it->texts())
                for (const QString& fault : typographyFaults(language, text))
                    faults << QStringLiteral("[%1] %2: %3 (%4)").arg(it.key().first, it.key().second, text, fault);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The checks themselves: each catches its fault and passes the sound text.
    void typographyFaultsAreFound_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("faulty");
        const QString nb(QChar(0xa0)), nnb(QChar(0x202f));
        QTest::newRow("fr question") << "fr" << "Voulez-vous enregistrer ?" << true;
        QTest::newRow("fr question, narrow space") << "fr" << QString("Voulez-vous enregistrer" + nnb + "?") << false;
        QTest::newRow("fr colon") << "fr" << "Langue :" << true;
        QTest::newRow("fr colon, no-break space") << "fr" << QString("Langue" + nb + ":") << false;
        QTest::newRow("fr link keeps its colon") << "fr" << "<a href=\"https://x\">x</a>" << false;
        QTest::newRow("fr quotes") << "fr" << QStringLiteral("« Naturel »") << true;
        QTest::newRow("fr quotes, no-break") << "fr" << QString("«" + nb + "Naturel" + nb + "»") << false;
        QTest::newRow("fr apostrophe") << "fr" << "l'image" << true;
        QTest::newRow("fr typographic apostrophe") << "fr" << QStringLiteral("l’image") << false;
        QTest::newRow("fr percent") << "fr" << "100 %" << true;
        QTest::newRow("fr placeholders side by side") << "fr" << "%1 %2" << false;
        QTest::newRow("fr wide no-break space before percent") << "fr" << QString("100" + nb + "%") << true;
        QTest::newRow("fr narrow no-break space before percent") << "fr" << QString("100" + nnb + "%") << false;
        QTest::newRow("ja question") << "ja" << QStringLiteral("保存しますか?") << true;
        QTest::newRow("ja colon") << "ja" << QStringLiteral("言語:") << true;
        QTest::newRow("ja parentheses") << "ja" << QStringLiteral("縦横比を入力 (幅/高さ)") << true;
        QTest::newRow("ja shortcut key, half-width") << "ja" << QStringLiteral("切り抜き (C)") << true;
        QTest::newRow("ja shortcut key") << "ja" << QStringLiteral("切り抜き（C）") << false;
        QTest::newRow("ja accelerator") << "ja" << QStringLiteral("開く(&O)…") << false;
        QTest::newRow("ja space between words") << "ja" << QStringLiteral("スタイルシート ファイル") << true;
        QTest::newRow("ja count") << "ja" << QStringLiteral("8 点") << true;
        QTest::newRow("ja name beside words") << "ja" << QStringLiteral("Zyx Orthix 2 を終\u2060了\u2060し\u2060ま\u2060す\u2060。") << false;
        QTest::newRow("ja three dots") << "ja" << QStringLiteral("選択...") << true;
        QTest::newRow("ja break inside a word") << "ja" << QStringLiteral("データを読\u2060み取\u2060る") << true;
        QTest::newRow("ja breaks between phrases") << "ja" << QStringLiteral("データを読\u2060み\u2060取\u2060る") << false;
        QTest::newRow("ja text without joiners") << "ja" << QStringLiteral("データを読み取る") << false;
        QTest::newRow("ja message not glued") << "ja" << QStringLiteral("このパスはシンボリックリンクのループです。") << true;
        QTest::newRow("ja message glued by phrases")
            << "ja" << QStringLiteral("こ\u2060の\u2060パ\u2060ス\u2060は\u2060シ\u2060ン\u2060ボ\u2060リ\u2060ッ\u2060ク\u2060リ\u2060ン\u2060ク\u2060の"
                                      "ル\u2060ー\u2060プ\u2060で\u2060す\u2060。") << false;
        QTest::newRow("ja number apart from its unit") << "ja" << QStringLiteral("レンズは %2 mm で") << true;
        QTest::newRow("ja number with its unit") << "ja" << QStringLiteral("レンズは %2mm で") << false;
        QTest::newRow("de three dots") << "de" << QStringLiteral("Ö&ffnen...") << true;
        QTest::newRow("de ellipsis") << "de" << QStringLiteral("Ö&ffnen …") << false;
        QTest::newRow("de straight quotes") << "de" << "Regler \"Stärke\"" << true;
        QTest::newRow("de name joined by a hyphen") << "de" << "%1 und das %1-Logo" << true;
        QTest::newRow("de name before its noun") << "de" << "%1 und das Logo von %1" << false;
        QTest::newRow("de compound joined throughout") << "de" << "Photoshop-Elements-%1-Plug-in" << false;
        QTest::newRow("ja break inside a word: 強度")
            << "ja" << QStringLiteral("「\u2060自\u2060然\u2060」の強度") << true;
        QTest::newRow("ja glued: 強度") << "ja" << QStringLiteral("「\u2060自\u2060然\u2060」\u2060の\u200b強\u2060度") << false;
        QTest::newRow("ja break inside a word: やり直して")
            << "ja" << QStringLiteral("か\u2060ら\u2060や\u2060り直\u2060し\u2060て") << true;
        QTest::newRow("ja break inside a word: あり得る") << "ja" << QStringLiteral("と\u2060し\u2060て\u2060あ\u2060り得\u2060る") << true;
        QTest::newRow("ja break inside a word: もう一度")
            << "ja" << QStringLiteral("も\u2060う一\u2060度\u2060お\u2060試\u2060し\u2060く\u2060だ\u2060さ\u2060い\u2060。") << true;
        QTest::newRow("ja glued: もう一度")
            << "ja" << QStringLiteral("も\u2060う\u2060一\u2060度\u2060お\u2060試\u2060し\u2060く\u2060だ\u2060さ\u2060い\u2060。") << false;
        QTest::newRow("ja a run glued whole")
            << "ja" << QStringLiteral("レ\u2060ン\u2060ズ\u2060のキ\u2060ャ\u2060リ\u2060ブ\u2060レ\u2060ー\u2060シ\u2060ョ\u2060ン\u2060デ\u2060ー\u2060タ\u2060が"
                                      "\u2060あ\u2060り\u2060ま\u2060せ\u2060ん\u2060。") << true;
        QTest::newRow("ja a run glued by phrases")
            << "ja" << QStringLiteral("レ\u2060ン\u2060ズ\u2060のキ\u2060ャ\u2060リ\u2060ブ\u2060レ\u2060ー\u2060シ\u2060ョ\u2060ンデ\u2060ー\u2060タ\u2060が"
                                      "あ\u2060り\u2060ま\u2060せ\u2060ん\u2060。") << false;
        QTest::newRow("en unit after a breaking space") << "en" << "The lens is not calibrated at %2 mm." << true;
        QTest::newRow("en unit after a no-break space") << "en" << QString("The lens is not calibrated at %2" + nb + "mm.") << false;
        QTest::newRow("de unit after a breaking space") << "de" << "bei 400 mm nicht kalibriert" << true;
        QTest::newRow("fr unit after a no-break space") << "fr" << QString("à 400" + nb + "mm") << false;
        QTest::newRow("en straight apostrophe") << "en" << "Don't Save" << true;
        QTest::newRow("en curly apostrophe") << "en" << QStringLiteral("Don’t Save") << false;
        QTest::newRow("en British spelling") << "en" << "Greyscale pictures" << true;
        QTest::newRow("en British past") << "en" << "The opening was cancelled." << true;
        QTest::newRow("en American spelling") << "en" << "Grayscale pictures; the opening was canceled." << false;
        QTest::newRow("fr short quotation that may break") << "fr" << QString("le curseur «" + nb + "Rapport H/V" + nb + "»") << true;
        QTest::newRow("fr short quotation kept whole")
            << "fr" << QString("le curseur «" + nb + "Rapport" + nb + QStringLiteral("H/\u2060V") + nb + "»") << false;
        QTest::newRow("fr long quotation breaks at its blanks") << "fr" << QString("cliquez sur «" + nb + "Envoyer le rapport" + nb + "»") << false;
    }

    void typographyFaultsAreFound()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        QFETCH(bool, faulty);
        QCOMPARE(!typographyFaults(language, text).isEmpty(), faulty);
    }

    // A message that tells the user to use a control names it by the label the control shows, in every
    // language ("the “Horizontal / Vertical ratio” slider", not "the “Ratio” slider").
    void quotedControlsGoByTheirLabels_data()
    {
        QTest::addColumn<QString>("language");
        for (const char* language : {"en", "de", "fr", "ja"})
            QTest::newRow(language) << QString::fromLatin1(language);
    }

    void quotedControlsGoByTheirLabels()
    {
        QFETCH(QString, language);
        const auto entries = readCatalogue(catalogue(qPrintable(language)));
        QVERIFY(!entries.isEmpty());
        const QStringList faults = misnamedControls(language, entries);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // The check itself: a label it knows passes, a name no control shows is found.
        QMap<QPair<QString, QString>, Entry> sample;
        sample.insert({QStringLiteral("C"), QStringLiteral("Intensity")}, Entry{QStringLiteral("Stärke"), {}, true});
        sample.insert({QStringLiteral("C"), QStringLiteral("Use the “Intensity” slider.")},
                      Entry{QStringLiteral("Den Regler „Stärke“ verwenden."), {}, true});
        QVERIFY(misnamedControls(QStringLiteral("de"), sample).isEmpty());
        sample.insert({QStringLiteral("C"), QStringLiteral("Use the “Ratio” slider.")},
                      Entry{QStringLiteral("Den Regler „Verhältnis“ verwenden."), {}, true});
        QCOMPARE(misnamedControls(QStringLiteral("de"), sample).size(), 1);
    }

    // A sentence ends as a sentence in every language: a source that ends with a full stop or a question
    // mark has a translation that ends with the language's own.
    void sentencesKeepTheirEnd_data()
    {
        QTest::addColumn<QString>("language");
        for (const char* language : {"de", "fr", "ja"})
            QTest::newRow(language) << QString::fromLatin1(language);
    }

    void sentencesKeepTheirEnd()
    {
        QFETCH(QString, language);
        const auto entries = readCatalogue(catalogue(qPrintable(language)));
        QVERIFY(!entries.isEmpty());
        QStringList faults;
        for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
            // An item that opens a dialog or a page keeps its ellipsis in every language.
            if (it.key().second.endsWith(QChar(0x2026)))
                for (const QString& text : it->texts())
                    if (!withoutTags(text).trimmed().endsWith(QChar(0x2026)))
                        faults << QStringLiteral("[%1] %2: %3 (no ellipsis at the end)").arg(it.key().first, it.key().second, text);
            const QString end = sentenceEnd(language, it.key().second);
            if (end.isEmpty())
                continue;
            for (const QString& text : it->texts()) {
                // A key the catalogue spells out in mark-up of its own (the about box's paragraphs) is no
                // sentence of the source's.
                if (tags(text) != tags(it.key().second))
                    continue;
                if (!withoutTags(text).trimmed().endsWith(end))
                    faults << QStringLiteral("[%1] %2: %3 (no \"%4\" at the end)").arg(it.key().first, it.key().second, text, end);
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The messages of message boxes and of the palettes' notes are whole sentences in the sources: each
    // ends with a full stop, a question mark or the outside text it carries (a reason after a colon is
    // followed by the message's own full stop).
    void messagesAreSentences()
    {
        static const QRegularExpression call(QStringLiteral(
            "\\b(warning|critical|information|question|setInfoMessage|withReason)\\s*\\(([^;]*);"));
        // tr() of one literal or of pieces on several lines.
        static const QRegularExpression translated(QStringLiteral("\\btr\\(\\s*((?:\"(?:[^\"\\\\]|\\\\.)*\"\\s*)+)"));
        static const QRegularExpression piece(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
        QStringList found;
        int messages = 0;
        for (const QString& path : programSources()) {
            auto calls = call.globalMatch(readSource(path));
            while (calls.hasNext()) {
                const auto callMatch = calls.next();
                // A note's second text is its link.
                const bool firstOnly = callMatch.captured(1) == QLatin1String("setInfoMessage");
                auto texts = translated.globalMatch(callMatch.captured(2));
                for (bool first = true; texts.hasNext() && (first || !firstOnly); first = false) {
                    QString message;
                    auto pieces = piece.globalMatch(texts.next().captured(1));
                    while (pieces.hasNext())
                        message += unescaped(pieces.next().captured(1));
                    // Titles and button texts are no sentences.
                    if (message.count(QLatin1Char(' ')) < 2)
                        continue;
                    ++messages;
                    // Outside words after a colon (a network's or a server's reason) are no sentence of
                    // their own: the message gives the full stop.
                    if (!QRegularExpression(QStringLiteral("([.?!]|%[1-9])$")).match(message).hasMatch()
                        || QRegularExpression(QStringLiteral(":\\s*%[1-9]$")).match(message).hasMatch())
                        found << QStringLiteral("%1: %2").arg(QDir(sourceDir()).relativeFilePath(path), message);
                }
            }
        }
        QVERIFY2(messages > 20, qPrintable(QStringLiteral("the sources hold the program's messages (%1 found)").arg(messages)));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // A tool tip names the action: no menu accelerator, no closing ellipsis, in any language; the ones
    // made of a menu item's text and its shortcut leave them out, and Japanese sets the shortcut in its
    // own brackets.
    void toolTipsCarryNoMenuMarks()
    {
        const QSet<QString> sources = toolTipSources();
        QVERIFY2(sources.contains(QStringLiteral("Crop (C)")), "the sources' tool tips are found");
        QStringList faults;
        for (const char* language : {"en", "de", "fr", "ja"}) {
            const auto entries = readCatalogue(catalogue(language));
            for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
                if (!sources.contains(it.key().second))
                    continue;
                for (const QString& text : it->texts()) {
                    if (!menuMarks(text).isEmpty())
                        faults << QStringLiteral("%1 [%2] %3: %4").arg(QLatin1String(language), it.key().first, it.key().second, text);
                }
            }
            ShownLanguage shown{QString::fromLatin1(language), QString::fromLatin1(language)};
            QVERIFY(shown.loaded());
            // Through variables, so that the catalogue tools take none of these for texts of the program.
            for (const char* menuText : {"&Open…", "Save &As…", "&Full Screen"}) {
                const char* context = "MainWindow";
                // An action whose tool tip Qt makes of its menu text, the shortcut appended.
                QAction action(QCoreApplication::translate(context, menuText), nullptr);
                action.setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
                ZYX_zox2::appendShortcutToActionToolTip(action);
                const QString tip = action.toolTip();
                if (!menuMarks(tip).isEmpty() || (QLatin1String(language) == QLatin1String("ja") && !tip.endsWith(QChar(0xff09))))
                    faults << QStringLiteral("%1, the tool tip of %2: %3").arg(QLatin1String(language), QLatin1String(menuText), tip);
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // One thing has one name on every screen of every language: the calibration modules are "Zyx Optical
    // Module", a disk is a „Datenträger“, and a folder is the 「フォルダ」 of Qt's own file dialogs.
    void oneWordForOneThing_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("otherName");
        QTest::newRow("en module") << "en" << "Calibration Module";
        QTest::newRow("de module") << "de" << "Kalibrierungsmodul";
        QTest::newRow("fr module") << "fr" << QStringLiteral("module d’étalonnage");
        QTest::newRow("ja module") << "ja" << QStringLiteral("キャリブレーションモジュール");
        QTest::newRow("de disk") << "de" << "Laufwerk";
        QTest::newRow("ja folder") << "ja" << QStringLiteral("フォルダー");
    }

    void oneWordForOneThing()
    {
        QFETCH(QString, language);
        QFETCH(QString, otherName);
        const auto entries = readCatalogue(catalogue(qPrintable(language)));
        QVERIFY(!entries.isEmpty());
        QStringList found;
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            for (const QString& text : it->texts())
                if (QString(text).remove(QChar(0x2060)).remove(QChar(0x200b)).contains(otherName, Qt::CaseInsensitive))
                    found << QStringLiteral("[%1] %2: %3").arg(it.key().first, it.key().second, text);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // Qt's own file dialogs write 「フォルダ」: the program's texts spell it the same.
    void japaneseFolderAsQtsFileDialogsWriteIt()
    {
        QTranslator qt;
        QVERIFY(qt.load(QStringLiteral(":/translations/qt_ja.qm")));
        // Through a variable, so that the catalogue tools take it for no text of the program.
        const char* newFolder = "New Folder";
        const QString shown = qt.translate("QFileDialog", newFolder);
        QVERIFY2(shown.contains(QStringLiteral("フォルダ")) && !shown.contains(QStringLiteral("フォルダー")), qPrintable(shown));
    }

    // English as one editor writes it: tool tips, labels and slider names in sentence case, menu items in
    // title case.
    void englishCaseOfEveryControl()
    {
        const auto entries = readCatalogue(catalogue("en"));
        const QSet<QString> toolTips = toolTipSources();
        const QSet<QString> labels = labelSources();
        QVERIFY2(labels.contains(QStringLiteral("Horizontal intensity")), "the sources' labels are found");
        QVERIFY2(toolTips.contains(QStringLiteral("Reset all corrections")), "the dock buttons' tool tips are found");
        QStringList faults;
        for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
            const QString& source = it.key().second;
            const bool menu = (it.key().first == QLatin1String("MainWindow") || it.key().first == QLatin1String("CMainWindow"))
                && accelerator(source) != QChar();
            if (!menu && !toolTips.contains(source) && !labels.contains(source))
                continue;
            for (const QString& text : it->texts()) {
                const QStringList words = caseFaults(text.trimmed(), menu);
                if (!words.isEmpty())
                    faults << QStringLiteral("[%1] %2 (%3: %4)")
                                  .arg(it.key().first, text, QLatin1String(menu ? "title case" : "sentence case"), words.join(QLatin1String(", ")));
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // The rule itself.
        QCOMPARE(caseFaults(QStringLiteral("Hand Tool"), false), QStringList{QStringLiteral("Tool")});
        QVERIFY(caseFaults(QStringLiteral("Delete current Zyx Optical Module"), false).isEmpty());
        QCOMPARE(caseFaults(QStringLiteral("&Check for updates…"), true), QStringList{QStringLiteral("updates")});
        QVERIFY(caseFaults(QStringLiteral("&Check for Updates…"), true).isEmpty());
        QVERIFY(caseFaults(QStringLiteral("Up / Down"), false).isEmpty());
        QCOMPARE(caseFaults(QStringLiteral("Horizontal / Vertical Ratio"), false), QStringList{QStringLiteral("Ratio")});
        QCOMPARE(caseFaults(QStringLiteral("Horizontal / vertical ratio"), false), QStringList{QStringLiteral("vertical")});
    }

    // Messages of one kind are built alike in each language: the open and the save failure's headlines
    // begin alike, and the perspective and volume palettes' EXIF notes differ only in the slider they
    // name.
    void messagesOfOneKindAlike_data()
    {
        QTest::addColumn<QString>("language");
        for (const char* language : {"en", "de", "fr", "ja"})
            QTest::newRow(language) << QString::fromLatin1(language);
    }

    void messagesOfOneKindAlike()
    {
        QFETCH(QString, language);
        const auto entries = readCatalogue(catalogue(qPrintable(language)));
        const auto shown = [&](const char* context, const char* source) {
            return QString(entries.value({QLatin1String(context), QString::fromUtf8(source)}).translation).remove(QChar(0x2060)).remove(QChar(0x200b));
        };
        // Through variables, so that the catalogue tools take none of these for texts of the program.
        const char* opened = "The file could not be opened.";
        const char* saved = "The file could not be saved.";
        const QString open = shown("QObject", opened);
        const QString save = shown("CMainWindow", saved);
        QVERIFY(!open.isEmpty() && !save.isEmpty());
        const auto beginning = [&language](const QString& text) {
            return language == QLatin1String("ja") ? text.left(5) : text.section(QLatin1Char(' '), 0, 1);
        };
        QVERIFY2(beginning(open) == beginning(save), qPrintable(open + QStringLiteral(" / ") + save));
        const char* perspective = "EXIF data present in this image did not allow for a fully automated correction. Please use the "
                                  "“Horizontal / Vertical ratio” slider to more accurately recover the proportions of the image.";
        const char* volume = "EXIF data present in this image did not allow for a fully automated correction. Please use the "
                             "“Intensity” slider to more accurately recover the proportions of the image.";
        const QRegularExpression quoted(QStringLiteral("“[^”]*”|„[^“]*“|«[^»]*»|「[^」]*」"));
        const QString perspectiveNote = shown("CKeystoningSettings", perspective).replace(quoted, QStringLiteral("“”"));
        const QString volumeNote = shown("CAnamorphosisSettings", volume).replace(quoted, QStringLiteral("“”"));
        QVERIFY(!perspectiveNote.isEmpty());
        QCOMPARE(volumeNote, perspectiveNote);
    }

    // Within one menu no two items share an accelerator, and an item that has one keeps one.
    void noAcceleratorClashWithinAMenu()
    {
        const QList<QPair<const char*, QStringList>> menus{
            {"menu bar", {"&File", "&Edit", "&Display", "&Help"}},
            {"File", {"&Open…", "&Save", "Save &As…", "&Close", "&Exit"}},
            {"Display", {"&Full Screen", "&Hide Controls"}},
            {"Help", {"&Online User Guide", "&Getting Started…", "&Visit Web Site", "&Check for Updates…", "&About"}},
        };
        QStringList faults;
        for (const char* language : {"en", "de", "fr", "ja"}) {
            const auto entries = readCatalogue(catalogue(language));
            for (const auto& menu : menus) {
                QMap<QChar, QString> taken;
                for (const QString& source : menu.second) {
                    const QString text = entries.value({QStringLiteral("MainWindow"), source}).translation;
                    const QChar key = accelerator(text);
                    const QString where = QStringLiteral("%1, %2: %3").arg(QLatin1String(language), QLatin1String(menu.first), text);
                    if (key.isNull())
                        faults << where + QStringLiteral(" (no accelerator)");
                    else if (taken.contains(key))
                        faults << where + QStringLiteral(" (same as %1)").arg(taken.value(key));
                    else
                        taken.insert(key, text);
                }
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Japanese menus take the letters Japanese programs use, written after the item as "(F)".
    void japaneseMenusTakeTheUsualLetters_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("letter");
        QTest::newRow("File") << "&File" << "f";
        QTest::newRow("Edit") << "&Edit" << "e";
        QTest::newRow("Display") << "&Display" << "d";
        QTest::newRow("Help") << "&Help" << "h";
        QTest::newRow("Exit") << "&Exit" << "x";
    }

    void japaneseMenusTakeTheUsualLetters()
    {
        QFETCH(QString, source);
        QFETCH(QString, letter);
        const QString text = readCatalogue(catalogue("ja")).value({QStringLiteral("MainWindow"), source}).translation;
        QVERIFY2(text.endsWith(QStringLiteral("(&%1)").arg(letter.toUpper())), qPrintable(text));
    }

    // Counted texts take the form the number asks for in each language.
    void countedTextsFollowTheNumber_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("processed");
        QTest::newRow("en 1") << "en" << 1 << "1 hour" << "1 image was successfully processed";
        QTest::newRow("en 3") << "en" << 3 << "3 hours" << "3 images were successfully processed";
        QTest::newRow("de 1") << "de" << 1 << "1 Stunde" << "1 Bild wurde erfolgreich bearbeitet";
        QTest::newRow("de 3") << "de" << 3 << "3 Stunden" << "3 Bilder wurden erfolgreich bearbeitet";
        QTest::newRow("fr 1") << "fr" << 1 << "1 heure" << QStringLiteral("1 image traitée avec succès");
        QTest::newRow("fr 3") << "fr" << 3 << "3 heures" << QStringLiteral("3 images traitées avec succès");
        QTest::newRow("ja 3") << "ja" << 3 << QStringLiteral("3時間") << QStringLiteral("3枚の画像を処理しました");
    }

    void countedTextsFollowTheNumber()
    {
        QFETCH(QString, language);
        QFETCH(int, count);
        QFETCH(QString, hours);
        QFETCH(QString, processed);
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/translations/zyx_%1.qm").arg(language)));
        QVERIFY(QCoreApplication::installTranslator(&translator));
        // Through variables, so that the catalogue tools take none of these for texts of the program.
        const char* context = "ZyxAperturePluginzox2";
        const char* hoursText = "%n hours";
        const char* processedText = "%n image(s) were successfully processed";
        const QString hoursShown = QCoreApplication::translate(context, hoursText, nullptr, count);
        const QString processedShown = QCoreApplication::translate(context, processedText, nullptr, count);
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(hoursShown, hours);
        QCOMPARE(processedShown, processed);
    }

    // Texts handed to the user's widgets and message boxes go through the catalogues. A few literal
    // texts are no words for the user: the product's name, icon-only actions, the hidden crash
    // action and widget titles that are never shown.
    void noUserTextOutsideTheCatalogues()
    {
        const QSet<QString> allowed{QStringLiteral("Zyx Orthix 2"), QStringLiteral("BaseUiWidgetName"),
                                    QStringLiteral("Form"),         QStringLiteral("toolBar"),
                                    QStringLiteral("Single"),       QStringLiteral("Double"),
                                    QStringLiteral("Splitter"),     QStringLiteral("Make Crash")};
        const QRegularExpression handedOver(QStringLiteral(
            "\\b(setText|setToolTip|setWindowTitle|setTitle|addButton|setPlaceholderText|setStatusTip|showMessage|"
            "warning|critical|information|question|addMenu)\\s*\\(([^;()]*?,\\s*)?"
            "(QStringLiteral|QLatin1String|QString::fromLatin1|QString)?\\(?\\s*\"([^\"]*[A-Za-z]{2}[^\"]*)\""));
        QStringList found;
        for (const char* folder : {"RorezaVuzar", "modules", "platform", "installer", "zorozor"}) {
            QDirIterator files(sourceDir() + QLatin1Char('/') + QLatin1String(folder),
                               {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                const QString path = files.next();
                if (path.contains(QLatin1String("/tests/")))
                    continue;
                QFile file(path);
                QVERIFY(file.open(QIODevice::ReadOnly));
                auto it = handedOver.globalMatch(QString::fromUtf8(file.readAll()));
                while (it.hasNext()) {
                    const QString text = it.next().captured(4);
                    if (!allowed.contains(text))
                        found << QStringLiteral("%1: %2").arg(QDir(sourceDir()).relativeFilePath(path), text);
                }
            }
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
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
        QCOMPARE(translated("ZYX_NAMESPACE::CMessageBox", "Don’t Save"), QStringLiteral("保存しない"));
        QCOMPARE(translated("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
        // The error texts of the shared library too.
        QVERIFY(translated("QObject", "Zyx Orthix 2 must close because of an unhandled exception.").remove(QChar(0x2060)).contains(QStringLiteral("例外")));
    }
};

QTEST_MAIN(TestLanguageSupport)
#include "tst_languageSupport.moc"
