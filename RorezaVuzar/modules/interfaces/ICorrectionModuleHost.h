#pragma once
// The contract through which modules, palettes, panels, tool panes, views and the main window reach the
// host of the correction modules.

#include "ICorrectionModuleInterface.h"
#include "userActivities.h"

#include <QObject>
#include <QString>

class IProcessEngine;
class QGraphicsItem;
class QGraphicsItemGroup;

class ICorrectionModuleHost
{
public:
    virtual ~ICorrectionModuleHost() {}

    // The module's item group in the before (uncorrected) and after (corrected) scene; hidden at first.
    virtual QGraphicsItemGroup* beforeSceneGroup(const QString& moduleId) = 0;
    virtual QGraphicsItemGroup* afterSceneGroup(const QString& moduleId) = 0;
    // The two shared top layers of the after scene.
    virtual void addToTopGroup(QGraphicsItem* item) = 0;
    virtual void addToSecondTopGroup(QGraphicsItem* item) = 0;
    // Hides every module group.
    virtual void deactivateAllSceneItems() = 0;
    virtual QObject* object() = 0;
    virtual IProcessEngine* processEngine() = 0;
    virtual void resetBeforeImageOpen() = 0;
    virtual void setSingleMode() = 0;
    virtual void setSplitedMode() = 0;
    // Null when no module has that id.
    virtual ICorrectionModuleInterfacePtr module(const QString& moduleId) = 0;
    // Null when no correction is current.
    virtual ICorrectionModuleInterfacePtr currentCorrection() = 0;
    virtual bool isModuleEnabled(const QString& moduleId) = 0;
    // g_emptyCorrectionId when no correction is current.
    virtual QString currentCorrectionId() = 0;
    virtual bool isAnyModuleEnabled() = 0;
    // A user activity followed by the host's state signal correctionOrModuleStateIsChanged().
    virtual void processActionAndNotify(const QString& moduleId, const QString& userActivity,
                                        const QString& argument) = 0;
    // A user activity without the signal.
    virtual void processAction(const QString& moduleId, const QString& userActivity, const QString& argument) = 0;
};

#define ICorrectionModuleHost_iid "cbc8c33a-0813-4753-aaf5-785f378087fc"
Q_DECLARE_INTERFACE(ICorrectionModuleHost, ICorrectionModuleHost_iid)
