/*
 * Lets a test watch how a host and its panels drive a module, with no image work behind it. Logged
 * calls are appended as "<id>: <call>" to one list, so their order can be checked across several
 * modules. A changed value or enabled state goes through pushParameters to the engine, while
 * serialize and deserialize carry the same value together with the base part.
 */
#pragma once
// A correction module for tests and benchmarks: an engine switch and value ("<prefix>Active",
// "<prefix>UpDown"), a call log shared by all test modules, and the usual state map with the base part
// under "baseCorrection".

#include "BaseCorrectionModule.h"
#include "COutsidePanelWidget.h"
#include "stateMapBytes.h"

#include <QGraphicsItemGroup>
#include <QStringList>
#include <QVariantMap>

class CTestCorrectionModule : public CBaseCorrectionModule
{
    Q_OBJECT
public:
    // The list is borrowed and must outlive the module; a null pointer turns logging off. With an
    // empty prefix pushParameters sends nothing to the engine.
    CTestCorrectionModule(const QString& id, int number, QStringList* calls, const QString& parameterPrefix = QString())
        : CBaseCorrectionModule(number)
        , m_id(id)
        , m_parameterPrefix(parameterPrefix)
        , m_calls(calls)
    {
    }

    QString id() override { return m_id; }
    QString moduleDisplayName() const override { return m_id + QStringLiteral(" module"); }
    bool isAvailable() override { return available; }

    // The user changes the correction's value.
    void setValue(int value)
    {
        m_value = value;
        // The value is stored first because pushParameters reads it from m_value. Without a host
        // or an engine it is stored only.
        pushParameters();
    }
    int value() const { return m_value; }

    QByteArray serialize() override
    {
        return stateMapToBytes({{baseStateKey, CBaseCorrectionModule::serialize()}, {QStringLiteral("value"), m_value}});
    }
    void deserialize(const QByteArray& bytes, bool, const QString&) override
    {
        const QVariantMap state = stateMapFromBytes(bytes);
        // State bytes without the base part leave the base as it is.
        if (state.contains(baseStateKey))
            CBaseCorrectionModule::deserialize(state.value(baseStateKey).toByteArray());
        // The current value is the fallback: with m_value 5, a map that has no "value" key leaves
        // 5.
        m_value = state.value(QStringLiteral("value"), m_value).toInt();
        log("restore");
    }
    // The maps are not decoded; two states are equal only when their bytes are identical.
    bool isEqual(const QByteArray& a, const QByteArray& b) override { return a == b; }

    bool setModuleEnabled(bool enabled) override
    {
        // The base switches first, so that pushParameters already reads the new state from
        // isModuleEnabled(). When the base reports no change, nothing is sent.
        const bool changed = CBaseCorrectionModule::setModuleEnabled(enabled);
        if (changed)
            pushParameters();
        return changed;
    }
    void activateSpecificCorrection(const QString& specificId) override
    {
        log("activate " + specificId);
        // The module's group on the after scene is shown here and hidden again by
        // applyCurrentCorrection, so a test can tell from its visibility whether the correction is
        // being edited. Both calls need a host.
        moduleHost()->afterSceneGroup(m_id)->setVisible(true);
    }
    void touchAdditionalControl(const QString& argument) override { log("touch " + argument); }
    void resetModule() override
    {
        log("reset");
        // Going through setValue sends the zero to the engine as well as storing it.
        setValue(0);
    }
    void resetCurrentCorrection() override { log("reset current"); }
    void applyCurrentCorrection(bool*) override
    {
        log("apply");
        moduleHost()->afterSceneGroup(m_id)->setVisible(false);
    }
    void resetForNewImage() override
    {
        log("new image");
        // This override itself leaves m_value alone; the reset is the base's work.
        CBaseCorrectionModule::resetForNewImage();
    }
    QWidget* createToolPaneWidget(QWidget*) override { return nullptr; }
    QWidget* createSettingsWidget(QWidget* parent) override
    {
        // A test can set the factory to get its own panel for this module; otherwise an empty
        // widget owned by the parent is enough.
        return settingsFactory ? settingsFactory(this, parent) : new QWidget(parent);
    }
    void updateToolPane(QLayout*) override {}
    void setSingleMode() override { log("single"); }
    void setSplitedMode() override { log("split"); }

    std::function<QWidget*(CTestCorrectionModule*, QWidget*)> settingsFactory;
    bool available = true;

protected:
    void doInitialize() override { log("initialize"); }

private:
    void log(const QString& call)
    {
        if (m_calls)
            m_calls->append(m_id + ": " + call);
    }
    void pushParameters()
    {
        // The host is tested before it is asked for the engine, so the order of these conditions
        // must stay.
        if (m_parameterPrefix.isEmpty() || !moduleHost() || !moduleHost()->processEngine())
            return;
        setEngineParameter(m_parameterPrefix + QStringLiteral("Active"), isModuleEnabled());
        setEngineParameter(m_parameterPrefix + QStringLiteral("UpDown"), m_value);
    }

    QString m_id;
    QString m_parameterPrefix;
    QStringList* m_calls;
    int m_value = 0;
};
