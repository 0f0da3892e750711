// The correction palettes' value fields in one language (ZYX_TEST_LANGUAGE, a stored language number;
// English without it), at the window's smallest size and at its first size: each slider taken to its two
// ends by the keys a user presses on it, its field shows the whole value (sign, digits, decimal mark)
// inside its frame and can be scrolled wholly into view; and the File menu's commands are offered again
// once the palette's tool is closed.

#include "documentWindowCase.h"
#include "windowTestDriver.h"

#include "CSlider.h"
#include "mainWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QtTest>

namespace {

// What of the field's text does not show: the text, its cursor and the margins a line edit keeps beside
// its text, against the room its frame leaves; empty when all of it shows.
QString cutText(QLineEdit* field)
{
    QStyleOptionFrame frame;
    frame.initFrom(field);
    frame.rect = field->rect();
    frame.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, field) : 0;
    const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &frame, field);
    // A line edit keeps 2 px between its contents and its text on each side, and draws a 1 px cursor.
    const int room = contents.width() - field->textMargins().left() - field->textMargins().right() - 2 * 2;
    const int needed = field->fontMetrics().horizontalAdvance(field->text()) + 1;
    if (needed <= room)
        return QString();
    return QStringLiteral("“%1” needs %2 px, has %3").arg(field->text()).arg(needed).arg(room);
}

} // namespace

class TestValueFields : public CDocumentWindowCase
{
    Q_OBJECT

private slots:
    void initTestCase() { CDocumentWindowCase::initTestCase(); }

    // A palette, the tool of it whose button shows its sliders (none where they always show), and the
    // window's size.
    void everyFieldShowsTheEndsOfItsRange_data()
    {
        QTest::addColumn<QString>("palette");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<bool>("smallest");
        const struct {
            const char* name;
            const char* palette;
            const char* tool;
        } palettes[] = {{"horizon", "HorizonPane", ""},
                        {"perspective", "KeystoningPane", ""},
                        {"distortion, manual", "DistortionPane", "manualDistortion"},
                        {"volume, horizontal and vertical", "AnamorphosisPane", "hvTool"},
                        {"volume, diagonal", "AnamorphosisPane", "fisheyeTool"}};
        for (const auto& row : palettes)
            for (bool smallest : {true, false})
                QTest::addRow("%s, %s", row.name, smallest ? "smallest window" : "first size")
                    << row.palette << row.tool << smallest;
    }

    void everyFieldShowsTheEndsOfItsRange()
    {
        QFETCH(QString, palette);
        QFETCH(QString, tool);
        QFETCH(bool, smallest);
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        // Dragged as small as the window goes, or at the size it first takes.
        mainWindow()->resize(smallest ? QSize(0, 0) : QSize(1000, 846));
        QVERIFY(waitForIdleWindow());
        QWidget* pane = mainWindow()->findChild<QWidget*>(palette);
        QVERIFY(pane);
        if (!tool.isEmpty()) {
            auto* button = pane->findChild<QToolButton*>(tool);
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(waitForIdleWindow());
            QVERIFY(button->isChecked());
        }
        QScrollArea* column = mainWindow()->form().scrollArea;
        QStringList found;
        int fields = 0;
        for (CSlider* slider : pane->findChildren<CSlider*>()) {
            if (!slider->isVisibleTo(pane))
                continue;
            auto* bar = slider->findChild<QSlider*>();
            auto* field = slider->findChild<QLineEdit*>();
            QVERIFY(bar && field);
            ++fields;
            for (const Qt::Key end : {Qt::Key_Home, Qt::Key_End}) {
                QTest::keyClick(bar, end);
                QVERIFY(waitForIdleWindow());
                const QString where = QStringLiteral("%1 at its %2: ")
                                          .arg(slider->objectName(), end == Qt::Key_Home ? QStringLiteral("minimum")
                                                                                        : QStringLiteral("maximum"));
                QCOMPARE(bar->value(), end == Qt::Key_Home ? bar->minimum() : bar->maximum());
                const QString cut = cutText(field);
                if (!cut.isEmpty())
                    found << where + cut;
                // Scrolled to as a user scrolls to it, the whole field with a little room around it (the scroll
                // area's own widget-scroll keeps a line edit's cursor in view, not its frame); the column settles
                // its size after the window's: looked at again for up to 5 s.
                const auto whole = [&] {
                    const QPoint centre = field->mapTo(column->widget(), field->rect().center());
                    column->ensureVisible(centre.x(), centre.y(), field->width() / 2 + 2, field->height() / 2 + 2);
                    return field->visibleRegion().boundingRect() == field->rect();
                };
                if (!QTest::qWaitFor(whole, 5000))
                    found << where + QStringLiteral("%1 × %2 px of its %3 × %4 show")
                                         .arg(field->visibleRegion().boundingRect().width())
                                         .arg(field->visibleRegion().boundingRect().height())
                                         .arg(field->width())
                                         .arg(field->height());
            }
        }
        QVERIFY(fields > 0);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        // The palette's tool closed again by its button: the File menu offers Close once more.
        if (!tool.isEmpty()) {
            QTest::mouseClick(pane->findChild<QToolButton*>(tool), Qt::LeftButton);
            QVERIFY(waitForIdleWindow());
        }
        QVERIFY(applyOpenTool());
        QVERIFY(mainWindow()->form().action_Close->isEnabled());
        QVERIFY(discardPicture(answers));
    }

    // The crop palette's custom ratio, opened from the keyboard: its hint shows whole in the language,
    // "(W/H)" and all, at the window's smallest size and at its first size.
    void theCustomRatioHintShowsWhole_data()
    {
        QTest::addColumn<bool>("smallest");
        QTest::newRow("smallest window") << true;
        QTest::newRow("first size") << false;
    }

    void theCustomRatioHintShowsWhole()
    {
        QFETCH(bool, smallest);
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        mainWindow()->resize(smallest ? QSize(0, 0) : QSize(1000, 846));
        QVERIFY(waitForIdleWindow());
        QWidget* ratios = mainWindow()->findChild<QWidget*>(QStringLiteral("comboBoxAspectRatio"));
        auto* combo = ratios ? ratios->findChild<QComboBox*>() : nullptr;
        QVERIFY(combo);
        mainWindow()->form().scrollArea->ensureWidgetVisible(ratios);
        QVERIFY(waitForIdleWindow());
        // "Add Custom…" by the Down key from the last given ratio.
        const int addCustom = combo->model()->index(0, 0).data(Qt::UserRole + 2).toInt();
        combo->setFocus(Qt::TabFocusReason);
        combo->setCurrentIndex(addCustom - 2);
        QTest::keyClick(combo, Qt::Key_Down);
        QVERIFY(waitUntil([&] { return combo->isEditable() && combo->lineEdit(); }));
        QVERIFY(waitForIdleWindow());
        const QString cut = cutText(combo->lineEdit());
        QTest::keyClick(combo, Qt::Key_Escape);
        QVERIFY(waitUntil([&] { return !combo->isEditable(); }));
        QVERIFY(applyOpenTool());
        QVERIFY(discardPicture(answers));
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
    }
};

ZYX_WINDOW_TEST_MAIN(TestValueFields)

#include "tst_valueFields.moc"
