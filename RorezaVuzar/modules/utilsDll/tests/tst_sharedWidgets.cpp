// Drawing helpers, the processing overlay, the animated and vertical labels, the pixmap viewer, the
// message boxes, the base dialog, the about box, the script runner's commands, and, last, what
// changes once an automation script is loaded.

#include "expectedMessages.h"

#include <baseDialogs/AboutDlg.h>
#include <baseDialogs/BaseDialog.h>
#include <baseDialogs/NativeDialogs.h>
#include <baseDialogs/messageBox.h>
#include <languageSupport/languageManager.h>
#include <utilsDll/AnimatedLabel.h>
#include <utilsDll/GuiUtils.h>
#include <utilsDll/PixmapViewer.h>
#include <utilsDll/ProgressPainter.h>
#include <utilsDll/VerticalLabel.h>
#include <utilsDll/fileSizeText.h>
#include <utilsDll/interfaceHelpers.h>
#include <utilsDll/nativeWindow.h>
#include <utilsDll/scripting.h>

#include <QCheckBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

using namespace ZYX_zox2;

namespace {

// Gives all pixels one colour, so that the tests can work out expected results by hand. The
// default format keeps alpha, which the shadow and border tests need for their transparent canvas.
QImage solid(int w, int h, QColor colour, QImage::Format format = QImage::Format_ARGB32)
{
    QImage image(w, h, format);
    // A QImage built from a size starts with undefined pixels, so the fill is needed and not just
    // cosmetic.
    image.fill(colour);
    return image;
}

// Bounding box of the pixels that are not fully transparent.
QRect paintedArea(const QImage& image)
{
    // A null QRect adds nothing to a union, so the first visible pixel sets the area. An image
    // without visible pixels therefore returns a null rectangle, which the seven-piece shadow case
    // checks with isNull().
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                area |= QRect(x, y, 1, 1);
    return area;
}

// Runs the action once the next modal box is up, with the box.
void whenBoxShows(std::function<void(QMessageBox*)> action)
{
    // The message box call blocks the test, so this has to be called before it: the zero timer
    // then fires inside the box's own event loop. The action is copied into the lambda, but
    // whatever it captured by reference must live until that blocking call returns.
    QTimer::singleShot(0, [action] {
        // QTRY_VERIFY keeps processing events while it waits and leaves the lambda on timeout, so
        // the action is not run without a box.
        QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
        action(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
    });
}

// Turns the virtual switch off. baseDialogRegistersAndAnnouncesItselfOnce expects such a dialog to
// send no announcement and yet to be reachable from scripts by its object name.
class CQuietDialog : public CBaseDialog
{
protected:
    bool canUseInAATSignalService() const override { return false; }
};

} // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot ending in _data
// supplies the rows for the slot of the same name. The order matters here: the last slot switches
// the process to scripting mode, so a slot added below it would get prepared answers instead of
// real boxes. Because Q_OBJECT stands in a .cpp file, the .moc include at the end is required.
class TestSharedWidgets : public QObject
{
    Q_OBJECT

private slots:
    // The rows pin down the result codes: 0 for a null image, 1 for different sizes, 2 for a
    // difference below the tolerance and 3 otherwise. The comparison is strict, as the first two
    // rows show: a difference of 0.0 gives 2 with tolerance 0.5 but 3 with tolerance 0.
    void compareImagesJudgesTheMeanDifference_data()
    {
        QTest::addColumn<QImage>("a");
        QTest::addColumn<QImage>("b");
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<int>("result");
        QTest::addColumn<double>("difference");
        const QImage grey = solid(10, 10, QColor(90, 120, 150));
        QTest::newRow("same, tolerance 0.5") << grey << grey << 0.5 << 2 << 0.0;
        QTest::newRow("same, tolerance 0") << grey << grey << 0.0 << 3 << 0.0;
        // The difference is a percentage: black against white is the maximum, 100, and exceeds the
        // tolerance of 50.
        QTest::newRow("black and white") << solid(10, 10, Qt::black) << solid(10, 10, Qt::white) << 50.0 << 3 << 100.0;
        // Both images are black and differ only in alpha, 255 against 0. The measured 0.0 shows
        // that only the colour channels count.
        QTest::newRow("alpha is ignored") << solid(10, 10, QColor(0, 0, 0, 255)) << solid(10, 10, QColor(0, 0, 0, 0))
                                          << 0.5 << 2 << 0.0;
        // Blue differs by the full 255, red and green by nothing, so the mean over three channels
        // is (0 + 0 + 100) / 3, about 33.3. That is below the tolerance of 40, hence result 2.
        QTest::newRow("one channel a quarter off")
            << solid(4, 4, QColor(0, 0, 0)) << solid(4, 4, QColor(0, 0, 255)) << 40.0 << 2 << 100.0 / 3;
        // The pixel formats differ but the grey value is the same, so the comparison has to work
        // on colours and not on raw bytes.
        QTest::newRow("8-bit against 32-bit") << solid(10, 10, QColor(128, 128, 128)).convertToFormat(QImage::Format_Grayscale8)
                                              << solid(10, 10, QColor(128, 128, 128)) << 0.5 << 2 << 0.0;
        // One row more is enough for result 1, even though both images are black all over. No
        // difference is measured, so -1.0 is expected.
        QTest::newRow("sizes differ") << solid(10, 10, Qt::black) << solid(10, 11, Qt::black) << 0.5 << 1 << -1.0;
        // The null image also differs in size from the other one; result 0 shows that the null
        // check takes precedence over the size check.
        QTest::newRow("null image") << QImage() << grey << 0.5 << 0 << -1.0;
    }

    void compareImagesJudgesTheMeanDifference()
    {
        QFETCH(QImage, a);
        QFETCH(QImage, b);
        QFETCH(double, tolerance);
        QFETCH(int, result);
        QFETCH(double, difference);
        // Starts at the value that the rows without a measurement expect, so those rows pass
        // whether compareImages leaves the variable alone or writes -1.0 itself.
        double measured = -1.0;
        QCOMPARE(compareImages(a, b, &measured, tolerance), result);
        // A small margin instead of equality, because 100.0 / 3 has no exact binary form and the
        // order of the arithmetic can change the last digits.
        QVERIFY2(qAbs(measured - difference) < 1e-9, qPrintable(QString::number(measured)));
        // The output pointer is optional: the result code must be the same without it.
        QCOMPARE(compareImages(a, b, nullptr, tolerance), result);
    }

    void shadowsLieOutsideTheRectangle()
    {
        const QRect rect(20, 20, 40, 30);
        // Eight pieces, each 4 pixels deep: all round the rectangle, nothing inside.
        QList<QPixmap> pieces;
        // The pieces go round the rectangle, a corner of 4 by 4 alternating with an edge. The
        // edges are only one pixel long in the direction of their side: 4 by 1 for the upright
        // sides, 1 by 4 for the level ones.
        for (const QSize size : {QSize(4, 4), QSize(4, 1), QSize(4, 4), QSize(1, 4), QSize(4, 4), QSize(4, 1),
                                 QSize(4, 4), QSize(1, 4)}) {
            QPixmap piece(size);
            piece.fill(Qt::black);
            pieces.append(piece);
        }
        // A transparent canvas lets paintedArea report exactly what was drawn.
        QImage image = solid(100, 100, Qt::transparent);
        {
            // The inner block destroys the painter, which ends the painting before the pixels are
            // read and before the image is filled again.
            QPainter painter(&image);
            drawShadowRect(&painter, rect, pieces);
        }
        // The rectangle of 40 by 30 at (20, 20) grows by 4 on each side, to 48 by 38 at (16, 16).
        QCOMPARE(paintedArea(image), rect.adjusted(-4, -4, 4, 4));
        QCOMPARE(qAlpha(image.pixel(rect.center())), 0);
        // Seven pieces draw nothing, a caller's mistake.
        image.fill(Qt::transparent);
        // Names the source file of the assertion that the next drawing call is expected to raise,
        // so it has to come before that call.
        ZyxTest::expectAssertion("GuiUtils.cpp");
        {
            QPainter painter(&image);
            drawShadowRect(&painter, rect, pieces.mid(0, 7));
        }
        QVERIFY(paintedArea(image).isNull());
        // The fixed preview shadow: 3 pixels at the sides, 5 below, nothing above; the top piece lies
        // over the rectangle's own top row.
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            ::drawShadowRect(&painter, rect);
        }
        // With the rectangle of 40 by 30 at (20, 20) this is 46 by 35 at (17, 20).
        QCOMPARE(paintedArea(image), QRect(rect.left() - 3, rect.top(), rect.width() + 6, rect.height() + 5));
        QCOMPARE(qAlpha(image.pixel(rect.center())), 0);
    }

    void roundedBorderFramesTheRectangleWithItsMargin()
    {
        const int k = 5;
        // The image divides into corners of k by k pixels with a single row and column between
        // them, hence 2 * 5 + 1 = 11 pixels a side.
        QImage border = solid(2 * k + 1, 2 * k + 1, Qt::red);
        QImage image = solid(200, 150, Qt::transparent);
        {
            QPainter painter(&image);
            drawRoundedImageBorder(&painter, QRect(50, 40, 100, 60), QPixmap::fromImage(border), k, 7);
        }
        // The margin of 7 moves the outer edge from (50, 40) to (43, 33) and adds 14 to each
        // dimension: 100 + 14 = 114 and 60 + 14 = 74.
        QCOMPARE(paintedArea(image), QRect(43, 33, 114, 74));
        // A frame: the inside stays empty.
        QCOMPARE(qAlpha(image.pixel(100, 70)), 0);
        // The corner covers 43 to 47 across and 33 to 37 down, so (48, 38) is the first pixel
        // diagonally inside it. It stays transparent although the border image is red in its
        // middle too, so the middle pixel is not painted.
        QCOMPARE(qAlpha(image.pixel(43 + 5, 33 + 5)), 0);
    }

    void transparencyCoversEveryBackgroundRole()
    {
        // A null widget must be accepted; the test only needs this call to return.
        setWidgetFullTransparency(nullptr);
        QWidget widget;
        setWidgetFullTransparency(&widget);
        // The Inactive group is read on purpose: setting the roles for the active group alone
        // would fail here.
        for (const auto role : {QPalette::Window, QPalette::Button, QPalette::Base, QPalette::Shadow})
            QCOMPARE(widget.palette().color(QPalette::Inactive, role), QColor(Qt::transparent));
        // The text colour is no background role and has to survive, or the widget's text would
        // vanish with its ground.
        QVERIFY(widget.palette().color(QPalette::WindowText) != QColor(Qt::transparent));
    }

    void thumbnailsAreTheGroundWithTheirPattern()
    {
        const QImage tile = generateNoImageThumbnail(QSize(64, 48), 0).toImage();
        QCOMPARE(tile.size(), QSize(64, 48));
        // The corner shows the ground colour under the light grain.
        const QColor corner = tile.pixelColor(0, 0);
        // 0x7c is 124, so a red value from 113 to 135 passes; the margin leaves room for the
        // grain.
        QVERIFY2(qAbs(corner.red() - 0x7c) < 12, qPrintable(corner.name()));
        // The pattern lies in the middle.
        QVERIFY(tile.copy(16, 8, 32, 32) != generateNoImageThumbnail(QSize(64, 48), 0).toImage().copy(0, 0, 32, 32));
    }

    void overlaySitsCentredThreeQuartersDown()
    {
        QWidget parent;
        parent.resize(800, 600);
        QWidget centre(&parent);
        centre.setGeometry(0, 0, 800, 600);
        ProgressPainter overlay(&parent, &centre);
        QCOMPARE(overlay.objectName(), QStringLiteral("processingWidget"));
        auto* label = overlay.findChild<QLabel*>(QStringLiteral("processLabel"));
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("Processing"));
        // The width is measured with the label's own font, so the check holds on a machine with
        // other fonts. The overlay adds 100 pixels to the text.
        QCOMPARE(overlay.width(), label->fontMetrics().horizontalAdvance(QStringLiteral("Processing")) + 100);
        overlay.setText(QStringLiteral("Saving the photograph"));
        // setText has to recompute the width; otherwise the longer text would be squeezed into the
        // width for the first one.
        QCOMPARE(overlay.width(), label->fontMetrics().horizontalAdvance(QStringLiteral("Saving the photograph")) + 100);
        // Replaces the width that depends on the font by a fixed one, so that the position below
        // can be stated in numbers.
        overlay.setFixedSize(200, 65);
        overlay.moveToCenter();
        // Across, (800 - 200) / 2 = 300. Down, 399 is what (600 - 65) / 4 * 3 gives in integer
        // arithmetic: 535 / 4 = 133, times 3. Multiplying before dividing would give 401.
        QCOMPARE(overlay.pos(), QPoint(300, 399));
    }

    void overlayShowsOnlyForLongOperations()
    {
        QWidget parent;
        parent.resize(400, 300);
        ProgressPainter overlay(&parent, &parent);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QVERIFY(!overlay.isVisible());
        // A short operation never shows it.
        overlay.onStartProgress(false, true);
        // The stop has to arrive before the delay for showing has run out. The longer wait after
        // it gives a start that was not cancelled the time to show the overlay and fail the test.
        QTest::qWait(100);
        overlay.onStopProgress(true);
        QTest::qWait(500);
        QVERIFY(!overlay.isVisible());
        // A long one shows it after the delay, and a delayed stop hides it again.
        overlay.onStartProgress(false, true);
        // Polls instead of waiting for a fixed time, so the test does not depend on the exact
        // delay.
        QTRY_VERIFY(overlay.isVisible());
        overlay.onStopProgress(true);
        // No events are processed between the stop and this check, so the overlay must still be
        // up: a delayed stop may hide it only later, from the event loop.
        QVERIFY(overlay.isVisible());
        QTRY_VERIFY(!overlay.isVisible());
        // An immediate start shows it at once.
        overlay.onStartProgress(false, false);
        QVERIFY(overlay.isVisible());
        overlay.onStopProgress(false);
        // Again no events run in between, so both the immediate start and the immediate stop have
        // to act within the call itself.
        QVERIFY(!overlay.isVisible());
    }

    void animatedLabelCyclesWhileVisible()
    {
        QTemporaryDir dir;
        QStringList files;
        const QList<QColor> colours{Qt::red, Qt::green, Qt::blue};
        for (int i = 0; i < colours.size(); ++i) {
            // Each frame is one plain colour, so a single pixel is enough to tell which frame is
            // showing.
            files << dir.filePath(QStringLiteral("frame%1.png").arg(i));
            QVERIFY(solid(4, 4, colours[i]).save(files.last()));
        }
        AnimatedLabel label(files);
        // Asks for the pixmap by value, which gives a copy of the frame current at the moment of
        // the call.
        const auto shown = [&label] { return label.pixmap(Qt::ReturnByValue).toImage().pixelColor(0, 0); };
        QCOMPARE(shown(), QColor(Qt::red));
        // The label has not been shown yet, so time alone must not advance it from the first
        // frame.
        QTest::qWait(250);
        QCOMPARE(shown(), QColor(Qt::red));
        label.show();
        QTRY_COMPARE(shown(), QColor(Qt::green));
        QTRY_COMPARE(shown(), QColor(Qt::blue));
        // Red after blue proves that the sequence wraps round to the first file.
        QTRY_COMPARE(shown(), QColor(Qt::red));
        label.hide();
        // Hiding can happen on whichever frame is current, so that frame is recorded instead of
        // assuming one.
        const QColor kept = shown();
        QTest::qWait(450);
        QCOMPARE(shown(), kept);
    }

    void verticalLabelReadsUpwards()
    {
        CVerticalLabel label(QStringLiteral("Vertical text"));
        // A plain QLabel with the same text is the reference: turning the text swaps width and
        // height and changes nothing else in the hints.
        QCOMPARE(label.sizeHint(), QLabel(QStringLiteral("Vertical text")).sizeHint().transposed());
        QCOMPARE(label.minimumSizeHint(), QLabel(QStringLiteral("Vertical text")).minimumSizeHint().transposed());
        label.setFixedSize(44, 362);
        QFont font = label.font();
        // A fixed pixel size makes the ink limits below independent of the screen's resolution and
        // the default font size.
        font.setPixelSize(8);
        label.setFont(font);
        label.setLeftMargin(12);
        label.setTopMargin(2);
        // White on black makes the glyphs the only bright pixels, so a grey value above 100 marks
        // ink and leaves out the faint edges of smoothing.
        label.setStyleSheet(QStringLiteral("color: white; background: black"));
        const QImage image = label.grab().toImage();
        QRect ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) > 100)
                    ink |= QRect(x, y, 1, 1);
        // The glyphs rise from the baseline (10 pixels from the left edge) toward the left edge, and the
        // text starts 12 pixels above the bottom and runs upwards.
        QVERIFY2(ink.right() <= 11 && ink.left() >= 0, qPrintable(QStringLiteral("%1..%2").arg(ink.left()).arg(ink.right())));
        // The left margin counts from the bottom once the text is turned: 362 - 12 = 350. The
        // lowest ink may lie up to 4 pixels higher, at 346, because the first glyph need not begin
        // right at its origin.
        QVERIFY2(ink.bottom() <= 362 - 12 && ink.bottom() >= 362 - 16, qPrintable(QString::number(ink.bottom())));
        // A line of text is longer than it is high, so ink that is higher than wide confirms that
        // it was turned.
        QVERIFY(ink.height() > ink.width());
    }

    void pixmapViewerFitsThePixmap_data()
    {
        QTest::addColumn<QSize>("pixmap");
        QTest::addColumn<QSize>("mandatory");
        QTest::addColumn<QRectF>("container");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QRectF>("expected");
        // The pixmap is smaller than the container and keeps its size; it is only centred, at (400
        // - 200) / 2 = 100 and (300 - 100) / 2 = 100.
        QTest::newRow("never enlarged") << QSize(200, 100) << QSize() << QRectF(0, 0, 400, 300)
                                        << int(Qt::KeepAspectRatio) << QRectF(100, 100, 200, 100);
        // The width decides: 100 / 400 is a quarter, giving 100 by 50, and (100 - 50) / 2 = 25
        // centres it vertically.
        QTest::newRow("shrunk to fit") << QSize(400, 200) << QSize() << QRectF(0, 0, 100, 100)
                                       << int(Qt::KeepAspectRatio) << QRectF(0, 25, 100, 50);
        // Here the height decides: 100 / 200 is a half, giving 200 by 100. Centring then yields
        // (100 - 200) / 2 = -50, so the result sticks out of the container at both sides.
        QTest::newRow("expanding") << QSize(400, 200) << QSize() << QRectF(0, 0, 100, 100)
                                   << int(Qt::KeepAspectRatioByExpanding) << QRectF(-50, 0, 200, 100);
        QTest::newRow("stretched") << QSize(400, 200) << QSize() << QRectF(0, 0, 100, 100)
                                   << int(Qt::IgnoreAspectRatio) << QRectF(0, 0, 100, 100);
        // The mandatory size replaces the pixmap's own, even though 50 by 50 does not have its 2
        // to 1 ratio; (300 - 50) / 2 = 125 centres it.
        QTest::newRow("mandatory size") << QSize(400, 200) << QSize(50, 50) << QRectF(0, 0, 300, 300)
                                        << int(Qt::KeepAspectRatio) << QRectF(125, 125, 50, 50);
        // With no space to fit into, the pixmap keeps its full size at the container's top left
        // corner instead of shrinking to nothing.
        QTest::newRow("empty container") << QSize(40, 20) << QSize() << QRectF(5, 6, 0, 0)
                                         << int(Qt::KeepAspectRatio) << QRectF(5, 6, 40, 20);
    }

    void pixmapViewerFitsThePixmap()
    {
        QFETCH(QSize, pixmap);
        QFETCH(QSize, mandatory);
        QFETCH(QRectF, container);
        QFETCH(int, mode);
        QFETCH(QRectF, expected);
        // Sets the state behind the viewer directly, so the geometry can be checked without a
        // widget, a layout or painting.
        CPixmapViewer::pimpl fit;
        // Only the size of this pixmap matters; its contents are left undefined and are not looked
        // at.
        fit.pixmap = QPixmap(pixmap);
        fit.mandatoryPixmapSize = mandatory;
        fit.aspectRatio = Qt::AspectRatioMode(mode);
        QCOMPARE(fit.pixmapRect(container), expected);
    }

    void pixmapViewerPaintsItsShadowOnTheParent()
    {
        QWidget parent;
        parent.setStyleSheet(QStringLiteral("background: white"));
        parent.resize(300, 200);
        auto* viewer = new CPixmapViewer(&parent);
        // The viewer is larger than the pixmap it will show, so both the pixmap's edge and the
        // ground around it lie within the viewer.
        viewer->setGeometry(50, 50, 200, 100);
        viewer->setPixmap(QPixmap::fromImage(solid(100, 50, Qt::blue)));
        // The hint is 100 by 100 although the pixmap is 100 by 50, so it does not simply follow
        // the pixmap's size.
        QCOMPARE(viewer->sizeHint(), QSize(100, 100));
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        // The pixmap keeps its size, centred: (100, 75) to (199, 124) in the parent.
        QImage image = parent.grab().toImage();
        QCOMPARE(image.pixelColor(150, 100), QColor(Qt::blue));
        // Row 126 is the second one below the pixmap, whose last row is 124. The shadow must
        // darken the white there, but row 140 below is out of its reach.
        QVERIFY(image.pixelColor(150, 126).lightness() < 250);
        QCOMPARE(image.pixelColor(150, 140), QColor(Qt::white));
        viewer->setShowShadow(false);
        image = parent.grab().toImage();
        QCOMPARE(image.pixelColor(150, 126), QColor(Qt::white));
        // Disabled: the style's disabled look, the normal pixmap again once enabled.
        viewer->setEnabled(false);
        QVERIFY(parent.grab().toImage().pixelColor(150, 100) != QColor(Qt::blue));
        viewer->setEnabled(true);
        // The original colour has to come back exactly, so the disabled look must not overwrite
        // the stored pixmap.
        QCOMPARE(parent.grab().toImage().pixelColor(150, 100), QColor(Qt::blue));
    }

    void saveQuestionAnswersByItsButtons_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QStringList>("order");
        // The names are listed in the order in which the box returns its buttons, so each layout
        // is checked for its arrangement and not only for the presence of the three buttons.
        QTest::newRow("don't save, cancel, save")
            << int(CMessageBox::DiscardCancelSave) << QStringList{"discardButton", "cancelButton", "saveButton"};
        QTest::newRow("save, don't save, cancel")
            << int(CMessageBox::SaveDiscardCancel) << QStringList{"saveButton", "discardButton", "cancelButton"};
    }

    void saveQuestionAnswersByItsButtons()
    {
        QFETCH(int, layout);
        QFETCH(QStringList, order);
        // A static setting that outlives this test, so it is switched off again at the end; the
        // other tests with real boxes do the same.
        CMessageBox::setShowWithoutDisplay(true);
        QWidget window;
        window.show();
        // Filled by the lambda through references while the message call below blocks; both
        // variables may be read only after that call has returned.
        QStringList added;
        QString defaultName;
        whenBoxShows([&](QMessageBox* box) {
            for (QAbstractButton* button : box->buttons())
                added << button->objectName();
            defaultName = box->defaultButton()->objectName();
            // Escape must close the box and count as Cancel, although Save is the default button.
            QTest::keyClick(box, Qt::Key_Escape);
        });
        // Blocks until the key press from the timer closes the box, so the lambda has finished by
        // the time the answer is compared.
        QCOMPARE(CMessageBox::saveDiscardCancelMessage(&window, QStringLiteral("Save"), QStringLiteral("Save changes?"),
                                                       QMessageBox::Save, CMessageBox::ButtonsLayout(layout)),
                 QMessageBox::Cancel);
        QCOMPARE(added, order);
        QCOMPARE(defaultName, QStringLiteral("saveButton"));
        whenBoxShows([](QMessageBox* box) {
            QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("discardButton")), Qt::LeftButton);
        });
        QCOMPARE(CMessageBox::saveDiscardCancelMessage(&window, QStringLiteral("Save"), QStringLiteral("Save changes?"),
                                                       QMessageBox::Save, CMessageBox::ButtonsLayout(layout)),
                 QMessageBox::Discard);
        CMessageBox::setShowWithoutDisplay(false);
    }

    void yesNoQuestionsAnswerByClicks()
    {
        CMessageBox::setShowWithoutDisplay(true);
        // A default that is not Yes or No makes "No" the default; clicking "Yes" answers Yes.
        QString defaultText;
        whenBoxShows([&defaultText](QMessageBox* box) {
            defaultText = box->defaultButton()->text();
            for (QAbstractButton* button : box->buttons())
                if (button->text() == QLatin1String("Yes"))
                    QTest::mouseClick(button, Qt::LeftButton);
        });
        // Cancel is not a valid default for this question, so an assertion from the named file is
        // expected; the call must still show the box and return an answer.
        ZyxTest::expectAssertion("messageBox.cpp");
        QCOMPARE(CMessageBox::yesNoMessage(nullptr, QStringLiteral("Q"), QStringLiteral("Go on?"), QMessageBox::Cancel),
                 QMessageBox::Yes);
        QCOMPARE(defaultText, QStringLiteral("No"));
        // The check box under the text is the user's to change; Escape answers No.
        whenBoxShows([](QMessageBox* box) {
            auto* check = box->findChild<QCheckBox*>();
            QVERIFY(check && check->isChecked());
            // The click goes to the left end at half height, where the check box has its
            // indicator; the middle of a wide widget may lie beyond the text.
            QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, check->height() / 2));
            QTest::keyClick(box, Qt::Key_Escape);
        });
        const auto answer = CMessageBox::yesNoMessageWithCheckBox(nullptr, QStringLiteral("Q"), QStringLiteral("Go on?"),
                                                                  QStringLiteral("Don't ask again"), true, QMessageBox::Yes);
        QCOMPARE(answer.first, QMessageBox::No);
        // The box began checked and the click cleared it. The new state is returned even though
        // the question itself was left with Escape.
        QCOMPARE(answer.second, false);
        // The rotate question: Enter takes the default, "Rotate".
        whenBoxShows([](QMessageBox* box) {
            QCOMPARE(box->objectName(), QStringLiteral("rotateQuestionMessage"));
            QTest::keyClick(box, Qt::Key_Return);
        });
        QVERIFY(CMessageBox::rotateQuestion(nullptr, QStringLiteral("Q"), QStringLiteral("Rotate the picture?")));
        CMessageBox::setShowWithoutDisplay(false);
    }

    // A box on a window of ours takes its look from it; a box without one takes the application's
    // style sheets and the product icon itself.
    void standardBoxesTakeTheProductLookOnlyWithoutParent()
    {
        CMessageBox::setShowWithoutDisplay(true);
        QWidget window;
        window.show();
        // The probe receives the sheet from the same function that the box is expected to use, so
        // the test needs no copy of the sheet's text.
        QWidget probe;
        setCustomStyleSheet(&probe);
        // The cast gives both list elements the same type, QWidget*; a bare nullptr beside &window
        // would not compile.
        for (QWidget* parent : {static_cast<QWidget*>(nullptr), &window}) {
            bool hasIcon = false;
            QString sheet;
            whenBoxShows([&hasIcon, &sheet](QMessageBox* box) {
                // Icons that share their data have equal cache keys, so a different key means that
                // the box was given an icon of its own and does not just report the application's.
                hasIcon = box->windowIcon().cacheKey() != QApplication::windowIcon().cacheKey();
                sheet = box->styleSheet();
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            });
            QCOMPARE(CMessageBox::warning(parent, QStringLiteral("Warning"), QStringLiteral("Disk is full")),
                     QMessageBox::Ok);
            QCOMPARE(hasIcon, parent == nullptr);
            // With a parent the box's own sheet must be empty: the look comes down from the window
            // and is not set a second time.
            QCOMPARE(sheet, parent ? QString() : probe.styleSheet());
        }
        CMessageBox::setShowWithoutDisplay(false);
    }

    void baseDialogRegistersAndAnnouncesItselfOnce()
    {
        const auto runner = CScripting::getInstance();
        // The spy has to exist before the first dialog is shown, as it records only signals sent
        // after its creation.
        QSignalSpy announced(runner.get(), &CScripting::resendSignal);
        CBaseDialog first;
        first.setObjectName(QStringLiteral("optionsDialog"));
        first.setWindowTitle(QStringLiteral("first"));
        CBaseDialog second;
        // The same name as the first dialog on purpose: both must be announced, while the name in
        // the script engine can stand for only one of them.
        second.setObjectName(QStringLiteral("optionsDialog"));
        CBaseDialog unnamed;
        CQuietDialog quiet;
        quiet.setObjectName(QStringLiteral("quietDialog"));
        for (QDialog* dialog : {static_cast<QDialog*>(&first), static_cast<QDialog*>(&second),
                                static_cast<QDialog*>(&unnamed), static_cast<QDialog*>(&quiet)})
            dialog->show();
        // Hiding and showing again before any event is processed must not add a second
        // announcement.
        first.hide();
        first.show();
        // Three of the four dialogs are expected, all but the quiet one. The announcement comes
        // with a delay, so the count is polled, and the further 200 ms would reveal a surplus one.
        QTRY_COMPARE(announced.count(), 3);
        QTest::qWait(200);
        QCOMPARE(announced.count(), 3);
        const QList<QObject*> objects{announced[0][0].value<QObject*>(), announced[1][0].value<QObject*>(),
                                      announced[2][0].value<QObject*>()};
        // Compared as sets, so the order of the announcements does not matter. The extra
        // parentheses keep the commas in the braces from splitting the macro's arguments.
        QCOMPARE(QSet<QObject*>(objects.begin(), objects.end()),
                 (QSet<QObject*>{&first, &second, &unnamed}));
        // The script sees the first dialog of a name, and the quiet one too.
        QScriptEngine* engine = runner->engine();
        // The second dialog has no title, so the text "first" shows that the later dialog did not
        // replace the earlier one under the shared name.
        QCOMPARE(engine->evaluate(QStringLiteral("optionsDialog.windowTitle")).toString(), QStringLiteral("first"));
        QCOMPARE(engine->evaluate(QStringLiteral("quietDialog.objectName")).toString(), QStringLiteral("quietDialog"));
        // getObjectName() is called as a method here, while the line before reads the Qt property;
        // scripts can use both.
        QCOMPARE(engine->evaluate(QStringLiteral("quietDialog.getObjectName()")).toString(), QStringLiteral("quietDialog"));
        // A dialog deleted within 100 ms is never announced.
        auto* brief = new CBaseDialog;
        brief->show();
        delete brief;
        // Longer than the 100 ms after which the announcement would be due. The object is gone by
        // then, so a signal sent anyway would carry a dangling pointer.
        QTest::qWait(200);
        QCOMPARE(announced.count(), 3);
    }

    // Qt's own file dialogs, the save and the open ones, write a file's size and date in the language the
    // user chose, whatever the system's, and show their column titles and file names whole.
    void fileDialogsSpeakTheChosenLanguage_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("save") << "save";
        QTest::newRow("open") << "open";
        QTest::newRow("open several") << "open several";
    }

    void fileDialogsSpeakTheChosenLanguage()
    {
        QFETCH(QString, kind);
        QTemporaryDir folder;
        // A long name with commas and a letter outside ASCII: it needs a wide first column and has
        // to be found again unchanged in the dialog's model.
        const QString name = QStringLiteral("by the water, façade of the town hall, north.jpg");
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(168000, 'x'));
        const QDateTime modified(QDate(2026, 12, 13), QTime(18, 40));
        // Qt can set the time only while the file is open, and a later write would move it again;
        // so this stands after the write and before the close.
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        file.close();
        const QLocale german(QLocale::German, QLocale::Germany);
        // A default-constructed QLocale copies the current default, which makes it possible to put
        // it back after the dialog.
        const QLocale before;
        QLocale::setDefault(german);
        QString size, date;
        QStringList cut;
        // Whatever happens below, the dialog does not stay open.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [] {
            if (QWidget* open = QApplication::activeModalWidget())
                open->close();
        });
        // Longer than the waits inside the dialog together, 20 + 20 + 5 seconds, so the guard
        // steps in only when something has gone wrong. Without it a failed check in the lambda
        // would leave the blocking call waiting.
        guard.start(60000);
        // Runs inside the event loop of the dialog that is opened further down. All captures by
        // reference belong to this function, which stays blocked until the dialog closes.
        QTimer::singleShot(0, [&] {
            QFileDialog* dialog = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())), 20000);
            auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            QVERIFY(view);
            // Looks the row up afresh on each call, because the file model loads in the background
            // and rows may arrive or move between calls. It returns -1 as long as the file is not
            // listed.
            const auto row = [view, name] {
                for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r)
                    if (view->model()->index(r, 0, view->rootIndex()).data().toString() == name)
                        return r;
                return -1;
            };
            QTRY_VERIFY_WITH_TIMEOUT(row() >= 0, 20000);
            // Columns 1 and 3 of Qt's file system model hold the size and the modification date.
            // The texts are copied now because the model is gone once the dialog has closed.
            size = view->model()->index(row(), 1, view->rootIndex()).data().toString();
            date = view->model()->index(row(), 3, view->rootIndex()).data().toString();
            QHeaderView* header = view->header();
            // The columns settle their widths once the folder's rows are in.
            const auto cutTexts = [&] {
                QStringList found;
                // The visibility test ends the loop if the guard has closed the dialog in the
                // meantime.
                for (int column = 0; column < header->count() && view->isVisible(); ++column) {
                    if (header->isSectionHidden(column))
                        continue;
                    const QString title = view->model()->headerData(column, Qt::Horizontal).toString();
                    // A title is cut when its text alone is wider than the section that shows it.
                    if (header->sectionSize(column) < header->fontMetrics().horizontalAdvance(title))
                        found << title;
                    const QModelIndex cell = view->model()->index(row(), column, view->rootIndex());
                    // The size hint is the room the delegate wants for the whole cell; a narrower
                    // visible rectangle means that the text is shortened.
                    if (view->visualRect(cell).width() < view->sizeHintForIndex(cell).width())
                        found << cell.data().toString();
                }
                return found;
            };
            // What the wait found is judged after the dialog, with the texts that were cut.
            static_cast<void>(QTest::qWaitFor([&] { return (cut = cutTexts()).isEmpty(); }, 5000));
            // Ends the blocking call below; the size, date and cut texts collected so far are
            // judged after it.
            dialog->reject();
        });
        if (kind == QLatin1String("save"))
            MacOSNativeSavePanel(QStringLiteral("Save"), folder.filePath(QStringLiteral("new.jpg")),
                                 QStringLiteral("JPEG (*.jpg)"), nullptr);
        else
            NativeOpenPanel(nullptr, QStringLiteral("Open"), folder.path(), QStringLiteral("JPEG (*.jpg)"), nullptr,
                            kind == QLatin1String("open several"));
        // The program's own unit words, as beside a transfer, in the dialog's language: "KB", never Qt's "KiB".
        const QString programsSize = ZYX_zox2::fileSizeToString(168000);
        // Restored before the comparisons, since a failing one leaves the function at once and
        // would keep German as the default for the tests that follow.
        QLocale::setDefault(before);
        QCOMPARE(date, german.toString(modified, QLocale::ShortFormat));
        // The expected text was made while German was still the default, so number format and unit
        // words come from the same language as in the dialog.
        QCOMPARE(size, programsSize);
        QVERIFY2(size.endsWith(QLatin1String("KB")), qPrintable(size));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1String(", "))));
    }

    void aboutBoxShowsProductAndVersion()
    {
        CAboutDlg about;
        QCOMPARE(about.windowTitle(), QStringLiteral("About Zyx Orthix 2"));
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("aboutLabel"))->text(),
                 QStringLiteral("Version 2.5.11 / Build 74 / 64 bit"));
        auto* name = about.findChild<QLabel*>(QStringLiteral("label_1"));
        // An empty part must leave the name as it is, without a trailing space.
        about.updateProductName(QString());
        QCOMPARE(name->text(), QStringLiteral("Zyx Orthix 2"));
        about.updateProductName(QStringLiteral("Plug-in"));
        about.updateProductName(QStringLiteral("Edition"));
        // The calls add up: each part is appended to the present name with a space, so calling
        // twice gives two additions and not a replacement.
        QCOMPARE(name->text(), QStringLiteral("Zyx Orthix 2 Plug-in Edition"));
        // Equal minimum and maximum sizes make the dialog impossible to resize.
        QCOMPARE(about.minimumSize(), QSize(540, 508));
        QCOMPARE(about.maximumSize(), QSize(540, 508));
        // The application's sheets, with the platform and language additions, and nothing of its own.
        QWidget probe;
        setCustomStyleSheet(&probe);
        QCOMPARE(about.styleSheet(), probe.styleSheet());
        // The Close button ends myExec.
        QTimer::singleShot(0, &about, [&about] {
            QTRY_VERIFY(about.isVisible());
            QTest::mouseClick(about.findChild<QPushButton*>(QStringLiteral("buttonClose")), Qt::LeftButton);
        });
        // Blocks until the timer's click closes the dialog; the timer must therefore be set
        // before.
        about.myExec();
        QVERIFY(!about.isVisible());
        // Close counts as rejection, so the result cannot tell it apart from a dialog dismissed in
        // another way.
        QCOMPARE(about.result(), int(QDialog::Rejected));
    }

    // The rights statement comes from each catalogue as our own rich text: the user reads it without
    // markup, with one link to the patents page, in every language.
    void aboutBoxPatentsStatementPerLanguage()
    {
        auto* languages = CLanguageManager::instance();
        // The language belongs to the whole application, so the number is kept and both steps,
        // setting and loading, are repeated with it at the end.
        const unsigned before = languages->currentLanguageNumber();
        for (unsigned number : {1031u, 1036u, 1041u, 1033u}) {
            // The number is chosen first, then its catalogue is loaded, and only then is the
            // dialog built, so that it picks up its texts in the new language.
            languages->setCurrentLanguageNumber(number);
            languages->loadLanguageForApp();
            CAboutDlg about;
            const QString text = about.findChild<QLabel*>(QStringLiteral("lbVisitZyxPatentsPage"))->text();
            QTextDocument shown;
            // Parsing the text as the label would and taking the plain result shows what the user
            // reads; an angle bracket left over there means that markup was escaped or broken in
            // the catalogue.
            shown.setHtml(text);
            const QString plain = shown.toPlainText();
            QVERIFY2(Qt::mightBeRichText(text), qPrintable(text));
            QVERIFY2(!plain.contains(QLatin1Char('<')) && !plain.contains(QLatin1Char('>')), qPrintable(plain));
            QVERIFY2(plain.contains(QLatin1String("Zyx Orthix")), qPrintable(plain));
            QStringList patentLinks;
            // A link is a property of text fragments, so every fragment of every block is
            // examined. A link whose text had mixed formatting would span several fragments and be
            // counted once for each.
            for (QTextBlock block = shown.begin(); block.isValid(); block = block.next())
                for (auto it = block.begin(); !it.atEnd(); ++it) {
                    const QTextCharFormat format = it.fragment().charFormat();
                    if (format.isAnchor() && format.anchorHref().contains(QLatin1String("patents")))
                        patentLinks << format.anchorHref();
                }
            // Comparing with a list of one element checks the address and the number of links
            // together.
            QCOMPARE(patentLinks, QStringList{QStringLiteral("https://www.zyxlabs.com/intl/redirect/rq/patents")});
        }
        languages->setCurrentLanguageNumber(before);
        languages->loadLanguageForApp();
    }

    void fileAndFolderCommands()
    {
        const auto runner = CScripting::getInstance();
        QTemporaryDir dir;
        // The QFile is destroyed when the lambda returns, which flushes and closes it, so the
        // bytes are on disk before the next command reads them.
        const auto write = [&dir](const QString& name, const QByteArray& bytes) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        const QByteArray block(1300, 'x');
        write(QStringLiteral("a.bin"), block);
        write(QStringLiteral("b.bin"), block);
        // Differs from the others only in the last byte, index 1299 of 1300, so a comparison that
        // stops early would call the files equal.
        write(QStringLiteral("c.bin"), QByteArray(block).replace(1299, 1, "y"));
        // A true beginning of a.bin, one byte shorter: equal as far as it goes, but not an equal
        // file.
        write(QStringLiteral("short.bin"), block.left(1299));
        write(QStringLiteral("empty1"), QByteArray());
        write(QStringLiteral("empty2"), QByteArray());
        QVERIFY(runner->isEqualFiles(dir.filePath("a.bin"), dir.filePath("b.bin")));
        QVERIFY(!runner->isEqualFiles(dir.filePath("a.bin"), dir.filePath("c.bin")));
        QVERIFY(!runner->isEqualFiles(dir.filePath("a.bin"), dir.filePath("short.bin")));
        QVERIFY(runner->isEqualFiles(dir.filePath("empty1"), dir.filePath("empty2")));
        QVERIFY(!runner->isEqualFiles(QString(), dir.filePath("a.bin")));
        // A missing file is not even equal to itself: files that cannot be read give false,
        // whereas two empty files above give true.
        QVERIFY(!runner->isEqualFiles(dir.filePath("absent"), dir.filePath("absent")));
        QVERIFY(runner->copyFile(dir.filePath("a.bin"), dir.filePath("copy.bin")));
        // The target already exists, so the copy is refused. The next check proves that the target
        // still holds the contents of a.bin.
        QVERIFY(!runner->copyFile(dir.filePath("c.bin"), dir.filePath("copy.bin")));
        QVERIFY(runner->isEqualFiles(dir.filePath("a.bin"), dir.filePath("copy.bin")));

        QDir folder(dir.filePath(QStringLiteral("folder")));
        QVERIFY(folder.mkpath(QStringLiteral("empty")));
        QVERIFY(folder.mkpath(QStringLiteral("full")));
        write(QStringLiteral("folder/one.txt"), "1");
        write(QStringLiteral("folder/two.txt"), "2");
        write(QStringLiteral("folder/.hidden"), "h");
        write(QStringLiteral("folder/full/inner.txt"), "i");
        // The folder holds two text files, two folders and .hidden. The default counts 2 entries,
        // false counts 4, and the hidden file is left out of both.
        QCOMPARE(runner->dirContentCount(folder.path()), 2);
        QCOMPARE(runner->dirContentCount(folder.path(), false), 4);
        QCOMPARE(runner->dirContentCount(dir.filePath(QStringLiteral("absent"))), 0);
        // Takes away the two text files and the empty folder. The hidden file stays, and so does
        // the folder "full", because it has contents.
        runner->clearDir(folder.path());
        // The Hidden filter is needed here, or the remaining .hidden would not be listed.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 (QStringList{".hidden", "full"}));
        // The command answers true for a folder as well as for a file.
        QVERIFY(runner->isFileExist(folder.filePath(QStringLiteral("full"))));
        QVERIFY(runner->removeFile(folder.filePath(QStringLiteral(".hidden"))));
        QVERIFY(!runner->isFileExist(folder.filePath(QStringLiteral(".hidden"))));
    }

    void imageSizeAndSettingsCommands()
    {
        const auto runner = CScripting::getInstance();
        QTemporaryDir dir;
        QVERIFY(solid(100, 100, Qt::gray).save(dir.filePath(QStringLiteral("a.png"))));
        QVERIFY(solid(103, 100, Qt::gray).save(dir.filePath(QStringLiteral("b.png"))));
        QVERIFY(!runner->isEqualImagesBySize(dir.filePath("a.png"), dir.filePath("b.png")));
        // The widths are 103 and 100, so the difference of 3 equals the tolerance: the limit
        // itself is still accepted, while the default tolerance before was too small.
        QVERIFY(runner->isEqualImagesBySize(dir.filePath("a.png"), dir.filePath("b.png"), 3));
        QVERIFY(!runner->isEqualImages(dir.filePath("a.png"), dir.filePath("absent.png")));

        runner->setSettingValue(QStringLiteral("scriptGroup/value"), 42);
        QVERIFY(runner->hasSettingKey(QStringLiteral("scriptGroup/value")));
        QCOMPARE(runner->getSettingValue(QStringLiteral("scriptGroup/value")).toInt(), 42);
        // Removing the group's name removes the keys below it, so scriptGroup/value disappears
        // too.
        runner->removeSettingKey(QStringLiteral("scriptGroup"));
        QVERIFY(!runner->hasSettingKey(QStringLiteral("scriptGroup/value")));
        QVERIFY(!runner->getSettingValue(QStringLiteral("scriptGroup/value")).isValid());
        QCOMPARE(runner->platformName(), QStringLiteral("mac_os_x"));
    }

    // From here on an automation script is loaded: scripting mode stays on for this process.
    void scriptingModeAnswersWithoutShowing()
    {
        const auto runner = CScripting::getInstance();
        // The precondition of this test: no slot before it may have loaded a script with contents.
        QVERIFY(!runner->isScriptingMode());
        // Answers prepared before scripting mode are kept for it.
        CNativeDialogs::getInstance()->setSaveFileName(QStringLiteral("/tmp/prepared.jpg"));
        QTemporaryDir dir;
        QFile empty(dir.filePath(QStringLiteral("empty.js")));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        // An empty file must not switch scripting mode on.
        runner->setPathToScript(empty.fileName());
        QVERIFY(!runner->isScriptingMode());
        QFile script(dir.filePath(QStringLiteral("mode.js")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("var unused = 0;");
        // Closing writes the buffered text to disk; without it the runner could find the file
        // still empty and stay out of scripting mode.
        script.close();
        runner->setPathToScript(script.fileName());
        QVERIFY(runner->isScriptingMode());

        // Nothing is shown and no timer is needed: the call returns the default button, which is
        // NoButton as none was passed. The text is recorded all the same.
        QCOMPARE(CMessageBox::warning(nullptr, QStringLiteral("Warning"), QStringLiteral("Initializing CE")),
                 QMessageBox::NoButton);
        QCOMPARE(CMessageBox::information(nullptr, QStringLiteral("Note"), QStringLiteral("Saved"), QMessageBox::Ok,
                                          QMessageBox::Ok),
                 QMessageBox::Ok);
        QVERIFY(runner->isMessageBoxShown(QStringLiteral("Initializing CE")));
        // The optional number is a position counted from 0: "Initializing CE" was first, at 0, so
        // "Saved" is at 1. A position past the end, 2, gives false and not an error.
        QVERIFY(runner->isMessageBoxShown(QStringLiteral("Saved"), 1));
        QVERIFY(!runner->isMessageBoxShown(QStringLiteral("Saved"), 0));
        QVERIFY(!runner->isMessageBoxShown(QStringLiteral("Saved"), 2));
        QVERIFY(!runner->isMessageBoxShown(QStringLiteral("saved")));

        // Has to come before the evaluation, which uses the script object messageBoxes.
        CMessageBox::initializeScripting();
        QScriptEngine* engine = runner->engine();
        // The two yes/no answers are queued and used up in the order given, first true, then
        // false.
        engine->evaluate(QStringLiteral("messageBoxes.setYesNoMessage(true); messageBoxes.setYesNoMessage(false);"
                                        "messageBoxes.setYesNoMessageWithCheckBox(false, true);"
                                        "messageBoxes.setRotateQuestion(true);"
                                        "messageBoxes.setSaveDiscardCancelMessage(1);"
                                        "messageBoxes.setApplyResetCancelMessage(1);"));
        // A script error does not reach C++ as an exception, so it has to be asked for; a misspelt
        // command would otherwise go unnoticed here.
        QVERIFY(!engine->hasUncaughtException());
        // The default button is the opposite of the prepared answer in both calls, so a result
        // taken from the default would fail.
        QCOMPARE(CMessageBox::yesNoMessage(nullptr, QString(), QString(), QMessageBox::No), QMessageBox::Yes);
        QCOMPARE(CMessageBox::yesNoMessage(nullptr, QString(), QString(), QMessageBox::Yes), QMessageBox::No);
        const auto checked = CMessageBox::yesNoMessageWithCheckBox(nullptr, QString(), QString(), QString(), false,
                                                                   QMessageBox::Yes);
        QCOMPARE(checked.first, QMessageBox::No);
        QVERIFY(checked.second);
        QVERIFY(CMessageBox::rotateQuestion(nullptr, QString(), QString()));
        // The answer is an index from 0 in the order save, discard, cancel, so 1 is Discard; in
        // the same way 1 means Reset among apply, reset, cancel.
        QCOMPARE(CMessageBox::saveDiscardCancelMessage(nullptr, QString(), QString(), QMessageBox::Save),
                 QMessageBox::Discard);
        QCOMPARE(CMessageBox::applyResetCancelMessage(nullptr, QString(), QString()), QMessageBox::Reset);

        const auto dialogs = CNativeDialogs::getInstance();
        QCOMPARE(dialogs->getSaveFileName(nullptr, QString(), QString(), QString()), QStringLiteral("/tmp/prepared.jpg"));
        dialogs->setOpenFileName(QStringLiteral("/tmp/first.jpg"));
        // The later file name replaces the earlier one, unlike the yes/no answers, which wait in a
        // queue.
        dialogs->setOpenFileName(QStringLiteral("/tmp/second.jpg"));
        QCOMPARE(dialogs->getOpenFileName(nullptr, QString(), QString(), QString()), QStringLiteral("/tmp/second.jpg"));
        // Lists from a script may mix types; the number 7 is turned into the text "7" and keeps
        // its place.
        dialogs->setOpenFileNames({QStringLiteral("/tmp/a.jpg"), 7, QStringLiteral("/tmp/c.jpg")});
        QCOMPARE(dialogs->getOpenFileNames(nullptr, QString(), QString(), QString()),
                 (QStringList{"/tmp/a.jpg", "7", "/tmp/c.jpg"}));
        dialogs->setExistingDirectory(QStringLiteral("/tmp"));
        QCOMPARE(dialogs->getExistingDirectory(nullptr, QString(), QString()), QStringLiteral("/tmp"));

        // A script cancels a dialog with the answer "cancel", as a user's Cancel does: nothing chosen, and the
        // run goes on.
        runner->makeObjectScriptable(QStringLiteral("nativeDialogs"), dialogs.get());
        engine->evaluate(QStringLiteral("nativeDialogs.setSaveFileName('cancel');"
                                        "nativeDialogs.setOpenFileName('cancel');"
                                        "nativeDialogs.setOpenFileNames(['cancel']);"
                                        "nativeDialogs.setExistingDirectory('cancel');"));
        QVERIFY(!engine->hasUncaughtException());
        QCOMPARE(dialogs->getSaveFileName(nullptr, QString(), QString(), QString()), QString());
        QCOMPARE(dialogs->getOpenFileName(nullptr, QString(), QString(), QString()), QString());
        // A list holding just "cancel" has to become an empty list, not a list with one file of
        // that name.
        QCOMPARE(dialogs->getOpenFileNames(nullptr, QString(), QString(), QString()), QStringList());
        QCOMPARE(dialogs->getExistingDirectory(nullptr, QString(), QString()), QString());
    }
};

// Lets other source files create the test without seeing its class. The object gets no parent, so
// no other QObject deletes it.
QObject* createSharedWidgetsTest()
{
    return new TestSharedWidgets;
}

#include "tst_sharedWidgets.moc"
