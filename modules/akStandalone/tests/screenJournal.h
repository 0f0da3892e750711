#pragma once
// What the screen did lately, with times: windows shown and hidden, clicks the test made, dialogs it
// answered. A wait that fails prints it, so that a failure under load tells what happened before it.

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

class CScreenJournal : public QObject
{
public:
    // The journal of this process; made on first use, and watches every window from then on.
    static CScreenJournal& instance();

    void note(const QString& line);
    void print() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CScreenJournal();

    QElapsedTimer m_clock;
    QStringList m_lines;
};

// A line in the journal.
void note(const QString& line);
