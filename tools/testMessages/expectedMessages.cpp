#include "expectedMessages.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

namespace ZyxTest {

void expectAssertion(const char* file, int times)
{
    // The line names the source by the path it was compiled from: "ASSERT in ../…/name.cpp 32".
    const QString name = QFileInfo(QString::fromUtf8(file)).fileName();
    const QRegularExpression line(
        QStringLiteral("^ASSERT\\S* in (.*/)?%1 \\d+$").arg(QRegularExpression::escape(name)));
    for (int i = 0; i < times; ++i)
        QTest::ignoreMessage(QtCriticalMsg, line);
}

} // namespace ZyxTest
