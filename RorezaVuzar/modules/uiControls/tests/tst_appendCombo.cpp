// Append-combo model and widget: sorting, pinning and service rows; entries typed in place and
// committed, refused or abandoned, driven by real clicks and keys.

#include "AppendComboModel.h"
#include "AppendComboWidget.h"
#include "expectedMessages.h"
#include "inputEvents.h"

#include <QLineEdit>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Reads the display text from the top row to the last, service rows included: the separator gives
// an empty string and the append row its label. One list comparison therefore checks the order,
// the texts and the place of the service rows together.
QStringList rowNames(const AppendComboModel& model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.index(row, 0).data().toString();
    return names;
}

// Each key gets its upper-case form as value, so "Landscape" carries "LANDSCAPE". The map orders
// its keys by character code, not as the list gives them: {"a", "B"} reaches the model as B, a. A
// repeated key leaves one entry.
QVariantMap valuesOf(const QStringList& keys)
{
    QVariantMap map;
    for (const QString& key : keys)
        map.insert(key, key.toUpper());
    return map;
}

// Remembers the label text the combo last drew.
class LabelRecordingStyle : public QProxyStyle
{
public:
    // Mutable because drawControl() is const in QStyle and still has to store what it saw.
    mutable QString label;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        // Qt passes a QStyleOptionComboBox with this element, which is what makes the static cast
        // valid; other elements come with other option types.
        if (element == CE_ComboBoxLabel)
            label = static_cast<const QStyleOptionComboBox*>(option)->currentText;
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

} // namespace

// QTest calls init() and cleanup() around each test function, once per data row. Tests of the
// model alone create it on the stack; tests of the widget call build() first, which fills the
// pointers below.
class TestAppendCombo : public QObject
{
    Q_OBJECT

private:
    // Parent of the model, the widget and the spare line edit, so deleting it deletes them too.
    // Null while the running test has not called build().
    QWidget* m_window = nullptr;
    AppendComboModel* m_model = nullptr;
    AppendComboWidget* m_widget = nullptr;
    QComboBox* m_combo = nullptr;
    QLineEdit* m_other = nullptr;
    // What the listener of requetToAppendData answers.
    bool m_accept = true;
    QVariant m_value;
    // Names the widget has asked the listener about, in order. Empty means that no entry got as
    // far as a request.
    QStringList m_requests;

    // Shows the widget over a sorted model. For {"Portrait", "Landscape"} the rows are 0
    // Landscape, 1 Portrait, 2 the separator and 3 "Add preset...", the numbers the widget tests
    // count on.
    void build(const QStringList& keys)
    {
        m_window = new QWidget;
        QVBoxLayout* column = new QVBoxLayout(m_window);
        m_model = new AppendComboModel(m_window, AppendComboModel::Sorted, "Add preset...");
        m_model->setValues(valuesOf(keys));
        m_widget = new AppendComboWidget(m_window);
        m_widget->setEditHint("Preset name");
        // One letter, then up to fifteen letters or digits: "Sq" can be typed, a leading 7 cannot.
        m_widget->setEditRegExp("^[A-Za-z][A-Za-z0-9]{0,15}$");
        m_widget->setModel(m_model);
        // The listener answers by writing to its reference arguments, so it has to run before the
        // emit returns; hence the direct connection.
        connect(m_widget, &AppendComboWidget::requetToAppendData, this,
                [this](QString name, bool& accept, QVariant& value) {
                    m_requests << name;
                    // Before the listener answers, the request must already stand at "accepted, no
                    // value of its own".
                    QCOMPARE(accept, true);
                    QVERIFY(!value.isValid());
                    accept = m_accept;
                    value = m_value;
                },
                Qt::DirectConnection);
        column->addWidget(m_widget);
        // Gives Tab and a click somewhere to go when a test leaves the combo.
        m_other = new QLineEdit(m_window);
        column->addWidget(m_other);
        m_combo = m_widget->findChild<QComboBox*>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    // Clicks the append row in the popup list, which turns the combo into a text field. QComboBox
    // has a lineEdit() only while it is editable, so tests fetch it after this call.
    void startEntry()
    {
        QVERIFY(chooseComboRow(m_combo, m_model->appendItemRow()));
        QVERIFY(m_combo->isEditable());
    }

private slots:
    void init()
    {
        // The same object runs all tests, so a refusal or a value set by one data row would
        // otherwise carry over to the next.
        m_accept = true;
        m_value = QVariant();
        m_requests.clear();
    }

    void cleanup()
    {
        // Also runs after tests that never called build(), where deleting null does nothing.
        // Resetting the pointer keeps the next cleanup from deleting the same window again.
        delete m_window;
        m_window = nullptr;
    }

    void filling_data()
    {
        // Handed to the model's constructor as it is: the sorted rows use 0, the unsorted one 1.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("rows");

        QTest::newRow("sorted") << 0 << QStringList{"beta", "Alpha", "gamma"}
                                << QStringList{"Alpha", "beta", "gamma", "", "Add"};
        QTest::newRow("unsorted keeps the map's order") << 1 << QStringList{"beta", "Alpha", "gamma"}
                                                        << QStringList{"Alpha", "beta", "gamma", "", "Add"};
        // The map delivers B before a, as capitals have lower character codes. The sorted mode
        // must turn that round, the unsorted mode in the next row must keep it.
        QTest::newRow("sorted ignores case") << 0 << QStringList{"B", "a"} << QStringList{"a", "B", "", "Add"};
        QTest::newRow("unsorted, capitals first") << 1 << QStringList{"B", "a"} << QStringList{"B", "a", "", "Add"};
        QTest::newRow("empty") << 0 << QStringList() << QStringList{"", "Add"};
    }

    void filling()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, rows);

        AppendComboModel model(nullptr, mode, "Add");
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setValues(valuesOf(keys));
        QCOMPARE(rowNames(model), rows);
        // Filling is announced by one dataChanged for all rows together, and by none when there is
        // nothing to add.
        QCOMPARE(changed.count(), keys.isEmpty() ? 0 : 1);
        QCOMPARE(model.separatorRow(), rows.size() - 2);
        QCOMPARE(model.appendItemRow(), rows.size() - 1);
        // In the sorted mode the values start at row 0. In the unsorted mode the insertion point
        // lies below the loaded values, so three keys give 3.
        QCOMPARE(model.insertRow(), mode == 0 ? 0 : keys.size());
        // The separator's text is empty too, yet a search for the empty name must not find it.
        QCOMPARE(model.indexOfName(QString()), -1);

        // A second filling is refused.
        ZyxTest::expectAssertion("AppendComboModel.cpp");
        model.setValues(valuesOf({"late"}));
        QCOMPARE(rowNames(model), rows);
        if (mode == 0) {
            // Service rows are not counted: three keys give 3, though the model has five rows.
            QCOMPARE(model.count(), keys.size());
            QCOMPARE(model.names().size(), keys.size());
        } else {
            // The unsorted mode has no count to give.
            ZyxTest::expectAssertion("AppendComboModel.cpp");
            QCOMPARE(model.count(), -1);
            QVERIFY(model.names().isEmpty());
        }
    }

    void addingAndPinning()
    {
        AppendComboModel model(nullptr, AppendComboModel::Sorted, "Add");
        model.setValues(valuesOf({"x", "y", "z"}));
        QVERIFY(model.appendValue("w", "W"));
        QCOMPARE(rowNames(model), (QStringList{"w", "x", "y", "z", "", "Add"}));
        // The model itself takes a name twice; holding back duplicates is left to the widget, see
        // setDuplicatesEnabled() in commit().
        QVERIFY(model.appendValue("x", "X2"));
        QCOMPARE(rowNames(model).count("x"), 2);

        AppendComboModel pinned(nullptr, AppendComboModel::Sorted, "Add");
        pinned.setValues(valuesOf({"x", "y", "z"}));
        // Moves z from row 2 to the top and puts a second separator below it. The rows become 0 z,
        // 1 separator, 2 x, 3 y, 4 separator, 5 "Add", and new values sort in from row 2 on.
        pinned.setTopRow(2);
        QCOMPARE(rowNames(pinned), (QStringList{"z", "", "x", "y", "", "Add"}));
        QCOMPARE(pinned.insertRow(), 2);
        QCOMPARE(pinned.topSeparatorRow(), 1);
        // The lower separator comes first in this list, the one under the pinned row second.
        QCOMPARE(pinned.separatorRows(), (QList<int>{4, 1}));
        QCOMPARE(pinned.index(1, 0).data(Qt::SizeHintRole).toSize(), QSize(100, 5));
        QCOMPARE(pinned.index(4, 0).data(Qt::SizeHintRole).toSize(), QSize(100, 5));
        QCOMPARE(pinned.index(5, 0).data(Qt::SizeHintRole).toSize(), QSize(100, 24));
        // Without flags a row can be neither selected nor enabled, which keeps both separators out
        // of reach of mouse and keys.
        QCOMPARE(pinned.flags(pinned.index(1, 0)), Qt::NoItemFlags);
        QCOMPARE(pinned.flags(pinned.index(4, 0)), Qt::NoItemFlags);
        QVERIFY(pinned.flags(pinned.index(5, 0)) & Qt::ItemIsEnabled);
        // Although a sorts before z, it goes below the pinned part; names() then leaves the pinned
        // z out.
        pinned.appendValue("a", "A");
        QCOMPARE(rowNames(pinned), (QStringList{"z", "", "a", "x", "y", "", "Add"}));
        QCOMPARE(pinned.names(), (QStringList{"a", "x", "y"}));

        // Clearing also ends the pinning: the next value goes to row 0 with no separator above it.
        pinned.clearValues();
        QCOMPARE(rowNames(pinned), (QStringList{"", "Add"}));
        QCOMPARE(pinned.topSeparatorRow(), -1);
        pinned.appendValue("b", "B");
        QCOMPARE(rowNames(pinned), (QStringList{"b", "", "Add"}));

        // A lone pinned row gets its separator with the next value.
        AppendComboModel single(nullptr, AppendComboModel::Sorted, "Add");
        single.setValues(valuesOf({"only"}));
        single.setTopRow(0);
        QCOMPARE(single.insertRow(), 1);
        QCOMPARE(single.topSeparatorRow(), -1);
        single.appendValue("next", "NEXT");
        QCOMPARE(rowNames(single), (QStringList{"only", "", "next", "", "Add"}));

        // Unsorted: each added value goes directly below the loaded ones, above earlier additions.
        AppendComboModel unsorted(nullptr, AppendComboModel::Unsorted, "Add");
        // Two values are loaded, so additions enter at row 2: "first" lands there and is pushed
        // down when "second" takes the same row.
        unsorted.setValues(valuesOf({"b", "a"}));
        unsorted.appendValue("first", 1);
        unsorted.appendValue("second", 2);
        QCOMPARE(rowNames(unsorted), (QStringList{"a", "b", "second", "first", "", "Add"}));
        // Pinning is refused in the unsorted mode.
        ZyxTest::expectAssertion("AppendComboModel.cpp");
        unsorted.setTopRow(0);
        QCOMPARE(unsorted.topSeparatorRow(), -1);
    }

    void lookups()
    {
        AppendComboModel model(nullptr, AppendComboModel::Sorted, "Add");
        model.setValues({{"a", 7}, {"b", 7}, {"c", 9}});
        // Rows 0 and 1 both hold 7; the upper one is the answer.
        QCOMPARE(model.indexOfValue(7), 0);
        QCOMPARE(model.indexOfValue(QVariant()), -1);
        QCOMPARE(model.indexOfName("c"), 2);
        // The append row's label is not a name, so looking it up fails like any unknown text.
        QCOMPARE(model.indexOfName("Add"), -1);
        model.setValueByName("c", 11);
        QCOMPARE(model.item(2).second, QVariant(11));
        // Misuse, each refused with an assertion: a value for the separator row, the separator row and a
        // negative row asked for, a change and an insertion from outside.
        ZyxTest::expectAssertion("AppendComboModel.cpp");
        model.setValueAt(3, 1);
        // Three, one for each item() call below: two for the separator row 3 and one for row -3.
        ZyxTest::expectAssertion("AppendComboModel.cpp", 3);
        QVERIFY(!model.item(3).second.isValid());
        QVERIFY(model.item(3).first.isEmpty());
        QVERIFY(!model.item(-3).second.isValid());
        ZyxTest::expectAssertion("AppendComboModel.cpp", 2);
        QVERIFY(!model.setData(model.index(0, 0), "x"));
        QVERIFY(!model.insertRows(0, 1));

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        ZyxTest::expectAssertion("AppendComboModel.cpp");
        // An outside call to sort() raises the assertion and its descending order is not followed,
        // but one dataChanged still reaches down to the append row, row 4.
        model.sort(0, Qt::DescendingOrder);
        QCOMPARE(rowNames(model), (QStringList{"a", "b", "c", "", "Add"}));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.last().at(1).toModelIndex().row(), 4);
    }

    // The hint is real text in the line edit, told from typed text by its italics and a cursor
    // held at 0. It must give way to the first accepted key, survive a refused one and return when
    // the field is emptied.
    void hintAndTyping()
    {
        build({"Portrait", "Landscape"});
        startEntry();
        QLineEdit* edit = m_combo->lineEdit();
        QCOMPARE(edit->text(), QString("Preset name"));
        QVERIFY(edit->font().italic());
        QCOMPARE(edit->cursorPosition(), 0);
        // A press inside the text would normally move the cursor there; over the hint it has to
        // stay at 0.
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(20, 5));
        QCOMPARE(edit->cursorPosition(), 0);
        QTest::keyClick(m_combo, '7');
        QCOMPARE(edit->text(), QString("Preset name"));
        // Return on the hint counts as nothing typed: no request goes out and the field stays
        // open.
        QTest::keyClick(m_combo, Qt::Key_Return);
        QVERIFY(m_requests.isEmpty());
        QVERIFY(m_combo->isEditable());

        QTest::keyClicks(m_combo, "Sq");
        QCOMPARE(edit->text(), QString("Sq"));
        QVERIFY(!edit->font().italic());
        QTest::keyClick(m_combo, Qt::Key_Backspace);
        QTest::keyClick(m_combo, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QString("Preset name"));
        QVERIFY(edit->font().italic());
    }

    // Return on a typed name: the listener's answer decides what becomes current.
    void commit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("duplicates");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("current");

        const QStringList start{"Landscape", "Portrait", "", "Add preset..."};
        QTest::newRow("new name, sorted in")
            << "Panorama" << false << true << QVariant(42) << 1
            << QStringList{"Landscape", "Panorama", "Portrait", "", "Add preset..."} << "Panorama";
        // The listener offers 42 along with its refusal; the value must be ignored and the row
        // chosen before, Portrait, must come back.
        QTest::newRow("refused") << "Panorama" << false << false << QVariant(42) << 1 << start << "Portrait";
        // No request is expected: with duplicates off, a known name just makes its row current.
        QTest::newRow("existing name") << "Landscape" << false << true << QVariant(42) << 0 << start << "Landscape";
        QTest::newRow("existing name, duplicates allowed")
            << "Landscape" << true << true << QVariant(42) << 1
            << QStringList{"Landscape", "Landscape", "Portrait", "", "Add preset..."} << "Landscape";
        // The answer equals the value valuesOf() gave Landscape. Square is added in row 2, but the
        // current row becomes the upper one holding that value.
        QTest::newRow("value of an upper row")
            << "Square" << false << true << QVariant("LANDSCAPE") << 1
            << QStringList{"Landscape", "Portrait", "Square", "", "Add preset..."} << "Landscape";
    }

    void commit()
    {
        QFETCH(QString, typed);
        QFETCH(bool, duplicates);
        QFETCH(bool, accept);
        QFETCH(QVariant, value);
        QFETCH(int, requests);
        QFETCH(QStringList, rows);
        QFETCH(QString, current);

        build({"Portrait", "Landscape"});
        m_widget->setDuplicatesEnabled(duplicates);
        // Makes Portrait current before the entry, so that a refusal has a row to return to. The
        // spy comes afterwards and does not count this choice.
        QVERIFY(chooseComboRow(m_combo, 1));
        m_accept = accept;
        m_value = value;
        QSignalSpy reported(m_widget, &AppendComboWidget::currentValueChanged);
        startEntry();
        QTest::keyClicks(m_combo, typed);
        QTest::keyClick(m_combo, Qt::Key_Return);

        QCOMPARE(m_requests.size(), requests);
        QCOMPARE(rowNames(*m_model), rows);
        QVERIFY(!m_combo->isEditable());
        QCOMPARE(m_combo->currentText(), current);
        QCOMPARE(reported.count(), 1);
        QCOMPARE(reported.last().at(0).toString(), current);
        // Checks the reported value against the current row, which tells more than the name when
        // two rows are both called Landscape.
        QCOMPARE(reported.last().at(1), m_model->item(m_combo->currentIndex()).second);
        // Once more when the line edit is gone.
        QTRY_COMPARE(reported.count(), 2);
        QCOMPARE(reported.last().at(0).toString(), current);
    }

    void leaving_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("focus loss") << "tab";
        QTest::newRow("press elsewhere") << "click";
    }

    void leaving()
    {
        QFETCH(QString, how);
        build({"Portrait", "Landscape"});
        QVERIFY(chooseComboRow(m_combo, 1));
        QSignalSpy reported(m_widget, &AppendComboWidget::currentValueChanged);
        startEntry();
        QTest::keyClicks(m_combo, "Half");
        if (how == "tab") {
            // Tab closes the field at once, but the report comes later from the event loop: still
            // 0 here, 1 after the wait below.
            QTest::keyClick(m_combo, Qt::Key_Tab);
            QVERIFY(!m_combo->isEditable());
            QCOMPARE(m_combo->currentText(), QString("Portrait"));
            QCOMPARE(reported.count(), 0);
        } else {
            // Sent to the window rather than to the line edit, as a real press arrives. The line
            // edit's geometry is relative to m_window, its parent, so its centre fits the window's
            // coordinates.
            QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              m_other->geometry().center());
            QVERIFY(!m_combo->isEditable());
        }
        QTRY_COMPARE(reported.count(), 1);
        QCOMPARE(reported.last().at(0).toString(), QString("Portrait"));
        QVERIFY(m_requests.isEmpty());
        // Two names and two service rows: the abandoned "Half" has left no row behind.
        QCOMPARE(m_model->rowCount(), 4);
    }

    void emptyModelEntry()
    {
        // With service rows alone there is no earlier choice to go back to, so leaving the field
        // reports an empty name with an invalid value and ends on index -1.
        build({});
        QSignalSpy reported(m_widget, &AppendComboWidget::currentValueChanged);
        startEntry();
        QTest::keyClick(m_combo, Qt::Key_Tab);
        QTRY_COMPARE(reported.count(), 1);
        QVERIFY(reported.last().at(0).toString().isEmpty());
        QVERIFY(!reported.last().at(1).isValid());
        QCOMPARE(m_combo->currentIndex(), -1);
    }

    void looks()
    {
        build({"A very long preset name indeed", "Short"});
        // setStyle() does not take ownership, so this local object must be taken off the combo
        // again before the function ends.
        LabelRecordingStyle style;
        m_combo->setStyle(&style);
        m_combo->setFixedWidth(90);
        m_combo->setCurrentIndex(0);
        // Rendering into a pixmap draws the combo at once, so the recorded label is ready for the
        // next line.
        m_combo->grab();
        // The name is too wide for 90 pixels and must end in an ellipsis; at least 20 of those
        // pixels stay free of text.
        QVERIFY(style.label.endsWith(QChar(0x2026)));
        QVERIFY(m_combo->fontMetrics().horizontalAdvance(style.label) <= 90 - 20);

        m_combo->setStyle(nullptr);
        m_combo->showPopup();
        QAbstractItemView* view = m_combo->view();
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        QCOMPARE(view->visualRect(m_model->index(m_model->separatorRow(), 0)).height(), 5);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          view->visualRect(m_model->index(m_model->separatorRow(), 0)).center());
        // The click on the separator chose nothing: the current row is still 0.
        QCOMPARE(m_combo->currentIndex(), 0);
        m_combo->hidePopup();
    }
};

// main() runs this under its one QApplication and adds the result to its exit code; qExec()
// returns 0 when all tests pass.
int runAppendComboTests(int argc, char** argv)
{
    TestAppendCombo test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_appendCombo.moc"
