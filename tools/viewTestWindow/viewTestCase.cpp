/*
 * Brings up the engine, window and photograph for a test class, and takes them down in reverse,
 * since the window uses the engine.
 */
#include "viewTestCase.h"

bool CViewTestCase::start(QSize photoSize, QSize windowSize, ICorrectionModuleHost* host)
{
    const QString path = m_dir.filePath("facade.jpg");
    if (!writeViewTestPhotograph(path, photoSize.width(), photoSize.height()))
        return false;
    m_engine = new CProcessEngine;
    m_window = new CViewTestWindow(m_engine, host);
    m_window->resize(windowSize);
    m_window->show();
    return QTest::qWaitForWindowExposed(m_window) && m_window->openImage(path) && settle();
}

void CViewTestCase::stop()
{
    delete m_window;
    delete m_engine;
    m_window = nullptr;
    m_engine = nullptr;
}

bool CViewTestCase::settle()
{
    if (!waitForEngineIdle(m_engine))
        return false;
    // Delayed work started by timers in this pause may give the engine new tasks, hence the second
    // wait.
    QTest::qWait(600);
    return waitForEngineIdle(m_engine);
}
