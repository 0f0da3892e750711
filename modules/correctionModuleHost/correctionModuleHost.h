#pragma once
// The one owner of the correction modules at run time. It hands each module its item groups in the
// before and after scenes, knows the current correction and the enabled modules, and turns every user
// activity into a step of the corrections state machine followed by the module calls the step needs.

#include "CorrectionsStateMachine.h"
#include "ICorrectionModuleHost.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>

class QGraphicsScene;

class CCorrectionModuleHost : public QObject, public ICorrectionModuleHost, public ISerializableInterface
{
    Q_OBJECT
    Q_INTERFACES(ICorrectionModuleHost ISerializableInterface)
public:
    // Created on first use.
    static CCorrectionModuleHost* instance();
    // Drops the process-wide pointer; the host goes when nothing else holds it.
    static void releaseInstance();
    static bool hasInstance();
    ~CCorrectionModuleHost() override;

    // Set-up by the main window: the scenes first, then the modules in registration order.
    void initialize(QGraphicsScene* before, QGraphicsScene* after);
    void addCorrectionModule(ICorrectionModuleInterfacePtr module);
    // The modules ordered by module number.
    QList<ICorrectionModuleInterfacePtr> correctionModules() const;
    ICorrectionModuleInterfacePtr moduleByObject(QObject* object);

    QGraphicsItemGroup* beforeSceneGroup(const QString& moduleId) override;
    QGraphicsItemGroup* afterSceneGroup(const QString& moduleId) override;
    void addToTopGroup(QGraphicsItem* item) override;
    void addToSecondTopGroup(QGraphicsItem* item) override;
    void deactivateAllSceneItems() override;
    QObject* object() override { return this; }
    IProcessEngine* processEngine() override;
    void resetBeforeImageOpen() override;
    void setSingleMode() override;
    void setSplitedMode() override;
    ICorrectionModuleInterfacePtr module(const QString& moduleId) override;
    ICorrectionModuleInterfacePtr currentCorrection() override { return m_currentCorrection; }
    bool isModuleEnabled(const QString& moduleId) override;
    QString currentCorrectionId() override;
    bool isAnyModuleEnabled() override;
    void processActionAndNotify(const QString& moduleId, const QString& userActivity,
                                const QString& argument) override;
    void processAction(const QString& moduleId, const QString& userActivity, const QString& argument) override;

    QByteArray serialize() override;
    void deserialize(const QByteArray& state, bool processImage, const QString& text) override;
    bool isEqual(const QByteArray& first, const QByteArray& second) override { return first == second; }
    QString id() override { return QStringLiteral("CorrectionModuleHost"); }

signals:
    void correctionOrModuleStateIsChanged();

private:
    CCorrectionModuleHost() = default;
    QGraphicsItemGroup* sceneGroup(const QString& moduleId, QMap<QString, QGraphicsItemGroup*>& groups,
                                   QGraphicsScene* scene);
    QGraphicsItemGroup* topGroup(QGraphicsItemGroup*& group);
    void performActivity(const QString& moduleId, const QString& userActivity, const QString& argument);

    QMap<QString, QGraphicsItemGroup*> m_beforeGroups;
    QMap<QString, QGraphicsItemGroup*> m_afterGroups;
    QGraphicsItemGroup* m_topGroup = nullptr;
    QGraphicsItemGroup* m_secondTopGroup = nullptr;
    QPointer<QGraphicsScene> m_beforeScene;
    QPointer<QGraphicsScene> m_afterScene;
    ICorrectionModuleInterfacePtr m_currentCorrection;
    QList<QPair<QString, ICorrectionModuleInterfacePtr>> m_modules;
    CCorrectionStateMachine m_stateMachine;
};
