#pragma once
// The crop correction: the interactive crop rectangle on the result view with its mask and size label,
// the automatic and manual crop types, the aspect ratio and the constrain-to-image rule, all turned
// into the engine's "Crop..." parameters.

#include "BaseCorrectionModule.h"
#include "CropGeometry.h"

#include <QByteArray>
#include <QPointF>
#include <QPointer>
#include <QVariant>

class CCropGraphicsRect;
class CCropOverlayRect;
class CCropSizeLabel;
class CCropToolPane;
class IProcessEngine;

// The two crop types and the two constrain commands; all four are commands of touchAdditionalControl.
static const QString g_cropTypeManual = QStringLiteral("manualCrop");
static const QString g_cropTypeAuto = QStringLiteral("autoCrop");
static const QString g_cropConstrainToImage = QStringLiteral("constrainToImage");
static const QString g_cropFreeToImage = QStringLiteral("freeToImage");

class CCropCorrection : public CBaseCorrectionModule
{
    Q_OBJECT
public:
    // The crop rectangle as fractions of the displayed (corrected) image.
    struct NormalizedCropRect {
        double left = 0;
        double top = 0;
        double right = 1;
        double bottom = 1;

        NormalizedCropRect() = default;
        NormalizedCropRect(double l, double t, double r, double b) : left(l), top(t), right(r), bottom(b) {}
        // The 32-byte stream form: four big-endian doubles; missing bytes read as 0.
        explicit NormalizedCropRect(const QVariant& variant);
        operator QVariant() const;
        bool operator==(const NormalizedCropRect& o) const
        {
            return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
        }
    };

    explicit CCropCorrection(int moduleNumber);

    QByteArray serialize() override;
    void deserialize(const QByteArray& bytes, bool delayed, const QString& unused) override;
    bool isEqual(const QByteArray& first, const QByteArray& second) override;
    QString id() override;
    QWidget* createToolPaneWidget(QWidget* parent) override;
    bool setModuleEnabled(bool enabled) override;
    void activateSpecificCorrection(const QString& specificId) override;
    void resetModule() override;
    void resetCurrentCorrection() override;
    void applyCurrentCorrection(bool* applied) override;
    QWidget* createSettingsWidget(QWidget* parent) override;
    QString moduleDisplayName() const override;
    void resetForNewImage() override;
    void touchAdditionalControl(const QString& command) override;

    QString cropTypeId() const;
    bool isConstrainToImage() const { return m_constrainToImage; }
    bool isRatioPreserve() const { return m_ratioIsPreserve; }
    bool isRatioSent() const { return m_ratioSent; }
    // "CropRatio" of the engine's last input parameters; 0 when there is none.
    double currentCropRatio() const;
    // A palette choice: 0 "Preserve", -1 "Unconstrained", otherwise a landscape preset or custom ratio.
    void applyRatioChoice(double ratio);
    void applyRatioText(const QString& text);
    // A corner drag turned the rectangle: the engine's ratio becomes its inverse.
    void invertCropRatio();
    void showCropSizeLabel();
    NormalizedCropRect normalizedCropRect() const;
    void setCropRectSilently(const NormalizedCropRect& rect);
    NormalizedCropRect autoCropRect() const;
    ICorrectionModuleHost* host() const { return moduleHost(); }

    CCropGraphicsRect* graphicsRect() const { return m_cropGraphicsRect; }
    CCropOverlayRect* overlay() const { return m_overlayRect; }
    CCropSizeLabel* sizeLabel() const { return m_cropSizeLabel; }

signals:
    void cropShowGridChanged(bool show);
    void resetModuleUI();

public slots:
    void onCropRectMoved();
    void setShowGrid(bool show);
    void setRatio(qreal ratio);
    void transformOutParamsChanged();
    void updateParametersInCE();
    void onUpdateCropSizeLabelUnits();

protected:
    void doInitialize() override;

private:
    IProcessEngine* engine() const;
    void setCropTypeAuto(bool automatic);
    void restoreSceneState(const QByteArray& bytes);
    void placeRectSilently(const NormalizedCropRect& rect);
    // The manual rectangle as the engine keeps it, while it is the one the user last applied.
    bool keptManualCropRect(NormalizedCropRect* kept) const;

    bool m_ignoreCropRectMoving = false;
    bool m_cropTypeIsAuto = true;
    bool m_settingsRestorePending = false;
    QPointF m_delta;
    CCropGraphicsRect* m_cropGraphicsRect = nullptr;
    NormalizedCropRect m_lastUsedManualCropRect;
    NormalizedCropRect m_lastUsedAutoCropRect;
    bool m_lastUsedManualCropRectIsInitialized = false;
    CCropOverlayRect* m_overlayRect = nullptr;
    CCropSizeLabel* m_cropSizeLabel = nullptr;
    bool m_hasPendingSceneState = false;
    QByteArray m_pendingSceneState;
    QPointer<CCropToolPane> m_toolPane;
    bool m_constrainToImage = false;
    bool m_ratioIsPreserve = false;
    bool m_ratioSent = false;
    // The user has placed the rectangle (a drag, a key, a ratio, a script) since the crop was last applied.
    bool m_rectPlacedSinceApply = false;
};

Q_DECLARE_METATYPE(CCropCorrection::NormalizedCropRect)
