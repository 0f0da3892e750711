#pragma once
// The horizon correction: the picture is turned by an angle that the palette's slider sets directly
// or that a level line, laid along something that should be horizontal or vertical, measures. The
// angle goes to the engine's keystoning correction; the line lives on both scenes and is levelled
// again on the corrected picture after each change.

#include "BaseKeystoningCorrection.h"

#include <QColor>
#include <QMap>
#include <QRectF>
#include <QVariant>

#include <limits>

class CHorizonCorrectionItems;

class CHorizonCorrection : public CBaseKeystoningCorrection
{
    Q_OBJECT
public:
    enum CorrectionMode { NoCorrection = 0, HorizontalLevel = 1, VerticalLevel = 2 };

    CHorizonCorrection(CBaseCorrectionGlobalData* data, int moduleIndex);

    QString id() override { return QStringLiteral("Horizon"); }
    bool setModuleEnabled(bool enabled) override;
    void activateSpecificCorrection(const QString& identifier) override;
    void resetModule() override;
    void resetCurrentCorrection() override;
    void applyCurrentCorrection(bool* applied) override;
    QWidget* createSettingsWidget(QWidget* parent) override;
    QString moduleDisplayName() const override;
    void resetForNewImage() override;
    void setItemsFromMappedItems(CCorrectionItems* source, CCorrectionItems* destination, int mode) override;
    void setItemsFromTransformedItems(CCorrectionItems* source, CCorrectionItems* destination,
                                      const QTransform& transform) override;
    void onSceneItemMoved(const CRectangleNode* node, const CEdge* edge, bool commandHeld) override;
    void perspectiveChanged() override;
    void touchAdditionalControl(const QString& control) override;

    double rotationAngle() const { return m_rotationAngle; }
    double intermediateRotationAngle() const { return m_intermediateRotationAngle; }
    QString correctionModeName() const;
    CHorizonCorrectionItems* beforeLevelItems() const;
    CHorizonCorrectionItems* afterLevelItems() const;

    double computeRotationAngle(const CCorrectionItems* items, bool scaled, bool* ok = nullptr) const;
    void updateRotationAngle(double angle, bool apply);
    void rotateItems(CCorrectionItems* items, double centreX, double centreY, double angle);
    bool sendParametersToEngine() override;

signals:
    void onRotationAngleWasChanged(double degrees);

public slots:
    void setRotationAngle(double degrees);

private slots:
    void applyManuallyPartially(bool apply);
    void applyManuallyPartially() override;
    void transformOutParamsChanged();
    // Takes an angle the engine now holds that the module did not send (a script's), while it is on.
    void followEngine();

protected:
    // Also follows the engine's parameters, whoever sets them.
    void doInitialize() override;
    CBaseKeystoningToolPane* newToolPane(QWidget* parent) override;
    QPixmap toolPaneIcon() const override;
    void serializeOwnState(QVariantMap& state) override;
    void restoreOwnState(const QVariantMap& state) override;

private:
    void switchTool(int tool);
    void activateTool(int tool);
    void resetLevelLine(int mode);
    void placeDefaultPoints(CHorizonCorrectionItems* items, int mode);
    // The rectangle the set's level line is laid in: the picture as the engine maps it now for the
    // corrected picture's set, the scene's own for the other; empty before the set is built.
    QRectF levelLineBounds(const CCorrectionItems* items) const;
    // Moves the destination's handles to the mapped points, the level line kept inside its bounds and
    // its scene.
    void placeLevelLine(QVector<QPointF> points, CCorrectionItems* destination);
    // Adds the tilt that the level line still shows on the corrected picture to the angle, when the
    // tilt reaches the threshold in degrees.
    void levelLineOnCorrectedPicture(double threshold);
    // A line measured on the corrected picture that Preview, Apply or Command has not sent yet.
    bool hasUnsentAngle() const { return m_intermediateRotationAngle != m_rotationAngle; }
    void clearChangedFlags();
    // The angle set from the palette or from outside: the level line is laid again on the result, as for
    // any angle the line did not measure.
    void takeAngle(double degrees);

    double m_rotationAngle = 0.0;
    double m_intermediateRotationAngle = 0.0;
    bool m_relayoutTool = false;
    bool m_resetTool = false;
    // The angle as the engine last told it, NaN before it has: what changed since then was set anew.
    double m_engineAngle = std::numeric_limits<double>::quiet_NaN();
};
