/*
 * Prepares the suite's temporary folder and log level, builds file paths inside that folder and
 * supplies main.
 */
#include "tst_zyxframework.h"

#include <QtTest>

#include "ZyxFramework/Logging.h"

void TestZyxFramework::initTestCase()
{
    QVERIFY(m_dir.isValid());
    Zyx::SetDefaultLoggerMinimumLevel(Zyx::kLogLevelError);
}

QString TestZyxFramework::path(const QString& name) const
{
    return m_dir.filePath(name);
}

QTEST_GUILESS_MAIN(TestZyxFramework)
