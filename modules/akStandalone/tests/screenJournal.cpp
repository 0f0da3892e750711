/*
 * Records top-level windows being shown or hidden, along with lines noted by the tests, each
 * stamped with the milliseconds since the journal was made, and prints the last 60 as warnings.
 */
#include "screenJournal.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

CScreenJournal& CScreenJournal::instance()
{
    // Made on the first call, so the QApplication must exist by then: the constructor installs its
    // filter on it.
    static CScreenJournal* journal = new CScreenJournal;
    return *journal;
}

CScreenJournal::CScreenJournal()
{
    m_clock.start();
    qApp->installEventFilter(this);
}

void CScreenJournal::note(const QString& line)
{
    m_lines.append(QStringLiteral("%1 ms: %2").arg(m_clock.elapsed()).arg(line));
    while (m_lines.size() > 60)
        m_lines.removeFirst();
}

void CScreenJournal::print() const
{
    for (const QString& line : m_lines)
        qWarning("  %s", qPrintable(line));
}

bool CScreenJournal::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Hide) && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->isWindow()) {
        auto* widget = static_cast<QWidget*>(watched);
        note(QStringLiteral("%1 %2 \"%3\"")
                 .arg(type == QEvent::Show ? QStringLiteral("shown") : QStringLiteral("hidden"),
                      QString::fromLatin1(widget->metaObject()->className()), widget->windowTitle()));
    }
    // False lets each event go on to its receiver.
    return false;
}

void note(const QString& line)
{
    CScreenJournal::instance().note(line);
}
