#pragma once
// The editable zoom combo box: "Fit to view", fixed percentages, or a typed percentage. While focused,
// single letter keys trigger the main window's actions.

#include "ValueFieldValidator.h"

#include <QComboBox>

class QSlider;

// Takes a percentage as the value fields take a number (a point or a comma, full-width digits, past the
// range's end), with or without blanks and percent signs.
class CZoomTextValidator : public CValueFieldValidator
{
public:
    using CValueFieldValidator::CValueFieldValidator;
    State validate(QString& input, int& pos) const override;
};

class CZoomComboBox : public QComboBox
{
    Q_OBJECT
public:
    enum EZoomValues { eFit = 0, e25 = 25, e50 = 50, e75 = 75, e100 = 100, e200 = 200 };
    static const int valueRole = Qt::UserRole + 1;

    CZoomComboBox(QSlider* slider, QWidget* parent);

signals:
    void zoomChanged(int zoom);
    void fullScreenAction();
    void fastPreviewAction();
    void handToolAction();
    void toggleGridOverlayAction();
    void cropAction();
    void undoAction();
    void redoAction();

public slots:
    void setText(QString text) { m_lastText = text; }
    void onZoomComboChanged(int index);
    void onZoomComboTextChanged();
    void setZoomComboText(int zoom);
    void onZoomChanged(int zoom) { setZoomComboText(zoom); }
    void onMinZoomChanged();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void setEntries(const QList<QPair<QString, int>>& entries);
    static QString percentText(int zoom);

    QString m_fitText;
    QString m_lastText;
    QSlider* m_slider;
    CZoomTextValidator* m_validator;
};
