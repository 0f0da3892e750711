// Palette and tool-pane bases, the information box and its link, driven by real clicks and keys.

#include "CBaseCorrectionSettings.h"
#include "CBaseCorrectionToolPane.h"
#include "CProcessEngine.h"
#include "CSlider.h"
#include "CUndoCommand.h"
#include "CUndoController.h"
#include "CorrectionInfoWidget.h"
#include "EngineStateFormat.h"
#include "LinkPainter.h"
#include "applicationInterface.h"
#include "baseApplication.h"
#include "correctionModuleHost.h"
#include "testCorrectionModule.h"
#include "moduleTestSupport.h"

#include <QGraphicsScene>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// One host serves the whole run, so the current correction and the registered modules carry over
// from one test to the next.
CCorrectionModuleHost* host()
{
    return CCorrectionModuleHost::instance();
}

// The history is shared by all tests as well; init() empties it so that the step counts start
// afresh.
CUndoController* undo()
{
    return CUndoController::instance().get();
}

// Absent from the engine's dictionary: at its default, 0.
double engineValue(const QString& key)
{
    return engineParameter(key, 0.0);
}

// A filled pixmap is not null and so counts as an icon for LinkPainter, unlike a
// default-constructed one.
QPixmap square(const QColor& colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return pixmap;
}

// The smallest palette that exercises the base class: one slider whose signals go to the base's
// slots, and an information box built on demand. The slider's parameter name is also the key under
// which the tests read the engine.
class TestPalette : public CBaseCorrectionSettings
{
    Q_OBJECT
public:
    TestPalette(QWidget* parent)
        : CBaseCorrectionSettings(CCorrectionModuleHost::instance(), "Keystoning", parent)
    {
        auto* layout = new QVBoxLayout(this);
        slider = new CSlider(this);
        CSliderParameters parameters;
        parameters.minimum = -100;
        parameters.maximum = 100;
        slider->setParameters(parameters);
        slider->setParameterName("KeystoningUpDown");
        layout->addWidget(slider);
        connect(slider, &CSlider::parameterChanged, this, &TestPalette::sliderValueChanged);
        connect(slider, &CSlider::valueChangedManually, this, &TestPalette::onSliderValueChangedManually);
    }
    void showInfoWidget() override
    {
        // A box that is already there is kept, so repeated calls do not stack a second one in the
        // layout.
        if (infoWidget())
            return;
        auto* box = new CorrectionInfoWidget(this);
        layout()->addWidget(box);
        box->setText("The field of view could not be estimated from this photograph's data.");
        box->setLink(square(Qt::gray), square(Qt::white), "OK");
        connect(box, &CorrectionInfoWidget::linkActivated, this, &TestPalette::onInfoLinkWasClicked);
        box->setPaletteMargins();
        setInfoWidget(box);
    }
    // Runs the base's reset directly, without going through the host.
    void resetFromModule() { moduleReseted(); }
    CSlider* slider;

protected slots:
    void modulesStateWasChanged() override {}
    void onShowAdditionalOptions(bool) override {}
};

// A tool pane with nothing of its own but two buttons, wired to the base's apply and reset.
class TestToolPane : public CBaseCorrectionToolPane
{
    Q_OBJECT
public:
    TestToolPane()
        : CBaseCorrectionToolPane(nullptr, host(), "Keystoning")
    {
        auto* layout = new QHBoxLayout(this);
        applyButton = new QPushButton("Apply", this);
        resetButton = new QPushButton("Reset", this);
        layout->addWidget(applyButton);
        layout->addWidget(resetButton);
        connect(applyButton, &QPushButton::clicked, this, &TestToolPane::apply);
        connect(resetButton, &QPushButton::clicked, this, &TestToolPane::reset);
    }
    QPushButton* applyButton;
    QPushButton* resetButton;
};

} // namespace

// The host, the engine and the picture are set up once and shared, while the history, the call
// list and the palette are renewed for each test. Engine values are not reset in between: the
// slider tests each leave KeystoningUpDown at 0 or without a value, which reads as 0.
class TestPaletteBases : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        host()->initialize(&m_before, &m_after);
        // Both modules write to the same list, so m_calls shows the order of calls across modules.
        for (const auto& module : QList<QPair<QString, int>>{{"Keystoning", 3}, {"Crop", 5}})
            host()->addCorrectionModule(
                ICorrectionModuleInterfacePtr(new CTestCorrectionModule(module.first, module.second, &m_calls)));
        QVERIFY(openTestPicture(m_folder.path()));
        getProcessEngine()->onCEPropertyBoolChanged("KeystoningActive", true);
        QVERIFY(!getProcessEngine()->isFieldOfViewWellEstimated()); // no camera data in the test file
    }

    void init()
    {
        undo()->resetUndoStack();
        // The opening entry is the base of the history and does not add to the count: the tests
        // expect a count of 1 after one further step.
        undo()->createUndoCommand("Image is opened");
        // Cleared before the palette is built, so an activity sent while building or showing it
        // would break the exact comparisons of the call list.
        m_calls.clear();
        // The new palette is constructed before reset() deletes the previous one, so for a moment
        // both exist.
        m_palette.reset(new TestPalette(nullptr));
        m_palette->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_palette.data()));
    }

    // A step button: the activity first, the value to the engine, one merging undo step for a quick run.
    void sliderReachesHostEngineAndHistory()
    {
        QCOMPARE(m_palette->objectName(), QString("KeystoningSettings"));
        auto* up = m_palette->slider->findChild<QToolButton*>("sliderUpButton");
        QTest::mouseClick(up, Qt::LeftButton);
        QTest::mouseClick(up, Qt::LeftButton);
        // Each click reports its own activity, although the history below merges the two clicks
        // into one step.
        QCOMPARE(m_calls, (QStringList{"Keystoning: touch KeystoningUpDown", "Keystoning: touch KeystoningUpDown"}));
        QCOMPARE(engineValue("KeystoningUpDown"), 2.0);
        QCOMPARE(undo()->undoStack()->count(), 1);
        QCOMPARE(undo()->lastCommandText(), QString("Slider value changed"));
        // The single step covers both clicks, so one undo goes from 2 straight to 0.
        undo()->undo();
        QCOMPARE(engineValue("KeystoningUpDown"), 0.0);
    }

    // A reset sends the defaults to the engine without any activity.
    void resetSendsDefaultsWithoutActivity()
    {
        m_palette->slider->setValue(30, true);
        QCOMPARE(engineValue("KeystoningUpDown"), 30.0);
        // Drops whatever setting the value reported, so that the list shows the reset alone.
        m_calls.clear();
        m_palette->resetFromModule();
        QCOMPARE(m_palette->slider->value(), 0);
        QCOMPARE(engineValue("KeystoningUpDown"), 0.0);
        QVERIFY(m_calls.isEmpty());
        // The resetting state must have ended by the time the reset returns.
        QVERIFY(!m_palette->isResettingControls());
    }

    // A state stored before the slider's parameter existed holds no value for it: recalled, the engine
    // renders the parameter's default, and so does the slider, not the user's last value.
    void recalledStateWithoutTheParameterShowsItsDefault()
    {
        auto* engine = static_cast<CProcessEngine*>(getProcessEngine());
        auto* application = dynamic_cast<IApplicationInterface*>(QCoreApplication::instance());
        QVERIFY(application);
        // The application's state as a snapshot keeps it, its engine's part without the parameter.
        StateMap states;
        {
            // The saved state is a map from an id to that part's own bytes. The stream version has
            // to be set before the first read and match the one used for writing below, or the map
            // would not decode reliably.
            QDataStream in(application->saveApplicationState());
            in.setVersion(QDataStream::Qt_4_8);
            in >> states;
        }
        EngineStateRecord record;
        QVERIFY(readEngineState(states.value(engine->id()), record));
        // The parameter has to leave both dictionaries; left in either, the record would still
        // hold a value for it.
        record.initial.RemoveValueForKey("KeystoningUpDown");
        record.result.RemoveValueForKey("KeystoningUpDown");
        // Inserting under the same id replaces the engine's entry and leaves the other parts of
        // the state untouched.
        states.insert(engine->id(), writeEngineState(record));
        QByteArray older;
        {
            QDataStream out(&older, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_4_8);
            out << states;
        }
        // These clicks come after the snapshot and move the slider to 2, so a slider that merely
        // kept its value would show 2 at the end instead of 0.
        auto* up = m_palette->slider->findChild<QToolButton*>("sliderUpButton");
        QTest::mouseClick(up, Qt::LeftButton);
        QTest::mouseClick(up, Qt::LeftButton);
        QCOMPARE(engineValue("KeystoningUpDown"), 2.0);
        application->restoreApplicationState(older);
        // Shows that the recalled engine state really lacks the parameter, so the slider's 0
        // cannot come from a stored value.
        QVERIFY(!engine->getLastTransformInParams().GetValueForKey("KeystoningUpDown").IsValid());
        QCOMPARE(m_palette->slider->value(), 0);
    }

    // The box comes with the tool, goes with a click on its link until the next image.
    void informationBox()
    {
        // Null, not merely empty: without a box there is no message at all.
        QVERIFY(m_palette->infoWidgetMessage().isNull());
        QVERIFY(!m_palette->isInfoWidgetShown());
        m_palette->onToolWasActivated(true);
        QVERIFY(m_palette->isInfoWidgetShown());
        QVERIFY(m_palette->infoWidgetMessage().startsWith("The field of view"));
        auto* link = m_palette->findChild<LinkPainter*>();
        // The click aims at the middle of the link, not of the widget, which the layout may make
        // much wider than the link.
        QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, link->linkRect().center());
        QVERIFY(!m_palette->isInfoWidgetShown());
        // Activating the tool again does not bring back a dismissed box; only the reset for a new
        // image below does.
        m_palette->onToolWasActivated(true);
        QVERIFY(!m_palette->isInfoWidgetShown());
        m_palette->onResetForNewImage();
        m_palette->onToolWasActivated(true);
        QVERIFY(m_palette->isInfoWidgetShown());
        // Leaving the tool also hides the box, with no click on the link.
        m_palette->onToolWasActivated(false);
        QVERIFY(!m_palette->isInfoWidgetShown());
    }

    // Apply: one activity and two undo requests, the second folding into the first.
    void toolPane()
    {
        // The tool has to be the current one before it can be applied and closed; the calls made
        // by opening it are then dropped.
        host()->processActionAndNotify("Keystoning", "SpecificCorrectionActivated", QString());
        m_calls.clear();
        TestToolPane pane;
        pane.show();
        QTest::mouseClick(pane.applyButton, Qt::LeftButton);
        // Applied by the rule's apply-before-switch and again by the activity's own effect.
        QCOMPARE(m_calls, (QStringList{"Keystoning: apply", "Keystoning: apply"}));
        // Applying also closes the tool: the host falls back to the id that stands for no
        // correction.
        QCOMPARE(host()->currentCorrectionId(), QString("Empty_Correction_ID"));
        QCOMPARE(undo()->undoStack()->count(), 1);
        QCOMPARE(undo()->lastCommandText(), QString("Apply and close tool"));
        // Apply has closed the tool, so it is opened again for the reset.
        host()->processActionAndNotify("Keystoning", "SpecificCorrectionActivated", QString());
        m_calls.clear();
        QTest::mouseClick(pane.resetButton, Qt::LeftButton);
        QCOMPARE(m_calls, QStringList{"Keystoning: reset current"});
        QCOMPARE(undo()->lastCommandText(), QString("Reset tool"));
    }

    // Link geometry: icons count only as a pair; the text's width sets the rest.
    void linkGeometry_data()
    {
        QTest::addColumn<bool>("icon");
        QTest::addColumn<bool>("hoverIcon");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("extra"); // width beyond the text's own
        // 16 for the icon plus the gap of 4. A lone icon adds nothing, and without a word there is
        // no gap, which leaves 16.
        QTest::newRow("icons and text") << true << true << "OK" << 20;
        QTest::newRow("one icon only") << true << false << "OK" << 0;
        QTest::newRow("icons without text") << true << true << "" << 16;
        QTest::newRow("nothing") << false << false << "" << 0;
    }
    void linkGeometry()
    {
        QFETCH(bool, icon);
        QFETCH(bool, hoverIcon);
        QFETCH(QString, text);
        QFETCH(int, extra);
        LinkPainter link;
        link.resize(200, 20);
        link.setLink(icon ? square(Qt::gray) : QPixmap(), hoverIcon ? square(Qt::white) : QPixmap(), text);
        // The expected width uses the link's own font metrics, so the test holds with whatever
        // font the platform supplies.
        QCOMPARE(link.linkRect().width(), extra + (text.isEmpty() ? 0 : link.fontMetrics().horizontalAdvance(text)));
    }

    // Activation needs the release on the link; hovering follows the pointer inside the widget.
    void linkPointer()
    {
        LinkPainter link;
        link.resize(200, 20);
        link.setLink(square(Qt::gray), square(Qt::white), "OK");
        link.show();
        QVERIFY(QTest::qWaitForWindowExposed(&link));
        QSignalSpy activated(&link, &LinkPainter::linkActivated);
        const QPoint inside = link.linkRect().center();
        // Still within the widget's 200 pixels, so it receives the events, but well to the right
        // of the short link.
        const QPoint outside(150, 10);
        // The press is off the link and the release on it: this counts. The reverse order below
        // leaves the count at 1.
        QTest::mousePress(&link, Qt::LeftButton, Qt::NoModifier, outside);
        QTest::mouseRelease(&link, Qt::LeftButton, Qt::NoModifier, inside);
        QCOMPARE(activated.count(), 1);
        QTest::mousePress(&link, Qt::LeftButton, Qt::NoModifier, inside);
        QTest::mouseRelease(&link, Qt::LeftButton, Qt::NoModifier, outside);
        QCOMPARE(activated.count(), 1);
        // Sends the move straight to the widget with no button held, independent of where the real
        // pointer is.
        auto move = [&](const QPoint& to) {
            QMouseEvent event(QEvent::MouseMove, to, link.mapToGlobal(to), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&link, &event);
        };
        move(inside);
        QVERIFY(link.isHovered());
        move(outside); // still inside the widget, right of the link
        QVERIFY(!link.isHovered());
    }

    void infoBoxFitsItsText()
    {
        CorrectionInfoWidget box;
        box.setText(QString("A long message that wraps. ").repeated(12));
        box.resize(120, 300);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        auto* text = box.findChild<QTextEdit*>();
        // At a width of 120 the twelve sentences wrap into many lines; at 400 they need fewer, so
        // the fitted height has to drop.
        const int narrow = text->height();
        box.resize(400, 300);
        // Polls for a while, because the layout may pass the new width to the text box only after
        // resize() has returned.
        QTRY_VERIFY(text->height() < narrow); // a box that grew with its text also shrinks again
    }

private:
    QTemporaryDir m_folder;
    QGraphicsScene m_before;
    QGraphicsScene m_after;
    QStringList m_calls;
    // Declared last and so destroyed first, while the call list and the scenes still exist.
    QScopedPointer<TestPalette> m_palette;
};

ZYX_MODULE_TEST_MAIN(TestPaletteBases)

#include "tst_paletteBases.moc"
