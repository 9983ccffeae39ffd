#include "actions/UnisonPolyConstrainer.h"

#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"

#include <algorithm>
#include <cstdlib>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
std::string Prefix(const std::string& inTitle)
{
    return "[UnisonPolyConstrainer] " + inTitle;
}

const DeclarativeUI::IViewControlled::ParamIds& CheckedIds(const DeclarativeUI::IViewControlled::ParamIds& inIds,
                                                           const std::string& inTitle)
{
    if (inIds.size() < 3)
        BREVONI_THROW(Prefix(inTitle) + " : expected the voice mode, unison voices and polyphony parameters");
    return inIds;
}
} // namespace

void UnisonPolyConstrainer::RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry)
{
    ioRegistry.Register("unisonpolyconstrainer",
                        [](DeclarativeUI::ActionCreation& inCreation)
                        {
                            return static_cast<DeclarativeUI::ISmartComponentListener*>(
                                Create(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder).release());
                        });
}

std::unique_ptr<UnisonPolyConstrainer> UnisonPolyConstrainer::Create(XMLNode& inElement, const std::string& inTitle,
                                                                     DeclarativeUI::UIBuilder& ioBuilder)
{
    UIBuildContext& context = ioBuilder.GetContext();
    Settings settings;
    if (const XMLAttribute* invert = inElement.first_attribute("invert-poly-mode"))
        settings.mInvertPolyMode = GetBoolAttributeWithConstants(invert, inTitle, context.mNumericConstants);
    if (const XMLAttribute* maximum = inElement.first_attribute("max-unison-voices"))
        settings.mMaxUnisonVoices = std::atoi(maximum->value());
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(inElement, inTitle, context);
    return std::make_unique<UnisonPolyConstrainer>(inTitle, &ioBuilder, parameters.mIds, settings);
}

UnisonPolyConstrainer::UnisonPolyConstrainer(const std::string& inTitle,
                                             DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                             const ParamIds& inIds, Settings inSettings)
    : ISmartComponentListener(inTitle)
    , IViewControlled(inGenerator, CheckedIds(inIds, inTitle), nullptr)
    , mModeId(inIds[0])
    , mUnisonId(inIds[1])
    , mPolyphonyId(inIds[2])
    , mSettings(inSettings)
{
    CheckCountParameter(mUnisonId, inTitle);
    CheckCountParameter(mPolyphonyId, inTitle);
    RegisterSignal("DisableItem", &mDisableItem);
}

// A value index past the table would stand for no voice count at all.
void UnisonPolyConstrainer::CheckCountParameter(std::uint32_t inId, const std::string& inTitle)
{
    if (GetItemCount(inId) > std::int32_t(kVoiceCounts.size()))
        BREVONI_THROW(Prefix(inTitle) + " : the parameter " + GetDescriptorName(inId) + " has more than "
                      + std::to_string(kVoiceCounts.size()) + " values");
}

std::int32_t UnisonPolyConstrainer::VoiceCountOf(std::uint32_t inId)
{
    const std::int32_t index = GetParameter(inId).GetDiscreteIndex();
    return kVoiceCounts[std::size_t(std::clamp<std::int32_t>(index, 0, std::int32_t(kVoiceCounts.size()) - 1))];
}

void UnisonPolyConstrainer::ParamChanged(std::uint32_t inId)
{
    if (inId == mModeId)
        ModeChanged();
    else if (inId == mUnisonId)
        UnisonChanged();
    else if (inId == mPolyphonyId)
        PolyphonyChanged();
}

void UnisonPolyConstrainer::ModeChanged()
{
    const float mode = GetNormalizedValue(mModeId);
    mPolyMode = mSettings.mInvertPolyMode ? mode < 0.5f : mode > 0.0f;
    ApplyPolyLimit();
}

void UnisonPolyConstrainer::UnisonChanged()
{
    mUnisonVoices = VoiceCountOf(mUnisonId);
    if (mUnisonVoices > mSettings.mMaxUnisonVoices)
    {
        mUnisonVoices = mSettings.mMaxUnisonVoices;
        SetNormalizedValue(mUnisonId, mSettings.mMaxUnisonVoices == 1 ? 0.0f : 1.0f, false);
    }
    if (mPolyMode)
        ApplyPolyLimit();
}

void UnisonPolyConstrainer::PolyphonyChanged()
{
    mPolyphony = VoiceCountOf(mPolyphonyId);
    if (mPolyMode && mUnisonVoices * mPolyphony > kMaxVoices)
        ApplyPolyLimit();
}

void UnisonPolyConstrainer::ApplyPolyLimit()
{
    const auto limit = std::int32_t(float(kMaxVoices) / float(std::max(mUnisonVoices, 1)));
    std::size_t allowedIndex = kVoiceCounts.size() - 1;
    std::int32_t allowed = limit;
    for (std::size_t index = 0; index + 1 < kVoiceCounts.size(); ++index)
        if (kVoiceCounts[index] <= limit && limit < kVoiceCounts[index + 1])
        {
            allowedIndex = index;
            allowed = kVoiceCounts[index];
            break;
        }
    if (allowed < mPolyphony)
    {
        mPolyphony = allowed;
        SetNormalizedValue(mPolyphonyId, float(allowedIndex) / float(kVoiceCounts.size() - 1), false);
    }
    for (std::size_t choice = 0; choice < kVoiceCounts.size(); ++choice)
        mDisableItem(int(choice), choice > allowedIndex ? 1 : 0);
}
} // namespace Brevoni::JuceBrevoniLib
