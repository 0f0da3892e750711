#pragma once
// The collapsible panel that frames one correction module in the settings column. Header clicks
// become user activities for the module host followed by undo steps; the enable box mirrors the host;
// the expanded and additional-options states are kept across runs per module.

#include "ICorrectionModuleHost.h"
#include "SerializableUiImpl.h"
#include "baseUIPanelWidgetForm.h"

#include <QWidget>

class COutsidePanelWidget : public QWidget, public SerializableUiImpl
{
    Q_OBJECT
    Q_INTERFACES(ISerializableInterface ISerializableUiInterface SerializableUiImpl)
public:
    explicit COutsidePanelWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~COutsidePanelWidget() override;

    // Binds the panel to its module once; returns the palette it created.
    QWidget* setCorrectionModule(ICorrectionModuleInterfacePtr module, ICorrectionModuleHost* host);

    QByteArray serializeUiState() override;
    void deserializeUiState(const QByteArray& state) override;
    QWidget* widget() override { return this; }
    // Hooks consulted when a UI state is restored.
    virtual bool canEnableModule() { return true; }
    virtual bool isAdditionalOptionsButtonForcedHidden() { return false; }

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void showAdditionalOptions(bool shown);
    void heightIsChanged();
    void onCreateUndoCommand(const QString& text);
    void toolWasActivated(bool activated);
    void additionalHeaderButtonClicked();

public slots:
    void onCorrectionOrModuleStateChanged();
    // Without a picture: the switch shows the module off, whatever the host keeps for the next picture.
    void showSwitchedOff();
    void showHideExpandButton(bool shown);
    void onEnableAdditionalHeaderControl(bool enabled);
    void onSetExpanded(bool expanded);
    bool isExpanded();
    void onReset();
    void onHideShowAdditionalOptions();
    void onModuleEnabled(bool checked);
    bool isModuleEnabled();
    bool isAdditionalHeaderControlEnabled();
    bool isAdditionalHeaderControlVisible();
    void clickAdditionalHeaderControl();

protected:
    void resizeEvent(QResizeEvent* event) override;

    Ui_baseUIPanelWidget ui;
    bool m_isAdditionalOptionsHiden = false;
    bool m_isAdditionalOptionsButtonHiden = false;

private:
    QString moduleId() const;
    void sendActivity(const QString& activity);

    ICorrectionModuleInterfacePtr m_module;
    ICorrectionModuleHost* m_host = nullptr;
};
