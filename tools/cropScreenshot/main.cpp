// Shows the single view of the test window over the corrected façade with the crop tool current: a
// manual 3:2 crop with its mask, handles, rule-of-thirds grid and size label, and the crop tool pane
// under the view; saves a picture of the window.
//   cropScreenshot PHOTO OUT.png

#include "BeforeAfterView.h"
#include "BaseGraphicsScene.h"
#include "CProcessEngine.h"
#include "CropCorrection.h"
#include "CropGraphicsRect.h"
#include "application.h"
#include "correctionModuleHost.h"
#include "viewTestWindow.h"

#include <QApplication>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>

#include <cstdio>

namespace {

void settle(CProcessEngine* engine)
{
    for (int i = 0; i < 3; ++i) {
        waitForEngineIdle(engine);
        QThread::msleep(300);
        QApplication::processEvents();
    }
}

void activity(const QString& name, const QString& argument = QString())
{
    CCorrectionModuleHost::instance()->processActionAndNotify(g_cropCorrectionId, name, argument);
}

} // namespace

int main(int argc, char** argv)
{
    CApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: cropScreenshot PHOTO OUT.png\n");
        return 2;
    }
    CBaseApplication::initializeEngine();
    int status = 0;
    {
        auto* engine = static_cast<CProcessEngine*>(getProcessEngine());
        CCorrectionModuleHost* host = CCorrectionModuleHost::instance();
        CViewTestWindow window(engine, host);
        host->initialize(window.initialScene(), window.resultScene());
        auto* crop = new CCropCorrection(CropModuleNumber);
        host->addCorrectionModule(ICorrectionModuleInterfacePtr(crop));
        window.setWindowTitle(QStringLiteral("Zyx Orthix 2 - crop"));
        window.resize(1400, 900);
        window.move(20, 20);
        window.show();
        window.showSingle();
        host->resetBeforeImageOpen();
        if (!window.openImage(QString::fromLocal8Bit(argv[1]))) {
            std::fprintf(stderr, "cannot open %s\n", argv[1]);
            return 1;
        }
        settle(engine);
        // The façade's converging verticals made parallel, as the keystoning module sends it.
        engine->onCEPropertyBoolChanged("KeystoningActive", true);
        engine->onCEPropertyStringChanged("KeystoningMode", "Rectangle");
        engine->setNormolizedKeystoningPointsOnOriginalImage(
            {QPointF(0.23, 0.07), QPointF(0.185, 0.79), QPointF(0.815, 0.79), QPointF(0.77, 0.07)});
        engine->forceProcessImage();
        settle(engine);

        // The crop tool with its pane under the view, a manual 3:2 crop inside the corrected picture.
        activity(g_userActivitySpecificCorrectionActivated);
        QWidget* pane = crop->createToolPaneWidget(nullptr);
        pane->setWindowFlags(Qt::FramelessWindowHint);
        pane->setAutoFillBackground(true);
        pane->setStyleSheet(QStringLiteral("CCropToolPane { background: #424242; } QLabel, QCheckBox { color: #e5e5e5; }"));
        activity(g_userActivityAdditionalControlTouched, g_cropTypeManual);
        activity(g_userActivityAdditionalControlTouched, QStringLiteral("1.5"));
        settle(engine);
        crop->setCropRectSilently(CCropCorrection::NormalizedCropRect(0.14, 0.12, 0.86, 0.76));
        // A real change of the rectangle shows the size label, as a drag does.
        crop->graphicsRect()->setCropRatioAndMoveRect(1.5);
        QApplication::processEvents();
        const QRect frame = window.frameGeometry();
        pane->setGeometry(frame.left(), frame.bottom() + 1, frame.width(), 39);
        pane->show();
        QThread::msleep(200);
        QApplication::processEvents();

        QScreen* screen = QGuiApplication::primaryScreen();
        const QRect shot = frame.united(pane->geometry());
        const QPixmap picture = screen->grabWindow(0, shot.x(), shot.y(), shot.width(), shot.height());
        if (!picture.save(QString::fromLocal8Bit(argv[2]))) {
            std::fprintf(stderr, "cannot write %s\n", argv[2]);
            status = 1;
        }
        delete pane;
    }
    CBaseApplication::releaseEngine();
    return status;
}
