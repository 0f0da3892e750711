#include "expectedMessages.h"

#include <QRegularExpression>
#include <QTest>

namespace ZyxTest {

void expectAssertion(const char* file, int line)
{
    // The line names the source by the path it was compiled from: "ASSERT in /…/name.cpp 32".
    const QString pattern = QStringLiteral("^ASSERT\\S* in (.*/)?%1 %2$")
                                .arg(QRegularExpression::escape(QString::fromUtf8(file)))
                                .arg(line);
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(pattern));
}

} // namespace ZyxTest
