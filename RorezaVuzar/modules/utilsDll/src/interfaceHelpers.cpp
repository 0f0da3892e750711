/*
 * Gathers helpers for how the program's widgets look and word themselves: style sheets, window
 * icon, fonts, dialog position, tool tips, line breaking and message texts. The functions are
 * independent of each other, save that tool tips with a shortcut share one clean-up of menu texts
 * and style sheets share one file reader. The text helpers return new strings and touch no widget.
 * Files come from the program's resources, except for a style sheet whose path the caller gives.
 */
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
#include <QIconEngine>
#include <QImageReader>
#include <QKeySequence>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QTextDocument>

namespace ZYX_zox2 {

namespace {

const char* const g_logoSizes[] = {"16", "32", "48", "96", "128", "256", "512", "1024"};

// The logo files as one icon, read when a pixmap is first asked for: a window system asks for few sizes, if
// any, and decoding all of them (up to 1024 pixels) held up every start.
class CLogoIconEngine : public QIconEngine
{
public:
    // The lists run in parallel: sizes holds the size read from the header of the file at the same
    // index.
    CLogoIconEngine(const QStringList& files, const QList<QSize>& sizes)
        : m_files(files)
        , m_sizes(sizes)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().pixmap(size, mode, state);
    }
    // Answers from the sizes passed in, so asking what the icon offers does not decode it. The
    // files are added for Normal and Off alone, hence an empty list for the other combinations.
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) const override
    {
        return mode == QIcon::Normal && state == QIcon::Off ? m_sizes : QList<QSize>();
    }
    // QIcon shares its data, so a clone made after the files were added does not read them again.
    QIconEngine* clone() const override { return new CLogoIconEngine(*this); }

private:
    // Every path that needs real pixels goes through here; the files are added on the first such
    // call and the icon is kept in m_loaded.
    const QIcon& loaded()
    {
        if (m_loaded.isNull()) {
            for (const QString& file : m_files)
                m_loaded.addFile(file, QSize(), QIcon::Normal, QIcon::Off);
        }
        return m_loaded;
    }

    QStringList m_files;
    QList<QSize> m_sizes;
    QIcon m_loaded;
};

// A menu item's text as a tool tip shows it: without accelerator and closing ellipsis.
QString menuTextAsToolTip(const QString& text)
{
    // The order matters: "開く(&O)..." first loses "(&O)", then the ellipsis. If the ampersand rule
    // ran first, the bracketed letter would no longer carry its mark.
    QString tip = text;
    // The Japanese form "開く(&O)" first (or "開く(O)", as Qt makes an action's tool tip of its text), then
    // "&Open"; "&&" is a written ampersand.
    tip.remove(QRegularExpression(QStringLiteral("\\(&[^&\\s]\\)|(?<=[^\\x{0}-\\x{7f}])\\([A-Z0-9]\\)")));
    // One pass over the text, so an ampersand that is kept is not taken for a mark again: "Save &&
    // &Close" becomes "Save & Close".
    tip.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
    // Spaces before the ellipsis go with it, also no-break ones, so "Export ..." ends as "Export".
    tip.remove(QRegularExpression(QStringLiteral("[\\s\\x{a0}\\x{202f}]*(\\.\\.\\.|\\x{2026})\\s*$")));
    return tip.trimmed();
}

} // namespace

// Returns a null string when the file cannot be opened, which setCustomStyleSheet checks for.
QString readStyleSheetFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    // The text ends at the first zero byte, if there is one; whatever follows it is dropped.
    const int end = bytes.indexOf('\0');
    return QString::fromLocal8Bit(end < 0 ? bytes : bytes.left(end));
}

// Joins the sheets in the order given or default sheet, platform sheet, the widget's present sheet
// if wanted, language sheet. The order is part of the result: between rules of equal weight the
// later one wins, so the language has the last word.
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
    // Not checked like the two above: a language without a sheet of its own simply adds nothing.
    const QString language = readStyleSheetFile(QStringLiteral(":/qss/extra-mac-%1.qss")
                                           .arg(CLanguageManager::instance()->currentLanguageAbbrv()));
    widget->setStyleSheet(first + platform + language);
}

// Returns false, with the window icon left as it was, when no logo file with a readable size is
// found. Sizes that are missing are skipped.
bool loadAppLogoIcon()
{
    QStringList files;
    QList<QSize> sizes;
    for (const char* size : g_logoSizes) {
        const QString file = QStringLiteral(":/icons/app_icon/logo_%1.png").arg(QLatin1String(size));
        // The header alone tells the size.
        const QSize found = QImageReader(file).size();
        if (found.isValid()) {
            files << file;
            sizes << found;
        }
    }
    if (files.isEmpty())
        return false;
    // The QIcon takes ownership of the engine.
    QApplication::setWindowIcon(QIcon(new CLogoIconEngine(files, sizes)));
    return true;
}

void loadFonts()
{
    // Light faces for the large texts of the about box and the start screen; the controls use the
    // desktop's sans.
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/Quicksand-Light.ttf"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/OpenSans-Light.ttf"));
}

// Centres on the screen of the parent, or on the dialog's own screen when it has no parent. The
// dialog's size must be settled before the call, since the position is computed from it once.
void centerDialogOnDesktop(QDialog* dialog)
{
    ZYX_ASSERT_X(dialog);
    if (!dialog)
        return;
    QWidget* reference = dialog->parentWidget() ? dialog->parentWidget() : dialog;
    const QRect screen = QApplication::desktop()->screenGeometry(reference);
    // QRect's right() is left + width - 1. On a screen 1920 wide starting at 0 the centre is (0 +
    // 1919) / 2 = 959; a dialog 400 wide has its centre at 199, so it moves to x = 760.
    const QPoint screenCentre((screen.left() + screen.right()) / 2, (screen.top() + screen.bottom()) / 2);
    const QPoint dialogCentre((dialog->width() - 1) / 2, (dialog->height() - 1) / 2);
    dialog->move(screenCentre - dialogCentre);
}

// Meant for one call per action: the result becomes the action's tool tip, so a second call would
// append the key again.
void appendShortcutToActionToolTip(QAction& action)
{
    action.setToolTip(toolTipWithShortcut(action.toolTip(), action.shortcut()));
}

QString toolTipWithShortcut(const QString& toolTip, const QKeySequence& shortcut)
{
    // Both values go into a single arg() call, so a "%2" inside the tool tip's own text is not
    // mistaken for the place of the shortcut. The pattern is translated because languages may use
    // other brackets.
    return QCoreApplication::translate("QObject", "%1 (%2)", "a tool tip (%1) and its shortcut key (%2)")
        .arg(menuTextAsToolTip(toolTip), shortcut.toString(QKeySequence::NativeText));
}

// Lets a text break only at its spaces, by putting a word joiner (U+2060) between neighbouring
// characters. Text without Japanese characters comes back unchanged. "開く 保存" gets one joiner
// inside each word and none at the space. A second pass adds nothing, as pairs that already touch
// a joiner are skipped.
QString keptWhole(const QString& text)
{
    static const QRegularExpression japanese(
        QStringLiteral("[\\x{3000}-\\x{30ff}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    if (!text.contains(japanese))
        return text;
    const QChar joiner(0x2060);
    QString kept;
    // At most one joiner goes before each character, so twice the length is enough.
    kept.reserve(text.size() * 2);
    for (int i = 0; i < text.size(); ++i) {
        // Between the two halves of a surrogate pair nothing may stand.
        if (i > 0 && !text.at(i - 1).isSpace() && !text.at(i).isSpace() && text.at(i - 1) != joiner
            && text.at(i) != joiner && !text.at(i).isLowSurrogate())
            kept += joiner;
        kept += text.at(i);
    }
    return kept;
}

// Unlike keptWhole, puts a joiner only where the line-break rules would allow a break, whatever
// the script. In "my-file" the break after the hyphen is at 3, giving "my-", joiner, "file".
// Breaks after a space stay possible.
QString nameKeptWhole(const QString& name)
{
    const QChar joiner(0x2060);
    QString kept;
    kept.reserve(name.size() + 8);
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, name);
    int from = 0;
    // The finder returns -1 when there are no more breaks, and the end of the text counts as a
    // boundary too; both end the loop, and the rest is appended below.
    for (int at = breaks.toNextBoundary(); at > 0 && at < name.size(); at = breaks.toNextBoundary()) {
        kept += name.midRef(from, at - from);
        if (!name.at(at - 1).isSpace() && name.at(at - 1) != joiner && name.at(at) != joiner)
            kept += joiner;
        from = at;
    }
    kept += name.midRef(from);
    return kept;
}

// Tool tips turn into rich text when Qt finds markup in them, so a name such as "<b>x" would lose
// characters. Such text is escaped and wrapped as rich text that shows it literally, with its
// spaces and line breaks kept.
QString plainToolTip(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

// The same guard for message boxes, but with normal white space, so that long lines may wrap.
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
