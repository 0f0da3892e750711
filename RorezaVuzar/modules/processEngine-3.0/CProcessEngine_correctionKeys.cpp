// The correction key table and the dictionary views.
#include "CEutils.h"
#include "CProcessEngine.h"
#include "utilsDll/logger.h"

#include <ZyxCorrectionEngine/ParameterKeys.h>
#include <ZyxFramework/LuaSerializer.h>

#include <QList>
#include <QPair>

namespace {

typedef QPair<QString, CorrectionTypesMask> CorrectionKey;

// The corrections' flags of the parameters that volume deformation or lens distortion own.
CorrectionTypesMask projectionCorrections(const Zyx::Parameter& parameter)
{
    CorrectionTypesMask mask;
    if (parameter.ownedBy(Zyx::kVolumeCorrection))
        mask |= CorrectionTypes::AnamorphosisCorrectionType;
    if (parameter.ownedBy(Zyx::kLensCorrection))
        mask |= CorrectionTypes::DistortionCorrectionType;
    return mask;
}

// Which correction each key belongs to, as the parameters' declaration tells, in its order; two keys are
// shared by volume deformation and distortion.
QList<CorrectionKey> correctionKeyTable()
{
    QList<CorrectionKey> table;
    for (const Zyx::Parameter* parameter : Zyx::Keys::kParameters) {
        const CorrectionTypesMask mask = projectionCorrections(*parameter);
        if (mask)
            table.append({QString::fromLatin1(parameter->key), mask});
    }
    return table;
}

const QList<CorrectionKey> g_correctionKeyTable = correctionKeyTable();

// No key carries the other correction types; asking for them is a caller's mistake.
void checkMask(const CorrectionTypesMask& mask)
{
    for (auto type : {CorrectionTypes::KeystoningCorrectionType, CorrectionTypes::HorizonCorrectionType,
                      CorrectionTypes::CropCorrectionType})
        ZYX_ASSERT(!mask.testFlag(type));
}

QString luaText(const Zyx::Dictionary& dictionary)
{
    std::string text;
    Zyx::LuaSerializer(0).Write("dictionary", Zyx::Value(removeDefaultPropertiesFromDictionary(dictionary)), text);
    return QString::fromLatin1(text.data(), int(text.size()));
}

} // namespace

Zyx::Dictionary CProcessEngine::removeCorrectionsFromDictionary(const Zyx::Dictionary& dictionary,
                                                                const CorrectionTypesMask& corrections)
{
    checkMask(corrections);
    Zyx::Dictionary result(dictionary);
    for (const CorrectionKey& row : g_correctionKeyTable) {
        if ((corrections & row.second) == row.second)
            result.RemoveValueForKey(ceKey(row.first));
    }
    return result;
}

Zyx::Dictionary CProcessEngine::extractCorrectionsFromDictionary(const Zyx::Dictionary& dictionary,
                                                                 const CorrectionTypesMask& corrections)
{
    checkMask(corrections);
    Zyx::Dictionary result;
    for (const CorrectionKey& row : g_correctionKeyTable) {
        if (corrections & row.second)
            copyPropertyIfPresent(result, dictionary, row.first);
    }
    return result;
}

QString CProcessEngine::getBeforeDictionary()
{
    return luaText(m_initialDictionary);
}

QString CProcessEngine::getAfterDictionary()
{
    return luaText(m_currentDictionary);
}
