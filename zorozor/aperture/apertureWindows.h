#pragma once
// The plug-in's two windows: "singleUI" explains that the program is editing the picture;
// "multipleUI" shows a batch's progress, the elapsed time and a Cancel button.
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

struct ApertureWindow
{
    QWidget* window = nullptr;
    QProgressBar* progressIndicator = nullptr;
    QLabel* topLabel = nullptr;
    QLabel* bottomLabel = nullptr;
    QPushButton* cancelButton = nullptr;
    QLabel* singleUILabel = nullptr;
};

// Builds the window named "singleUI" or "multipleUI".
ApertureWindow loadApertureWindow(const QString& name);
