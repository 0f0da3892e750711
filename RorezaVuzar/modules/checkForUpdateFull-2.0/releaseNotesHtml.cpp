#include "releaseNotesHtml.h"

#include <QRegularExpression>
#include <QSet>
#include <QTextDocument>
#include <QUrl>

namespace {

QString plainNotesAsHtml(const QString& notes)
{
    static const QRegularExpression address(QStringLiteral("\\b(https?://[^\\s<>&]+(?:&amp;[^\\s<>&]+)*)"));
    QString html = notes.toHtmlEscaped();
    html.replace(address, QStringLiteral("<a href=\"\\1\">\\1</a>"));
    return QStringLiteral("<p style=\"white-space: pre-wrap\">") + html + QStringLiteral("</p>");
}

// Text between tags: character references stay (the document knows a fixed set and shows any other
// literally), everything else that is mark-up is escaped.
QString escapedText(const QString& text)
{
    static const QRegularExpression bareAmpersand(
        QStringLiteral("&(?!(?:#[0-9]{1,7}|#[xX][0-9A-Fa-f]{1,6}|[A-Za-z][A-Za-z0-9]{0,31});)"));
    QString escaped = text;
    escaped.replace(bareAmpersand, QStringLiteral("&amp;"));
    escaped.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    escaped.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    escaped.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    return escaped;
}

// The address of a link tag's href attribute, when it is an http or https address; empty otherwise.
QString linkAddress(const QString& attributes)
{
    static const QRegularExpression href(
        QStringLiteral("(?:^|\\s)href\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"'=<>`]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = href.match(attributes);
    if (!match.hasMatch())
        return QString();
    QString value = match.captured(1) + match.captured(2) + match.captured(3);
    // Character references in the attribute ("&amp;") stand for their characters.
    QTextDocument decoder;
    decoder.setHtml(QStringLiteral("<p>") + escapedText(value) + QStringLiteral("</p>"));
    value = decoder.toPlainText().trimmed();
    const QUrl url(value, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QString();
    return url.toString(QUrl::FullyEncoded).toHtmlEscaped();
}

QString richNotesAsHtml(const QString& notes)
{
    static const QSet<QString> kept{QStringLiteral("p"),  QStringLiteral("br"),     QStringLiteral("b"),
                                    QStringLiteral("strong"), QStringLiteral("i"),  QStringLiteral("em"),
                                    QStringLiteral("ul"), QStringLiteral("ol"),     QStringLiteral("li")};
    static const QSet<QString> droppedWithContent{QStringLiteral("script"), QStringLiteral("style"),
                                                  QStringLiteral("title"), QStringLiteral("head")};
    // A tag, a comment or a declaration; anything else is text.
    static const QRegularExpression markup(
        QStringLiteral("<!--.*?(?:-->|$)|<![^>]*>?|<\\?[^>]*>?|<(/?)([A-Za-z][A-Za-z0-9]*)((?:[^>\"']|\"[^\"]*\"|'[^']*')*)>"),
        QRegularExpression::DotMatchesEverythingOption);
    QString html;
    int openLinks = 0;
    QString skipUntil; // the end tag that ends a dropped content
    int position = 0;
    auto it = markup.globalMatch(notes);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (skipUntil.isEmpty())
            html += escapedText(notes.mid(position, match.capturedStart() - position));
        position = match.capturedEnd();
        const QString name = match.captured(2).toLower();
        if (name.isEmpty())
            continue; // comment or declaration
        const bool closing = !match.captured(1).isEmpty();
        if (!skipUntil.isEmpty()) {
            if (closing && name == skipUntil)
                skipUntil.clear();
            continue;
        }
        if (droppedWithContent.contains(name)) {
            if (!closing && !match.captured(3).trimmed().endsWith(QLatin1Char('/')))
                skipUntil = name;
            continue;
        }
        if (name == QLatin1String("a")) {
            if (closing && openLinks > 0) {
                html += QStringLiteral("</a>");
                --openLinks;
            } else if (!closing) {
                const QString address = linkAddress(match.captured(3));
                if (!address.isEmpty()) {
                    // A link inside a link is closed first, as browsers do.
                    if (openLinks > 0) {
                        html += QStringLiteral("</a>");
                        --openLinks;
                    }
                    html += QStringLiteral("<a href=\"") + address + QStringLiteral("\">");
                    ++openLinks;
                }
            }
            continue;
        }
        if (kept.contains(name))
            html += QLatin1Char('<') + (closing ? QStringLiteral("/") : QString()) + name + QLatin1Char('>');
    }
    if (skipUntil.isEmpty())
        html += escapedText(notes.mid(position));
    while (openLinks-- > 0)
        html += QStringLiteral("</a>");
    return html;
}

} // namespace

QString releaseNotesAsHtml(const QString& notes)
{
    // Notes are rich text when they look so to Qt (a tag on their first line) or hold any tag of the
    // kept subset further on.
    static const QRegularExpression keptTag(QStringLiteral("<(?:p|br|b|strong|i|em|ul|ol|li|a)(?:\\s[^>]*)?/?>"),
                                            QRegularExpression::CaseInsensitiveOption);
    const bool rich = Qt::mightBeRichText(notes) || keptTag.match(notes).hasMatch();
    return rich ? richNotesAsHtml(notes) : plainNotesAsHtml(notes);
}
