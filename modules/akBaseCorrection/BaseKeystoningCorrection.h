#pragma once
// The common base of the perspective modules (keystoning and horizon): an item set on the before
// scene and one on the after scene, which of them the user edits, the building of a set inside the
// module's scene group, the reactions to mouse, keyboard and script moves, mirroring the edited set
// onto the other scene through the process engine, and the scene-item part of the saved state; and
// what both modules do alike around their own tool: the chosen tool's number, its scene groups shown
// and hidden in either view, the tool pane's signals, the changed-by flags, the undo steps of moved
// items and a saved state held back until the engine has processed the picture again; the module's
// saved state around its own entries, its tool pane's connections and its palette's reset.

#include "BaseCorrectionModule.h"

#include <QColor>
#include <QMap>
#include <QPointF>
#include <QTransform>
#include <QVariantMap>
#include <QVector>

#include <functional>

class CBaseCorrectionGlobalData;
class CBaseKeystoningToolPane;
class CCorrectionItems;
class CEdge;
class CRectangleNode;
class IProcessEngine;
class QGraphicsItemGroup;
class QGraphicsSceneMouseEvent;
class QKeyEvent;
class QPixmap;

class CBaseKeystoningCorrection : public CBaseCorrectionModule
{
    Q_OBJECT
public:
    // Takes the two item sets, still empty; modeStateKey names the tool's number in the saved state.
    CBaseKeystoningCorrection(CBaseCorrectionGlobalData* globalData, int moduleIndex, const QString& modeStateKey,
                              CCorrectionItems* beforeSceneItems, CCorrectionItems* afterSceneItems);
    ~CBaseKeystoningCorrection() override;

    // The state map: the base part, the tool's number, the module's own entries (serializeOwnState),
    // the tool pane's entries and the scene items.
    QByteArray serialize() override;
    // The tool's number and the switch at once; the rest now, or at the engine's next result when the
    // picture is to be processed again first.
    void deserialize(const QByteArray& state, bool imageWillBeProcessed, const QString& text) override;
    // The module's pane (newToolPane) with its tool's icon and colour, connected to the module.
    QWidget* createToolPaneWidget(QWidget* parent) override;
    // The pane already shown gets the icon of the tool chosen now.
    void updateToolPane(QLayout* layout) override;
    bool isBeforeSceneItemsCurrent() const { return m_currentSceneItems && m_currentSceneItems == m_beforeSceneItems; }
    bool isAfterSceneItemsCurrent() const { return m_currentSceneItems && m_currentSceneItems == m_afterSceneItems; }
    CCorrectionItems* beforeSceneItems() const { return m_beforeSceneItems; }
    CCorrectionItems* afterSceneItems() const { return m_afterSceneItems; }
    CCorrectionItems* currentSceneItems() const { return m_currentSceneItems; }
    // The chosen tool; 0 while none is.
    int correctionMode() const { return m_mode; }
    ICorrectionModuleHost* host() const { return moduleHost(); }

    // The single view: the tool is edited on the corrected picture, where Preview is offered.
    void setSingleMode() override;
    // Before and after side by side: the tool is edited on the picture as opened.
    void setSplitedMode() override;

    virtual void serializeSceneItems(QVariantMap& state);
    virtual void deserializeSceneItems(const QVariantMap& state);
    virtual QVector<QPointF> mapPoints(const QVector<QPointF>& points, int mode);
    virtual void restorePointsFromEngine();
    virtual void setItemsFromMappedItems(CCorrectionItems* source, CCorrectionItems* destination, int mode);
    virtual QVector<QPointF> mapPointsByTransform(const QVector<QPointF>& points, const QTransform& transform);
    virtual void setItemsFromTransformedItems(CCorrectionItems* source, CCorrectionItems* destination,
                                              const QTransform& transform);
    virtual void onSceneItemMoved(const CRectangleNode* node, const CEdge* edge, bool commandHeld);
    // The other perspective module has just handed the engine a new geometry of the corrected picture.
    virtual void perspectiveChanged() {}
    // Hands the chosen tool's parameters to the engine; false when nothing was sent or nothing changed.
    virtual bool sendParametersToEngine() { return false; }

    void buildItemSet(QGraphicsItemGroup* group, CCorrectionItems* items, const QString& prefix);
    // The tool colour both modules keep under one setting; Qt's blue without one.
    static QColor toolColorFromSettings();

public slots:
    // Stores the tool colour and paints both item sets with it.
    void setToolColor(QColor color);

signals:
    void resetModuleUI();
    void serializeToolPaneData(QMap<QString, QVariant>& data);
    void deserializeToolPaneData(QMap<QString, QVariant> data);
    void setPreviewButtonEnabled(bool enabled);
    void setPreviewButtonVisible(bool visible);

protected slots:
    virtual bool applyPartially() { return sendParametersToEngine(); }
    // The pane's Preview.
    virtual void applyManuallyPartially() = 0;
    void itemPosChangedAfterKeyPress(const CRectangleNode* node, const CEdge* edge);
    void onScriptEvent(const CRectangleNode* node);
    // A release in one of the preview views ends a move; Control (Command) asks to apply at once.
    void onMouseReleaseEvent(const CRectangleNode* node, const CEdge* edge, QGraphicsSceneMouseEvent* event);
    void onKeyReleaseEvent(const CRectangleNode* node, QKeyEvent* event);

protected:
    // Builds both item sets in the module's scene groups, named "Before" or "After" and the module's
    // id, makes the before set the edited one, follows the engine's new results and paints the sets
    // in the stored colours.
    void doInitialize() override;
    // The module's own pane, with what only it shows already filled in.
    virtual CBaseKeystoningToolPane* newToolPane(QWidget* parent) = 0;
    // The pane's picture of the chosen tool.
    virtual QPixmap toolPaneIcon() const = 0;
    // The module's entries of its saved state, next to the base part and the tool's number.
    virtual void serializeOwnState(QVariantMap& state) { Q_UNUSED(state); }
    virtual void restoreOwnState(const QVariantMap& state) { Q_UNUSED(state); }
    // One item set in the tool colour.
    virtual void paintItems(CCorrectionItems* items, const QColor& toolColor);
    // Both item sets in the colours the settings hold.
    virtual void applyStoredColors() { setToolColor(toolColorFromSettings()); }
    // Shows the chosen tool after hiding every module's items and painting the sets in the stored
    // colours: the edited set's group when this module was already current or nothing new reached the
    // engine, and the before group; the handles lose the keyboard focus.
    void showTool(bool wasCurrent);
    // The tool's group on the before scene or on the after scene, sent again when the tool is open.
    void editOnScene(bool before);
    IProcessEngine* engine() const;
    bool isCurrentCorrection();
    QGraphicsItemGroup* currentSceneGroup();
    void hideSceneGroups();
    // The edited set's group shown again while this module's tool is open.
    void showEditedGroup();
    void repaintCurrentScene();
    // Tells the other perspective module that the corrected picture's geometry has just changed.
    void notifyPerspectiveChanged();
    // Sets the engine's changed-by flags that are set here.
    void writeChangedFlags(const char* byTool, const char* bySlider);
    // The undo step of a released point or line: "<id> correction scene point moved" or "... edge moved".
    void pushMoveUndoCommand(const CRectangleNode* node, const CEdge* edge);
    // Restores a state that waited for the engine's last result; false when none waits.
    bool restoreHeldState();
    // Fills the destination set from a list of the source's points mapped one way or another.
    void placeItems(CCorrectionItems* source, CCorrectionItems* destination,
                    const std::function<QVector<QPointF>(const QVector<QPointF>&)>& map);

    CCorrectionItems* m_beforeSceneItems = nullptr;
    CCorrectionItems* m_afterSceneItems = nullptr;
    CCorrectionItems* m_currentSceneItems = nullptr;
    CBaseCorrectionGlobalData* m_globalData;
    int m_mode = 0;
    bool m_changedByTool = false;
    bool m_changedBySlider = false;

private:
    // Everything of a saved state but what deserialize sets at once.
    void restoreSerializedState(const QByteArray& state);

    QString m_modeStateKey;
    bool m_restorePending = false;
    QByteArray m_pendingState;
};
