// The common zoom on a real engine and photograph: wheel steps keep the image point under the pointer,
// 100 % and fit keep the centre, and the combo box and slider set and show the zoom.

#include "BeforeAfterView.h"
#include "CProcessEngine.h"
#include "ViewCoordinatesConverter.h"
#include "ZoomComboBox.h"
#include "ZoomController.h"
#include "ZoomSlider.h"
#include "testMain.h"
#include "typedKeys.h"
#include "viewInput.h"
#include "viewTestCase.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QVBoxLayout>
#include <QTranslator>

class TestZoomController : public CViewTestCase
{
    Q_OBJECT

    static double tolerance(IViewInterface* view)
    {
        // One viewport pixel of scrolling and the rounding of the image point.
        return 1.5 + 1.0 / (view->currentViewZoom() / 100.0);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(start(QSize(3000, 2000), QSize(1100, 800)));
    }

    void cleanupTestCase() { stop(); }

    void init()
    {
        CZoomController::instance()->onFit();
        QVERIFY(settle());
    }

    void freshStepsFollowTheFitZoom()
    {
        CZoomController* zoom = CZoomController::instance();
        const int fit = zoom->fitZoom();
        QCOMPARE(m_window->singleView()->fitToViewZoom(), fit);
        QVERIFY(fit < 37);
        QList<int> expected{fit};
        for (int step : {25, 37, 50, 75, 100, 150, 200})
            if (step > fit)
                expected << step;
        QCOMPARE(zoom->zoomSteps(), expected);
    }

    // Each wheel step in and out keeps the image point under the pointer where it was, once the image is
    // larger than the view (before that the view centres it).
    void wheelKeepsThePointUnderThePointer_data()
    {
        QTest::addColumn<QPointF>("pointer"); // fractions of the view
        QTest::addColumn<QList<int>>("notches");
        QTest::newRow("left top, in") << QPointF(0.2, 0.15) << QList<int>{1, 1, 1};
        QTest::newRow("right bottom, in and out") << QPointF(0.9, 0.8) << QList<int>{1, 1, -1, -1};
        QTest::newRow("centre, to 200 and back") << QPointF(0.5, 0.5) << QList<int>{1, 1, 1, -1, -1, -1};
    }

    void wheelKeepsThePointUnderThePointer()
    {
        QFETCH(QPointF, pointer);
        QFETCH(QList<int>, notches);
        CBeforeAfterView* view = m_window->singleView();
        const QPoint centre(view->width() / 2, view->height() / 2);
        for (int step = 0; step < 3; ++step)
            sendWheel(view->viewport(), centre, 1);
        QCOMPARE(view->currentViewZoom(), 75);
        const QPoint at(int(view->width() * pointer.x()), int(view->height() * pointer.y()));
        for (int notch : notches) {
            const int before = view->currentViewZoom();
            const QPointF under = view->mapToScene(at);
            sendWheel(view->viewport(), at, notch);
            QVERIFY(view->currentViewZoom() != before);
            QCOMPARE(view->currentViewZoom(), CZoomController::instance()->currentZoom());
            ZYX_VERIFY_NEAR(view->mapToScene(at), under, tolerance(view));
        }
    }

    void wheelWithAButtonHeldNeitherZoomsNorScrolls()
    {
        CBeforeAfterView* view = m_window->singleView();
        const int zoom = view->currentViewZoom();
        sendWheel(view->viewport(), QPoint(100, 100), 1, Qt::LeftButton);
        sendWheel(view->viewport(), QPoint(100, 100), -1, Qt::RightButton);
        QCOMPARE(view->currentViewZoom(), zoom);
    }

    void hundredPercentAndFitKeepTheCentre()
    {
        CBeforeAfterView* view = m_window->singleView();
        sendWheel(view->viewport(), QPoint(200, 200), 1);
        sendWheel(view->viewport(), QPoint(200, 200), 1);
        sendWheel(view->viewport(), QPoint(200, 200), 1);
        const QPoint centre(view->width() / 2, view->height() / 2);
        const QPointF atCentre = view->mapToScene(centre);
        QLineEdit* edit = CZoomController::instance()->zoomComboBox()->lineEdit();
        edit->clear();
        QTest::keyClicks(edit, "100");
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(view->currentViewZoom(), 100);
        QCOMPARE(edit->text(), QString("100 %"));
        ZYX_VERIFY_NEAR(view->mapToScene(centre), atCentre, tolerance(view));

        CZoomController::instance()->zoomComboBox()->setCurrentIndex(0); // "Fit to view"
        QCOMPARE(view->currentViewZoom(), CZoomController::instance()->fitZoom());
        QCOMPARE(edit->text(), QString("Fit to view"));
        double h = 0, v = 0;
        view->getPreviewPosition(h, v);
        QCOMPARE(QPointF(h, v), QPointF(0.5, 0.5));
    }

    // Each language writes the percent sign its own way, and a zoom typed in that way is read back.
    void comboWritesPercentInTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("hundred");
        QTest::addColumn<QString>("typed");
        QTest::newRow("English") << "en" << "100 %" << "63 %";
        // A keyboard types a plain space where the language writes a no-break one.
        QTest::newRow("German") << "de" << QStringLiteral("100\u00a0%") << QStringLiteral("63 %");
        QTest::newRow("French") << "fr" << QStringLiteral("100\u202f%") << QStringLiteral("63 %");
        QTest::newRow("Japanese") << "ja" << "100%" << "63%";
    }

    void comboWritesPercentInTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, hundred);
        QFETCH(QString, typed);
        QTranslator catalogue;
        QVERIFY(catalogue.load(QStringLiteral(":/translations/zyx_%1.qm").arg(language)));
        QCoreApplication::installTranslator(&catalogue);
        QSlider slider;
        CZoomComboBox combo(&slider, nullptr);
        QCoreApplication::removeTranslator(&catalogue);
        combo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&combo));
        QVERIFY(combo.findText(hundred) >= 0);
        QSignalSpy zoomed(&combo, &CZoomComboBox::zoomChanged);
        combo.lineEdit()->clear();
        QTest::keyClicks(combo.lineEdit(), typed);
        QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
        QVERIFY(!zoomed.isEmpty());
        QCOMPARE(zoomed.last().first().toInt(), 63);
    }

    // A percentage typed key by key means what was typed: past the largest zoom is the largest (never the
    // keys the field happened to keep, "25" of "250"), a point or a comma rounds, full-width digits count.
    void comboTakesATypedPercentageAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("zoom");
        QTest::newRow("250") << "250" << int(CZoomController::maximumZoom);
        QTest::newRow("1000 %") << "1000 %" << int(CZoomController::maximumZoom);
        QTest::newRow("150.4") << "150.4" << 150;
        QTest::newRow("99,6") << "99,6" << 100;
        QTest::newRow("full-width 150") << QStringLiteral("\uFF11\uFF15\uFF10") << 150;
    }

    void comboTakesATypedPercentageAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(int, zoom);
        QSlider slider;
        CZoomComboBox combo(&slider, nullptr);
        combo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&combo));
        QSignalSpy zoomed(&combo, &CZoomComboBox::zoomChanged);
        combo.lineEdit()->clear();
        typeKeys(combo.lineEdit(), typed);
        QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
        QVERIFY(!zoomed.isEmpty());
        QCOMPARE(zoomed.last().first().toInt(), qMax(zoom, CZoomController::instance()->minZoom()));
    }

    // The typed percentage is taken when the field is left by Tab or a click, as by Return; Escape gives
    // back what the field showed, and leaving it then takes nothing.
    void comboTakesWhatWasTypedWhenLeft_data()
    {
        QTest::addColumn<QString>("leave");
        QTest::addColumn<bool>("taken");
        QTest::newRow("Tab") << "tab" << true;
        QTest::newRow("a click elsewhere") << "click" << true;
        QTest::newRow("Escape, then Tab") << "escape" << false;
    }

    void comboTakesWhatWasTypedWhenLeft()
    {
        QFETCH(QString, leave);
        QFETCH(bool, taken);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        QSlider slider;
        auto* combo = new CZoomComboBox(&slider, &window);
        auto* other = new QLineEdit(&window);
        column->addWidget(combo);
        column->addWidget(other);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        combo->setZoomComboText(63);
        const QString before = combo->lineEdit()->text();
        QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
        QVERIFY(combo->hasFocus());
        QSignalSpy zoomed(combo, &CZoomComboBox::zoomChanged);
        // Typed over what the field shows.
        combo->lineEdit()->selectAll();
        typeKeys(combo->lineEdit(), QStringLiteral("150"));
        if (leave == QLatin1String("escape")) {
            QTest::keyClick(combo->lineEdit(), Qt::Key_Escape);
            QCOMPARE(combo->lineEdit()->text(), before);
            QVERIFY(combo->hasFocus());
        }
        if (leave == QLatin1String("click"))
            QTest::mouseClick(other, Qt::LeftButton);
        else
            QTest::keyClick(combo->lineEdit(), Qt::Key_Tab);
        QVERIFY(!combo->hasFocus());
        QStringList told;
        for (const QList<QVariant>& signal : zoomed)
            told << signal.first().toString();
        QVERIFY2(told.contains(QStringLiteral("150")) == taken, qPrintable(QStringLiteral("zooms told: ") + told.join(QLatin1Char(' '))));
        QCOMPARE(combo->lineEdit()->text(), taken ? QStringLiteral("150 %") : before);
    }

    void comboTextsClampAndLettersTriggerActions()
    {
        CZoomComboBox* combo = CZoomController::instance()->zoomComboBox();
        QLineEdit* edit = combo->lineEdit();
        edit->clear();
        QTest::keyClicks(edit, "63 %");
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(CZoomController::instance()->currentZoom(), 63);
        QCOMPARE(m_window->singleView()->currentViewZoom(), 63);
        QCOMPARE(CZoomController::instance()->zoomSlider()->value(), 63);
        edit->clear();
        QTest::keyClicks(edit, "10");
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(CZoomController::instance()->currentZoom(), CZoomController::instance()->minZoom());

        QSignalSpy hand(combo, &CZoomComboBox::handToolAction);
        QSignalSpy undo(combo, &CZoomComboBox::undoAction);
        QTest::keyClick(combo, Qt::Key_H);
        QTest::keyClick(combo, Qt::Key_Z);
        QTest::keyClick(combo, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(hand.count(), 1);
        QCOMPARE(undo.count(), 1);
        QVERIFY(!edit->text().contains('H'));
    }

    void sliderKeysStepByTenDownToTheMinimum()
    {
        CZoomController* zoom = CZoomController::instance();
        CZoomSlider* slider = zoom->zoomSlider();
        QCOMPARE(slider->minimum(), zoom->minZoom());
        QCOMPARE(slider->pageStep(), (200 - zoom->minZoom()) / 20);
        // The keys are the window's shortcuts: they reach it only while it is the active window.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        QTest::keyClick(m_window, Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(zoom->currentZoom(), zoom->minZoom() + 10);
        QTest::keyClick(m_window, Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(m_window, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(zoom->currentZoom(), zoom->minZoom());
    }

    // In hand mode a double-click at fit zooms to the toggle zoom around the clicked point; at any other
    // zoom it goes back to fit and keeps that zoom as the next toggle. For a picture that fits at 100 %
    // with 100 % as its toggle, the first double-click goes to 200 %.
    void doubleClickTogglesTheZoom()
    {
        CZoomController* zoom = CZoomController::instance();
        CBeforeAfterView* view = m_window->singleView();
        QWidget* viewport = view->viewport();
        m_window->handAction()->trigger();
        zoom->resetDoubleClickZoom();
        const int fit = zoom->fitZoom();
        const int toggle = zoom->toggleZoom();
        const QPoint at(view->width() / 3, view->height() / 3);
        const QPointF under = view->mapToScene(at);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        QCOMPARE(zoom->currentZoom(), toggle);
        QTRY_COMPARE(view->currentViewZoom(), toggle);
        ZYX_VERIFY_NEAR(view->mapToScene(at), under, tolerance(view));

        zoom->onZoomDefault();
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        QTRY_COMPARE(view->currentViewZoom(), fit);
        QCOMPARE(zoom->toggleZoom(), 100);

        // A larger view takes the whole picture at 100 %; the next picture's first double-click doubles.
        const QSize small = m_window->size();
        m_window->resize(small + QSize(3100, 2100) - view->size());
        QTRY_COMPARE(zoom->fitZoom(), 100);
        QTRY_COMPARE(view->currentViewZoom(), 100);
        zoom->resetDoubleClickZoom();
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        QTRY_COMPARE(view->currentViewZoom(), 200);
        m_window->fastPreviewAction()->trigger();
        m_window->resize(small);
        QTRY_COMPARE(zoom->fitZoom(), fit);
    }

    // A second double-click within the first one's delay shows the cursor of the zoom it asks for; once
    // the zoom has followed, the hand cursor is back.
    void quickSecondDoubleClickShowsItsCursor()
    {
        CZoomController* zoom = CZoomController::instance();
        CBeforeAfterView* view = m_window->singleView();
        QWidget* viewport = view->viewport();
        if (!m_window->handAction()->isChecked())
            m_window->handAction()->trigger();
        zoom->resetDoubleClickZoom();
        const auto shows = [viewport](const char* cursor) {
            return viewport->cursor().pixmap().toImage()
                == QPixmap(QStringLiteral(":/icons/cursors/%1.png").arg(cursor)).toImage();
        };
        QTRY_VERIFY(shows("hand"));
        const QPoint at(view->width() / 2, view->height() / 2);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        QVERIFY(shows("zoom-in"));
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        QVERIFY(shows("zoom-out"));
        QTRY_VERIFY(shows("hand"));
        QTRY_COMPARE(view->currentViewZoom(), zoom->fitZoom());
    }
};

ZYX_VIEW_TEST_MAIN(TestZoomController)
#include "tst_zoomController.moc"
