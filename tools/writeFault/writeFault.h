#pragma once
// The one writer's fault switch (ZOX2_TEST_WRITE_FAULT, read at each write in test builds) for the
// lifetime of this object, in the test's own process: every write of a file whose path, links resolved,
// matches the shell pattern (its * taking slashes too) fails as `fault` says: "full" (no space left),
// "limit" (the file-size limit) or "rename" (the complete copy is not renamed over the file).

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <QTest>

class WriteFault
{
public:
    WriteFault(const QString& fault, const QString& pattern)
    {
        qputenv("ZOX2_TEST_WRITE_FAULT", (fault + QStringLiteral(":0:") + pattern).toUtf8());
    }
    ~WriteFault() { qunsetenv("ZOX2_TEST_WRITE_FAULT"); }
    WriteFault(const WriteFault&) = delete;
    WriteFault& operator=(const WriteFault&) = delete;
};

// The copies the one writer leaves beside a file it was writing: ".NAME.zyxtmp-XXXXXX" or ".zyxtmp-XXXXXX".
inline QStringList copiesLeftIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.zyxtmp-*")}, QDir::Files | QDir::Hidden);
}

// The faults the switch knows, in the order every table of them takes.
inline constexpr const char* kWriteFaults[] = {"full", "limit", "rename"};

// A table's "fault" column, a row for each fault, named "CALL, FAULT": the name the table of every writer
// reads back from the module's own test.
inline void addWriteFaultRows(const char* call)
{
    QTest::addColumn<QString>("fault");
    for (const char* fault : kWriteFaults)
        QTest::addRow("%s, %s", call, fault) << QString::fromLatin1(fault);
}
