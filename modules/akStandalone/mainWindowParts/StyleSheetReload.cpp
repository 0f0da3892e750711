#include "StyleSheetReload.h"

#include "baseDialogs/messageBox.h"
#include "languageSupport/languageManager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QWidget>

namespace ZYX_zox2 {

namespace {

// 8-bit text up to the first zero byte; a null string when the file cannot be read.
QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    const int end = bytes.indexOf('\0');
    return QString::fromLocal8Bit(end < 0 ? bytes : bytes.left(end));
}

} // namespace

QString styleSheetSourceFolder()
{
    return QDir::toNativeSeparators(QStringLiteral(ZYX_QSS_SOURCE_DIR)) + QDir::separator();
}

void reloadStyleSheetFromSourceTree(QWidget* window, const QString& folder)
{
    const QString customPath = folder + QStringLiteral("custom.qss");
    const QString custom = readText(customPath);
    if (custom.isNull()) {
        CMessageBox::warning(window, QCoreApplication::translate("MainWindow", "Warning"),
                             QCoreApplication::translate("MainWindow", "Error opening custom css file") + ": "
                                 + customPath,
                             QMessageBox::Ok);
        return;
    }
    const QString platform = readText(folder + QStringLiteral("mac.qss"));
    qDebug() << platform;
    const bool japanese = CLanguageManager::instance()->currentLanguageAbbrv() == QLatin1String("ja");
    const QString language = readText(folder + (japanese ? QStringLiteral("extra-jp.qss") : QStringLiteral("extra-en.qss")));
    window->setStyleSheet(language + custom + platform);
}

} // namespace ZYX_zox2
