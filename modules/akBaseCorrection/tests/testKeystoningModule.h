/*
 * Runs the real base perspective module with very little around it. The host answers with the same
 * two groups whatever module id it is asked for, and the module notes each reported move before
 * the base handles it. Mouse and key releases both end in onSceneItemMoved, so one list of moves
 * covers them. The remaining overrides do nothing or return fixed values.
 */
#pragma once
// A perspective module reduced to the base: it records the moves its scene items report. Its host gives
// it two item groups and the application's engine, as the program's host does.

#include "BaseKeystoningCorrection.h"
#include "Edge.h"
#include "RectangleNode.h"
#include "KeystoningCorrectionItems.h"
#include "applicationInterface.h"
#include "correctionModuleIds.h"
#include "stubCorrectionModuleHost.h"

#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPixmap>
#include <QStringList>

class CTestKeystoningHost : public QObject, public CStubCorrectionModuleHost
{
    Q_OBJECT
public:
    // The groups are borrowed: the test creates them and adds them to its scenes, which then own
    // them.
    CTestKeystoningHost(QGraphicsItemGroup* before, QGraphicsItemGroup* after)
        : m_before(before)
        , m_after(after)
    {
    }

    QGraphicsItemGroup* beforeSceneGroup(const QString&) override { return m_before; }
    QGraphicsItemGroup* afterSceneGroup(const QString&) override { return m_after; }
    QObject* object() override { return this; }
    IProcessEngine* processEngine() override { return getProcessEngine(); }

signals:
    void correctionOrModuleStateIsChanged();

private:
    QGraphicsItemGroup* m_before;
    QGraphicsItemGroup* m_after;
};

class CTestKeystoningModule : public CBaseKeystoningCorrection
{
    Q_OBJECT
public:
    // The two item sets are handed to the base without scene items; the fixture fills them with
    // buildItemSet once the module has its host.
    explicit CTestKeystoningModule(CBaseCorrectionGlobalData* data)
        : CBaseKeystoningCorrection(data, 3, QStringLiteral("mode"), new CCorrectionItems, new CCorrectionItems)
    {
    }
    // Chooses the set that counts as edited. The base copies a move from the current set to the
    // other one, so this decides the direction of the mirroring.
    void setEdited(bool before) { m_currentSceneItems = before ? m_beforeSceneItems : m_afterSceneItems; }

    // Entry i of moves and entry i of controlHeld describe the same move, since both lists are
    // appended together.
    QStringList moves;
    QList<bool> controlHeld;

    void onSceneItemMoved(const CRectangleNode* node, const CEdge* edge, bool commandHeld) override
    {
        // A point is named before a line, and with neither the entry is an empty string, so the
        // two lists stay equally long. The const_cast is needed because itemName() is not a const
        // method.
        moves << (node ? node->objectName() : edge ? const_cast<CEdge*>(edge)->itemName() : QString());
        controlHeld << commandHeld;
        // The base does its real work after the recording, so a test can check both the report and
        // its effect on the other scene.
        CBaseKeystoningCorrection::onSceneItemMoved(node, edge, commandHeld);
    }

    QString id() override { return QStringLiteral("Keystoning"); }
    QByteArray serialize() override { return QByteArray(); }
    void deserialize(const QByteArray&, bool, const QString&) override {}
    void touchAdditionalControl(const QString&) override {}
    QWidget* createToolPaneWidget(QWidget*) override { return nullptr; }
    void updateToolPane(QLayout*) override {}
    void setSingleMode() override {}
    void setSplitedMode() override {}
    void activateSpecificCorrection(const QString&) override {}
    void resetModule() override {}
    void resetCurrentCorrection() override {}
    void applyCurrentCorrection(bool*) override {}
    QWidget* createSettingsWidget(QWidget*) override { return nullptr; }
    bool isAvailable() override { return true; }
    QString moduleDisplayName() const override { return QStringLiteral("Perspective"); }

    void applyManuallyPartially() override {}

public slots:
    // A move finished with the mouse is reported without Control, whatever modifiers the event
    // carries.
    void onMouseReleaseEvent(const CRectangleNode* node, const CEdge* edge, QGraphicsSceneMouseEvent*)
    {
        onSceneItemMoved(node, edge, false);
    }
    void onKeyReleaseEvent(const CRectangleNode* node, QKeyEvent* event)
    {
        // Control is taken from the event the point passes on, not from the keyboard's present
        // state.
        onSceneItemMoved(node, nullptr, event->modifiers() & Qt::ControlModifier);
    }

protected:
    void doInitialize() override {}
    CBaseKeystoningToolPane* newToolPane(QWidget*) override { return nullptr; }
    QPixmap toolPaneIcon() const override { return QPixmap(); }
};
