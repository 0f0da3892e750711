// The product style sheet's assembly, the application icon, dialog centring and shortcut hints.

#include <utilsDll/interfaceHelpers.h>
#include <utilsDll/nativeWindow.h>

#include <QAction>
#include <QApplication>
#include <QDesktopWidget>
#include <QDialog>
#include <QFontDatabase>
#include <QtTest>

class TestInterfaceHelpers : public QObject
{
    Q_OBJECT
private slots:
    void styleSheetKeepsOrDropsTheWidgetsOwn()
    {
        QWidget widget;
        widget.setStyleSheet(QStringLiteral("/* own */"));
        ZYX_zox2::setCustomStyleSheet(&widget, true, QString());
        const QString sheet = widget.styleSheet();
        QVERIFY(sheet.startsWith(QStringLiteral("/* The product style sheet")));
        // The former sheet comes after the platform additions.
        QVERIFY(sheet.indexOf(QStringLiteral("/* own */")) > sheet.indexOf(QStringLiteral("Platform additions")));
        ZYX_zox2::setCustomStyleSheet(&widget, false, QString());
        QVERIFY(!widget.styleSheet().contains(QStringLiteral("/* own */")));
        // Another first file replaces only the product sheet; a missing one leaves the rest.
        ZYX_zox2::setCustomStyleSheet(&widget, false, QStringLiteral(":/qss/no-such.qss"));
        QVERIFY(widget.styleSheet().startsWith(QStringLiteral("/* Platform additions")));
    }

    void iconAndFonts()
    {
        QVERIFY(ZYX_zox2::loadAppLogoIcon());
        const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
        QVERIFY(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(1024, 1024)));
        ZYX_zox2::loadFonts();
        QVERIFY(QFontDatabase().families().contains(QStringLiteral("Open Sans")));
        QVERIFY(QFontDatabase().families().contains(QStringLiteral("Quicksand")));
    }

    void dialogIsCentredOnItsScreen()
    {
        QDialog dialog;
        dialog.resize(401, 301);
        ZYX_zox2::centerDialogOnDesktop(&dialog);
        const QRect screen = QApplication::desktop()->screenGeometry(&dialog);
        QCOMPARE(dialog.pos(), QPoint((screen.left() + screen.right()) / 2 - 200, (screen.top() + screen.bottom()) / 2 - 150));
        QCOMPARE(dialog.size(), QSize(401, 301));
    }

    // The close switch refuses the desktop's close requests and leaves the shown window alone.
    void closeButtonSwitchKeepsTheWindow()
    {
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const long id = long(window.winId());
        ZYX_zox2::enableWindowCloseButton(id, false);
        QVERIFY(window.isVisible());
        QCOMPARE(long(window.winId()), id);
        QVERIFY(!MacOSIsClosingWindowEnabled(id));
        ZYX_zox2::enableWindowCloseButton(id, true);
        QVERIFY(MacOSIsClosingWindowEnabled(id));
        QCOMPARE(long(window.winId()), id);
    }

    void shortcutIsAppendedToTheToolTip()
    {
        QAction plain(QStringLiteral("Fit"), nullptr);
        plain.setToolTip(QStringLiteral("Fit to screen"));
        ZYX_zox2::appendShortcutToActionToolTip(plain);
        QCOMPARE(plain.toolTip(), QStringLiteral("Fit to screen ()"));
        QAction zoom(QStringLiteral("Zoom"), nullptr);
        zoom.setToolTip(QStringLiteral("Zoom to 100%"));
        zoom.setShortcut(QKeySequence(QStringLiteral("Ctrl+1")));
        ZYX_zox2::appendShortcutToActionToolTip(zoom);
        ZYX_zox2::appendShortcutToActionToolTip(zoom);
        const QString keys = QKeySequence(QStringLiteral("Ctrl+1")).toString(QKeySequence::NativeText);
        QCOMPARE(zoom.toolTip(), QStringLiteral("Zoom to 100% (%1) (%1)").arg(keys));
    }
};

QObject* createInterfaceHelpersTest()
{
    return new TestInterfaceHelpers;
}

#include "tst_interfaceHelpers.moc"
