#pragma once
// The base of every correction module: it keeps the module number, the module switch and the host,
// relays the host's state signal, forwards named parameters to the process engine and gives the
// default outside panel. Its serialized state is one byte, the switch; each module stores it under
// "baseCorrection" in its own state map. What a module without scene items or tool pane does not need
// has a default here: no tool pane, nothing to do on a change of view mode or an additional control,
// nothing to reset of a current correction, states equal when their bytes are.

#include "ICorrectionModuleHost.h"
#include "ICorrectionModuleInterface.h"

#include <QObject>

class CBaseCorrectionModule : public QObject, public ICorrectionModuleInterface
{
    Q_OBJECT
    Q_INTERFACES(ICorrectionModuleInterface ISerializableInterface)
public:
    // The key of the base part in a module's state map.
    static const QString baseStateKey;

    explicit CBaseCorrectionModule(int moduleNumber);

    virtual void setEngineParameter(const QString& key, int value);
    virtual void setEngineParameter(const QString& key, double value);
    virtual void setEngineParameter(const QString& key, const QString& value);
    virtual void setEngineParameter(const QString& key, bool value);

    // The base part of the state: the switch as one byte.
    QByteArray serialize() override;
    bool isEqual(const QByteArray& first, const QByteArray& second) override { return first == second; }
    QWidget* createToolPaneWidget(QWidget*) override { return nullptr; }
    void updateToolPane(QLayout*) override {}
    void setSingleMode() override {}
    void setSplitedMode() override {}
    void touchAdditionalControl(const QString&) override {}
    void resetCurrentCorrection() override {}
    bool isAvailable() override { return true; }
    void initialize(ICorrectionModuleHost* host) override;
    QObject* object() override { return this; }
    COutsidePanelWidget* createOutsidePanelWidget(QWidget* parent) override;
    int moduleIndex() override { return m_moduleNumber; }
    // The base part: stores a changed switch and answers whether it changed.
    bool setModuleEnabled(bool enabled) override;
    bool isModuleEnabled() override { return m_enabled; }
    void resetForNewImage() override;
    // The host given to initialize; null before.
    ICorrectionModuleHost* moduleHost() const { return m_host; }

signals:
    void correctionOrModuleStateIsChanged();
    void resetForNewImageSignal();

protected:
    // Reads the base part back; pushes nothing and emits nothing.
    void deserialize(const QByteArray& bytes);
    using ICorrectionModuleInterface::deserialize;
    // Builds the module's scene items once the host is known; a module without items has none to build.
    virtual void doInitialize() {}

private:
    ICorrectionModuleHost* m_host = nullptr;
    bool m_enabled = false;
    int m_moduleNumber;
};
