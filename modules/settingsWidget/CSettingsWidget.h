#pragma once
// The settings column: one correction panel per available module in module-number order, each as wide
// as the column, the column's total height reported for its dock, and a fixed Tab order over the
// numbered controls of all panels.

#include "ICorrectionModuleHost.h"

#include <QWidget>

class FocusController;
class QVBoxLayout;

class CSettingsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CSettingsWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // Builds the panels and the focus chain; called once with the host's modules in module order.
    void addCorrectionModules(const QList<ICorrectionModuleInterfacePtr>& modules, ICorrectionModuleHost* host);
    FocusController* focusController() const { return m_focusController; }
    // The open tool's pane, whose controls Tab reaches after the column's, in the pane's layout order;
    // null when no tool is open.
    void setOpenToolPane(QWidget* pane);

signals:
    void heightIsChanged(int height);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void onChildWidgetHeightIsChanged();

private:
    // The numbered controls by number; a later control with the same number replaces an earlier one.
    QMap<int, QWidget*> numberedControls() const;

    QWidget* m_contentWidget;
    QVBoxLayout* m_contentLayout;
    FocusController* m_focusController = nullptr;
};
