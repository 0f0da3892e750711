// The loupe on a real engine and photograph: it follows the pointer over a view, asks for the
// full-resolution picture when the pointer leaves, takes only the answer to its latest request, and
// re-asks for the centre quarter at 200 %.

#include "BeforeAfterView.h"
#include "CEutils.h"
#include "CProcessEngine.h"
#include "loupeWidget.h"
#include "testMain.h"
#include "utilsDll/settings.h"
#include "viewInput.h"
#include "viewTestCase.h"

#include <ZyxFramework/PixelData.h>


// The slots share one window and one engine, so each must leave the zoom at 100% and "Show only
// while using tools" off for the next. Qt Test runs initTestCase() first, wherever it is declared,
// and the other tests in the order of declaration.
class TestLoupe : public CViewTestCase
{
    Q_OBJECT

    void pointAt(CBaseGraphicsView* view, const QPoint& at)
    {
        // Enter goes to the view itself and the move to its viewport, so the position is in
        // viewport coordinates. sendEvent() delivers at once, and the callers can check the effect
        // right after the call.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(view, &enter);
        sendMouse(view->viewport(), QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    }

    // Leaving is what makes the loupe ask for its picture, so tests call this after pointAt() to
    // get one request.
    void leave(CBaseGraphicsView* view)
    {
        QEvent leaveEvent(QEvent::Leave);
        QApplication::sendEvent(view, &leaveEvent);
    }

private slots:
    void freshInstallationDefaults()
    {
        // The file has to go before the loupe is constructed, or settings stored earlier in the
        // run could stand in for the defaults. A file that doesn't exist is fine, so the result is
        // not checked.
        QFile::remove(ZYX_zox2::CSettings::dataFilePath());
        CLoupeWidget loupe;
        QVERIFY(loupe.form().checkBoxExpanded->isChecked());
        QVERIFY(loupe.form().checkBoxAdvancedMode->isChecked());
        QCOMPARE(loupe.form().comboBox->currentIndex(), 0);
    }

    void initTestCase()
    {
        QVERIFY(start(QSize(2400, 1600), QSize(1200, 800)));
        // "Show only while using tools" off: the loupe follows the pointer.
        QCheckBox* advanced = m_window->loupe()->form().checkBoxAdvancedMode;
        // A click toggles, so it is sent just when the box is on. It lands at x = 8, near the left
        // end, because a check box ignores clicks on the empty space beyond its text.
        if (advanced->isChecked())
            QTest::mouseClick(advanced, Qt::LeftButton, Qt::NoModifier, QPoint(8, advanced->height() / 2));
        QVERIFY(!advanced->isChecked());
    }

    void cleanupTestCase() { stop(); }

    // Makes two requests in a row without waiting between them, lets the engine finish, and
    // compares the loupe with the last answer recorded. Then it replays the first rectangle by
    // hand.
    void onlyTheLatestAnswerIsShown()
    {
        CLoupeWidget* loupe = m_window->loupe();
        CBaseGraphicsView* view = m_window->singleView();
        QSignalSpy requests(loupe, &CLoupeWidget::processLoupeRect);
        QList<QPair<QRect, QImage>> answers;
        // copy() gives each recorded image its own storage, so it outlives the pixel data it was
        // made from.
        connect(m_engine, &CProcessEngine::loupeResultImageProcessed, this, [&](PixelDataPtr pixels, QRect rect) {
            answers.append({rect, pixelDataToQImage(pixels).copy()});
        });

        pointAt(view, view->mapFromScene(QPointF(300, 250)));
        QVERIFY(!loupe->loupeView()->isCacheMode());
        leave(view);
        pointAt(view, view->mapFromScene(QPointF(2000, 1300)));
        leave(view);
        QCOMPARE(requests.count(), 2);
        const QRect first = requests.at(0).at(1).toRect();
        const QRect latest = requests.at(1).at(1).toRect();
        // With equal rectangles the replay below could not be told from an answer to the latest
        // request.
        QVERIFY(first != latest);
        QVERIFY(!requests.at(1).at(0).toBool()); // the result image
        QVERIFY(waitForEngineIdle(m_engine));
        // The lambda refers to the local answers list, so it must be disconnected before the test
        // returns; it also keeps the replayed signal out of the list.
        disconnect(m_engine, nullptr, this, nullptr);

        QVERIFY(!answers.isEmpty());
        QCOMPARE(answers.last().first, latest);
        QVERIFY(loupe->loupeView()->isCacheMode());
        // Both sides are brought to RGB888 because a pixmap may store its pixels in another format
        // than the engine's image.
        const QImage shown = loupe->loupeView()->cachedPixmap().toImage().convertToFormat(QImage::Format_RGB888);
        QCOMPARE(shown, answers.last().second.convertToFormat(QImage::Format_RGB888));

        // A late answer to the earlier request changes nothing.
        const qint64 key = loupe->loupeView()->cachedPixmap().cacheKey();
        PixelDataPtr stale(Zyx::PixelData::Create(Zyx::kSampleTypeUInt8, Zyx::kSampleLayoutInterleavedRGB,
                                                  unsigned(first.width()), unsigned(first.height())),
                           Zyx::ObjectReleaser());
        emit m_engine->loupeResultImageProcessed(stale, first);
        // A pixmap's cache key changes when it is replaced or altered, so an equal key shows that
        // the loupe kept its picture.
        QCOMPARE(loupe->loupeView()->cachedPixmap().cacheKey(), key);
    }

    // Changing the zoom with the pointer away must send a new request by itself, without another
    // hover.
    void twoHundredPercentAsksForTheCentreQuarter()
    {
        CLoupeWidget* loupe = m_window->loupe();
        CBaseGraphicsView* view = m_window->singleView();
        QSignalSpy requests(loupe, &CLoupeWidget::processLoupeRect);
        pointAt(view, QPoint(view->width() / 2, view->height() / 2));
        leave(view);
        QCOMPARE(requests.count(), 1);
        const QRect asked = requests.at(0).at(1).toRect();
        loupe->form().comboBox->setCurrentIndex(1);
        QCOMPARE(requests.count(), 2);
        // Half the width and half the height around the same centre: (100, 50) with 400 x 200
        // becomes (200, 100) with 200 x 100. An odd width of 401 gives 200.5, which rounds to 201.
        const QRectF quarter(asked.x() + asked.width() / 4.0, asked.y() + asked.height() / 4.0, asked.width() / 2.0,
                             asked.height() / 2.0);
        const QRect expected(qRound(quarter.x()), qRound(quarter.y()), qRound(quarter.width()), qRound(quarter.height()));
        QCOMPARE(requests.at(1).at(1).toRect(), expected);
        // Going back to 100% makes the third request, at the full size again, and restores the
        // zoom for the next test.
        loupe->form().comboBox->setCurrentIndex(0);
        QCOMPARE(requests.at(2).at(1).toRect().size(), asked.size());
        QVERIFY(waitForEngineIdle(m_engine));
    }

    // "Show only while using tools": the pointer alone no longer moves the loupe; off again, it does.
    void advancedModeFollowsOnlyToolActions()
    {
        CLoupeWidget* loupe = m_window->loupe();
        CBaseGraphicsView* view = m_window->singleView();
        QCheckBox* advanced = loupe->form().checkBoxAdvancedMode;
        QWidget* loupeViewport = loupe->loupeView()->viewport();
        // Maps the middle of the loupe back into the scene, where it can be compared with the
        // point hovered in the main view. The tolerance of 2 absorbs the rounding of scene points
        // to whole viewport pixels.
        const auto loupeCentre = [&] { return loupe->loupeView()->mapToScene(loupeViewport->rect().center()); };
        pointAt(view, view->mapFromScene(QPointF(600, 500)));
        ZYX_VERIFY_NEAR(loupeCentre(), QPointF(600, 500), 2.0);
        QTest::mouseClick(advanced, Qt::LeftButton, Qt::NoModifier, QPoint(8, advanced->height() / 2));
        QVERIFY(advanced->isChecked());
        pointAt(view, view->mapFromScene(QPointF(1800, 1200)));
        // The pointer is now at (1800, 1200), yet the loupe must still be centred on the earlier
        // point.
        ZYX_VERIFY_NEAR(loupeCentre(), QPointF(600, 500), 2.0);
        QTest::mouseClick(advanced, Qt::LeftButton, Qt::NoModifier, QPoint(8, advanced->height() / 2));
        QVERIFY(!advanced->isChecked());
        pointAt(view, view->mapFromScene(QPointF(1800, 1200)));
        ZYX_VERIFY_NEAR(loupeCentre(), QPointF(1800, 1200), 2.0);
        leave(view);
        // Waiting here keeps the answer to this last request from reaching the next test.
        QVERIFY(waitForEngineIdle(m_engine));
    }

    // A new picture starts the loupe afresh: nothing shown, no zoom re-ask of the old place, and an
    // answer for the previous picture that comes late is dropped even for the same rectangle.
    void aNewPictureStartsTheLoupeAfresh()
    {
        CLoupeWidget* loupe = m_window->loupe();
        CBaseGraphicsView* view = m_window->singleView();
        QSignalSpy requests(loupe, &CLoupeWidget::processLoupeRect);
        pointAt(view, view->mapFromScene(QPointF(900, 700)));
        leave(view);
        QCOMPARE(requests.count(), 1);
        const QRect asked = requests.at(0).at(1).toRect();
        const QString second = m_dir.filePath(QStringLiteral("second.jpg"));
        QVERIFY(writeViewTestPhotograph(second, 2400, 1600));
        // The new picture is opened without waiting for the engine, so the request above may still
        // be unanswered.
        QVERIFY(m_window->openImage(second));
        QVERIFY(settle());
        QVERIFY(loupe->loupeView()->cachedPixmap().isNull());
        QVERIFY(loupe->loupeView()->overlayPixmap().isNull());
        // In the 200% test each of these changes sent a request; here the count must stay at 1, as
        // there is no place left to ask for.
        loupe->form().comboBox->setCurrentIndex(1);
        loupe->form().comboBox->setCurrentIndex(0);
        QCOMPARE(requests.count(), 1);
        // The pixels are never filled in, because the picture has to be dropped whatever it holds.
        PixelDataPtr late(Zyx::PixelData::Create(Zyx::kSampleTypeUInt8, Zyx::kSampleLayoutInterleavedRGB,
                                                 unsigned(asked.width()), unsigned(asked.height())),
                          Zyx::ObjectReleaser());
        emit m_engine->loupeResultImageProcessed(late, asked);
        QVERIFY(loupe->loupeView()->cachedPixmap().isNull());
        QVERIFY(loupe->loupeView()->overlayPixmap().isNull());
    }
};

ZYX_VIEW_TEST_MAIN(TestLoupe)
#include "tst_loupe.moc"
