// What a photographer types into the correction palettes' value fields, in one language
// (ZYX_TEST_LANGUAGE, a stored language number; English without it), through the real window with real
// keys: a point and a comma are both read as the decimal mark, a value beyond the range is taken as its
// nearer end, more decimals than a field shows round to the nearest it shows, the field shows what the
// picture got, and nothing typed throws away a rotation already set. And the mouse wheel over a slider
// scrolls the correction column, as it does over the rest of it, leaving the slider's value alone.

#include "documentWindowCase.h"
#include "engineReading.h"
#include "windowTestDriver.h"

#include "CSlider.h"
#include "mainWindow.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>

namespace {

const QChar kMinusSign(0x2212);

// The field emptied as a user empties it, the text typed and Return pressed.
void typeAndReturn(QLineEdit* field, const QString& typed)
{
    field->setFocus(Qt::MouseFocusReason);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    typeKeys(field, typed);
    QTest::keyClick(field, Qt::Key_Return);
}

// The engine's value of the parameter in its current corrections; `absent` when they do not hold it
// (a parameter at its default is left out).
double engineValue(const QString& key, double absent)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("\\b%1\\s*=\\s*([-0-9.eE]+)").arg(key)).match(afterDictionary());
    return match.hasMatch() ? match.captured(1).toDouble() : absent;
}

// A field's steps: tenths where it shows one decimal.
bool showsDecimal(const CSlider* slider)
{
    return slider->isDecimal();
}

// What a field shows for a number of steps, as the language writes it.
QString shownText(const CSlider* slider, int steps)
{
    return showsDecimal(slider) ? QLocale().toString(steps / 10.0, 'f', 1) : QString::number(steps);
}

// The number typed: its steps written with a point or a comma, and "-" or "−" before it.
QString typedText(int steps, bool decimal, QChar mark, QChar minus)
{
    QString digits = decimal ? QString::number(qAbs(steps) / 10.0, 'f', 1) : QString::number(qAbs(steps));
    digits.replace(QLatin1Char('.'), mark);
    return steps < 0 ? minus + digits : digits;
}


QSlider* barOf(CSlider* slider)
{
    return slider->findChild<QSlider*>();
}

// A wheel turn at the pointer's place on the screen as the platform delivers one: to the window there, as
// an event of the window system, which Qt hands to the widget under the pointer and on to its parents
// while none takes it.
void turnWheelAt(QWidget* window, const QPoint& pointer, int delta)
{
    QWheelEvent turn(window->mapFromGlobal(pointer), pointer, QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&turn);
    QApplication::instance()->notify(window->windowHandle(), &turn);
}

} // namespace

class TestTypedValues : public CDocumentWindowCase
{
    Q_OBJECT

private:
    QList<CSlider*> shownSliders(QWidget* pane)
    {
        QList<CSlider*> shown;
        for (CSlider* slider : pane->findChildren<CSlider*>())
            if (slider->isVisibleTo(pane))
                shown << slider;
        return shown;
    }

private slots:
    void initTestCase() { CDocumentWindowCase::initTestCase(); }

    void everyFieldReadsWhatWasMeant_data()
    {
        QTest::addColumn<QString>("palette");
        QTest::addColumn<QString>("tool");
        QTest::newRow("horizon") << "HorizonPane" << "";
        QTest::newRow("perspective") << "KeystoningPane" << "";
        QTest::newRow("distortion, manual") << "DistortionPane" << "manualDistortion";
        QTest::newRow("volume, horizontal and vertical") << "AnamorphosisPane" << "hvTool";
        QTest::newRow("volume, diagonal") << "AnamorphosisPane" << "fisheyeTool";
    }

    // Each shown field of the palette, in this language: "2,5" and "2.5" read as 2.5 (shown as it rounds
    // to the field's decimals), "0.05" and "0,05" as they round, a value past either end as that end, with
    // "-" or "−" before it; the field shows, and the picture's corrections hold, what was applied.
    void everyFieldReadsWhatWasMeant()
    {
        QFETCH(QString, palette);
        QFETCH(QString, tool);
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        mainWindow()->resize(1000, 846);
        QVERIFY(waitForIdleWindow());
        QWidget* pane = showPalette(palette, tool);
        QVERIFY(pane);
        QStringList found;
        const QList<CSlider*> sliders = shownSliders(pane);
        QVERIFY(!sliders.isEmpty());
        for (CSlider* slider : sliders) {
            QSlider* bar = barOf(slider);
            auto* field = slider->findChild<QLineEdit*>();
            QVERIFY(bar && field);
            const bool decimal = showsDecimal(slider);
            const int scale = decimal ? 10 : 1;
            // 2.5 in the field's steps, rounded half away from zero where it shows no decimal.
            const int twoAndAHalf = decimal ? 25 : 3;
            // In an order in which each case moves the slider from where the case before left it.
            const struct {
                QString typed;
                int steps;
            } cases[] = {
                {QStringLiteral("2,5"), twoAndAHalf},
                {QStringLiteral("0.05"), decimal ? 1 : 0},
                {QStringLiteral("2.5"), twoAndAHalf},
                {QStringLiteral("-0,05"), decimal ? -1 : 0},
                {typedText(bar->maximum() + 5 * scale, decimal, QLatin1Char('.'), QLatin1Char('-')), bar->maximum()},
                {typedText(bar->minimum() - 30 * scale, decimal, QLatin1Char(','), kMinusSign), bar->minimum()},
                {typedText(bar->maximum() + 5 * scale, decimal, QLatin1Char(','), QLatin1Char('-')), bar->maximum()},
                {typedText(bar->minimum() - 30 * scale, decimal, QLatin1Char('.'), QLatin1Char('-')), bar->minimum()},
            };
            const EngineReading reading = engineReadingOf(slider);
            for (const auto& c : cases) {
                typeAndReturn(field, c.typed);
                QVERIFY(waitForIdleWindow());
                const QString where = QStringLiteral("%1, typed “%2”: ").arg(slider->objectName(), c.typed);
                if (bar->value() != c.steps)
                    found << where + QStringLiteral("the slider is at %1, not %2").arg(bar->value()).arg(c.steps);
                if (field->text() != shownText(slider, c.steps))
                    found << where + QStringLiteral("the field shows “%1”, not “%2”")
                                         .arg(field->text(), shownText(slider, c.steps));
                // A parameter at its default is left out of the corrections; 2.5 is no field's default.
                const double applied = engineValue(reading.key, qQNaN());
                const double wanted = c.steps / reading.stepsPerUnit;
                if (!qIsNaN(applied) ? qRound(applied * reading.stepsPerUnit) != c.steps : c.steps == twoAndAHalf)
                    found << where
                            + QStringLiteral("the picture's %1 is %2, not %3").arg(reading.key).arg(applied).arg(wanted);
            }
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        if (!tool.isEmpty()) {
            QTest::mouseClick(pane->findChild<QToolButton*>(tool), Qt::LeftButton);
            QVERIFY(waitForIdleWindow());
        }
        QVERIFY(applyOpenTool());
        QVERIFY(discardPicture(answers));
    }

    // A rotation set by typing stays through every text that holds no number (the field shows it again),
    // and a comma's value replaces it with that value, never with none.
    void typedTextNeverLosesTheRotation()
    {
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        QVERIFY(waitForIdleWindow());
        auto* rotation = mainWindow()->findChild<CSlider*>(QStringLiteral("angleSlider"));
        QVERIFY(rotation);
        auto* field = rotation->findChild<QLineEdit*>();
        QVERIFY(field);
        typeAndReturn(field, QStringLiteral("12,5"));
        QVERIFY(waitForIdleWindow());
        QCOMPARE(engineValue(QStringLiteral("KeystoningHorizon"), 0.0), 12.5);
        QCOMPARE(field->text(), QLocale().toString(12.5, 'f', 1));
        for (const QString& typed : {QString(), QStringLiteral(","), QStringLiteral("."), QStringLiteral("-"),
                                     QString(kMinusSign), QStringLiteral("-,"), QStringLiteral("x")}) {
            typeAndReturn(field, typed);
            QVERIFY(waitForIdleWindow());
            QVERIFY2(engineValue(QStringLiteral("KeystoningHorizon"), 0.0) == 12.5,
                     qPrintable(QStringLiteral("after “%1”: %2").arg(typed).arg(afterDictionary())));
            QCOMPARE(field->text(), QLocale().toString(12.5, 'f', 1));
        }
        for (const QString& typed : {QStringLiteral("7,5"), QStringLiteral("4,0"), QStringLiteral("2,5")}) {
            typeAndReturn(field, typed);
            QVERIFY(waitForIdleWindow());
            const double wanted = QString(typed).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
            QCOMPARE(engineValue(QStringLiteral("KeystoningHorizon"), 0.0), wanted);
            QCOMPARE(field->text(), QLocale().toString(wanted, 'f', 1));
        }
        QVERIFY(applyOpenTool());
        QVERIFY(discardPicture(answers));
    }

    // A value typed into a palette's field is taken when the field is left by Tab, Shift+Tab or a click
    // into another field, as Return takes it; Escape gives back the value the field had, and leaving it
    // then takes nothing.
    void aTypedValueIsTakenHoweverTheFieldIsLeft_data()
    {
        QTest::addColumn<QString>("leave");
        QTest::addColumn<double>("rotation");
        QTest::newRow("Tab") << "tab" << 2.5;
        QTest::newRow("Shift+Tab") << "backtab" << 2.5;
        QTest::newRow("a click into another field") << "click" << 2.5;
        QTest::newRow("Escape, then Tab") << "escape" << 0.0;
    }

    void aTypedValueIsTakenHoweverTheFieldIsLeft()
    {
        QFETCH(QString, leave);
        QFETCH(double, rotation);
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        QVERIFY(waitForIdleWindow());
        auto* angle = mainWindow()->findChild<CSlider*>(QStringLiteral("angleSlider"));
        auto* other = mainWindow()->findChild<CSlider*>(QStringLiteral("sliderUpDown"));
        QVERIFY(angle && other);
        auto* field = angle->findChild<QLineEdit*>();
        auto* otherField = other->findChild<QLineEdit*>();
        QVERIFY(field && otherField);
        QTest::mouseClick(field, Qt::LeftButton);
        QVERIFY(field->hasFocus());
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        typeKeys(field, QStringLiteral("2,5"));
        if (leave == QLatin1String("tab")) {
            QTest::keyClick(field, Qt::Key_Tab);
        } else if (leave == QLatin1String("backtab")) {
            QTest::keyClick(field, Qt::Key_Backtab);
        } else if (leave == QLatin1String("click")) {
            QTest::mouseClick(otherField, Qt::LeftButton);
        } else {
            QTest::keyClick(field, Qt::Key_Escape);
            QVERIFY2(field->hasFocus(), "Escape took the keys out of the field");
            QCOMPARE(field->text(), QLocale().toString(0.0, 'f', 1));
            QTest::keyClick(field, Qt::Key_Tab);
        }
        QVERIFY(waitForIdleWindow());
        QVERIFY2(!field->hasFocus(), "the field kept the keys");
        QCOMPARE(engineValue(QStringLiteral("KeystoningHorizon"), 0.0), rotation);
        QCOMPARE(field->text(), QLocale().toString(rotation, 'f', 1));
        QVERIFY(applyOpenTool());
        QVERIFY(discardPicture(answers));
    }

    // At the window's smallest size the column scrolls: a wheel turn over any slider it shows scrolls it
    // a step and leaves the slider's value; and with the pointer kept where the first slider is, the wheel
    // takes the column down to its end, where the crop section shows.
    void wheelOverASliderScrollsTheColumn()
    {
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        mainWindow()->resize(0, 0);
        QVERIFY(waitForIdleWindow());
        QScrollArea* column = mainWindow()->form().scrollArea;
        QScrollBar* scroll = column->verticalScrollBar();
        QVERIFY2(scroll->maximum() > 0, "the column does not scroll at the window's smallest size");
        QStringList found;
        int turned = 0;
        for (CSlider* slider : column->widget()->findChildren<CSlider*>()) {
            if (!slider->isVisibleTo(column->widget()))
                continue;
            QSlider* bar = barOf(slider);
            // The slider brought to the column's middle, where the column can scroll either way.
            const QPoint centre = bar->mapTo(column->widget(), bar->rect().center());
            column->ensureVisible(centre.x(), centre.y(), 0, column->viewport()->height() / 2);
            QVERIFY(waitForIdleWindow());
            if (bar->visibleRegion().isEmpty())
                continue;
            ++turned;
            const int value = bar->value();
            for (const int delta : {-120, 120}) {
                const int before = scroll->value();
                turnWheelAt(mainWindow(), bar->mapToGlobal(bar->rect().center()), delta);
                const bool canMove = delta < 0 ? before < scroll->maximum() : before > scroll->minimum();
                const QString where = QStringLiteral("%1, a turn %2: ").arg(slider->objectName(),
                                                                           delta < 0 ? QStringLiteral("down")
                                                                                     : QStringLiteral("up"));
                if (canMove && scroll->value() == before)
                    found << where + QStringLiteral("the column stayed at %1").arg(before);
                if (bar->value() != value)
                    found << where + QStringLiteral("the value went from %1 to %2").arg(value).arg(bar->value());
            }
        }
        QVERIFY(turned > 0);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));

        // The pointer held over the column's first slider, shown at the column's top: each turn goes to
        // whatever lies under the pointer then, as a wheel's turns do, until the column's end.
        CSlider* first = nullptr;
        for (CSlider* slider : column->widget()->findChildren<CSlider*>())
            if (slider->isVisibleTo(column->widget())
                && (!first || slider->mapTo(column->widget(), QPoint()).y() < first->mapTo(column->widget(), QPoint()).y()))
                first = slider;
        QVERIFY(first);
        scroll->setValue(first->mapTo(column->widget(), QPoint()).y());
        QVERIFY(waitForIdleWindow());
        QVERIFY(!barOf(first)->visibleRegion().isEmpty());
        const QPoint pointer = barOf(first)->mapToGlobal(barOf(first)->rect().center());
        for (int turn = 0; turn < 200 && scroll->value() < scroll->maximum(); ++turn) {
            QWidget* under = mainWindow()->childAt(mainWindow()->mapFromGlobal(pointer));
            QVERIFY(under);
            const int before = scroll->value();
            turnWheelAt(mainWindow(), pointer, -120);
            QVERIFY2(scroll->value() > before,
                     qPrintable(QStringLiteral("the column stopped at %1 of %2 under %3 “%4”")
                                    .arg(before)
                                    .arg(scroll->maximum())
                                    .arg(QString::fromLatin1(under->metaObject()->className()), under->objectName())));
        }
        QCOMPARE(scroll->value(), scroll->maximum());
        QWidget* crop = mainWindow()->findChild<QWidget*>(QStringLiteral("CropPane"));
        QVERIFY(crop);
        // The crop section, the column's last, shows down to its bottom.
        const QRect cropShown = crop->visibleRegion().boundingRect();
        QVERIFY2(!cropShown.isEmpty() && cropShown.bottom() == crop->rect().bottom(),
                 qPrintable(QStringLiteral("%1 px of the crop section's %2 show, from %3")
                                .arg(cropShown.height())
                                .arg(crop->height())
                                .arg(cropShown.top())));
        QVERIFY(discardPicture(answers));
    }
};

ZYX_WINDOW_TEST_MAIN(TestTypedValues)

#include "tst_typedValues.moc"
