#pragma once
// Progress of a transfer: a stretched picture strip for the done part and a centred text with the
// bytes done, the bytes in all and the percentage.

#include <QPixmap>
#include <QWidget>

class CProgressBar : public QWidget
{
    Q_OBJECT

public:
    explicit CProgressBar(QWidget* parent = nullptr);

    int percent() const;
    QString percentText() const;

public slots:
    // A count below 1 on either side shows no progress.
    void setProgress(qint64 done, qint64 total);
    void setProgressPixmap(const QPixmap& pixmap);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_progressPixmap;
    qint64 m_done = 0;
    qint64 m_total = 0;
};
