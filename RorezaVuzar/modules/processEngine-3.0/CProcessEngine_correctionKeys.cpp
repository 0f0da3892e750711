// The correction key table and the dictionary views.
#include "CEutils.h"
#include "CProcessEngine.h"
#include "utilsDll/logger.h"

#include <ZyxFramework/LuaSerializer.h>

#include <QList>
#include <QPair>

namespace {

typedef QPair<QString, CorrectionTypesMask> CorrectionKey;

const CorrectionTypesMask kAnamorphosis(CorrectionTypes::AnamorphosisCorrectionType);
const CorrectionTypesMask kDistortion(CorrectionTypes::DistortionCorrectionType);

// Which correction each key belongs to; two keys are shared by volume deformation and distortion.
const QList<CorrectionKey> g_correctionKeyTable = {
    {QStringLiteral("AnamorphosisActive"), kAnamorphosis},
    {QStringLiteral("AnamorphosisType"), kAnamorphosis},
    {QStringLiteral("AnamorphosisHorizontal"), kAnamorphosis},
    {QStringLiteral("AnamorphosisVertical"), kAnamorphosis},
    {QStringLiteral("AnamorphosisRadial"), kAnamorphosis},
    {QStringLiteral("DistortionKeepRatio"), kAnamorphosis | kDistortion},
    {QStringLiteral("DistortionAnamorphosisKeepEntireImage"), kAnamorphosis | kDistortion},
    {QStringLiteral("DistortionActive"), kDistortion},
    {QStringLiteral("DistortionType"), kDistortion},
    {QStringLiteral("DistortionIntensity"), kDistortion},
};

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
