#pragma once
// The contract of a correction module: it holds one correction's state, owns its scene items, creates
// its palette, outside panel and tool pane, pushes its parameters into the process engine and answers
// the activity calls of the module host.

#include "correctionModuleIds.h"
#include "serializableInterface.h"

#include <boost/shared_ptr.hpp>

class COutsidePanelWidget;
class ICorrectionModuleHost;
class QLayout;
class QObject;
class QWidget;

class ICorrectionModuleInterface : public ISerializableInterface
{
public:
    virtual ~ICorrectionModuleInterface() {}

    // Called once by the host when the module is added: the module keeps the host and builds its items.
    virtual void initialize(ICorrectionModuleHost* host) = 0;
    virtual QObject* object() = 0;
    // The pane shown while this module's correction is current; null for a module without one.
    virtual QWidget* createToolPaneWidget(QWidget* parent) = 0;
    // The module's panel in the settings column.
    virtual COutsidePanelWidget* createOutsidePanelWidget(QWidget* parent) = 0;
    // Called instead of creating a new pane when the module stays current and its pane already stands.
    virtual void updateToolPane(QLayout* layout) = 0;
    virtual void setSingleMode() = 0;
    virtual void setSplitedMode() = 0;
    virtual int moduleIndex() = 0;
    // Sets the module switch and pushes the parameters when it changed; answers whether it changed.
    virtual bool setModuleEnabled(bool enabled) = 0;
    // The argument names one tool or mode of this module.
    virtual void activateSpecificCorrection(const QString& specificId) = 0;
    // A control other than the module switch changed; for a slider the argument is its parameter key.
    virtual void touchAdditionalControl(const QString& argument) = 0;
    virtual void resetForNewImage() = 0;
    virtual void resetModule() = 0;
    virtual void resetCurrentCorrection() = 0;
    // The out-flag may be null.
    virtual void applyCurrentCorrection(bool* applied) = 0;
    // The module's palette, created by its outside panel.
    virtual QWidget* createSettingsWidget(QWidget* parent) = 0;
    // The settings column creates a panel only for available modules.
    virtual bool isAvailable() = 0;
    virtual QString moduleDisplayName() const = 0;
    virtual bool isModuleEnabled() = 0;
};

typedef boost::shared_ptr<ICorrectionModuleInterface> ICorrectionModuleInterfacePtr;

#define ICorrectionModuleInterface_iid "00a6f36b-b40c-4b81-8115-09f427c21beb"
Q_DECLARE_INTERFACE(ICorrectionModuleInterface, ICorrectionModuleInterface_iid)
