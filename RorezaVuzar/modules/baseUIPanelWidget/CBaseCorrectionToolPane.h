#pragma once
// The base of the tool panes under the image: Apply and Reset become "CorrectionApplyed" and
// "CorrectionReset" activities followed by their undo steps.

#include <QColor>
#include <QFrame>

class CUndoCommand;
class ICorrectionModuleHost;

class CBaseCorrectionToolPane : public QFrame
{
    Q_OBJECT
public:
    CBaseCorrectionToolPane(QWidget* parent, ICorrectionModuleHost* host, const QString& moduleId);

signals:
    void preview();
    void onColorChanged(QColor color);
    void onCreateUndoCommand(const QString& text);
    void onPushUndoCommand(CUndoCommand* command);

protected slots:
    void apply();
    void reset();

private:
    QString m_moduleId;
    ICorrectionModuleHost* m_host;
};
