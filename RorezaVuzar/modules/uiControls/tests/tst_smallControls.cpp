// Group box, hover button, scroll area and progress bar, driven by real input events.

#include "CGroupBox.h"
#include "CHoveredButton.h"
#include "CProgressBar.h"
#include "CScrollArea.h"

#include <utilsDll/fileSizeText.h>

#include <QLabel>
#include <QProxyStyle>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOption>
#include <QTest>

#include "inputEvents.h"
#include <QVBoxLayout>

namespace {

// Records whether the last push button it drew carried the focus flag.
class FocusRecordingStyle : public QProxyStyle
{
public:
    // Both fields are mutable because drawControl() is const; a test reads them after grabbing the
    // button.
    mutable int drawn = 0;
    mutable bool focusLook = false;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_PushButton) {
            ++drawn;
            focusLook = option->state.testFlag(State_HasFocus);
        }
        // The call is passed on, so the button is still painted by the base style.
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

class PaintCounter : public QObject
{
public:
    int paints = 0;
    // Counts the paint events of the object it is installed on. Returning false lets the event go
    // on to that object, which then paints as usual.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};


// Delivers the hover event straight to the widget and returns once it has been handled, so no real
// pointer movement is needed.
void sendHover(QWidget* target, QEvent::Type type)
{
    QHoverEvent event(type, QPointF(2, 2), QPointF(-1, -1));
    QApplication::sendEvent(target, &event);
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills a table for the slot of
// the same name without that ending, which then runs once per row. The names given to QFETCH must
// match the column names, and the types must match too.
class TestSmallControls : public QObject
{
    Q_OBJECT

private slots:
    // The title strip ends between y = 23 and y = 24: a click at 23 checks the box, one at 24
    // leaves it alone. In the last row y = 10 lies well inside the strip, so only the missing
    // checkable state can keep the box unchecked.
    void groupBoxFolds_data()
    {
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("checkedAfter");

        QTest::newRow("release in the title strip") << true << 23 << true;
        QTest::newRow("release below the strip") << true << 24 << false;
        QTest::newRow("not checkable") << false << 10 << false;
    }

    // Made checkable after construction, the box shows checked; it must not stay folded.
    void groupBoxMadeCheckableOpens()
    {
        QWidget window;
        QVBoxLayout* column = new QVBoxLayout(&window);
        CGroupBox* box = new CGroupBox(&window);
        // setCheckable(true) also checks the box, and this has to lift the height cap of 33 that
        // the box is constructed with.
        box->setCheckable(true);
        QVBoxLayout* inside = new QVBoxLayout(box);
        QLabel* content = new QLabel("content");
        content->setMinimumHeight(80);
        inside->addWidget(content);
        column->addWidget(box);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(box->isChecked());
        QCOMPARE(box->maximumHeight(), QWIDGETSIZE_MAX);
        // The content alone needs 80, so a box still capped at 33 would fail here even if it
        // reported itself as checked.
        QVERIFY(box->height() > 80);
    }

    void groupBoxFolds()
    {
        QFETCH(bool, checkable);
        QFETCH(int, y);
        QFETCH(bool, checkedAfter);

        CGroupBox box;
        QCOMPARE(box.maximumHeight(), 33);
        box.setTitle("Options");
        box.setCheckable(checkable);
        // Making the box checkable has just checked it, so it is unchecked to start folded. For
        // the row that is not checkable this call changes nothing.
        box.setChecked(false);
        // The cap of 33 wins over the height of 120; the clicks at 23 and 24 still fall inside the
        // folded box.
        box.resize(200, 120);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));

        QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(150, y));
        QCOMPARE(box.isChecked(), checkedAfter);
        QCOMPARE(box.maximumHeight(), checkedAfter ? QWIDGETSIZE_MAX : 33);
        // A second click at the same point must fold the box again and bring the cap back.
        if (checkedAfter) {
            QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(150, y));
            QVERIFY(!box.isChecked());
            QCOMPARE(box.maximumHeight(), 33);
        }
    }

    void hoverButtonLook()
    {
        QWidget window;
        QVBoxLayout* column = new QVBoxLayout(&window);
        FocusRecordingStyle style;
        CHoveredButton* button = new CHoveredButton(&window);
        button->setText("Download");
        button->setStyle(&style);
        button->setAttribute(Qt::WA_Hover);
        column->addWidget(button);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        button->setFocus();
        QVERIFY(button->hasFocus());
        // grab() paints the widget before it returns, so the style has recorded the flag by the
        // next line.
        button->grab();
        // focusLook starts out false, so the check after this one means something only if the
        // button was really drawn.
        QVERIFY(style.drawn > 0);
        QVERIFY(!style.focusLook);

        // With the keyboard focus gone, only the hover can put the focus flag into the next
        // drawing.
        button->clearFocus();
        sendHover(button, QEvent::HoverEnter);
        button->grab();
        QVERIFY(style.focusLook);

        sendHover(button, QEvent::HoverLeave);
        button->grab();
        QVERIFY(!style.focusLook);
    }

    void scrollAreaIgnoresWheelAndArrows()
    {
        QScrollArea outer;
        QWidget* page = new QWidget;
        QVBoxLayout* column = new QVBoxLayout(page);
        CScrollArea* area = new CScrollArea(page);
        QLabel* content = new QLabel("content");
        content->setMinimumSize(300, 1500);
        area->setWidget(content);
        area->setFixedHeight(200);
        column->addWidget(area);
        page->setMinimumHeight(1500);
        // The outer area takes ownership of the page, and with it of the nested area.
        outer.setWidget(page);
        outer.resize(400, 300);
        outer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&outer));
        // Both areas have room to scroll down from here, so a wheel event that got through to
        // either would show.
        outer.verticalScrollBar()->setValue(100);

        sendWheel(content, -120);
        sendWheel(area->viewport(), -120);
        QCOMPARE(area->verticalScrollBar()->value(), 0);
        // The inner area must swallow the wheel as well as ignore it: an event passed on to the
        // parent would move the outer bar away from 100.
        QCOMPARE(outer.verticalScrollBar()->value(), 100);

        area->setFocus();
        QTest::keyClick(area, Qt::Key_Down);
        QTest::keyClick(area, Qt::Key_Up);
        QCOMPARE(area->verticalScrollBar()->value(), 0);
        // Page Down still scrolls, which shows that keys reach the area and that the zero above is
        // not due to a missing scroll range.
        QTest::keyClick(area, Qt::Key_PageDown);
        QVERIFY(area->verticalScrollBar()->value() > 0);
    }

    // A unit is left only above 1024 of it: 1024 stays in bytes, while 1025 / 1024 gives 1.0 KB;
    // 1048576 is still 1024.0 KB and one byte more gives 1.0 MB. Number and unit are joined by a
    // no-break space, so an ordinary space fails the comparison.
    void fileSizeTexts_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");

        QTest::newRow("zero") << qint64(0) << QStringLiteral("0\u00a0B");
        QTest::newRow("negative") << qint64(-5) << QStringLiteral("-5\u00a0B");
        QTest::newRow("1024") << qint64(1024) << QStringLiteral("1024\u00a0B");
        QTest::newRow("1025") << qint64(1025) << QStringLiteral("1.0\u00a0KB");
        QTest::newRow("1048576") << qint64(1048576) << QStringLiteral("1024.0\u00a0KB");
        QTest::newRow("1048577") << qint64(1048577) << QStringLiteral("1.0\u00a0MB");
        QTest::newRow("seven digits below a kilobyte cap") << qint64(999) << QStringLiteral("999\u00a0B");
    }

    void fileSizeTexts()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(ZYX_zox2::fileSizeToString(bytes), text);
    }

    // The percentage is cut, not rounded, and may pass 100: 1 of 3 gives 33, 300 of 200 gives 150.
    // A total of zero gives 0 instead of a division by zero. In the last row 2^50 of 1 is far
    // beyond an int, and the result is held at 1000000.
    void progressPercent_data()
    {
        QTest::addColumn<qint64>("done");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("percent");

        QTest::newRow("new") << qint64(-1) << qint64(-1) << 0;
        QTest::newRow("nothing done") << qint64(0) << qint64(100) << 0;
        QTest::newRow("no total") << qint64(50) << qint64(0) << 0;
        QTest::newRow("a quarter") << qint64(512) << qint64(2048) << 25;
        QTest::newRow("a third is cut") << qint64(1) << qint64(3) << 33;
        QTest::newRow("more than all") << qint64(300) << qint64(200) << 150;
        QTest::newRow("far more than all") << qint64(1) << qint64(1) << 100;
        QTest::newRow("count beyond int") << (qint64(1) << 50) << qint64(1) << 1000000;
    }

    void progressPercent()
    {
        QFETCH(qint64, done);
        QFETCH(qint64, total);
        QFETCH(int, percent);

        CProgressBar bar;
        // The row with -1 skips the call and so tests a bar that never received any progress.
        if (done >= 0)
            bar.setProgress(done, total);
        QCOMPARE(bar.percent(), percent);
        QCOMPARE(bar.percentText(), QString::number(percent));
        bar.resize(160, 40);
        // Drawing is exercised for every row, including the one with 1000000 percent.
        QVERIFY(!bar.grab().isNull());
    }

    void progressStrip_data()
    {
        QTest::addColumn<qint64>("done");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("stripWidth");

        QTest::newRow("none") << qint64(0) << qint64(2048) << 0;
        // 25 * 156 / 100 is 39 columns in a bar 160 wide.
        QTest::newRow("a quarter") << qint64(512) << qint64(2048) << 25 * 156 / 100;
        // 200 percent of 156 would be 312 columns; the strip is cut at the bar's edge, leaving
        // 158.
        QTest::newRow("past the edge") << qint64(4096) << qint64(2048) << 158;
    }

    void progressStrip()
    {
        QFETCH(qint64, done);
        QFETCH(qint64, total);
        QFETCH(int, stripWidth);

        // A strip of one plain colour shows where the done part ends.
        QPixmap red(1, 23);
        red.fill(Qt::red);
        CProgressBar bar;
        bar.setProgressPixmap(red);
        bar.setProgress(done, total);
        bar.resize(160, 40);
        const QImage image = bar.grab().toImage();
        int redColumns = 0;
        // Counts the red pixels along the row y = 4; the count gives the strip's width but not its
        // place, so the left end is checked separately below.
        for (int x = 0; x < image.width(); ++x)
            redColumns += image.pixelColor(x, 4) == QColor(Qt::red) ? 1 : 0;
        QCOMPARE(redColumns, stripWidth);
        if (stripWidth > 0)
            QCOMPARE(image.pixelColor(2, 4), QColor(Qt::red));
    }

    void progressPixmapRepaintsOnlyWhenNew()
    {
        CProgressBar bar;
        bar.resize(160, 30);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        PaintCounter counter;
        // Installed after the window is exposed, so that the paints of first showing it are not
        // counted.
        bar.installEventFilter(&counter);
        QPixmap strip(1, 23);
        strip.fill(Qt::blue);
        bar.setProgressPixmap(strip);
        QTRY_COMPARE(counter.paints, 1);
        bar.setProgressPixmap(strip);
        // A repaint would arrive later through the event loop, so the test gives it 50 ms before
        // checking that the count is still 1.
        QTest::qWait(50);
        QCOMPARE(counter.paints, 1);
    }
};

// Returns the result of qExec(), which is 0 when every test passed. The tests create widgets, so a
// QApplication must exist before the call.
int runSmallControlsTests(int argc, char** argv)
{
    TestSmallControls test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_smallControls.moc"
