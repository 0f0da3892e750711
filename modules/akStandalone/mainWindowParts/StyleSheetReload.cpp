/*
 * Reapplies the style sheets from a folder to a window while the program runs. The folder
 * functions hold the chosen path, and the reload takes its folder as an argument.
 */
#include "StyleSheetReload.h"

#include "baseDialogs/messageBox.h"
#include "languageSupport/languageManager.h"
#include "utilsDll/interfaceHelpers.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QWidget>

namespace ZYX_zox2 {

namespace {

// A static inside a function is created on first use, so it is ready however early it is called.
QString& chosenFolder()
{
    static QString folder;
    return folder;
}

} // namespace

QString styleSheetSourceFolder()
{
    const QString& chosen = chosenFolder();
    // The trailing separator matters: the reload appends file names directly to the folder.
    return QDir::toNativeSeparators(chosen.isEmpty() ? QStringLiteral(ZYX_QSS_SOURCE_DIR) : chosen)
        + QDir::separator();
}

void setStyleSheetSourceFolder(const QString& folder)
{
    chosenFolder() = folder;
}

void reloadStyleSheetFromSourceTree(QWidget* window, const QString& folder)
{
    const QString customPath = folder + QStringLiteral("custom.qss");
    const QString custom = readStyleSheetFile(customPath);
    // Only a null string counts as failure; an empty custom.qss is accepted.
    if (custom.isNull()) {
        CMessageBox::warning(window, QCoreApplication::translate("MainWindow", "Warning"),
                             QCoreApplication::translate("MainWindow", "Error opening custom css file") + ": "
                                 + customPath,
                             QMessageBox::Ok);
        return;
    }
    const QString platform = readStyleSheetFile(folder + QStringLiteral("mac.qss"));
    qDebug() << platform;
    const bool japanese = CLanguageManager::instance()->currentLanguageAbbrv() == QLatin1String("ja");
    const QString language = readStyleSheetFile(folder + (japanese ? QStringLiteral("extra-jp.qss") : QStringLiteral("extra-en.qss")));
    // Later rules win ties, so custom overrides language and platform overrides both.
    window->setStyleSheet(language + custom + platform);
}

} // namespace ZYX_zox2
