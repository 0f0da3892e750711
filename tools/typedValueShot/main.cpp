// Starts the program as a user does with a photograph on its command line, types a value into the
// horizon palette's Rotation field with the keyboard's keys and Return, and saves pictures of the screen:
// the whole window (the turned picture), the horizon palette, and the field enlarged four times. It says
// what the field shows and the angle the picture was turned by. A language number sets the user's stored
// language first.
//   typedValueShot PHOTO OUTDIR TYPED [LANGUAGE-NUMBER]

#include "CSettingsWidget.h"
#include "CSlider.h"
#include "IProcessEngine.h"
#include "mainWindow.h"
#include "typedKeys.h"
#include "windowShot.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QTest>
#include <QThread>

#include <cstdio>

namespace {

QString engineRotation(IProcessEngine* engine)
{
    QString corrections;
    QMetaObject::invokeMethod(engine->getQObject(), "getAfterDictionary", Qt::DirectConnection,
                              Q_RETURN_ARG(QString, corrections));
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("\\bKeystoningHorizon\\s*=\\s*([-0-9.eE]+)")).match(corrections);
    return match.hasMatch() ? match.captured(1) : QStringLiteral("0 (left out)");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: typedValueShot PHOTO OUTDIR TYPED [LANGUAGE-NUMBER]\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(outDir);
    const QString typed = QString::fromLocal8Bit(argv[3]);
    const QString language = argc == 5 ? QString::fromLocal8Bit(argv[4]) : QString();
    CWindowShotStart start(argv[0], {QByteArray(argv[1])}, language);
    CMainWindow* window = start.window();
    if (!window)
        return 1;
    settle();
    auto* rotation = window->findChild<CSlider*>(QStringLiteral("angleSlider"));
    QWidget* horizon = window->findChild<QWidget*>(QStringLiteral("HorizonPane"));
    auto* field = rotation ? rotation->findChild<QLineEdit*>() : nullptr;
    if (!horizon || !field) {
        std::fprintf(stderr, "no horizon palette\n");
        return 1;
    }
    window->form().scrollArea->ensureWidgetVisible(horizon, 0, 0);
    // The palettes take keys once the window gives its controls back after the open's work.
    QElapsedTimer waited;
    waited.start();
    while (!(field->isEnabled() && window->form().settingsWidget->isEnabled()) && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    settle(2000);
    if (!field->isEnabled()) {
        std::fprintf(stderr, "the Rotation field stayed greyed\n");
        return 1;
    }
    field->setFocus(Qt::MouseFocusReason);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    typeKeys(field, typed);
    QTest::keyClick(field, Qt::Key_Return);
    settle(3000);

    QString name = typed;
    name.replace(QRegularExpression(QStringLiteral("[^0-9A-Za-z]")), QStringLiteral("_"));
    const QString suffix = name + (language.isEmpty() ? QString() : QStringLiteral("-") + language);
    bool ok = shoot(outDir + QStringLiteral("/rotation-typed-%1-window.png").arg(suffix));
    ok = shoot(outDir + QStringLiteral("/rotation-typed-%1-palette.png").arg(suffix), screenArea(horizon)) && ok;
    const QRect area = screenArea(field->parentWidget()).adjusted(-6, -4, 6, 4);
    const QPixmap enlarged = QGuiApplication::primaryScreen()
                                 ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                                 .scaled(area.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QString fieldPicture = outDir + QStringLiteral("/rotation-typed-%1-field.png").arg(suffix);
    ok = enlarged.save(fieldPicture) && ok;
    std::printf("wrote %s\n", qPrintable(fieldPicture));
    std::printf("typed \"%s\": the field shows \"%s\", the slider is at %d, the picture is turned by %s degrees\n",
                qPrintable(typed), qPrintable(field->text()), rotation->findChild<QSlider*>()->value(),
                qPrintable(engineRotation(start.application().processEngine())));
    return ok ? 0 : 1;
}
