// The main window's texts in one language (ZYX_TEST_LANGUAGE, a stored language number; English without
// it), at the window's first size and at a 1600 × 1000 screen: every control of the correction column can
// be scrolled wholly into view, and every label, button and list of the column and of the tool panes
// shows its whole text, apart from the palette's edge; the crop's size label stays inside the view; the
// Visualization dock covers nothing of the Correction dock; what an open left out of a picture's metadata
// is told in the language's own words.

#include "documentWindowCase.h"
#include "viewInput.h"
#include "windowTestDriver.h"

#include "crashReportUploader.h"
#include "crashSenderDialog.h"
#include "dockWidget.h"
#include "mainWindow.h"
#include "testHttpServer.h"
#include "utilsDll/crashReportFiles.h"
#include "utilsDll/fileSizeText.h"
#include "utilsDll/interfaceHelpers.h"
#include "utilsDll/settings.h"

#include "CorrectionInfoWidget.h"
#include "CSlider.h"
#include "windowTestFiles.h"

#include <zyxsamplegen/costlyColourProfiles.h>

#include <opencv2/imgcodecs.hpp>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QPair>
#include <QPointer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

namespace {

// The text a widget shows, without an accelerator's mark.
QString shownText(const QString& text)
{
    return QString(text).remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

// The width of the widest piece of a text that no line break may divide (a wrapped line can be no
// narrower): a word, or in Japanese a phrase held together by word joiners.
int widestWord(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    int from = 0;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    for (int at = breaks.toNextBoundary(); at > 0; at = breaks.toNextBoundary()) {
        widest = qMax(widest, metrics.horizontalAdvance(text.mid(from, at - from).trimmed()));
        from = at;
    }
    return widest;
}

// What of the widget's text does not show in its place, or an empty string when all of it shows.
// `panel` is the palette or pane the widget belongs to.
QString clippedText(QWidget* widget, QWidget* panel)
{
    const QString name = QStringLiteral("%1 \"%2\"").arg(widget->objectName());
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        const QString text = Qt::mightBeRichText(label->text()) ? QString() : shownText(label->text());
        if (text.isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull())
            return QString();
        const QRect room = label->contentsRect();
        const QFontMetrics metrics = label->fontMetrics();
        int needed = 0;
        if (label->wordWrap()) {
            if (label->heightForWidth(room.width()) > room.height())
                return name.arg(text) + QStringLiteral(": needs %1 px of height, has %2")
                                            .arg(label->heightForWidth(room.width()))
                                            .arg(room.height());
            needed = widestWord(metrics, text);
        } else {
            // Its lines as they stand (a message's paragraphs).
            const QSize size = metrics.size(0, text);
            needed = size.width();
            if (size.height() > room.height())
                return name.arg(text) + QStringLiteral(": needs %1 px of height, has %2").arg(size.height()).arg(room.height());
        }
        if (needed > room.width())
            return name.arg(text) + QStringLiteral(": needs %1 px, has %2").arg(needed).arg(room.width());
        // A right-aligned text keeps off the palette's left edge.
        if (label->alignment() & Qt::AlignRight) {
            const int left = label->mapTo(panel, room.topRight()).x() - qMin(needed, room.width());
            if (left < 6)
                return name.arg(text) + QStringLiteral(": %1 px from the palette's edge").arg(left);
        }
        return QString();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        const QString text = shownText(button->text());
        if (text.isEmpty() || qobject_cast<QToolButton*>(button))
            return QString();
        if (button->sizeHint().width() > button->width())
            return name.arg(text) + QStringLiteral(": needs %1 px, has %2").arg(button->sizeHint().width()).arg(button->width());
        return QString();
    }
    if (auto* list = qobject_cast<QComboBox*>(widget)) {
        // Every entry shows whole in the list the box opens on a click.
        if (!list->isEnabled() || list->isEditable())
            return QString();
        QTest::mouseClick(list, Qt::LeftButton);
        QAbstractItemView* view = list->view();
        if (!QTest::qWaitForWindowExposed(view->window(), 2000))
            return name.arg(list->currentText()) + QStringLiteral(": its list does not open");
        QString fault;
        // An entry's text with the margin the style keeps on each side (the entries' size hints may give
        // their height only).
        const int room = view->viewport()->width();
        const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        for (int row = 0; row < list->count() && fault.isEmpty(); ++row) {
            const int needed = view->fontMetrics().horizontalAdvance(list->itemText(row)) + 2 * margin;
            if (needed > room)
                fault = name.arg(list->itemText(row)) + QStringLiteral(": needs %1 px in the list, has %2").arg(needed).arg(room);
        }
        QTest::keyClick(view, Qt::Key_Escape);
        if (!QTest::qWaitFor([view] { return !view->isVisible(); }, 2000) && fault.isEmpty())
            fault = name.arg(list->currentText()) + QStringLiteral(": its list does not close");
        return fault;
    }
    return QString();
}

// The controls of a panel that the user reads or uses.
QList<QWidget*> controls(QWidget* panel)
{
    QList<QWidget*> found;
    for (QWidget* widget : panel->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(panel) || widget->width() <= 0)
            continue;
        if (qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget) || qobject_cast<QComboBox*>(widget))
            found << widget;
    }
    return found;
}


// A name as the window shows it, to compare a quotation with a control's label: no accelerator, no word
// joiner, its blanks (French sets no-break ones inside « ») single and none at its ends.
QString shownName(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\(&[^&\\s]\\)|&(?!&)")));
    text.remove(QChar(0x2060));
    text.remove(QChar(0x200b));
    return text.simplified();
}

// What a text holds in quotation marks, in any of the four languages' marks.
QStringList quotations(const QString& text)
{
    QStringList found;
    auto it = QRegularExpression(QStringLiteral("“([^”]+)”|„([^“]+)“|«([^»]+)»|「([^」]+)」")).globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        for (int group = 1; group <= 4; ++group)
            if (!match.captured(group).isEmpty())
                found << shownName(match.captured(group));
    }
    return found;
}

// What of a file dialog does not show as the chosen language writes it, or whole: for each of the named
// files its size and date as the language's locale writes them, each cell and column title whole. Empty
// too while the dialog's folder is still being read (*ready false).
QStringList fileDialogFaults(QFileDialog* dialog, const QStringList& files, bool* ready)
{
    *ready = false;
    auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view || !view->isVisible())
        return {};
    QAbstractItemModel* model = view->model();
    QList<int> rows;
    for (const QString& file : files) {
        int found = -1;
        for (int row = 0; row < model->rowCount(view->rootIndex()) && found < 0; ++row)
            if (model->index(row, 0, view->rootIndex()).data().toString() == QFileInfo(file).fileName())
                found = row;
        if (found < 0)
            return {};
        rows << found;
    }
    *ready = true;
    QStringList faults;
    const QLocale language;
    QHeaderView* header = view->header();
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        if (header->sectionSize(column) < header->fontMetrics().horizontalAdvance(title))
            faults << QStringLiteral("the column title “%1” is cut").arg(title);
    }
    for (int i = 0; i < files.size(); ++i) {
        const QFileInfo info(files.at(i));
        const QString size = model->index(rows.at(i), 1, view->rootIndex()).data().toString();
        const QString date = model->index(rows.at(i), 3, view->rootIndex()).data().toString();
        // In the unit words the program writes every size with ("KB", "MB"; "Ko", "Mo" in French), never
        // in binary prefixes ("KiB", "Kio"), which no other text of the program shows.
        const QString written = ZYX_zox2::fileSizeToString(info.size());
        if (size != written)
            faults << QStringLiteral("%1: size “%2”, the program writes “%3”").arg(info.fileName(), size, written);
        if (date != language.toString(info.lastModified(), QLocale::ShortFormat))
            faults << QStringLiteral("%1: date “%2”, the language writes “%3”")
                          .arg(info.fileName(), date, language.toString(info.lastModified(), QLocale::ShortFormat));
        for (int column = 0; column < header->count(); ++column) {
            const QModelIndex cell = model->index(rows.at(i), column, view->rootIndex());
            if (!header->isSectionHidden(column) && view->visualRect(cell).width() < view->sizeHintForIndex(cell).width())
                faults << QStringLiteral("“%1” is cut: needs %2 px, has %3")
                              .arg(cell.data().toString())
                              .arg(view->sizeHintForIndex(cell).width())
                              .arg(view->visualRect(cell).width());
        }
    }
    return faults;
}

} // namespace

class TestWindowTexts : public CDocumentWindowCase
{
    Q_OBJECT

    // What does not show at the window's size, each fault on a line: each control of the correction column
    // scrolled into view, then the tool panes that are open.
    QStringList faults()
    {
        const Ui_MainWindow& form = mainWindow()->form();
        QStringList found;
        // The Visualization dock below covers nothing of the Correction dock.
        const QRect correction = form.dockWidgetSettings->geometry();
        const QRect loupe = form.dockWidgetLoupe->geometry();
        if (!form.dockWidgetLoupe->isFloating() && correction.intersects(loupe))
            found << QStringLiteral("the Visualization dock covers %1 px of the Correction dock")
                         .arg(correction.intersected(loupe).height());
        QWidget* column = form.scrollArea->widget();
        for (QWidget* panel : column->findChildren<QWidget*>(QRegularExpression(QStringLiteral("Pane$")))) {
            if (!panel->isVisibleTo(column))
                continue;
            for (QWidget* control : controls(panel)) {
                form.scrollArea->ensureWidgetVisible(control, 0, 0);
                QCoreApplication::processEvents();
                const QString where = panel->objectName() + QStringLiteral(", ");
                if (control->visibleRegion().boundingRect() != control->rect())
                    found << where + QStringLiteral("%1 cannot be scrolled wholly into view (%2 of its %3 px height)")
                                         .arg(control->objectName())
                                         .arg(control->visibleRegion().boundingRect().height())
                                         .arg(control->height());
                const QString clipped = clippedText(control, panel);
                if (!clipped.isEmpty())
                    found << where + clipped;
            }
        }
        form.scrollArea->verticalScrollBar()->setValue(0);
        QWidget* pane = form.correctionToolPane;
        if (pane->isVisible()) {
            for (QWidget* control : controls(pane)) {
                const QString where = QStringLiteral("tool pane, ");
                if (control->visibleRegion().boundingRect() != control->rect())
                    found << where + QStringLiteral("%1 is cut by the view's edge").arg(control->objectName());
                const QString clipped = clippedText(control, pane);
                if (!clipped.isEmpty())
                    found << where + clipped;
            }
            found << sceneLabelFaults();
        }
        return found;
    }

    // The crop's size label as the pointer over the crop shows it, in each view the user sees: inside the
    // view, not cut by its edge.
    QStringList sceneLabelFaults()
    {
        QStringList found;
        for (QGraphicsView* view : mainWindow()->findChildren<QGraphicsView*>()) {
            // The loupe shows a magnified part of the picture, not where the label stands.
            if (!view->isVisible() || !view->scene() || view->objectName() == QLatin1String("graphicsViewLoupe"))
                continue;
            // The labels are taken before any drag: the drags let the window handle the engine's answers,
            // which may replace the scene's items, so the list of them is not walked across a drag.
            QList<QPair<QPointer<QObject>, QGraphicsRectItem*>> labels;
            for (QGraphicsItem* item : view->scene()->items()) {
                auto* label = dynamic_cast<QGraphicsRectItem*>(item);
                auto* object = dynamic_cast<QObject*>(item);
                if (label && object && object->inherits("CCropSizeLabel"))
                    labels.append({QPointer<QObject>(object), label});
            }
            for (const auto& taken : labels) {
                // Named apart: a lambda of C++17 cannot capture a structured binding.
                const QPointer<QObject>& object = taken.first;
                QGraphicsRectItem* const label = taken.second;
                if (!object) {
                    found << QStringLiteral("%1, the crop's size label went with an earlier drag").arg(view->objectName());
                    continue;
                }
                // The crop's bottom right corner dragged in and out again to the picture's corner with the
                // pointer over the view (the loupe follows it): the label is placed anew at each step.
                QGraphicsItem* corner = nullptr;
                for (QGraphicsItem* point : view->scene()->items()) {
                    auto* pointObject = dynamic_cast<QObject*>(point);
                    if (pointObject && pointObject->inherits("CCropPoint") && point->isVisible()
                        && (!corner || point->scenePos().x() + point->scenePos().y() > corner->scenePos().x() + corner->scenePos().y()))
                        corner = point;
                }
                if (!corner) {
                    found << QStringLiteral("%1, the crop has no corner to drag").arg(view->objectName());
                    continue;
                }
                const QPoint from = view->mapFromScene(corner->scenePos());
                const QPoint inside = view->viewport()->rect().center();
                const QPoint to = view->mapFromScene(view->sceneRect().bottomRight()) + QPoint(30, 30);
                QTest::mouseMove(view->viewport(), from);
                dragWithLeftButton(view->viewport(), from, inside);
                dragWithLeftButton(view->viewport(), inside, to);
                // The label follows the drag once its last move has been handled: what it shows then is
                // looked at below, whole or not.
                const auto shownRect = [&] {
                    return QRect(view->mapFromScene(label->scenePos()), label->rect().size().toSize());
                };
                // What the wait found is judged below, with a message that says what was wrong.
                static_cast<void>(QTest::qWaitFor(
                    [&] { return !object || (label->isVisible() && view->viewport()->rect().contains(shownRect())); }));
                if (!object) {
                    found << QStringLiteral("%1, the crop's size label went with the drag").arg(view->objectName());
                    continue;
                }
                const QRect shown = shownRect();
                if (!label->isVisible())
                    found << QStringLiteral("%1, the crop's size label does not show").arg(view->objectName());
                else if (!view->viewport()->rect().contains(shown))
                    found << QStringLiteral("%1, the crop's size label at (%2, %3, %4 x %5) is cut by the view's edge (%6 x %7)")
                                 .arg(view->objectName())
                                 .arg(shown.x())
                                 .arg(shown.y())
                                 .arg(shown.width())
                                 .arg(shown.height())
                                 .arg(view->viewport()->width())
                                 .arg(view->viewport()->height());
            }
        }
        return found;
    }

    // What of a dialog's texts does not show whole.
    static QStringList dialogFaults(QWidget* dialog)
    {
        QStringList found;
        for (QWidget* control : controls(dialog)) {
            const QString clipped = clippedText(control, dialog);
            if (!clipped.isEmpty())
                found << clipped;
        }
        return found;
    }

private slots:
    void initTestCase() { CDocumentWindowCase::initTestCase(); }

    // With a picture open, the volume palette's horizontal and vertical sliders shown and the crop tool
    // open: at the window's first size (one view, and the before/after pair) and at the size it takes on a
    // 1600 × 1000 screen.
    void everyTextShowsWhole_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("beforeAndAfter");
        QTest::newRow("first size") << QSize(1000, 846) << false;
        QTest::newRow("first size, before and after") << QSize(1000, 846) << true;
        QTest::newRow("1600 x 1000 screen") << QSize(1600, 1000) << false;
    }

    void everyTextShowsWhole()
    {
        QFETCH(QSize, size);
        QFETCH(bool, beforeAndAfter);
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        if (beforeAndAfter) {
            QVERIFY(clickToolBar(mainWindow()->form().actionViewDouble));
            QVERIFY(waitForIdleWindow());
        }
        QWidget* volume = mainWindow()->findChild<QWidget*>(QStringLiteral("AnamorphosisSettings"));
        QVERIFY(volume);
        auto* volumeTool = volume->findChild<QToolButton*>(QStringLiteral("hvTool"));
        QVERIFY(volumeTool);
        QTest::mouseClick(volumeTool, Qt::LeftButton);
        QVERIFY(waitForIdleWindow());
        auto* cropTool = mainWindow()->findChild<QToolButton*>(QStringLiteral("cropTool"));
        QVERIFY(cropTool);
        QTest::mouseClick(cropTool, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return mainWindow()->form().correctionToolPane->isVisible(); }));
        QVERIFY(waitForIdleWindow());
        // Sized with the tool open, as the user does it: what was placed for the window's former size
        // moves with it.
        mainWindow()->resize(size);
        QVERIFY(waitForIdleWindow());
        // The column settles its height after the window's: each check waits for it, up to 10 s.
        QStringList found;
        QTRY_VERIFY2_WITH_TIMEOUT((found = faults()).isEmpty(), qPrintable(found.join(QLatin1Char('\n'))), 10000);
        applyOpenTool();
        discardPicture(answers);
    }

    // A picture whose metadata its open leaves out, for each kind of reason: the message at the open and
    // the question of a Save As come over the shown window, in the language's own words (the headline, the
    // reason as a photographer reads it, the question), with nothing of the framework's English detail.
    void leftOutMetadataIsToldInTheLanguage_data()
    {
        QTest::addColumn<QString>("checker");
        QTest::addColumn<QByteArray>("profile");  // the picture's colour profile; none when empty
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QString>("reason");
        QTest::newRow("checking program ends without a verdict")
            << QStandardPaths::findExecutable(QStringLiteral("false")) << QByteArray() << true
            << "The camera data in this picture could not be checked for safety, so it was not read.";
        QTest::newRow("checking program missing")
            << path(QStringLiteral("no-such-checking-program")) << QByteArray() << true
            << "The installation of the program is incomplete: the part that checks camera data before it is read is "
               "missing. Installing the program again mends this.";
        // A pipeline of 40 processing elements: more than a conversion takes.
        const std::vector<uint8_t> costly = zyxsamplegen::manyElementProfile(40);
        QTest::newRow("colour profile too complex")
            << QString() << QByteArray(reinterpret_cast<const char*>(costly.data()), int(costly.size())) << false
            << "The color profile embedded in this picture is too large or too complex to be used safely, so the "
               "picture is shown as sRGB.";
        QTest::newRow("colour profile damaged")
            << QString() << damagedProfile() << false
            << "The color profile embedded in this picture is damaged or is not made for RGB pictures, so the "
               "picture is shown as sRGB.";
    }

    void leftOutMetadataIsToldInTheLanguage()
    {
        QFETCH(QString, checker);
        QFETCH(QByteArray, profile);
        QFETCH(bool, whole);
        QFETCH(QString, reason);
        const QString picture = path(QStringLiteral("left out, %1.jpg").arg(QLatin1String(QTest::currentDataTag())));
        QFile::remove(picture);
        if (!profile.isEmpty())
            QVERIFY(writeJpegWithProfile(picture, profile));
        else
            QVERIFY(QFile::copy(m_photo, picture));
        const CMetadataCheckingProgram checking(checker);
        struct Shown
        {
            QString text;
            QWidget* parent;
            bool overShownWindow;
        };
        QList<Shown> shown;
        const auto read = [&shown](bool escape) {
            return [&shown, escape](QWidget* dialog) {
                auto* box = qobject_cast<QMessageBox*>(dialog);
                if (!box)
                    return false;
                shown << Shown{box->text(), box->parentWidget(), mainWindow()->isVisible() && box->isVisible()};
                if (escape)
                    QTest::keyClick(box, Qt::Key_Escape);
                else
                    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
                return true;
            };
        };
        CDialogAnswerer answers;
        answers.plan(CDialogAnswerer::typePath(picture));
        answers.plan(read(false));
        QVERIFY(clickToolBar(mainWindow()->form().actionToolBarOpen));
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QVERIFY(waitForIdleWindow());
        QVERIFY(changePicture());
        // Save As, then the question: No (its Escape) keeps the picture unsaved.
        answers.plan(CDialogAnswerer::typePath(path(QStringLiteral("left out, saved.jpg"))));
        answers.plan(CDialogAnswerer::acceptOptions());
        answers.plan(read(true));
        QVERIFY(clickToolBar(mainWindow()->form().actionToolBarSaveAs));
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QVERIFY(waitForIdleWindow());

        const auto translated = [](const char* source) { return QCoreApplication::translate("CMainWindow", source); };
        const QString said = QCoreApplication::translate("CMainWindow", reason.toUtf8().constData());
        const QString told = translated(whole ? "The camera data and color profile of this picture were left out when "
                                                "it was opened. A save will not hold them."
                                              : "Part of this picture’s metadata was left out when it was opened. A "
                                                "save will not hold it.")
            + QStringLiteral("\n\n") + said;
        const QString asked = translated(whole ? "The camera data and color profile of the original will not be in the "
                                                 "saved file."
                                               : "Part of the original’s metadata will not be in the saved file.")
            + QStringLiteral("\n\n") + said + QStringLiteral("\n\n")
            + translated("Do you want to save the picture all the same?");
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(0).text, told);
        QCOMPARE(shown.at(1).text, asked);
        for (const Shown& box : shown) {
            QCOMPARE(box.parent, static_cast<QWidget*>(mainWindow()));
            QVERIFY(box.overShownWindow);
            // The framework's detail is the log's.
            QVERIFY2(!box.text.contains(QLatin1String("is left out")) && !box.text.contains(QLatin1String("colour"))
                         && !box.text.contains(QLatin1Char('(')),
                     qPrintable(box.text));
        }
        if (QLocale().language() != QLocale::English)
            QVERIFY2(said != reason, qPrintable(said));
        QVERIFY(discardPicture(answers));
    }

    // A text file named .jpg: a file of a type the program opens, refused for its content under the one
    // headline every such refusal has, above the reason; the box shows both whole.
    void refusedFileGivesOneHeadlineAboveTheReason()
    {
        const QString file = path(QStringLiteral("notes.jpg"));
        QFile text(file);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("Holiday notes: the facade faces north.\n");
        text.close();
        QStringList shown;
        QStringList found;
        CDialogAnswerer answers([&shown, &found](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            if (!box)
                return false;
            shown << box->text();
            found << dialogFaults(box);
            box->button(QMessageBox::Ok)->click();
            return true;
        });
        QVERIFY(openThroughTheWindow(file, answers));
        QVERIFY(waitUntil([&] { return !shown.isEmpty(); }));
        const QString expected = QCoreApplication::translate("QObject", "The file could not be opened.") + QStringLiteral("\n\n")
            + QCoreApplication::translate("QObject", "The file is damaged.");
        QCOMPARE(shown, QStringList{expected});
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // The automatic distortion correction asks for the camera's original file; a file whose EXIF data
    // some other program wrote is refused with the reason, and the dialog comes back over the program's
    // window, in its look, each time.
    void originalFileDialogComesBackOverTheWindow()
    {
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        // A copy of the photograph: valid EXIF data, which no camera wrote.
        const QString picked = path(QStringLiteral("exported copy.jpg"));
        QFile::remove(picked);
        QVERIFY(QFile::copy(m_photo, picked));
        QList<QWidget*> parents;
        const auto original = [&parents](const char* slot, const QString& file) {
            return [&parents, slot, file](QWidget* dialog) {
                if (dialog->objectName() != QLatin1String("FileSelectionForExifDialog"))
                    return false;
                parents << dialog->parentWidget();
                if (file.isEmpty())
                    QMetaObject::invokeMethod(dialog, slot, Qt::QueuedConnection);
                else
                    QMetaObject::invokeMethod(dialog, slot, Qt::QueuedConnection, Q_ARG(QString, file));
                return true;
            };
        };
        answers.plan(original("openFile", picked));
        answers.plan(CDialogAnswerer::click(QMessageBox::Ok));
        answers.plan(original("clickOnCancel", QString()));
        auto* automatic = mainWindow()->findChild<QToolButton*>(QStringLiteral("autoDistortion"));
        QVERIFY(automatic);
        QTest::mouseClick(automatic, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QVERIFY(waitForIdleWindow());
        QCOMPARE(parents, (QList<QWidget*>{mainWindow(), mainWindow()}));
        QCOMPARE(answers.texts(),
                 QStringList{QCoreApplication::translate("CAFModulesManager", "Zyx Orthix cannot find the EXIF data it needs "
                                                                              "in this file. It is probably not the original "
                                                                              "image file.")});
        QVERIFY(!automatic->isChecked());
        QVERIFY(discardPicture(answers));
    }

    // A photograph without EXIF data, the volume palette's two tools in turn: the message under the tools
    // names the sliders the chosen tool shows, by their labels, and no other.
    void volumeMessageNamesTheSlidersOfItsTool()
    {
        const QString plain = path(QStringLiteral("facade without exif.jpg"));
        QVERIFY(cv::imwrite(plain.toStdString(), cv::imread(m_photo.toStdString())));
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(plain, answers));
        QWidget* palette = mainWindow()->findChild<QWidget*>(QStringLiteral("AnamorphosisSettings"));
        QVERIFY(palette);
        QStringList found;
        for (const char* toolName : {"hvTool", "fisheyeTool", "hvTool"}) {
            auto* tool = palette->findChild<QToolButton*>(QLatin1String(toolName));
            QVERIFY(tool);
            QTest::mouseClick(tool, Qt::LeftButton);
            QVERIFY(waitForIdleWindow());
            QVERIFY(tool->isChecked());
            CorrectionInfoWidget* box = nullptr;
            QVERIFY(waitUntil([&] { return (box = palette->findChild<CorrectionInfoWidget*>()) && box->isVisible(); }));
            QStringList labels;
            for (CSlider* slider : palette->findChildren<CSlider*>())
                if (slider->isVisibleTo(palette))
                    for (QLabel* label : slider->findChildren<QLabel*>())
                        if (!label->text().isEmpty() && !label->text().at(0).isDigit())
                            labels << shownName(label->text());
            QVERIFY2(!labels.isEmpty(), toolName);
            QStringList quoted = quotations(box->message());
            labels.sort();
            quoted.sort();
            if (quoted != labels)
                found << QStringLiteral("%1: the message “%2” names %3; the sliders shown are %4")
                             .arg(QLatin1String(toolName), box->message(), quoted.join(QLatin1String(", ")),
                                  labels.join(QLatin1String(", ")));
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        QVERIFY(discardPicture(answers));
    }

    // Each file dialog of the program, in the language the program runs in: sizes and dates as the
    // language writes them, each file's name, size and date and each column title whole; the dialog's
    // own texts whole too.
    void fileDialogsSpeakTheLanguage_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("Open Image") << "open";
        QTest::newRow("Load original image") << "original";
        QTest::newRow("Save As") << "save";
    }

    void fileDialogsSpeakTheLanguage()
    {
        QFETCH(QString, dialog);
        // Files of one subject whose names differ only towards their ends.
        QStringList files;
        for (const QString& side : {QStringLiteral("north"), QStringLiteral("south"), QStringLiteral("east"), QStringLiteral("west")}) {
            files << path(QStringLiteral("by the water, façade of the town hall, %1.jpg").arg(side));
            if (!QFile::exists(files.last()))
                QVERIFY(QFile::copy(m_photo, files.last()));
        }
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        QStringList found;
        QString title;
        int looks = 0;
        const auto lookAtFiles = [&](QWidget* shown) {
            auto* fileDialog = qobject_cast<QFileDialog*>(shown);
            if (!fileDialog)
                return false;
            bool ready = false;
            found = fileDialogFaults(fileDialog, files, &ready);
            // The columns settle their widths as the rows come in: looked at again for up to 4 s.
            if (!ready || (!found.isEmpty() && ++looks < 200))
                return false;
            found << dialogFaults(fileDialog);
            title = fileDialog->windowTitle();
            QTest::mouseClick(fileDialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Cancel),
                              Qt::LeftButton);
            return true;
        };
        QString expectedTitle;
        if (dialog == QLatin1String("open")) {
            expectedTitle = QCoreApplication::translate("CBaseMainWindow", "Open Image");
            answers.plan(lookAtFiles);
            QVERIFY(clickToolBar(mainWindow()->form().actionToolBarOpen));
        } else if (dialog == QLatin1String("save")) {
            expectedTitle = QCoreApplication::translate("CBaseMainWindow", "Save File As");
            answers.plan(lookAtFiles);
            QVERIFY(chooseFromMenu(mainWindow()->form().actionSave_As));
        } else {
            expectedTitle = QCoreApplication::translate("CFileSelectionForExifDialog", "Load original image");
            // The automatic distortion correction asks for the camera's original; its Open button shows the
            // file dialog, and the question is closed after it.
            answers.plan([](QWidget* shown) {
                if (shown->objectName() != QLatin1String("FileSelectionForExifDialog"))
                    return false;
                // Queued: the file dialog it opens runs its own loop, in which the next answer is given.
                QMetaObject::invokeMethod(shown->findChild<QPushButton*>(QStringLiteral("openPushButton")), "click",
                                          Qt::QueuedConnection);
                return true;
            });
            answers.plan(lookAtFiles);
            auto* automatic = mainWindow()->findChild<QToolButton*>(QStringLiteral("autoDistortion"));
            QVERIFY(automatic);
            QTest::mouseClick(automatic, Qt::LeftButton);
        }
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QVERIFY(waitForIdleWindow());
        QCOMPARE(title, expectedTitle);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        QVERIFY(discardPicture(answers));
    }

    // The tool bar's tool tips, as hovering shows them: each with its shortcut in the one form every tool
    // tip has (the single view's Ctrl+D too, before its own key), and in English in sentence case, capitals only for the
    // first word and for keys.
    void toolBarTipsReadAlike()
    {
        const Ui_MainWindow& form = mainWindow()->form();
        const char* single = "Display corrected and initial image one behind the other";
        QCOMPARE(form.actionViewSingle->toolTip(),
                 ZYX_zox2::toolTipWithShortcut(
                     ZYX_zox2::toolTipWithShortcut(QCoreApplication::translate("MainWindow", single), QKeySequence(Qt::CTRL | Qt::Key_D)),
                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)));
        if (QLocale().language() != QLocale::English)
            return;
        QStringList found;
        for (QAction* action : form.toolBar->actions()) {
            const QString tip = action->toolTip().section(QLatin1String(" ("), 0, 0);
            if (action->isSeparator() || !form.toolBar->widgetForAction(action) || tip.isEmpty())
                continue;
            const QStringList words = tip.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (int i = 1; i < words.size(); ++i)
                if (words.at(i).size() > 1 && words.at(i).at(0).isUpper() && words.at(i).at(1).isLower())
                    found << QStringLiteral("%1: “%2”").arg(action->objectName(), action->toolTip());
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // The crash sender after a send that failed: the status line it shows takes no line from the
    // explanation above it, which ends with what the user has to click.
    void crashReportIntroStaysWholeAfterAFailedSend()
    {
        CTestHttpServer server;
        QVERIFY(server.listen());
        server.setHandler([](const CTestHttpServer::Request&) {
            CTestHttpServer::Response refused;
            refused.status = 503;
            return refused;
        });
        ZYX_zox2::setSettingsValue(QLatin1String(g_crashReportUrlKey), server.url(QStringLiteral("/submit")).toString());
        QDir().mkpath(ZYX_zox2::crashReportsFolder());
        const QString report = ZYX_zox2::crashReportsFolder() + QStringLiteral("/window texts.crash");
        QFile file(report);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Zyx Orthix 2 crash report\nSignal: 11 SIGSEGV\nBacktrace:\nframe one\n");
        file.close();

        CCrashSenderDialog dialog(report);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* send = dialog.findChild<QPushButton*>(QStringLiteral("sendButton"));
        auto* status = dialog.findChild<QLabel*>(QStringLiteral("statusLabel"));
        QVERIFY(send && status);
        QTest::mouseClick(send, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return send->isEnabled() && status->isVisible(); }));
        QCOMPARE(server.requests().size(), 1);
        QStringList found;
        QTRY_VERIFY2_WITH_TIMEOUT((found = dialogFaults(&dialog)).isEmpty(), qPrintable(found.join(QLatin1Char('\n'))), 5000);
        QFile::remove(report);
    }
};

ZYX_WINDOW_TEST_MAIN(TestWindowTexts)

#include "tst_windowTexts.moc"
