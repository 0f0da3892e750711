#include "utilsDll/interfaceHelpers.h"

#include "languageSupport/languageManager.h"
#include "utilsDll/logger.h"
#include "utilsDll/nativeWindow.h"

#include <QAction>
#include <QApplication>
#include <QDesktopWidget>
#include <QDialog>
#include <QFile>
#include <QFontDatabase>
#include <QIcon>
#include <QTextDocument>

namespace ZYX_zox2 {

namespace {

const char* const g_logoSizes[] = {"16", "32", "48", "96", "128", "256", "512", "1024"};

} // namespace

QString readStyleSheetFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    const int end = bytes.indexOf('\0');
    return QString::fromLocal8Bit(end < 0 ? bytes : bytes.left(end));
}

void setCustomStyleSheet(QWidget* widget, bool appendCurrent, const QString& path)
{
    ZYX_ASSERT_X(widget);
    if (!widget)
        return;
    const QString firstPath = path.isEmpty() ? QStringLiteral(":/qss/custom.qss") : path;
    QString first = readStyleSheetFile(firstPath);
    ZYX_ASSERT(!first.isNull());
    QString platform = readStyleSheetFile(QStringLiteral(":/qss/mac.qss"));
    ZYX_ASSERT(!platform.isNull());
    if (appendCurrent)
        platform += widget->styleSheet();
    const QString language = readStyleSheetFile(QStringLiteral(":/qss/extra-mac-%1.qss")
                                           .arg(CLanguageManager::instance()->currentLanguageAbbrv()));
    widget->setStyleSheet(first + platform + language);
}

bool loadAppLogoIcon()
{
    QIcon icon;
    for (const char* size : g_logoSizes)
        icon.addFile(QStringLiteral(":/icons/app_icon/logo_%1.png").arg(QLatin1String(size)), QSize(), QIcon::Normal,
                     QIcon::Off);
    if (icon.availableSizes().isEmpty())
        return false;
    QApplication::setWindowIcon(icon);
    return true;
}

void loadFonts()
{
    // Light faces for the large texts of the about box and the start screen; the controls use the
    // desktop's sans.
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/Quicksand-Light.ttf"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/OpenSans-Light.ttf"));
}

void centerDialogOnDesktop(QDialog* dialog)
{
    ZYX_ASSERT_X(dialog);
    if (!dialog)
        return;
    QWidget* reference = dialog->parentWidget() ? dialog->parentWidget() : dialog;
    const QRect screen = QApplication::desktop()->screenGeometry(reference);
    const QPoint screenCentre((screen.left() + screen.right()) / 2, (screen.top() + screen.bottom()) / 2);
    const QPoint dialogCentre((dialog->width() - 1) / 2, (dialog->height() - 1) / 2);
    dialog->move(screenCentre - dialogCentre);
}

void appendShortcutToActionToolTip(QAction& action)
{
    action.setToolTip(action.toolTip() + QStringLiteral(" (") + action.shortcut().toString(QKeySequence::NativeText)
                      + QLatin1Char(')'));
}

QString plainToolTip(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

QString plainMessageText(const QString& text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

void enableWindowCloseButton(long windowId, bool enable)
{
    // The close switch refuses the desktop's close requests; the window itself stays as it is.
    MacOSSetClosingWindowEnabled(windowId, enable);
}

} // namespace ZYX_zox2
