/*
 * Gives correction modules their common base: an on/off switch that can be saved, and setters that
 * pass parameters to the host's engine by value type. The setters use the stored host without a
 * check, so initialize must run first. State changes announced by the host are sent on as the
 * module's own signal.
 */
#include "BaseCorrectionModule.h"

#include "COutsidePanelWidget.h"
#include "IProcessEngine.h"

#include <QDataStream>

const QString CBaseCorrectionModule::baseStateKey = QStringLiteral("baseCorrection");

CBaseCorrectionModule::CBaseCorrectionModule(int moduleNumber)
    : m_moduleNumber(moduleNumber)
{
}

void CBaseCorrectionModule::initialize(ICorrectionModuleHost* host)
{
    m_host = host;
    // Runs after the host is stored, so a subclass can already set engine parameters here.
    doInitialize();
    connect(host->object(), SIGNAL(correctionOrModuleStateIsChanged()), this,
            SIGNAL(correctionOrModuleStateIsChanged()));
}

// The engine takes every number as a float.
void CBaseCorrectionModule::setEngineParameter(const QString& key, int value)
{
    m_host->processEngine()->onCEPropertyFloatChanged(key, float(value));
}

void CBaseCorrectionModule::setEngineParameter(const QString& key, double value)
{
    m_host->processEngine()->onCEPropertyFloatChanged(key, float(value));
}

void CBaseCorrectionModule::setEngineParameter(const QString& key, const QString& value)
{
    m_host->processEngine()->onCEPropertyStringChanged(key, value);
}

// A plain string literal passed as the value lands here, because C++ prefers pointer to bool over
// building a QString; wrap texts in QString.
void CBaseCorrectionModule::setEngineParameter(const QString& key, bool value)
{
    m_host->processEngine()->onCEPropertyBoolChanged(key, value);
}

QByteArray CBaseCorrectionModule::serialize()
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The fixed stream version must equal the one in deserialize, or saved states may become
    // unreadable.
    out.setVersion(QDataStream::Qt_4_8);
    out << m_enabled;
    return bytes;
}

void CBaseCorrectionModule::deserialize(const QByteArray& bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_4_8);
    bool enabled = false;
    in >> enabled;
    // Damaged bytes leave the switch as it is.
    if (in.status() == QDataStream::Ok)
        m_enabled = enabled;
}

COutsidePanelWidget* CBaseCorrectionModule::createOutsidePanelWidget(QWidget* parent)
{
    return new COutsidePanelWidget(parent);
}

bool CBaseCorrectionModule::setModuleEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return false;
    m_enabled = enabled;
    return true;
}

void CBaseCorrectionModule::resetForNewImage()
{
    emit resetForNewImageSignal();
}
