#pragma once
// Base of the view tests: a photograph, one process engine and one test window for the whole test class
// (the zoom controller and the hand tool are process-wide and keep their views).

#include "CProcessEngine.h"
#include "viewTestWindow.h"

#include <QObject>
#include <QPointF>
#include <QSize>
#include <QTemporaryDir>
#include <QtTest>

class ICorrectionModuleHost;

class CViewTestCase : public QObject
{
public:
    // Writes a façade photograph of photoSize, opens it in a window of windowSize and waits for the first
    // previews; false when any step fails.
    bool start(QSize photoSize, QSize windowSize, ICorrectionModuleHost* host = nullptr);
    void stop();
    // The engine idle and the views' delayed work done.
    bool settle();

protected:
    QTemporaryDir m_dir;
    CProcessEngine* m_engine = nullptr;
    CViewTestWindow* m_window = nullptr;
};

// Both coordinates of two points agree within tol.
#define ZYX_VERIFY_NEAR(a, b, tol)                                                                                 \
    do {                                                                                                           \
        const QPointF zyxA = (a), zyxB = (b);                                                                      \
        QVERIFY2(qAbs(zyxA.x() - zyxB.x()) <= (tol) && qAbs(zyxA.y() - zyxB.y()) <= (tol),                         \
                 qPrintable(QString("(%1, %2) vs (%3, %4), tolerance %5")                                          \
                                .arg(zyxA.x()).arg(zyxA.y()).arg(zyxB.x()).arg(zyxB.y()).arg(tol)));               \
    } while (false)
