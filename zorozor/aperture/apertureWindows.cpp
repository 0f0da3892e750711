/*
 * Builds the plug-in's window in one of two layouts chosen by name, and returns it with pointers
 * to the parts that change later. Pointers to parts the chosen layout lacks stay null, so the
 * caller must test them before use. The parts belong to the window and are destroyed with it, but
 * the window has no parent, so its receiver has to delete it.
 */
#include "apertureWindows.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

ApertureWindow loadApertureWindow(const QString& name)
{
    ApertureWindow loaded;
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setObjectName(name);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(10);
    // Any other name gets the batch layout.
    if (name == QLatin1String("singleUI")) {
        loaded.singleUILabel = new QLabel(window);
        loaded.singleUILabel->setObjectName(QStringLiteral("singleUILabel"));
        loaded.singleUILabel->setWordWrap(true);
        // The text is a placeholder until the plug-in fills it in.
        loaded.singleUILabel->setText(QStringLiteral("-"));
        layout->addWidget(loaded.singleUILabel);
        window->resize(420, 90);
    } else {
        loaded.topLabel = new QLabel(window);
        loaded.topLabel->setObjectName(QStringLiteral("topLabel"));
        loaded.progressIndicator = new QProgressBar(window);
        loaded.progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
        loaded.progressIndicator->setTextVisible(false);
        loaded.bottomLabel = new QLabel(window);
        loaded.bottomLabel->setObjectName(QStringLiteral("bottomLabel"));
        // Translated in the plug-in class's context, where its tr() texts are looked up too.
        loaded.cancelButton = new QPushButton(QCoreApplication::translate("ZyxAperturePluginzox2", "Cancel"), window);
        loaded.cancelButton->setObjectName(QStringLiteral("cancelButton"));
        auto* buttons = new QHBoxLayout;
        // The stretch takes the spare width and pushes the button to the row's end.
        buttons->addStretch(1);
        buttons->addWidget(loaded.cancelButton);
        layout->addWidget(loaded.topLabel);
        layout->addWidget(loaded.progressIndicator);
        layout->addWidget(loaded.bottomLabel);
        layout->addLayout(buttons);
        window->resize(440, 140);
    }
    loaded.window = window;
    return loaded;
}
