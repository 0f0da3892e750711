// Starts the program as a user does with a photograph on its command line and moves the keyboard with real
// Tab keys, saving pictures of the screen as it goes: the rotation's slider bar the keyboard is on, its
// field reached by Tab with its text selected, the perspective palette's Natural, the crop palette's check
// box, the custom ratio's hint opened by the Down key, a check box of the preferences, an open
// perspective tool's Apply and its line colour swatch, and the box a greyed Save As pressed by its key
// shows while the tool is open. It says what has the keyboard in each.
//   keyboardFocusShot PHOTO OUTDIR [LANGUAGE-NUMBER]

#include "CSlider.h"
#include "mainWindow.h"
#include "windowShot.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <functional>

namespace {

QString nameOf(const QWidget* widget)
{
    return widget ? QStringLiteral("%1 \"%2\"").arg(QLatin1String(widget->metaObject()->className()), widget->objectName())
                  : QStringLiteral("nothing");
}

// Tab from what has the keys until the wanted control has them; false after a round without it.
bool tabTo(const std::function<bool(QWidget*)>& wanted)
{
    for (int tab = 0; tab < 80; ++tab) {
        QWidget* focus = QApplication::focusWidget();
        if (focus && wanted(focus))
            return true;
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    SShotCommandLine line;
    if (!readShotCommandLine(argc, argv, &line))
        return 2;
    const QString& outDir = line.outDir;
    const QString& suffix = line.suffix;
    CWindowShotStart start(argv[0], {line.photo}, line.language);
    CMainWindow* window = start.window();
    if (!window)
        return 1;
    settle(3000);
    bool ok = true;
    QScrollArea* column = window->form().scrollArea;

    // The rotation's bar: a click into its field, then Shift+Tab back to the bar.
    auto* rotation = window->findChild<CSlider*>(QStringLiteral("angleSlider"));
    if (!rotation) {
        std::fprintf(stderr, "no rotation slider\n");
        return 1;
    }
    column->ensureWidgetVisible(rotation);
    settle();
    QTest::mouseClick(rotation->findChild<QLineEdit*>(), Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    settle(500);
    QWidget* palette = window->findChild<QWidget*>(QStringLiteral("HorizonPane"));
    ok = shoot(outDir + QStringLiteral("/focused-slider%1.png").arg(suffix), screenArea(palette).adjusted(-4, -4, 4, 4)) && ok;
    std::printf("slider: the keyboard is on %s\n", qPrintable(nameOf(QApplication::focusWidget())));

    // The rotation's field, by Tab from its bar: its text selected, so that what is typed replaces it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    settle(500);
    ok = shoot(outDir + QStringLiteral("/tabbed-field%1.png").arg(suffix), screenArea(palette).adjusted(-4, -4, 4, 4)) && ok;
    auto* rotationField = rotation->findChild<QLineEdit*>();
    std::printf("field: the keyboard is on %s, \"%s\" selected\n", qPrintable(nameOf(QApplication::focusWidget())),
                qPrintable(rotationField->selectedText()));

    // The perspective palette's Natural, by Tab.
    const bool onNatural = tabTo([](QWidget* focus) { return focus->objectName() == QLatin1String("toolButtonNatural"); });
    settle(500);
    QWidget* perspective = window->findChild<QWidget*>(QStringLiteral("KeystoningPane"));
    ok = onNatural && perspective
        && shoot(outDir + QStringLiteral("/focused-natural%1.png").arg(suffix), screenArea(perspective).adjusted(-4, -4, 4, 4)) && ok;
    std::printf("natural: the keyboard is on %s\n", qPrintable(nameOf(QApplication::focusWidget())));

    // The crop palette's check box, by Tab.
    const bool onBox = tabTo([](QWidget* focus) { return focus->objectName() == QLatin1String("cbConstrainToImage"); });
    settle(500);
    QWidget* crop = window->findChild<QWidget*>(QStringLiteral("CropPane"));
    ok = onBox && shoot(outDir + QStringLiteral("/focused-check-box%1.png").arg(suffix), screenArea(crop).adjusted(-4, -4, 4, 4)) && ok;
    std::printf("check box: the keyboard is on %s\n", qPrintable(nameOf(QApplication::focusWidget())));

    // The custom ratio's hint, as "Add Custom…" opens it from the keyboard: the Down key from the last
    // given ratio.
    auto* ratios = window->findChild<QWidget*>(QStringLiteral("comboBoxAspectRatio"));
    auto* combo = ratios ? ratios->findChild<QComboBox*>() : nullptr;
    if (combo) {
        combo->setFocus(Qt::TabFocusReason);
        const int addCustom = combo->model()->index(0, 0).data(Qt::UserRole + 2).toInt();
        combo->setCurrentIndex(addCustom - 2);
        QTest::keyClick(combo, Qt::Key_Down);
        settle(500);
        ok = shoot(outDir + QStringLiteral("/ratio-hint%1.png").arg(suffix), screenArea(crop).adjusted(-4, -4, 4, 4)) && ok;
        std::printf("ratio: the box shows \"%s\"\n", qPrintable(combo->lineEdit() ? combo->lineEdit()->text() : combo->currentText()));
        QTest::keyClick(combo, Qt::Key_Escape);
        settle(300);
    }

    // A check box of the preferences, by Tab from the first control.
    whenShown(QStringLiteral("preferencesDlg"), [&](QWidget* dialog) {
        const bool reached = tabTo([](QWidget* focus) { return focus->objectName() == QLatin1String("checkBoxShowImageSize"); });
        settle(500);
        ok = reached && shoot(outDir + QStringLiteral("/focused-preferences-check-box%1.png").arg(suffix), screenArea(dialog)) && ok;
        std::printf("preferences: the keyboard is on %s\n", qPrintable(nameOf(QApplication::focusWidget())));
        dialog->close();
    });
    window->form().action_Preferences->trigger();
    settle();

    // An open perspective tool's Apply, by Tab from the palettes.
    auto* tool = window->findChild<QToolButton*>(QStringLiteral("verticalTool"));
    if (!tool) {
        std::fprintf(stderr, "no perspective tool\n");
        return 1;
    }
    column->ensureWidgetVisible(tool);
    settle();
    QTest::mouseClick(tool, Qt::LeftButton);
    settle(2000);
    QTest::mouseClick(rotation->findChild<QLineEdit*>(), Qt::LeftButton);
    const bool onApply = tabTo([](QWidget* focus) { return focus->objectName() == QLatin1String("applyButton"); });
    settle(500);
    ok = onApply && shoot(outDir + QStringLiteral("/focused-apply%1.png").arg(suffix)) && ok;
    std::printf("open tool: the keyboard is on %s\n", qPrintable(nameOf(QApplication::focusWidget())));

    // The open tool's line colour swatch, by Tab from its Apply.
    const bool onSwatch = tabTo([](QWidget* focus) { return focus->objectName() == QLatin1String("colorPicker"); });
    settle(500);
    QWidget* pane = window->form().correctionToolPane;
    ok = onSwatch && shoot(outDir + QStringLiteral("/focused-swatch%1.png").arg(suffix), screenArea(pane).adjusted(-4, -4, 4, 4)) && ok;
    std::printf("swatch: the keyboard is on %s\n", qPrintable(nameOf(QApplication::focusWidget())));

    // Save As, greyed while the tool is open, pressed by its key: the box that says why, over the window.
    bool told = false;
    QTimer::singleShot(0, [&] {
        QElapsedTimer waited;
        waited.start();
        QMessageBox* box = nullptr;
        while (!box && waited.elapsed() < 30000) {
            box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        if (!box) {
            std::fprintf(stderr, "no box for the greyed command\n");
            return;
        }
        settle();
        told = shoot(outDir + QStringLiteral("/greyed-command%1.png").arg(suffix));
        std::printf("greyed command: \"%s\", the keyboard is on %s\n", qPrintable(box->text()),
                    qPrintable(nameOf(QApplication::focusWidget())));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Return);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    settle(500);
    ok = told && ok;
    return ok ? 0 : 1;
}
