// The value slider, driven by real input events on its bar, text field and step buttons.

#include "CSlider.h"
#include "ValueFieldValidator.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QStyleOptionFrame>
#include <QStyleOptionSlider>
#include <QTest>

#include "expectedMessages.h"
#include "inputEvents.h"
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Holds the child widgets the tests drive directly. The pointers are borrowed from the slider and
// die with it, so take them again for each slider.
struct SliderParts
{
    QSlider* bar;
    QLineEdit* text;
    QToolButton* up;
    QToolButton* down;
};

// Finds the bar and the field by type alone. The two step buttons share a type, so they are told
// apart by object name. findChild gives null for a child it does not find, and nothing here checks
// for that.
SliderParts partsOf(CSlider* slider)
{
    return {slider->findChild<QSlider*>(), slider->findChild<QLineEdit*>(),
            slider->findChild<QToolButton*>("sliderUpButton"), slider->findChild<QToolButton*>("sliderDownButton")};
}

// Gives the middle of the handle in the bar's own coordinates, where a press grabs the handle
// instead of landing on the groove. The style option is filled by hand because QSlider's own
// initStyleOption is protected.
QPoint handleCentre(QSlider* bar)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    // The position the handle is drawn at, which can differ from value() while a bar without
    // tracking is being dragged.
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    // Places the minimum at the left, which fits a horizontal bar in a left-to-right layout. An
    // inverted or right-to-left bar would have its handle at the mirrored spot.
    option.upsideDown = false;
    return bar->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, bar).center();
}




// Presses on the handle, makes one move of dx pixels and releases where the move ended. The
// distance in pixels does not translate into a fixed position, because that depends on the bar's
// width and style, so callers read the result from the bar.
void drag(QSlider* bar, int dx)
{
    const QPoint from = handleCentre(bar);
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, from);
    // The move is sent straight to the bar with the left button marked as held, so it continues
    // the press above without moving the real pointer.
    QMouseEvent move(QEvent::MouseMove, from + QPoint(dx, 0), bar->mapToGlobal(from + QPoint(dx, 0)), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, from + QPoint(dx, 0));
}

// What of the field's text does not show: the text, the 2 px the line edit keeps on either side of it,
// its cursor and its text margins within the field's contents (the field without frame and padding).
QString cutText(QLineEdit* field)
{
    // Rebuilds the option a line edit would pass to its style, because QLineEdit::initStyleOption
    // is protected. The style then answers with the contents rectangle, which takes account of
    // border and padding from a style sheet.
    QStyleOptionFrame frame;
    frame.initFrom(field);
    frame.rect = field->rect();
    frame.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, field) : 0;
    frame.state |= QStyle::State_Sunken;
    const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &frame, field);
    const QMargins margins = field->textMargins();
    // For a text 30 px wide without margins this is 30 + 4 + 1 = 35. A contents width of 35 passes
    // and returns an empty string; 34 returns the message.
    const int needed = field->fontMetrics().horizontalAdvance(field->text()) + 2 * 2 + 1 + margins.left() + margins.right();
    return needed > contents.width()
               ? QStringLiteral("“%1” needs %2 px, the field has %3").arg(field->text()).arg(needed).arg(contents.width())
               : QString();
}

// Replaces the whole field text and commits it. Backspace empties the selection first, so the
// validator judges the typed keys from an empty field and no old character is left when typed is
// empty.
void typeAndReturn(QLineEdit* text, const QString& typed)
{
    text->setFocus();
    text->selectAll();
    QTest::keyClick(text, Qt::Key_Backspace);
    typeKeys(text, typed);
    QTest::keyClick(text, Qt::Key_Return);
}

} // namespace

// Lets the test tables carry the parameters: addColumn and QFETCH work through Qt's meta-type
// system, which has to know the type.
Q_DECLARE_METATYPE(CSliderParameters)

class TestSlider : public QObject
{
    Q_OBJECT

private:
    // Made by init() and deleted by cleanup() around each test function and each data row, so no
    // slider state passes from one row to the next. Sliders left in it are deleted with it.
    QWidget* m_window = nullptr;

    // Builds a slider in the shown window and returns it, still owned by that window. The locale
    // is set before the parameters, so the range and first text are set up under it. The GUID and
    // parameter name given here are the ones signalMatrix() expects back in the signals.
    CSlider* makeSlider(const CSliderParameters& parameters, const QLocale& locale = QLocale::c())
    {
        CSlider* slider = new CSlider(m_window);
        slider->setObjectName("testSlider");
        slider->setLocale(locale);
        slider->setProperty("GUID", "{slider-guid}");
        slider->setParameters(parameters);
        slider->setParameterName("KeystoningUpDown");
        m_window->layout()->addWidget(slider);
        m_window->show();
        // Focus, geometry and mouse input depend on a window that is really on screen. A timeout
        // only logs a warning, and the test goes on to its own checks.
        if (!QTest::qWaitForWindowExposed(m_window))
            qWarning("window not exposed");
        return slider;
    }

    // Stands for whatever position a leftward drag reaches.
    static constexpr int movedLeft = -1000;

    // Positions are tenths of a degree: -900 to 900 is shown as -90.0 to 90.0, and the default 0
    // as "0.0".
    static CSliderParameters decimalDegrees() { return {"Angle", -900, 900, 0, 1, true, 1.0, {}}; }
    // The factor 10 separates value and bar position: the range -5 to 5 becomes -50 to 50 on the
    // bar, and the default 2 becomes 20.
    static CSliderParameters scaled() { return {"Scale", -5, 5, 2, 1, false, 10.0, {}}; }
    // With factor 1 and no decimals, value, bar position and shown number are the same, so tests
    // can compare them directly.
    static CSliderParameters plain() { return {"Amount", -125, 125, 0, 1, false, 1.0, {}}; }

private slots:
    void init()
    {
        m_window = new QWidget;
        // makeSlider() adds sliders through the window's layout, so the layout has to exist before
        // a test runs.
        new QVBoxLayout(m_window);
        m_window->resize(400, 200);
    }
    void cleanup() { delete m_window; }

    // Checks how parameters turn into bar range, text and validator. The bar and the field work in
    // scaled positions, while value() divides the factor out again: position 20 reads "20" in the
    // field and 2 from value().
    void rangesAndTexts()
    {
        CSlider* scaledSlider = makeSlider(scaled());
        SliderParts parts = partsOf(scaledSlider);
        QCOMPARE(parts.bar->minimum(), -50);
        QCOMPARE(parts.bar->maximum(), 50);
        QCOMPARE(parts.bar->pageStep(), 5);
        QCOMPARE(parts.bar->value(), 20);
        QCOMPARE(parts.text->text(), QString("20"));
        QCOMPARE(scaledSlider->value(), 2);
        QCOMPARE(parts.bar->objectName(), QString("testSlider_Slider"));
        // Positions between two whole values are cut towards zero on both sides: 37 / 10 gives 3,
        // and -37 / 10 gives -3 rather than -4.
        parts.bar->setValue(37);
        QCOMPARE(scaledSlider->value(), 3);
        parts.bar->setValue(-37);
        QCOMPARE(scaledSlider->value(), -3);

        CSlider* decimal = makeSlider(decimalDegrees());
        parts = partsOf(decimal);
        QCOMPARE(parts.text->text(), QString("0.0"));
        // The cast gives null for a validator of another type, hence the check before it is used.
        // Its bounds are positions, not shown numbers: -900 with one decimal stands for -90.0.
        auto validator = qobject_cast<const CValueFieldValidator*>(parts.text->validator());
        QVERIFY(validator);
        QCOMPARE(validator->bottom(), -900);
        QCOMPARE(validator->top(), 900);
        QCOMPARE(validator->decimals(), 1);
        validator = qobject_cast<const CValueFieldValidator*>(partsOf(scaledSlider).text->validator());
        QVERIFY(validator);
        QCOMPARE(validator->bottom(), -50);
        QCOMPARE(validator->top(), 50);
        QCOMPARE(validator->decimals(), 0);
    }

    // The text field shows each end of its range whole, sign, digits and decimal mark, in the slider's
    // locale and in the font and padding a style sheet gives the field after the slider was built.
    void fieldShowsTheEndsOfItsRange_data()
    {
        QTest::addColumn<CSliderParameters>("parameters");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<int>("fontPixels");
        QTest::newRow("degrees, German, 12 px") << decimalDegrees() << QLocale(QLocale::German) << 12;
        QTest::newRow("degrees, Japanese, 16 px") << decimalDegrees() << QLocale(QLocale::Japanese) << 16;
        QTest::newRow("-125 to 125, French, 20 px") << plain() << QLocale(QLocale::French) << 20;
        QTest::newRow("-5 to 5 scaled, C, 12 px") << scaled() << QLocale::c() << 12;
    }

    void fieldShowsTheEndsOfItsRange()
    {
        QFETCH(CSliderParameters, parameters);
        QFETCH(QLocale, locale);
        QFETCH(int, fontPixels);
        CSlider* slider = makeSlider(parameters, locale);
        m_window->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid gray; padding: 1px 4px; font-size: %1px; }")
                                    .arg(fontPixels));
        SliderParts parts = partsOf(slider);
        // Collects the cut texts of both ends, so one failure message reports the two together.
        QStringList found;
        // Home and End take the bar to its minimum and maximum, and the field follows. The keys go
        // to the bar because in the field they would only move the cursor.
        for (const Qt::Key key : {Qt::Key_Home, Qt::Key_End}) {
            QTest::keyClick(parts.bar, key);
            const QString cut = cutText(parts.text);
            if (!cut.isEmpty())
                found << cut;
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        // The step buttons keep their room beside the field.
        QCOMPARE(parts.text->parentWidget()->width(), parts.text->width() + 14);
    }

    // A label too long for one line in its column shows every line: the slider grows and the label with
    // it (as the Japanese "水平方向の / 強度" in its palette), shown in a narrow column and after the
    // column narrows.
    void wrappedLabelShowsEveryLine_data()
    {
        // True fixes the window at 260 px before the slider is built; false builds and shows it at
        // 400 px first, so the label has to wrap again in a slider already laid out.
        QTest::addColumn<bool>("narrowFirst");
        QTest::newRow("shown narrow") << true;
        QTest::newRow("narrowed") << false;
    }

    void wrappedLabelShowsEveryLine()
    {
        QFETCH(bool, narrowFirst);
        CSliderParameters parameters = plain();
        parameters.label = QStringLiteral("Horizontal intensity of the volume");
        if (narrowFirst)
            m_window->setFixedWidth(260);
        CSlider* slider = makeSlider(parameters);
        auto* label = slider->findChild<QLabel*>(QStringLiteral("sliderLabel"));
        QVERIFY(label);
        if (!narrowFirst)
            m_window->setFixedWidth(260);
        // Layout changes arrive through posted events, so the heights are polled instead of read
        // once.
        QTRY_VERIFY2(slider->height() > 30, qPrintable(QString::number(slider->height())));
        // heightForWidth gives the height the wrapped text needs at the label's present width, so
        // the check holds for however many lines the font produces.
        QTRY_VERIFY2(label->height() >= label->heightForWidth(label->width()),
                     qPrintable(QStringLiteral("label %1 px high, its lines need %2")
                                    .arg(label->height())
                                    .arg(label->heightForWidth(label->width()))));
    }

    // What each input does to the two signals, starting from the default (position 0, range -125..125).
    void signalMatrix_data()
    {
        // A small command that signalMatrix() takes apart: the first word picks the action, and
        // further words are its arguments, such as the text to type or "loud" for a set with
        // signals.
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("start");
        // The expected number of parameterChanged signals. -1 means at least one, for a drag whose
        // exact count is not fixed.
        QTest::addColumn<int>("changes");
        // The expected number of valueChangedManually signals, counted apart from changes because
        // either signal can come without the other.
        QTest::addColumn<int>("manual");
        QTest::addColumn<int>("position");

        // The position column is only a filler here: the test checks that the bar went below 0 and
        // then expects whatever position it reached.
        QTest::newRow("drag on the bar") << "drag" << 0 << -1 << 1 << movedLeft;
        QTest::newRow("typed value and Return") << "type 42" << 0 << 1 << 1 << 42;
        QTest::newRow("Return on the shown value") << "type 0" << 0 << 0 << 0 << 0;
        QTest::newRow("Up key in the text field") << "key up" << 0 << 1 << 1 << 1;
        QTest::newRow("Down key in the text field") << "key down" << 0 << 1 << 1 << -1;
        QTest::newRow("up button") << "button up" << 0 << 1 << 1 << 1;
        // A step at the end of the range cannot move the bar, yet it still counts as the user's
        // action: no change, one manual report. The Up key in the field behaves the same.
        QTest::newRow("up button at the maximum") << "button up" << 125 << 0 << 1 << 125;
        QTest::newRow("Up key at the maximum") << "key up" << 125 << 0 << 1 << 125;
        QTest::newRow("down button") << "button down" << 0 << 1 << 1 << -1;
        // Setting from code is not manual input. The loud form sends one parameterChanged, the
        // quiet form moves the bar without a signal.
        QTest::newRow("setValue with signals") << "set 7 loud" << 0 << 1 << 0 << 7;
        QTest::newRow("setValue without signals") << "set 7 quiet" << 0 << 0 << 0 << 7;
        // setValue refuses 200 outright and leaves 0, whereas a typed 200 is taken as the nearer
        // end, 125, in typedValues().
        QTest::newRow("setValue out of range") << "set 200 loud" << 0 << 0 << 0 << 0;
        QTest::newRow("wheel without a press") << "wheel" << 0 << 0 << 0 << 0;
        QTest::newRow("wheel after a press") << "press wheel" << 0 << 1 << 1 << 3;
        // Arrow keys on the bar change the value but are not reported as manual, unlike Up and
        // Down in the text field.
        QTest::newRow("keys on the focused bar") << "bar right" << 0 << 1 << 0 << 1;
        QTest::newRow("typed value, focus lost") << "type 33 leave" << 0 << 1 << 1 << 33;
        // Escape drops the typed 33, so the loss of focus that follows has nothing left to apply.
        QTest::newRow("typed value, Escape, focus lost") << "type 33 escape" << 0 << 0 << 0 << 0;
        // A lone minus may be the start of a number but is not one, so leaving the field brings
        // back 5 without a signal.
        QTest::newRow("no number, focus lost") << "type - leave" << 5 << 0 << 0 << 5;
        QTest::newRow("reset to default") << "reset" << 9 << 1 << 0 << 0;
        // Sends the current value again: one parameterChanged although the position stays 9.
        QTest::newRow("actualize") << "actualize" << 9 << 1 << 0 << 9;
    }

    void signalMatrix()
    {
        QFETCH(QString, input);
        QFETCH(int, start);
        QFETCH(int, changes);
        QFETCH(int, manual);
        QFETCH(int, position);

        CSlider* slider = makeSlider(plain());
        const SliderParts parts = partsOf(slider);
        // Set quietly and before the spies exist, so they count only what the input itself causes.
        slider->setValue(start, false);
        // Gives the focus somewhere to go when a row leaves the text field. It lives on the stack
        // but is a child of the window; it is destroyed at the end of this function and detaches
        // itself, before cleanup() deletes the window.
        QLineEdit other(m_window);
        m_window->layout()->addWidget(&other);
        other.show();
        QSignalSpy changed(slider, &CSlider::parameterChanged);
        QSignalSpy manually(slider, &CSlider::valueChangedManually);

        // Each command from the table has its branch here. A command that matches none leaves the
        // slider untouched, so a new row needs its wording handled below.
        if (input == "drag") {
            drag(parts.bar, -30);
            QVERIFY(parts.bar->value() < 0);
            position = parts.bar->value();
        } else if (input.startsWith("type ")) {
            const QStringList words = input.split(' ');
            // Two words, as in "type 42", end with Return. Three, as in "type 33 leave", type
            // without Return and let the loss of focus decide.
            if (words.size() == 2) {
                typeAndReturn(parts.text, words[1]);
            } else {
                parts.text->setFocus();
                parts.text->selectAll();
                QTest::keyClicks(parts.text, words[1]);
                if (words[2] == "escape") {
                    QTest::keyClick(parts.text, Qt::Key_Escape);
                    // Escape has to bring back the old text at once, before the focus moves.
                    QCOMPARE(parts.text->text(), QString::number(start));
                }
                // Moving the focus is the input under test: it applies 33 in one row and restores
                // the old number in the others.
                other.setFocus();
                QCOMPARE(parts.text->text(), QString::number(position));
            }
        } else if (input == "key up" || input == "key down") {
            parts.text->setFocus();
            QTest::keyClick(parts.text, input == "key up" ? Qt::Key_Up : Qt::Key_Down);
        } else if (input.startsWith("button")) {
            QTest::mouseClick(input == "button up" ? parts.up : parts.down, Qt::LeftButton);
        } else if (input.startsWith("set ")) {
            const QStringList words = input.split(' ');
            slider->setValue(words[1].toInt(), words[2] == "loud");
        } else if (input == "wheel") {
            // The pointer enters but nothing is pressed, so the notch that follows must not move
            // the bar.
            sendEnter(parts.bar);
            sendWheel(parts.bar, 120);
        } else if (input == "press wheel") {
            // A press on the handle itself arms the wheel without moving the bar.
            QTest::mousePress(parts.bar, Qt::LeftButton, Qt::NoModifier, handleCentre(parts.bar));
            QTest::mouseRelease(parts.bar, Qt::LeftButton, Qt::NoModifier, handleCentre(parts.bar));
            sendWheel(parts.bar, 120);
        } else if (input == "bar right") {
            parts.bar->setFocus();
            QTest::keyClick(parts.bar, Qt::Key_Right);
        } else if (input == "reset") {
            slider->resetToDefault();
        } else if (input == "actualize") {
            slider->actualizeValue();
        }

        if (changes >= 0)
            QCOMPARE(changed.count(), changes);
        else
            QVERIFY(changed.count() > 0);
        QCOMPARE(manually.count(), manual);
        QCOMPARE(parts.bar->value(), position);
        if (!changed.isEmpty()) {
            QCOMPARE(changed.last().at(0).toString(), QString("KeystoningUpDown"));
            // The signal carries the value. It can be compared with the bar position because
            // plain() has factor 1.
            QCOMPARE(changed.last().at(1).toInt(), position);
        }
        for (const QList<QVariant>& args : manually) {
            QCOMPARE(args.at(0).toString(), QString("KeystoningUpDown"));
            QCOMPARE(args.at(1).toString(), QString("{slider-guid}"));
        }
        // Holds for refused input too: whatever happened, the field ends up showing the bar's
        // position.
        QCOMPARE(parts.text->text(), QString::number(position));
    }

    // A decimal slider reads typed text in its own locale and in the C locale.
    void decimalTextEntry_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");

        QTest::newRow("C locale") << QLocale::c() << "-12.5" << "-12.5";
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "-12,5" << "-12,5";
        QTest::newRow("French") << QLocale(QLocale::French, QLocale::France) << "7,3" << "7,3";
    }

    void decimalTextEntry()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, typed);
        QFETCH(QString, shown);

        CSlider* slider = makeSlider(decimalDegrees(), locale);
        const SliderParts parts = partsOf(slider);
        // The mark follows the locale before anything is typed: "0.0" in the C locale, "0,0" in
        // German.
        QCOMPARE(parts.text->text(), locale.toString(0.0, 'f', 1));
        QSignalSpy changed(slider, &CSlider::parameterChanged);
        QSignalSpy manually(slider, &CSlider::valueChangedManually);

        typeAndReturn(parts.text, typed);
        // The bar counts tenths: "-12,5" read in German is -12.5, so position -125 is expected.
        const int expected = int(locale.toDouble(typed) * 10);
        QCOMPARE(parts.bar->value(), expected);
        QCOMPARE(parts.text->text(), shown);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.last().at(1).toInt(), expected);
        QCOMPARE(manually.count(), 1);

        // Return on the shown text applies it again: same position, one more manual report.
        QTest::keyClick(parts.text, Qt::Key_Return);
        QCOMPARE(parts.bar->value(), expected);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(manually.count(), 2);
    }

    // Typed text is read as the user meant it in every language: a point or a comma as the decimal mark,
    // "-" or "−" as the minus sign, full-width characters as plain ones; a value beyond the range is taken
    // as the range's nearer end, more decimals than the field shows round to the nearest it shows
    // (halves away from zero), and the field shows what was applied.
    void typedValues_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<CSliderParameters>("parameters");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("position");

        // The name only labels the row; the locale is what the slider gets.
        const struct {
            const char* name;
            QLocale locale;
        } languages[] = {{"English", QLocale(QLocale::English, QLocale::UnitedStates)},
                         {"German", QLocale(QLocale::German, QLocale::Germany)},
                         {"French", QLocale(QLocale::French, QLocale::France)},
                         {"Japanese", QLocale(QLocale::Japanese, QLocale::Japan)}};
        // One typed text with two expected bar positions, one for each kind of slider. The
        // expectation is the same in all four languages, so a comma in English has to be read as a
        // decimal mark and not as a group separator.
        const struct {
            const char* typed;
            // "95" would be 950 tenths, beyond the end, so 900 is expected. "0.05" is half a tenth
            // and rounds up to 1, while "-0.04" rounds to 0.
            int degrees; // tenths, in -90.0..90.0 with one decimal
            // Rounded to whole numbers: "2,5" gives 3 and "-2,5" gives -3, away from zero, while
            // "2,4" gives 2. "200" stops at 125.
            int amount;  // in -125..125
        } cases[] = {{"2,5", 25, 3},
                     {"2.5", 25, 3},
                     {"7,5", 75, 8},
                     {"4,0", 40, 4},
                     {"-2,5", -25, -3},
                     {"\u22122.5", -25, -3},
                     {"2,4", 24, 2},
                     {"95", 900, 95},
                     {"-120", -900, -120},
                     {"\u2212120", -900, -120},
                     {"200", 900, 125},
                     {"-200", -900, -125},
                     {"1250", 900, 125},
                     {"0.05", 1, 0},
                     {"-0,05", -1, 0},
                     {"-0.04", 0, 0},
                     {"0,15", 2, 0},
                     {"89,96", 900, 90},
                     {"-90.05", -900, -90},
                     {",5", 5, 1},
                     {"12,", 120, 12},
                     {"+3,5", 35, 4},
                     {"\uff12\uff0c\uff15", 25, 3}};
        // Crosses the languages with the cases and adds two rows for each pair: 4 x 23 x 2 = 184
        // rows.
        for (const auto& language : languages)
            for (const auto& c : cases) {
                const QString typed = QString::fromUtf8(c.typed);
                QTest::addRow("%s, degrees, %s", language.name, qPrintable(typed))
                    << language.locale << decimalDegrees() << typed << c.degrees;
                QTest::addRow("%s, -125 to 125, %s", language.name, qPrintable(typed))
                    << language.locale << plain() << typed << c.amount;
            }
    }

    void typedValues()
    {
        QFETCH(QLocale, locale);
        QFETCH(CSliderParameters, parameters);
        QFETCH(QString, typed);
        QFETCH(int, position);

        CSlider* slider = makeSlider(parameters, locale);
        const SliderParts parts = partsOf(slider);
        // Away from every expected value, so that each row moves the bar.
        slider->setValue(-7, false);
        QSignalSpy changed(slider, &CSlider::parameterChanged);
        QSignalSpy manually(slider, &CSlider::valueChangedManually);

        typeAndReturn(parts.text, typed);
        QCOMPARE(parts.bar->value(), position);
        // The field shows the applied number, not the typed one: position 25 reads "2,5" in German
        // and "2.5" in English, even if the other mark was typed.
        QCOMPARE(parts.text->text(), parameters.decimal ? locale.toString(position / 10.0, 'f', 1)
                                                        : QString::number(position));
        // Rounding or limiting the typed number must not cause a second signal: one change and one
        // manual report for each entry.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.last().at(1).toInt(), position);
        QCOMPARE(manually.count(), 1);
    }

    // What cannot be read as a number is refused: a keystroke that cannot be part of one is not taken,
    // and Return on the start of a number without a digit keeps the value and shows it again.
    void unreadableTextKeepsTheValue_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("typed");
        // What the field holds once the refused keystrokes are gone: "abc" leaves nothing, ",."
        // leaves ",", and "-3-" leaves "-3".
        QTest::addColumn<QString>("fieldBeforeReturn");

        const QLocale english(QLocale::English, QLocale::UnitedStates);
        const QLocale german(QLocale::German, QLocale::Germany);
        QTest::newRow("English, a comma") << english << "," << ",";
        QTest::newRow("English, a minus") << english << "-" << "-";
        QTest::newRow("English, the minus sign and a point") << english << QString(QChar(0x2212)) + "." << QString(QChar(0x2212)) + ".";
        QTest::newRow("English, nothing") << english << "" << "";
        QTest::newRow("English, letters") << english << "abc" << "";
        QTest::newRow("English, a space") << english << " " << "";
        QTest::newRow("German, a point") << german << "." << ".";
        QTest::newRow("German, two marks") << german << ",." << ",";
        // The one row that ends in a real number. The second minus is refused, and Return then
        // applies the remaining "-3" as position -30.
        QTest::newRow("German, a minus after a digit") << german << "-3-" << "-3";
    }

    void unreadableTextKeepsTheValue()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, typed);
        QFETCH(QString, fieldBeforeReturn);

        CSlider* slider = makeSlider(decimalDegrees(), locale);
        const SliderParts parts = partsOf(slider);
        slider->setValue(125, false);
        QSignalSpy changed(slider, &CSlider::parameterChanged);
        QSignalSpy manually(slider, &CSlider::valueChangedManually);

        // Takes the steps of typeAndReturn() one by one, because the text has to be checked
        // between the last key and Return.
        parts.text->setFocus();
        parts.text->selectAll();
        QTest::keyClick(parts.text, Qt::Key_Backspace);
        typeKeys(parts.text, typed);
        QCOMPARE(parts.text->text(), fieldBeforeReturn);
        QTest::keyClick(parts.text, Qt::Key_Return);
        // The other rows keep the starting position 125, shown again as 12.5 in the slider's
        // locale, and send neither signal.
        const int position = fieldBeforeReturn == "-3" ? -30 : 125;
        QCOMPARE(parts.bar->value(), position);
        QCOMPARE(parts.text->text(), locale.toString(position / 10.0, 'f', 1));
        QCOMPARE(changed.count(), position == 125 ? 0 : 1);
        QCOMPARE(manually.count(), position == 125 ? 0 : 1);
    }

    // Follows the rule that a wheel turn moves a bar only after that bar was pressed and while the
    // pointer is over it. The steps build on each other: scroll position, arming and value carry
    // over, so their order matters.
    void wheelArming()
    {
        QScrollArea area;
        QWidget* content = new QWidget;
        QVBoxLayout* column = new QVBoxLayout(content);
        CSlider* first = new CSlider(content);
        CSlider* second = new CSlider(content);
        for (CSlider* s : {first, second}) {
            s->setParameters(plain());
            s->setParameterName("Amount");
            column->addWidget(s);
        }
        // Much taller than the 200 px area, so there is room to scroll and a turn that reaches the
        // area shows in its scroll bar.
        content->setMinimumHeight(2000);
        area.setWidget(content);
        area.resize(400, 200);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QScrollBar* scroll = area.verticalScrollBar();
        const SliderParts a = partsOf(first);
        const SliderParts b = partsOf(second);

        // Neither pressed nor last touched: a turn over the bar goes on to the area around the slider, which
        // scrolls as it does under the pointer anywhere else in it; the value stays.
        area.ensureWidgetVisible(a.bar, 0, 100);
        const int shown = scroll->value();
        sendEnter(a.bar);
        turnWheelOver(a.bar, -120);
        QCOMPARE(a.bar->value(), 0);
        QVERIFY2(scroll->value() > shown, qPrintable(QStringLiteral("%1, was %2").arg(scroll->value()).arg(shown)));
        turnWheelOver(a.bar, 120);
        // The opposite notch has to bring the area back exactly to where it was.
        QCOMPARE(scroll->value(), shown);
        QCOMPARE(a.bar->value(), 0);
        // A turn sent to the bar alone stops there, and changes nothing.
        scroll->setValue(300);
        sendWheel(a.bar, 120);
        QCOMPARE(a.bar->value(), 0);
        QCOMPARE(scroll->value(), 300);

        // With the scroll area set, an unarmed turn scrolls it instead.
        first->setScrollArea(&area);
        sendWheel(a.bar, -120);
        // One notch down moves the area on by 15, from 300 to 315, and leaves the value alone.
        QCOMPARE(scroll->value(), 315);
        QCOMPARE(a.bar->value(), 0);

        // A click on the middle of the handle arms the wheel without moving the bar; a click on
        // the groove could change the value and spoil the counts below.
        QTest::mouseClick(a.bar, Qt::LeftButton, Qt::NoModifier, handleCentre(a.bar));
        sendWheel(a.bar, 120);
        // One notch up adds 3 to the starting 0.
        QCOMPARE(a.bar->value(), 3);
        QVERIFY(a.bar->hasFocus());

        // Leaving disarms; passing over another slider does not arm that one; coming back re-arms.
        sendLeave(a.bar);
        sendWheel(a.bar, 120);
        QCOMPARE(a.bar->value(), 3);
        sendEnter(b.bar);
        sendWheel(b.bar, 120);
        QCOMPARE(b.bar->value(), 0);
        sendLeave(b.bar);
        sendEnter(a.bar);
        // Two notches down without a new press: 3 - 6 = -3, which shows that the earlier press
        // still counts once the pointer is back.
        sendWheel(a.bar, -240);
        QCOMPARE(a.bar->value(), -3);
    }

    void quickSecondPress_data()
    {
        QTest::addColumn<QTime>("release");
        QTest::addColumn<QTime>("press");
        QTest::addColumn<bool>("resets");

        // The limit of 100 ms is exclusive: 99 ms counts as quick, 100 ms does not.
        QTest::newRow("99 ms later") << QTime(10, 0, 0, 0) << QTime(10, 0, 0, 99) << true;
        QTest::newRow("100 ms later") << QTime(10, 0, 0, 0) << QTime(10, 0, 0, 100) << false;
        // A default QTime is invalid and stands for no release. The expected results treat it like
        // midnight: 10:00:00.050 is far from it, while 00:00:00.050 in the next row is 50 ms after
        // it and counts as quick.
        QTest::newRow("no release yet") << QTime() << QTime(10, 0, 0, 50) << false;
        QTest::newRow("no release yet, just after midnight") << QTime() << QTime(0, 0, 0, 50) << true;
        // The clock wraps between the two: 50 ms before midnight plus 40 ms after it makes 90 ms,
        // still quick.
        QTest::newRow("across midnight") << QTime(23, 59, 59, 950) << QTime(0, 0, 0, 40) << true;
    }

    void quickSecondPress()
    {
        QFETCH(QTime, release);
        QFETCH(QTime, press);
        QFETCH(bool, resets);
        // The rule is a static function of two times, so its limits can be tested without a widget
        // or real waiting.
        QCOMPARE(CSlider::isQuickSecondPress(release, press), resets);
    }

    void quickSecondPressResetsToDefault()
    {
        CSlider* slider = makeSlider(scaled());
        const SliderParts parts = partsOf(slider);
        slider->setValue(-4, false);
        QSignalSpy changed(slider, &CSlider::parameterChanged);
        QSignalSpy manually(slider, &CSlider::valueChangedManually);

        QTest::mouseClick(parts.bar, Qt::LeftButton, Qt::NoModifier, handleCentre(parts.bar));
        QCOMPARE(changed.count(), 0);
        // Comes straight after the first click, so the press falls within the 100 ms of
        // isQuickSecondPress() as long as the test is not held up between the two.
        QTest::mouseClick(parts.bar, Qt::LeftButton, Qt::NoModifier, handleCentre(parts.bar));
        QCOMPARE(slider->value(), 2);
        QCOMPARE(changed.count(), 1);
        // The signal carries the value 2, not the bar position 20, which only a slider with a
        // factor can show.
        QCOMPARE(changed.last().at(1).toInt(), 2);
        // The gesture counts as manual input, unlike a direct call of resetToDefault() in
        // signalMatrix().
        QCOMPARE(manually.count(), 1);
    }

    void savedState_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("hiddenProperty");
        // The exact saved form: the value as four bytes, highest first, then one byte that is 01
        // for visible and 00 for hidden. 100 is 0x64, and -12 is fffffff4 in two's complement.
        // Pinning the bytes keeps states saved earlier readable.
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("-12 visible") << -12 << false << QByteArray::fromHex("fffffff401");
        QTest::newRow("100 visible") << 100 << false << QByteArray::fromHex("0000006401");
        QTest::newRow("kept hidden") << 5 << true << QByteArray::fromHex("0000000500");
    }

    void savedState()
    {
        QFETCH(int, value);
        QFETCH(bool, hiddenProperty);
        QFETCH(QByteArray, bytes);

        CSlider* slider = makeSlider(plain());
        if (hiddenProperty)
            slider->setProperty("Hidden", true);
        slider->setValue(value, false);
        // Asks to show the slider on purpose: with the Hidden property set, it has to stay hidden
        // all the same.
        slider->setVisible(true);
        QCOMPARE(slider->isVisible(), !hiddenProperty);
        QCOMPARE(slider->serializeUiState(), bytes);

        // A fresh slider without the Hidden property, so a hidden result can only come from the
        // bytes.
        CSlider* restored = makeSlider(plain());
        QSignalSpy changed(restored, &CSlider::parameterChanged);
        restored->deserializeUiState(bytes);
        QCOMPARE(restored->value(), value);
        QCOMPARE(restored->isVisible(), !hiddenProperty);
        // Restoring must not look like a change to listeners.
        QCOMPARE(changed.count(), 0);

        // A cut-short state changes nothing.
        restored->deserializeUiState(bytes.left(3));
        QCOMPARE(restored->value(), value);
    }

    // The palette's capture keeps each slider's bytes under its GUID and gives them back.
    void treeCapture()
    {
        CSlider* first = makeSlider(plain());
        CSlider* second = makeSlider(plain());
        // makeSlider() gives both sliders the same GUID. The capture tells them apart by it, so
        // each needs its own.
        first->setProperty("GUID", "{first}");
        second->setProperty("GUID", "{second}");
        first->setValue(11, false);
        second->setValue(-7, false);
        const QByteArray state = first->serialize();
        QCOMPARE(qobject_cast<ISerializableInterface*>(first)->id(), QString("{first}"));

        // Reparenting moves both sliders out of the window and into this stack object, which
        // deletes them at the end of the function. cleanup() then finds them gone from the window
        // and does not delete them twice.
        CSlider holder(nullptr);
        holder.setProperty("GUID", "{holder}");
        first->setParent(&holder);
        second->setParent(&holder);
        const QByteArray tree = holder.serialize();
        // Wiped after the capture, so the 11 and -7 checked below have to come from the bytes.
        first->setValue(0, false);
        second->setValue(0, false);
        holder.deserialize(tree, false, QString());
        QCOMPARE(first->value(), 11);
        QCOMPARE(second->value(), -7);
        QVERIFY(holder.isEqual(tree, holder.serialize()));
        QVERIFY(!state.isEmpty());
    }

    void friendlySliders()
    {
        CSlider* left = makeSlider(plain());
        CSlider* right = makeSlider(plain());
        // The link is set in both directions because each slider knows only its own partner. The
        // checks below change one side, then the other.
        left->setFriendlySlider(right);
        right->setFriendlySlider(left);
        QSignalSpy leftChanged(left, &CSlider::parameterChanged);
        QSignalSpy rightChanged(right, &CSlider::parameterChanged);

        QTest::mouseClick(partsOf(right).up, Qt::LeftButton);
        QCOMPARE(left->value(), 1);
        QCOMPARE(partsOf(left).text->text(), QString("1"));
        // The partner takes over value and text silently. One signal from the clicked slider and
        // none from the other also shows that the update does not bounce back.
        QCOMPARE(leftChanged.count(), 0);
        QCOMPARE(rightChanged.count(), 1);

        // A quiet set reaches the partner too, still without a signal: rightChanged stays at the 1
        // from the click.
        left->setValue(40, false);
        QCOMPARE(right->value(), 40);
        QCOMPARE(rightChanged.count(), 1);
    }

    void hoverAndFocusLook()
    {
        CSlider* slider = makeSlider(plain());
        const SliderParts parts = partsOf(slider);
        // No style sheet is set until the first hover or focus event, so the checks that follow
        // see the effect of the events sent here.
        QVERIFY(slider->styleSheet().isEmpty());
        sendEnter(parts.text);
        QVERIFY(slider->styleSheet().contains("#414141"));
        sendLeave(parts.text);
        QVERIFY(slider->styleSheet().contains("transparent"));
        parts.text->setFocus();
        QVERIFY(slider->styleSheet().contains("comboBoxFocusBorder"));
        sendEnter(parts.up);
        QVERIFY(parts.up->styleSheet().contains("arrow-up-hovered"));
        sendLeave(parts.up);
        // Looks for the name with its extension, because "arrow-up" alone would also match the
        // hovered picture.
        QVERIFY(parts.up->styleSheet().contains("arrow-up.png"));

        // A table without eight entries is refused.
        ZyxTest::expectAssertion("CSlider.cpp");
        slider->setStyleSheets({{CSlider::LineEditHovered, "x"}});
        sendLeave(parts.text);
        // The refused table must leave the old one in force, so hovering still finds the picture
        // for the down button.
        sendEnter(parts.down);
        QVERIFY(parts.down->styleSheet().contains("arrow-down-hovered"));
    }
};

// Entry point for a runner that holds main(). The tests create widgets, so a QApplication has to
// exist before the call. The result is that of qExec: 0 when no test failed.
int runSliderTests(int argc, char** argv)
{
    TestSlider test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_slider.moc"
