#pragma once
// The aspect-ratio chooser of the palettes: a combo box over an ARModel. The user picks a ratio or
// picks "Add Custom…" and types one in place.

#include <QPair>
#include <QWidget>

#include <memory>

class ARWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ARWidget(QWidget* parent = nullptr);
    ~ARWidget() override;

    Q_INVOKABLE void setCurrentAspectRatio(qreal ratio);
    Q_INVOKABLE void setCurrentAspectRatioAndEmitSignal(qreal ratio);

    // Builds a new model (it reads the stored custom ratios) and makes `current` the current row
    // when it is one of the given ratios; no signal of the widget fires.
    void setAspectRatios(const QList<QPair<QString, qreal>>& ratios, bool withCustom, int maxCustom, int current);
    // Need a model: call them after setAspectRatios.
    void setCurrentIndex(int row);
    int currentIndex() const;
    qreal currentAspectRatio() const;
    void blockComboSignals(bool block);

signals:
    // The user chose a ratio.
    void aspectRatioChanged(qreal ratio);
    // A ratio was applied by program through setCurrentIndex.
    void autoAspectRatioChanged(qreal ratio);
    // A custom ratio begins or ends to be typed: its owner may give the field more room meanwhile.
    void typingChanged(bool typing);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void onActivated(int row);
    void onCurrentIndexChanged(int row);

private:
    void applyRow(int row, bool manual);
    // Typing ends without a new ratio: the row chosen before comes back, silently.
    void leaveTyping();

    struct Data;
    std::unique_ptr<Data> d;
};
