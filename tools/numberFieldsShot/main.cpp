// Starts the program as a user does with a photograph on its command line and types into the number
// fields outside the palettes with the keyboard's keys, saving pictures of the screen as it goes: the
// save options' quality after "105" (as typed, and once Tab has left the field), the crop palette's
// custom ratio after "4.5/3" (as typed, and once Return has taken it) and the preferences with the grid
// size 150 typed. It says what each field shows.
//   numberFieldsShot PHOTO OUTDIR [LANGUAGE-NUMBER]

#include "ARWidget.h"
#include "FileSaveDialog.h"
#include "mainWindow.h"
#include "typedKeys.h"
#include "windowShot.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

QString shownIn(QWidget* field)
{
    auto* edit = qobject_cast<QLineEdit*>(field) ? static_cast<QLineEdit*>(field) : field->findChild<QLineEdit*>();
    return edit ? edit->text() : QString();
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

    // The quality field of the save options.
    whenShown(QStringLiteral("FileSaveDialog"), [&](QWidget* dialog) {
        auto* spin = dialog->findChild<QSpinBox*>(QStringLiteral("jpegSpinBox"));
        typeOver(spin, QStringLiteral("105"));
        settle(500);
        ok = shoot(outDir + QStringLiteral("/quality-105-typed%1.png").arg(suffix), screenArea(dialog)) && ok;
        std::printf("quality: \"105\" typed, the field shows \"%s\"\n", qPrintable(shownIn(spin)));
        QTest::keyClick(spin, Qt::Key_Tab);
        settle(500);
        ok = shoot(outDir + QStringLiteral("/quality-105-taken%1.png").arg(suffix), screenArea(dialog)) && ok;
        std::printf("quality: after Tab the field shows \"%s\", the slider is at %d\n", qPrintable(shownIn(spin)),
                    dialog->findChild<QSlider*>(QStringLiteral("jpegSlider"))->value());
        dialog->close();
    });
    int quality = 0;
    CFileSaveDialog::getJpegOptions(window, QStringLiteral("shot.jpg"), &quality);
    settle();

    // The custom ratio of the crop palette.
    auto* ratios = window->findChild<ARWidget*>(QStringLiteral("comboBoxAspectRatio"));
    auto* combo = ratios ? ratios->findChild<QComboBox*>() : nullptr;
    if (!combo) {
        std::fprintf(stderr, "no ratio box\n");
        return 1;
    }
    window->form().scrollArea->ensureWidgetVisible(ratios, 0, 0);
    settle();
    const int addCustom = combo->model()->index(0, 0).data(Qt::UserRole + 2).toInt();
    combo->showPopup();
    settle(500);
    QAbstractItemView* list = combo->view();
    const QModelIndex row = combo->model()->index(addCustom, 0);
    list->scrollTo(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(row).center());
    settle(500);
    QTest::keyClicks(combo, QStringLiteral("4.5/3"));
    settle(500);
    const QRect pane = screenArea(ratios->parentWidget()).adjusted(-8, -40, 8, 8);
    ok = shoot(outDir + QStringLiteral("/ratio-4.5-3-typed%1.png").arg(suffix), pane) && ok;
    std::printf("ratio: \"4.5/3\" typed, the field shows \"%s\"\n", qPrintable(shownIn(combo)));
    QTest::keyClick(combo, Qt::Key_Return);
    settle(3000);
    ok = shoot(outDir + QStringLiteral("/ratio-4.5-3-taken%1.png").arg(suffix)) && ok;
    std::printf("ratio: after Return the box shows \"%s\", the ratio is %g\n", qPrintable(combo->currentText()),
                ratios->currentAspectRatio());

    // The preferences with the grid size 150 typed.
    whenShown(QStringLiteral("preferencesDlg"), [&](QWidget* dialog) {
        auto* grid = dialog->findChild<QSpinBox*>(QStringLiteral("gridOverlaySizeSpin"));
        typeOver(grid, QStringLiteral("150"));
        settle(500);
        QTest::keyClick(grid, Qt::Key_Tab);
        settle(500);
        ok = shoot(outDir + QStringLiteral("/preferences-grid-150%1.png").arg(suffix), screenArea(dialog)) && ok;
        std::printf("preferences: \"150\" typed and Tab, the grid field shows \"%s\" (slider %d)\n",
                    qPrintable(shownIn(grid)), dialog->findChild<QSlider*>(QStringLiteral("gridOverlaySizeSlider"))->value());
        dialog->close();
    });
    window->form().action_Preferences->trigger();
    settle();
    return ok ? 0 : 1;
}
