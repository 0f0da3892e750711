// Aspect-ratio model and combo: typed ratios parsed, reduced and capped, the custom ratios kept in
// the settings store, and the combo driven by real clicks and keys.

#include "ARModel.h"
#include "ARWidget.h"
#include "inputEvents.h"

#include <utilsDll/settings.h>

#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

using Ratios = QList<QPair<QString, qreal>>;

// The settings array the custom ratios live in. The helpers below read and write it directly, so
// it has to be the name ARModel uses.
const char* const g_key = "CustomAspectRatioComboboxValues";

// Nine presets, whose order fixes the row numbers used below: 1 Original, 3 4/3, 4 3/2, 5 16/9, 8
// 2/1. With the custom section, row 9 is the separator, row 10 "Add Custom…" and the custom ratios
// start at 11.
Ratios cropPresets()
{
    return {{"Unconstrained", -1.0}, {"Original", 0.0}, {"1/1", 1.0},     {"4/3", 4.0 / 3.0}, {"3/2", 1.5},
            {"16/9", 16.0 / 9.0},    {"16/10", 1.6},    {"5/4", 1.25},    {"2/1", 2.0}};
}

// The stored custom ratios, entry 0 first.
QStringList storedNames()
{
    // A fresh settings object for each call, so the answer is what the store holds at that moment.
    // A model saves when it is destroyed, so tests end its life before they ask.
    ZYX_zox2::CSettings settings(nullptr);
    QStringList names;
    const int size = settings.beginReadArray(g_key);
    for (int i = 0; i < size; ++i) {
        settings.setArrayIndex(i);
        names << settings.value("Name").toString();
    }
    settings.endArray();
    return names;
}

// Plants custom ratios as if an earlier run had saved them. The value is worked out by the model's
// own parser, so name and value agree: "7/5" is stored with 1.4.
void storeNames(const QStringList& names)
{
    ZYX_zox2::CSettings settings(nullptr);
    // Clears the old array first, so that a shorter list leaves no entries of a longer one behind.
    settings.remove(g_key);
    settings.beginWriteArray(g_key, -1);
    for (int i = 0; i < names.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue("Name", names[i]);
        settings.setValue("Value", ARModel::parseCustomRatio(names[i]).second);
    }
    settings.endArray();
}

// What the combo's own insert path does with a confirmed text.
void addTyped(ARModel& model, const QString& text)
{
    // The row right below "Add Custom…", so the newest ratio stands first. The row has to be
    // inserted before its text is set: without an insertion, setData() is refused.
    const int row = model.addCustomRow() + 1;
    QVERIFY(model.insertRows(row, 1));
    QVERIFY(model.setData(model.index(row, 0), text));
}

// Starts below "Add Custom…" and runs to the last row. Meant for models with the custom section;
// without it addCustomRow() is -2 and the loop would begin at row -1.
QStringList customNames(const ARModel& model)
{
    QStringList names;
    for (int row = model.addCustomRow() + 1; row < model.rowCount(); ++row)
        names << model.index(row, 0).data().toString();
    return names;
}

} // namespace

// init() empties the store and shows a new chooser before each data row, even for tests that work
// on a bare model. Tests that need stored ratios plant them after that.
class TestAspectRatio : public QObject
{
    Q_OBJECT

private:
    // Parent of the chooser and the spare line edit; deleting it also destroys the chooser's
    // model, which then saves its custom ratios.
    QWidget* m_window = nullptr;
    ARWidget* m_ratios = nullptr;
    QComboBox* m_combo = nullptr;
    QLineEdit* m_other = nullptr;

    void chooseRow(int row) { QVERIFY(chooseComboRow(m_combo, row)); }

    void startTyping()
    {
        // Row 10 is "Add Custom…": nine presets in rows 0 to 8, then the separator.
        chooseRow(10);
        QVERIFY(m_combo->isEditable());
    }

    // The crop palette's chooser, with the custom ratios the store holds.
    void showRatios()
    {
        m_window = new QWidget;
        QVBoxLayout* column = new QVBoxLayout(m_window);
        m_ratios = new ARWidget(m_window);
        m_ratios->setObjectName("comboBoxAspectRatio");
        column->addWidget(m_ratios);
        m_other = new QLineEdit(m_window);
        column->addWidget(m_other);
        // Custom section on, a cap of 5 custom ratios, and row 1, "Original", current at the
        // start.
        m_ratios->setAspectRatios(cropPresets(), true, 5, 1);
        m_combo = m_ratios->findChild<QComboBox*>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

private slots:
    void init()
    {
        // Before showRatios(), because the model reads the store when it is made, and the chooser
        // of the test before may have saved ratios on its way out.
        ZYX_zox2::CSettings(nullptr).remove(g_key);
        showRatios();
    }

    // Resetting the pointer matters here: some tests delete the window themselves, or call this in
    // the middle, and it still runs once more after them.
    void cleanup()
    {
        delete m_window;
        m_window = nullptr;
    }

    void parsing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("ratio");

        // Whole numbers are divided by their common factor, here 2. A refused text is expected as
        // an empty string with ratio 0.
        QTest::newRow("6/4 reduces") << "6/4" << "3/2" << 1.5;
        // The sides are swapped to 6/4 and then reduced, so a ratio never comes out below 1.
        QTest::newRow("larger side first") << "4/6" << "3/2" << 1.5;
        QTest::newRow("already reduced") << "7/5" << "7/5" << 1.4;
        QTest::newRow("8/6") << "8/6" << "4/3" << 4.0 / 3.0;
        QTest::newRow("exactly ten") << "100/10" << "10/1" << 10.0;
        // 21/2 is 10.5; beyond ten both the text and the value become those of 10/1.
        QTest::newRow("above ten is capped") << "21/2" << "10/1" << 10.0;
        // Seven digits on a side still parse and are then capped; the next row has eight and is
        // refused outright.
        QTest::newRow("seven digits") << "1234567/1" << "10/1" << 10.0;
        QTest::newRow("eight digits") << "12345678/1" << "" << 0.0;
        QTest::newRow("zero width") << "0/5" << "" << 0.0;
        QTest::newRow("zero height") << "5/0" << "" << 0.0;
        QTest::newRow("leading zero") << "05/4" << "" << 0.0;
        QTest::newRow("colon") << "4:3" << "" << 0.0;
        // Decimals: both sides in the same units, their digits never run together, the numbers as typed.
        QTest::newRow("decimal point") << "1.5/1" << "1.5/1" << 1.5;
        // Unlike 6/4, which becomes 3/2, a ratio with decimals keeps its numbers: 4.5/3 stays as
        // typed and only its value is 1.5.
        QTest::newRow("a decimal over a whole number") << "4.5/3" << "4.5/3" << 1.5;
        QTest::newRow("decimals, larger side first") << "3/4.5" << "4.5/3" << 1.5;
        // The text keeps the comma it was typed with, while the value is the same as with a point.
        QTest::newRow("decimal comma") << "1,85/1" << "1,85/1" << 1.85;
        QTest::newRow("two decimals") << "2.39/1" << "2.39/1" << 2.39;
        QTest::newRow("decimals on both sides") << "2.35/1.5" << "2.35/1.5" << 2.35 / 1.5;
        QTest::newRow("trailing zeros dropped") << "1.50/1.0" << "1.5/1" << 1.5;
        QTest::newRow("decimals above ten are capped") << "10.5/1" << "10/1" << 10.0;
        // Full-width digits and slash, as East Asian input methods type them, come out as plain
        // 16/9. The next row does the same for the full-width stop.
        QTest::newRow("full-width") << "\uFF11\uFF16\uFF0F\uFF19" << "16/9" << 16.0 / 9.0;
        QTest::newRow("full-width decimals") << "\uFF12\uFF0E\uFF13\uFF19\uFF0F\uFF11" << "2.39/1" << 2.39;
        QTest::newRow("zero with decimals") << "0.0/1" << "" << 0.0;
        QTest::newRow("two marks") << "1.2.3/1" << "" << 0.0;
        QTest::newRow("two slashes") << "4/3/2" << "" << 0.0;
        QTest::newRow("a sign") << "-4/3" << "" << 0.0;
        // Digits on both sides of the mark count together: one before and seven after make eight,
        // one too many.
        QTest::newRow("eight digits with decimals") << "1.2345678/1" << "" << 0.0;
        QTest::newRow("blank before") << " 4/3" << "" << 0.0;
        QTest::newRow("blank after") << "4/3 " << "" << 0.0;
        // A pattern that ends in a plain $ would also match before a final line end; the field's
        // check has to be stricter.
        QTest::newRow("line end after") << "4/3\n" << "" << 0.0;
        QTest::newRow("empty") << "" << "" << 0.0;
    }

    void parsing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(qreal, ratio);
        const QPair<QString, qreal> parsed = ARModel::parseCustomRatio(typed);
        QCOMPARE(parsed.first, text);
        // QCOMPARE compares doubles with a small relative tolerance, so quotients such as 2.35 /
        // 1.5 need not match to the last bit.
        QCOMPARE(parsed.second, ratio);
    }

    // Typed ratios show the language's decimal mark, whichever mark they were typed with.
    void customRatiosShowTheLanguagesMark_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("English") << "en" << QStringList{"2.35/1", "1.85/1", "7/5"};
        QTest::newRow("German") << "de" << QStringList{"2,35/1", "1,85/1", "7/5"};
        QTest::newRow("French") << "fr" << QStringList{"2,35/1", "1,85/1", "7/5"};
        QTest::newRow("Japanese") << "ja" << QStringList{"2.35/1", "1.85/1", "7/5"};
    }

    void customRatiosShowTheLanguagesMark()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, shown);
        // A default-constructed QLocale takes the current default, which is what has to be put
        // back.
        const QLocale before;
        QLocale::setDefault(QLocale(language));
        // One ratio is stored with a comma and one with a point; both must be shown with the mark
        // of the language set above.
        storeNames({"2,35/1", "1.85/1", "7/5"});
        ARModel model(nullptr, cropPresets(), true, 5);
        QStringList names = customNames(model);
        // Put back before the comparison: a failing QCOMPARE returns at once and would leave the
        // tests after it in this language.
        QLocale::setDefault(before);
        QCOMPARE(names, shown);
    }

    void rowsAndRoles()
    {
        storeNames({"7/5"});
        ARModel model(nullptr, cropPresets(), true, 5);
        // Nine presets, the separator and "Add Custom…", and the one stored ratio: twelve rows,
        // the last being row 11.
        QCOMPARE(model.rowCount(), 9 + 2 + 1);
        QCOMPARE(model.addCustomRow(), 10);
        QCOMPARE(model.index(9, 0).data().toString(), QString("--separator--"));
        QCOMPARE(model.index(10, 0).data().toString(), QStringLiteral("Add Custom…"));
        QCOMPARE(model.index(11, 0).data().toString(), QString("7/5"));
        QCOMPARE(model.index(9, 0).data(Qt::SizeHintRole).toSize(), QSize(100, 5));
        QCOMPARE(model.index(10, 0).data(Qt::SizeHintRole).toSize(), QSize(100, 24));
        // Two roles of the model's own, answered here through row 0: the first gives the
        // separator's row, the second that of "Add Custom…".
        QCOMPARE(model.index(0, 0).data(Qt::UserRole + 1).toInt(), 9);
        QCOMPARE(model.index(0, 0).data(Qt::UserRole + 2).toInt(), 10);
        QVERIFY(!model.index(0, 0).data(Qt::EditRole).isValid());
        QCOMPARE(model.flags(model.index(9, 0)), Qt::NoItemFlags);
        QVERIFY(model.flags(model.index(10, 0)) & Qt::ItemIsEnabled);
        // The value -2.0 leads to the separator row, 1.4 to the stored 7/5; 3.7 is in no row and
        // gives -1.
        QCOMPARE(model.findRatio(-2.0), 9);
        QCOMPARE(model.findRatio(1.4), 11);
        QCOMPARE(model.findRatio(0.0), 1);
        QCOMPARE(model.findRatio(3.7), -1);
        // Row 12 is one past the end; the answer is -1.0, the same value "Unconstrained" carries.
        QCOMPARE(model.ratioAt(12), -1.0);
        // 32/18 reduces to 16/9, the preset in row 5.
        QCOMPARE(model.rowOfCustomText("32/18"), 5);
        // Rows cannot be inserted among the presets, nor removed past the end.
        QVERIFY(!model.insertRows(3, 1));
        QVERIFY(!model.removeRows(12, 1));

        ARModel plain(nullptr, cropPresets(), false, 5);
        QCOMPARE(plain.rowCount(), 9);
        // Without the custom section the two service rows have no place: -2 stands for "Add
        // Custom…" and -1 for the separator.
        QCOMPARE(plain.addCustomRow(), -2);
        QCOMPARE(plain.index(4, 0).data(Qt::UserRole + 1).toInt(), -1);
        QVERIFY(!plain.insertRows(9, 1));
        QVERIFY(!plain.setData(plain.index(0, 0), "7/5"));

        // A text set before any custom row was inserted has no row to go to.
        storeNames({});
        ARModel empty(nullptr, cropPresets(), true, 5);
        QCOMPARE(empty.rowCount(), 9 + 2);
        QVERIFY(!empty.setData(empty.index(3, 0), "7/5"));
        QCOMPARE(empty.rowCount(), 9 + 2);
        // The refused text must not have landed on the preset either, so row 3 is compared with
        // the same row of the first model.
        QCOMPARE(empty.index(3, 0).data().toString(), model.index(3, 0).data().toString());
    }

    // An addition beyond the cap drops the custom row in position maxCustom.
    void cap_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("after");

        // With 7/5 on top there are six ratios. Counted from 0, position 5 holds 6/1, and that one
        // goes.
        QTest::newRow("five stored") << QStringList{"2/1", "3/1", "4/1", "5/1", "6/1"}
                                     << QStringList{"7/5", "2/1", "3/1", "4/1", "5/1"};
        // Just one ratio is dropped, again 6/1 in position 5. 7/1 and 8/1 behind it stay, so a
        // longer stored list is not cut down to five.
        QTest::newRow("seven stored") << QStringList{"2/1", "3/1", "4/1", "5/1", "6/1", "7/1", "8/1"}
                                      << QStringList{"7/5", "2/1", "3/1", "4/1", "5/1", "7/1", "8/1"};
        QTest::newRow("none stored") << QStringList() << QStringList{"7/5"};
    }

    void cap()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, after);

        storeNames(stored);
        {
            // The inner block ends the model's life, and with it comes the save that storedNames()
            // checks afterwards.
            ARModel model(nullptr, {}, true, 5);
            QCOMPARE(customNames(model), stored);
            addTyped(model, "14/10");
            QCOMPARE(customNames(model), after);
            // 14/10 was typed; the row holds the reduced ratio's value, 14 / 10 = 1.4.
            QCOMPARE(model.ratioAt(model.addCustomRow() + 1), 1.4);
        }
        QCOMPARE(storedNames(), after);
    }

    void storeAcrossRuns()
    {
        // Each pass stands for one run of the program: the model reads the store, takes one ratio
        // and saves as it goes out of scope. The second pass puts 7/5 above the 3/1 it read.
        for (const char* typed : {"3/1", "7/5"}) {
            ARModel model(nullptr, cropPresets(), true, 5);
            addTyped(model, typed);
        }
        QCOMPARE(storedNames(), (QStringList{"7/5", "3/1"}));

        {
            ARModel model(nullptr, cropPresets(), true, 5);
            // The second custom row, which holds 3/1.
            model.removeCustomRatio(model.addCustomRow() + 2);
            QCOMPARE(customNames(model), QStringList{"7/5"});
            // Called without a row, it clears the custom section, and the emptied list is saved as
            // well.
            model.removeCustomRatio();
            QVERIFY(customNames(model).isEmpty());
        }
        QVERIFY(storedNames().isEmpty());

        // A model without the custom section leaves the store alone.
        storeNames({"9/7"});
        { ARModel plain(nullptr, cropPresets(), false, 5); }
        // This model has no custom section; its end must not write an empty list over 9/7.
        QCOMPARE(storedNames(), QStringList{"9/7"});
    }

    // A new model read the store before the old one wrote its additions: none may be lost.
    void replacedModelLosesNothing()
    {
        startTyping();
        QTest::keyClicks(m_combo, "7/5");
        QTest::keyClick(m_combo, Qt::Key_Return);
        // Replaces the model while the old one still holds the new 7/5; row 11, the first custom
        // row, must show it in the new model at once.
        m_ratios->setAspectRatios(cropPresets(), true, 5, 1);
        QCOMPARE(m_combo->itemText(11), QString("7/5"));
        m_combo->setFocus();
        startTyping();
        QTest::keyClicks(m_combo, "9/7");
        QTest::keyClick(m_combo, Qt::Key_Return);
        // Destroying the chooser makes its last model save, so the store can be read below.
        delete m_window;
        m_window = nullptr;
        QCOMPARE(storedNames(), (QStringList{"9/7", "7/5"}));
    }

    // A damaged settings file reads as its last complete write; its bytes are kept beside it.
    void damagedStore()
    {
        storeNames({"7/5"});
        const QString path = ZYX_zox2::CSettings::dataFilePath();
        {
            // The inner block closes the file, so its bytes are on disk before the model reads
            // them.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // A property list that breaks off inside a key, as a write cut short would leave it.
            file.write("<?xml version=\"1.0\"?><plist><dict><key>Cust");
        }
        {
            ARModel model(nullptr, cropPresets(), true, 5);
            QCOMPARE(customNames(model), QStringList{"7/5"});
            // Adding a ratio makes the model save over the damaged file; the result must hold both
            // the recovered 7/5 and the new 3/1.
            addTyped(model, "3/1");
        }
        QCOMPARE(storedNames(), (QStringList{"3/1", "7/5"}));
        QFile kept(path + ".malformed");
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QVERIFY(kept.readAll().endsWith("<key>Cust"));
    }

    // A stored ratio is offered only as the field would have written it: one it would not take (written
    // by hand, or damaged) is left out with a log line, and the next save drops it.
    void storedRatiosAreHeldToTheField_data()
    {
        // Both columns are QVariant so that a value of the wrong type, or none at all, can be
        // planted.
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("ratio of a trillion") << QVariant("4/3") << QVariant(1e12);
        // Text and value agree, but the field would have turned 1000/1 into 10/1, so the entry
        // cannot have come from it.
        QTest::newRow("beyond the largest") << QVariant("1000/1") << QVariant(1000.0);
        // The value is right; the text gives the entry away, as the field writes 4/3.
        QTest::newRow("not reduced") << QVariant("8/6") << QVariant(4.0 / 3.0);
        QTest::newRow("no ratio") << QVariant("wide") << QVariant(2.0);
        QTest::newRow("zero side") << QVariant("0/1") << QVariant(0.0);
        QTest::newRow("value no number") << QVariant("3/2") << QVariant("one and a half");
        QTest::newRow("value missing") << QVariant("3/2") << QVariant();
    }

    void storedRatiosAreHeldToTheField()
    {
        QFETCH(QVariant, name);
        QFETCH(QVariant, value);
        // Planted with no model on the store: a model writes its own ratios when it goes.
        cleanup();
        {
            ZYX_zox2::CSettings settings(nullptr);
            settings.beginWriteArray(g_key, -1);
            // The doubtful entry stands between two good ones, which shows that reading goes on
            // after it and that the ones around it keep their order.
            const QList<QPair<QVariant, QVariant>> entries{{"7/5", 1.4}, {name, value}, {"5/2", 2.5}};
            for (int i = 0; i < entries.size(); ++i) {
                settings.setArrayIndex(i);
                settings.setValue("Name", entries.at(i).first);
                // An invalid QVariant means that the entry is written with a name and no value at
                // all.
                if (entries.at(i).second.isValid())
                    settings.setValue("Value", entries.at(i).second);
            }
            settings.endArray();
        }
        // Builds the chooser again, this time over the planted entries.
        showRatios();
        QStringList offered;
        for (int row = 11; row < m_combo->count(); ++row)
            offered << m_combo->itemText(row);
        QCOMPARE(offered, (QStringList{"7/5", "5/2"}));
        // The model saves what it accepted, so the entry it left out must now be gone from the
        // store too.
        delete m_window;
        m_window = nullptr;
        QCOMPARE(storedNames(), (QStringList{"7/5", "5/2"}));
    }

    void choosingRows()
    {
        // Two signals keep apart who made the change: aspectRatioChanged for a row the user picks,
        // autoAspectRatioChanged for one set through setCurrentIndex().
        QSignalSpy chosen(m_ratios, &ARWidget::aspectRatioChanged);
        QSignalSpy applied(m_ratios, &ARWidget::autoAspectRatioChanged);
        QCOMPARE(m_ratios->currentIndex(), 1);

        chooseRow(3);
        // Choosing the current row again has to be reported again, hence two signals for one row.
        chooseRow(3);
        QCOMPARE(chosen.count(), 2);
        QCOMPARE(chosen.at(1).at(0).toReal(), 4.0 / 3.0);

        m_ratios->setCurrentIndex(4);
        QCOMPARE(applied.count(), 1);
        QCOMPARE(applied.last().at(0).toReal(), 1.5);

        // No row has 3.7, so the current row stays at 4. The 2.0 that follows is found in row 8,
        // and neither call emits a signal.
        m_ratios->setCurrentAspectRatio(3.7);
        QCOMPARE(m_ratios->currentIndex(), 4);
        m_ratios->setCurrentAspectRatio(2.0);
        QCOMPARE(m_ratios->currentIndex(), 8);
        QCOMPARE(chosen.count(), 2);
        // Emits even though 3.7 is not found, and what it reports is the ratio of the row that
        // stayed current, 2.0.
        m_ratios->setCurrentAspectRatioAndEmitSignal(3.7);
        QCOMPARE(chosen.count(), 3);
        QCOMPARE(chosen.last().at(0).toReal(), 2.0);
        QCOMPARE(applied.count(), 1);
    }

    // Return on a typed ratio: the row it names, a new custom row, or nothing.
    void typedRatios_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("closes");
        // The row current after Return, and below it the number of rows: 11 when a preset was
        // named or the field stayed open, 12 when a custom row was added.
        QTest::addColumn<int>("row");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<int>("rows");

        QTest::newRow("a preset in other numbers") << "32/18" << true << 5 << 16.0 / 9.0 << 11;
        QTest::newRow("a new ratio") << "7/5" << true << 11 << 1.4 << 12;
        QTest::newRow("a new ratio, reduced") << "14/10" << true << 11 << 1.4 << 12;
        // Matched by value: 4.5/3 is 1.5, so the 3/2 preset in row 4 becomes current and no custom
        // row is added.
        QTest::newRow("decimals naming a preset") << "4.5/3" << true << 4 << 1.5 << 11;
        QTest::newRow("a new ratio with decimals") << "1.85/1" << true << 11 << 1.85 << 12;
        QTest::newRow("a new ratio with a decimal comma") << "2,39/1" << true << 11 << 2.39 << 12;
        QTest::newRow("full-width") << "\uFF11\uFF16\uFF0F\uFF19" << true << 5 << 16.0 / 9.0 << 11;
        QTest::newRow("incomplete") << "4/" << false << 10 << 0.0 << 11;
        QTest::newRow("forbidden first key") << "0" << false << 10 << 0.0 << 11;
    }

    void typedRatios()
    {
        QFETCH(QString, typed);
        QFETCH(bool, closes);
        QFETCH(int, row);
        QFETCH(qreal, ratio);
        QFETCH(int, rows);

        QSignalSpy chosen(m_ratios, &ARWidget::aspectRatioChanged);
        startTyping();
        // Opening the field is not a choice yet, so nothing may be reported.
        QCOMPARE(chosen.count(), 0);
        QLineEdit* edit = m_combo->lineEdit();
        QCOMPARE(edit->text(), QString("Enter ratio (W/H)"));
        QVERIFY(edit->font().italic());
        QCOMPARE(edit->cursorPosition(), 0);
        // While typing, the widget stands for the row chosen before.
        QCOMPARE(m_ratios->currentIndex(), 1);
        QCOMPARE(m_ratios->currentAspectRatio(), 0.0);

        typeKeys(m_combo, typed);
        QTest::keyClick(m_combo, Qt::Key_Return);
        // A usable ratio closes the field and is reported once; anything else leaves it open on
        // row 10 without a signal.
        QCOMPARE(m_combo->isEditable(), !closes);
        QCOMPARE(m_combo->currentIndex(), row);
        QCOMPARE(m_combo->count(), rows);
        if (closes) {
            QCOMPARE(chosen.count(), 1);
            QCOMPARE(chosen.last().at(0).toReal(), ratio);
        } else {
            QCOMPARE(chosen.count(), 0);
        }
    }

    void hintComesBack()
    {
        startTyping();
        QLineEdit* edit = m_combo->lineEdit();
        // Through the window, as the platform delivers a press: the field stays open.
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, edit->mapTo(m_window, QPoint(30, 5)));
        QVERIFY(m_combo->isEditable());
        QCOMPARE(edit->text(), QString("Enter ratio (W/H)"));
        // With just the hint in the field, Return neither closes it nor adds a row.
        QTest::keyClick(m_combo, Qt::Key_Return);
        QVERIFY(m_combo->isEditable());

        // The first accepted key replaces the hint and its italics; taking back both characters
        // brings the two again.
        QTest::keyClicks(m_combo, "3/");
        QCOMPARE(edit->text(), QString("3/"));
        QVERIFY(!edit->font().italic());
        QTest::keyClick(m_combo, Qt::Key_Backspace);
        QTest::keyClick(m_combo, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QString("Enter ratio (W/H)"));
        QVERIFY(edit->font().italic());
    }

    // Return on what is no ratio: the hint comes back saying what the field takes, and the next keys type
    // a new ratio instead of adding to the one it cannot take.
    void unusableRatioFreesTheField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("zero width") << "0/5";
        QTest::newRow("zero height") << "5/0";
        QTest::newRow("leading zero") << "07/5";
        // The shortest case of a text that is fine while typing but no ratio when confirmed.
        QTest::newRow("no height") << "4/";
    }

    void unusableRatioFreesTheField()
    {
        QFETCH(QString, typed);
        QSignalSpy chosen(m_ratios, &ARWidget::aspectRatioChanged);
        startTyping();
        QLineEdit* edit = m_combo->lineEdit();
        typeKeys(m_combo, typed);
        QTest::keyClick(m_combo, Qt::Key_Return);
        QVERIFY(m_combo->isEditable());
        QCOMPARE(edit->text(), QString("Enter ratio (W/H)"));
        QVERIFY(edit->font().italic());
        QCOMPARE(chosen.count(), 0);
        // Had the old text stayed in the field, these keys would have been added to it, giving
        // "4/7/5" after "4/".
        typeKeys(m_combo, "7/5");
        QCOMPARE(edit->text(), QString("7/5"));
        QTest::keyClick(m_combo, Qt::Key_Return);
        QVERIFY(!m_combo->isEditable());
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.last().at(0).toReal(), 1.4);
    }

    void leavingWhileTyping_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("tab away") << "tab";
        QTest::newRow("click elsewhere") << "click";
    }

    void leavingWhileTyping()
    {
        QFETCH(QString, how);
        // Gives the chooser a row to return to that differs from the initial row 1. The spy is
        // made afterwards, so this choice is not counted.
        chooseRow(4);
        QSignalSpy chosen(m_ratios, &ARWidget::aspectRatioChanged);
        startTyping();
        QTest::keyClicks(m_combo, "7/");
        if (how == "tab") {
            QTest::keyClick(m_combo, Qt::Key_Tab);
        } else {
            // The press alone must close the field; the focus is then moved by hand, with the
            // reason a mouse press would give.
            QTest::mouseClick(m_other, Qt::LeftButton);
            QVERIFY(!m_combo->isEditable());
            m_other->setFocus(Qt::MouseFocusReason);
        }
        // The waits leave time for steps that finish in the event loop.
        QTRY_VERIFY(!m_combo->isEditable());
        QTRY_COMPARE(m_combo->currentIndex(), 4);
        QCOMPARE(m_ratios->currentAspectRatio(), 1.5);
        QCOMPARE(chosen.count(), 0);
        // Nine presets and two service rows: the half-typed "7/" has not become a custom row.
        QCOMPARE(m_combo->count(), 11);
    }

    void programmaticRows()
    {
        QSignalSpy applied(m_ratios, &ARWidget::autoAspectRatioChanged);
        QSignalSpy chosen(m_ratios, &ARWidget::aspectRatioChanged);
        // Setting the "Add Custom…" row from code opens the field as a click does, and sends
        // neither signal.
        m_ratios->setCurrentIndex(10);
        QVERIFY(m_combo->isEditable());
        QCOMPARE(applied.count(), 0);
        QCOMPARE(chosen.count(), 0);

        // Row 9 is the separator, which cannot be current, so the chooser falls back to row 0.
        m_ratios->setAspectRatios(cropPresets(), true, 5, 9);
        QCOMPARE(m_combo->currentIndex(), 0);

        // A chooser that was never given ratios must still answer: index 1 and ratio -1.0.
        ARWidget empty;
        QCOMPARE(empty.currentIndex(), 1);
        QCOMPARE(empty.currentAspectRatio(), -1.0);
    }
};

// Run from main() after the slider and small-controls tests; what it returns is added to the
// number of failures.
int runAspectRatioTests(int argc, char** argv)
{
    TestAspectRatio test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ratioCombo.moc"
