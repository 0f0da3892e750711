// The product style sheet's assembly, the application icon, dialog centring and shortcut hints.

#include "expectedMessages.h"

#include <utilsDll/interfaceHelpers.h>
#include <utilsDll/nativeWindow.h>
#include <utilsDll/windowActivation.h>

#include <QAction>
#include <QApplication>
#include <QDesktopWidget>
#include <QDialog>
#include <QFontDatabase>
#include <QHelpEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTextDocument>
#include <QToolTip>

#include <functional>
#include <vector>
#include <QtTest>

// Calls the interface helpers on live widgets and then asks Qt what it holds or shows: style
// sheets, icon pixmaps, window states and tool tips. The slots do not build on one another and
// make their own widgets; a slot ending in _data supplies the rows for its namesake. The window
// icon, the loaded fonts and the tool tip label belong to the application and outlive the slot
// that set them. The window and tool tip slots need a platform on which a shown window becomes
// exposed.
class TestInterfaceHelpers : public QObject
{
    Q_OBJECT
private slots:
    void styleSheetKeepsOrDropsTheWidgetsOwn()
    {
        QWidget widget;
        widget.setStyleSheet(QStringLiteral("/* own */"));
        // True carries the widget's present sheet over into the new one. The marker is a style
        // sheet comment, so it changes no looks but can be found again in the text.
        ZYX_zox2::setCustomStyleSheet(&widget, true, QString());
        const QString sheet = widget.styleSheet();
        QVERIFY(sheet.startsWith(QStringLiteral("/* The product style sheet")));
        // The former sheet comes after the platform additions.
        QVERIFY(sheet.indexOf(QStringLiteral("/* own */")) > sheet.indexOf(QStringLiteral("Platform additions")));
        // The sheet set by the call before still holds the marker, so its absence afterwards shows
        // that false discards the old text.
        ZYX_zox2::setCustomStyleSheet(&widget, false, QString());
        QVERIFY(!widget.styleSheet().contains(QStringLiteral("/* own */")));
        // Another first file replaces only the product sheet; a missing one leaves the rest.
        ZyxTest::expectAssertion("interfaceHelpers.cpp");
        // The assertion has to be announced before this call, which provokes it. With no first
        // file to read, the sheet begins directly with the platform additions.
        ZYX_zox2::setCustomStyleSheet(&widget, false, QStringLiteral(":/qss/no-such.qss"));
        QVERIFY(widget.styleSheet().startsWith(QStringLiteral("/* Platform additions")));
    }

    void iconAndFonts()
    {
        QVERIFY(ZYX_zox2::loadAppLogoIcon());
        const QIcon icon = QApplication::windowIcon();
        const QList<QSize> sizes = icon.availableSizes();
        QVERIFY(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(1024, 1024)));
        // No pictures are registered for the disabled mode; Qt derives that look from the normal
        // ones when it needs it.
        QVERIFY(icon.availableSizes(QIcon::Disabled).isEmpty());
        // Each size draws its own file; a size between two is the larger one scaled down.
        for (int side : {16, 48, 1024}) {
            const QImage file(QStringLiteral(":/icons/app_icon/logo_%1.png").arg(side));
            // Images of different formats compare as unequal even when they look the same, so both
            // sides are brought to one format first.
            QCOMPARE(icon.pixmap(side).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                     file.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
        // Qt does not enlarge icon pictures: had the 16 pixel file been chosen, the answer would
        // be 16 by 16. The full 40 by 40 therefore proves a larger source, scaled down.
        QCOMPARE(icon.actualSize(QSize(40, 40)), QSize(40, 40));
        QCOMPARE(icon.pixmap(40).size(), QSize(40, 40));
        ZYX_zox2::loadFonts();
        QVERIFY(QFontDatabase().families().contains(QStringLiteral("Open Sans")));
        QVERIFY(QFontDatabase().families().contains(QStringLiteral("Quicksand")));
    }

    void dialogIsCentredOnItsScreen()
    {
        QDialog dialog;
        // Odd sides make the rounding visible: half of 401 is taken as 200 and half of 301 as 150.
        dialog.resize(401, 301);
        ZYX_zox2::centerDialogOnDesktop(&dialog);
        const QRect screen = QApplication::desktop()->screenGeometry(&dialog);
        // QRect::right() is left + width - 1. On a 1920 by 1080 screen at the origin the centre is
        // (1919 / 2, 1079 / 2) = (959, 539), which puts the dialog at (759, 389).
        QCOMPARE(dialog.pos(), QPoint((screen.left() + screen.right()) / 2 - 200, (screen.top() + screen.bottom()) / 2 - 150));
        QCOMPARE(dialog.size(), QSize(401, 301));
    }

    // The window helpers in their desktop form, each on a shown window, and none with an id that names
    // no window of ours.
    void windowHelpers()
    {
        // Counts the calls instead of setting a flag, so that a switch reported twice fails the
        // rows that ask for exactly 1.
        struct Handler : CWindowFullScreenModeSwitchHandler_Abstract {
            int on = 0, off = 0;
            void onFullScreenMode() override { ++on; }
            void onNormalScreenMode() override { ++off; }
        } handler;
        QMainWindow window;
        QMenu* menu = window.menuBar()->addMenu(QStringLiteral("File"));
        menu->addAction(QStringLiteral("Open"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The helpers find the window by this number. It must stay valid through the whole table,
        // so the close switch row checks that the native window was not replaced.
        const long id = long(window.winId());
        bool ok = false;
        // act starts a change and done is polled for its result, because a window system may carry
        // out the change later.
        struct Row {
            const char* name;
            std::function<void()> act;
            std::function<bool()> done;
        };
        // The rows run in this order on one window and build on each other: leaving full screen
        // needs the row that entered it, and the last row expects closing to be enabled and full
        // screen to be off, as earlier rows left them.
        const std::vector<Row> rows{
            {"a minimised window comes back", [&] { window.showMinimized(); MacOSDeminituarize(id); },
             [&] { return window.isVisible() && !window.isMinimized(); }},
            {"full screen and back, the handler told each time",
             [&] { MacOSSetFullscreenCapable(id, &handler); MacOSToggleFullScreenMode(id); },
             [&] { return MacOSIsFullScreenMode(id) && handler.on == 1; }},
            {"back from full screen", [&] { MacOSToggleFullScreenMode(id); },
             [&] { return !MacOSIsFullScreenMode(id) && handler.off == 1; }},
            {"the screen the window is on", [&] { MacOSGetDisplayID(id, ok); }, [&] { return ok; }},
            {"the close switch keeps the shown window",
             [&] { ZYX_zox2::enableWindowCloseButton(id, false); },
             [&] { return !MacOSIsClosingWindowEnabled(id) && window.isVisible() && long(window.winId()) == id; }},
            {"and lets it close again", [&] { ZYX_zox2::enableWindowCloseButton(id, true); },
             [&] { return MacOSIsClosingWindowEnabled(id) && window.isVisible(); }},
            {"the menu bar switched off", [&] { WindowActivator::enableMenuBar(false); },
             [&] { return !menu->menuAction()->isEnabled(); }},
            {"and on", [&] { WindowActivator::enableMenuBar(true); }, [&] { return menu->menuAction()->isEnabled(); }},
            {"an open menu closes when the application steps back",
             [&] { menu->popup(QPoint(10, 10)); TopLevelWindowDeactivator::deactivateAllTopLevelWidgets(); },
             [&] { return !menu->isVisible(); }},
            {"an unknown id does nothing",
             [&] {
                 MacOSToggleFullScreenMode(0);
                 MacOSSetClosingWindowEnabled(0, false);
                 // ok is still true from the row that found the screen, so the helper itself has
                 // to write false here.
                 MacOSGetDisplayID(0, ok);
             },
             [&] { return !ok && !MacOSIsFullScreenMode(0) && !MacOSIsClosingWindowEnabled(0)
                          && MacOSIsClosingWindowEnabled(id) && !MacOSIsFullScreenMode(id); }},
        };
        for (const Row& row : rows) {
            row.act();
            // Runs the event loop until done holds or the time limit passes; the row's name tells
            // which step failed.
            QTRY_VERIFY2(row.done(), row.name);
        }
        // The handler is a local of this slot, so the helpers are told to drop it before it goes
        // out of scope.
        MacOSOnFullScreenModeSwitchHandlerDeleted();
    }

    void shortcutIsAppendedToTheToolTip()
    {
        QAction plain(QStringLiteral("Fit"), nullptr);
        plain.setToolTip(QStringLiteral("Fit to screen"));
        // An action without a shortcut still gets the brackets, with nothing in them.
        ZYX_zox2::appendShortcutToActionToolTip(plain);
        QCOMPARE(plain.toolTip(), QStringLiteral("Fit to screen ()"));
        QAction zoom(QStringLiteral("Zoom"), nullptr);
        zoom.setToolTip(QStringLiteral("Zoom to 100%"));
        zoom.setShortcut(QKeySequence(QStringLiteral("Ctrl+1")));
        ZYX_zox2::appendShortcutToActionToolTip(zoom);
        // Appending is not idempotent: the second call adds a second pair of brackets, so a caller
        // should append once per tool tip text.
        ZYX_zox2::appendShortcutToActionToolTip(zoom);
        // The native form differs by platform, so the expected text is built from it and not
        // written out.
        const QString keys = QKeySequence(QStringLiteral("Ctrl+1")).toString(QKeySequence::NativeText);
        QCOMPARE(zoom.toolTip(), QStringLiteral("Zoom to 100% (%1) (%1)").arg(keys));
    }

    // Outside words set into a Japanese sentence break at their blanks only; words without Japanese
    // characters come back as they are.
    void outsideWordsAreKeptWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        // U+2060, the word joiner, has no width and forbids a line break where it stands.
        const QString j(QChar(0x2060));
        QTest::newRow("Japanese") << QStringLiteral("ホストが見つかりません")
                                  << QString("ホ" + j + "ス" + j + "ト" + j + "が" + j + "見" + j + "つ" + j + "か" + j + "り" + j
                                             + "ま" + j + "せ" + j + "ん");
        // One Japanese character puts the whole text under the rule: a.b gets joiners too, while
        // the blanks get none beside them and remain the places to break.
        QTest::newRow("Japanese around a name")
            << QStringLiteral("ホスト a.b が") << QString("ホ" + j + "ス" + j + "ト a" + j + "." + j + "b が");
        QTest::newRow("English") << QStringLiteral("Host not found") << QStringLiteral("Host not found");
        QTest::newRow("empty") << QString() << QString();
    }

    void outsideWordsAreKeptWhole()
    {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QCOMPARE(ZYX_zox2::keptWhole(text), kept);
    }

    // A tool tip made of a menu item's text leaves the accelerator and the closing ellipsis out, in the
    // forms the languages write them.
    void menuTextBecomesAToolTip_data()
    {
        QTest::addColumn<QString>("menuText");
        QTest::addColumn<QString>("tip");
        QTest::newRow("accelerator and dots") << "&Open..." << "Open";
        QTest::newRow("German ellipsis after a space") << QStringLiteral("Ö&ffnen …") << QStringLiteral("Öffnen");
        QTest::newRow("French ellipsis") << QStringLiteral("&Ouvrir…") << QStringLiteral("Ouvrir");
        QTest::newRow("Japanese accelerator") << QStringLiteral("開く(&O)…") << QStringLiteral("開く");
        // The bracketed letter goes although no ampersand marks it, yet the one after Crop stays,
        // so a letter in brackets is not enough by itself to be taken for an accelerator.
        QTest::newRow("Japanese, as Qt's tool tip") << QStringLiteral("開く(O)…") << QStringLiteral("開く");
        QTest::newRow("written ampersand") << "Drag && Drop" << "Drag & Drop";
        QTest::newRow("shortcut named in brackets stays") << "Crop (C)" << "Crop (C)";
    }

    void menuTextBecomesAToolTip()
    {
        QFETCH(QString, menuText);
        QFETCH(QString, tip);
        const QString keys = QKeySequence(QStringLiteral("Ctrl+O")).toString(QKeySequence::NativeText);
        QCOMPARE(ZYX_zox2::toolTipWithShortcut(menuText, QKeySequence(QStringLiteral("Ctrl+O"))),
                 QStringLiteral("%1 (%2)").arg(tip, keys));
    }

    // Outside text in a tool tip shows every character it holds, blanks and lines included, whatever Qt
    // would make of it as markup; text without markup stays as it is.
    void outsideTextToolTipShowsItsCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("unchanged");
        QTest::newRow("plain, with the trailing blank") << "Canon EOS 5D Mark III " << true;
        QTest::newRow("an image") << "<img src=\"file:///nonexistent/zero.png\"> EF 24-105mm " << false;
        // Qt takes an escaped less-than sign for a sign of rich text, so this text needs
        // converting although it holds no real tag.
        QTest::newRow("an entity before any tag") << "Tom &lt;b&gt; & Jerry.jpg " << false;
        QTest::newRow("tags over two lines") << "<b>Bold</b> <a href=\"https://example.org\">link</a>\nsecond  line " << false;
        QTest::newRow("blanks around a tag") << "  <i>x</i>  " << false;
        // Qt looks for a tag before the first line break only, so this text is shown as plain and
        // needs no conversion.
        QTest::newRow("a tag on the second line only") << "first line\n<b>second</b> " << true;
    }

    void outsideTextToolTipShowsItsCharacters()
    {
        QFETCH(QString, text);
        QFETCH(bool, unchanged);
        const QString tip = ZYX_zox2::plainToolTip(text);
        QCOMPARE(tip == text, unchanged);
        QWidget widget;
        widget.setToolTip(tip);
        widget.resize(100, 30);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        // A tool tip event sent by hand replaces resting the mouse on the widget, so the test does
        // not depend on the pointer.
        QHelpEvent help(QEvent::ToolTip, QPoint(10, 10), widget.mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(&widget, &help);
        QTRY_VERIFY(QToolTip::isVisible());
        // What the tip's label shows: its document when Qt took the text for rich text.
        QLabel* label = nullptr;
        // Qt offers no access to the tip's label, so it is found by its object name; the
        // visibility check passes over a label left hidden by an earlier tip.
        for (QWidget* shown : QApplication::topLevelWidgets())
            if (shown->isVisible() && shown->objectName() == QLatin1String("qtooltip_label"))
                label = qobject_cast<QLabel*>(shown);
        QVERIFY(label);
        // A label with plain text has no document. toPlainText() turns non-breaking blanks back
        // into ordinary ones, so the comparison holds whichever way blanks were preserved.
        const auto* document = label->findChild<QTextDocument*>();
        QCOMPARE(document ? document->toPlainText() : label->text(), text);
        QToolTip::hideText();
    }
};

QObject* createInterfaceHelpersTest()
{
    // Created without a parent, so the caller owns it.
    return new TestInterfaceHelpers;
}

#include "tst_interfaceHelpers.moc"
