#pragma once
#include <QString>

// "1 hour 2 minutes 5 seconds elapsed" (in English): only the parts that are not zero, "0 seconds" when all are.
QString elapsedTimeText(qint64 seconds);
