#pragma once
// The perspective correction: four tools (two horizontal lines, two vertical lines, a rectangle,
// four lines by eight points) whose points, normalised to the original image, go to the engine with
// the tool's mode. The engine derives the transform; the tool on the corrected picture follows it.

#include "BaseKeystoningCorrection.h"

#include <QColor>
#include <QPointer>

class CKeystoningToolPane;

// Scene positions on the before scene to fractions of the original image; not clamped.
QVector<QPointF> normalizePointsOnOriginalImage(const QVector<QPointF>& scenePoints);

class CKeystoningCorrection : public CBaseKeystoningCorrection
{
    Q_OBJECT
public:
    enum CorrectionMode { NoCorrection = 0, HorizontalLines = 1, VerticalLines = 2, Rectangle = 3, EightPoints = 4 };
    static const char* const horizontalLinesColorSettingsKey;

    CKeystoningCorrection(CBaseCorrectionGlobalData* data, int moduleIndex);

    QString id() override { return QStringLiteral("Keystoning"); }
    bool setModuleEnabled(bool enabled) override;
    void activateSpecificCorrection(const QString& identifier) override;
    void resetModule() override;
    void resetCurrentCorrection() override;
    void applyCurrentCorrection(bool* applied) override;
    QWidget* createSettingsWidget(QWidget* parent) override;
    QString moduleDisplayName() const override;
    void resetForNewImage() override;
    void onSceneItemMoved(const CRectangleNode* node, const CEdge* edge, bool commandHeld) override;
    void touchAdditionalControl(const QString& control) override;

    // A palette slider has just changed the perspective in the engine.
    void setChangedBySlider();
    bool sendParametersToEngine() override;
    QString correctionModeName() const;
    static QColor horizontalLinesColorFromSettings();

private slots:
    void applyManuallyPartially() override;
    void transformOutParamsChanged();
    void setHorizontalLinesColor(QColor color);

protected:
    CBaseKeystoningToolPane* newToolPane(QWidget* parent) override;
    QPixmap toolPaneIcon() const override;
    void serializeOwnState(QVariantMap& state) override;
    void restoreOwnState(const QVariantMap& state) override;
    // The eight-point set takes the tool colour for its vertical lines.
    void paintItems(CCorrectionItems* items, const QColor& toolColor) override;
    void applyStoredColors() override;

private:
    void activateTool(int mode);
    void placeDefaultPoints(CCorrectionItems* items);

    bool m_firstUsage = true;
    int m_upDown = 0;
    int m_leftRight = 0;
    int m_hvRatio = 0;
    int m_intensity = 100;
    QPointer<CKeystoningToolPane> m_toolPane;
};
