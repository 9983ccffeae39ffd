#include "widgets/displays/VuMeterPeakDisplay.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
DeclarativeUI::IViewControlled::ParamIds WithHold(DeclarativeUI::IViewControlled::ParamIds inIds,
                                                  std::uint32_t inHoldId)
{
    if (inHoldId != DeclarativeUI::kNoParamId)
        inIds.push_back(inHoldId);
    return inIds;
}

VuMeterPeakDisplay* CreatePeakDisplay(DeclarativeUI::ComponentCreation& ioCreation)
{
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle,
                                                 ioCreation.mBuilder.GetContext());
    if (parameters.mIds.empty())
        BREVONI_THROW("vumeterpeak " + ioCreation.mTitle + ": needs a multi-param list of level parameters");
    const std::uint32_t hold
        = parameters.mId != parameters.mIds.front() ? parameters.mId : DeclarativeUI::kNoParamId;
    int resetTime = VuMeterPeakDisplay::kDefaultResetTimeMs;
    // A reset time of 0 or less would stop the timer it starts, and a clip would stay.
    if (const XMLAttribute* reset = ioCreation.mElement.first_attribute("reset-time"))
        resetTime = std::max(1, std::atoi(reset->value()));
    return new VuMeterPeakDisplay(ioCreation.mTitle, &ioCreation.mBuilder, parameters.mIds, hold, resetTime);
}
} // namespace

void VuMeterPeakDisplay::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("vumeterpeak", [](DeclarativeUI::ComponentCreation& ioCreation) {
        return static_cast<DeclarativeUI::SmartComponent*>(CreatePeakDisplay(ioCreation));
    });
}

std::string VuMeterPeakDisplay::FormatPeak(float inPeak)
{
    if (inPeak == 0.0f)
        return "-inf";
    if (inPeak == 1.0f)
        return "CLIP";
    // Printed without the process locale, which a host may have set to a decimal comma.
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                            20.0 * std::log10(double(inPeak)), std::chars_format::fixed, 1);
    return (error == std::errc() ? std::string(buffer.data(), end) : std::string()) + " dB\n";
}

VuMeterPeakDisplay::VuMeterPeakDisplay(const std::string& inName,
                                       DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                       const ParamIds& inLevelIds, std::uint32_t inHoldId, int inResetTimeMs)
    : SmartComponent(inName), IViewControlled(inGenerator, WithHold(inLevelIds, inHoldId), this),
      mLevelIds(inLevelIds), mHoldId(inHoldId), mResetTimeMs(inResetTimeMs)
{
    // A hold switch already on when the panel opens holds from the first clip.
    if (mHoldId != DeclarativeUI::kNoParamId)
        ParamChanged(mHoldId);
    UpdateText();
}

VuMeterPeakDisplay::~VuMeterPeakDisplay()
{
    stopTimer();
}

bool VuMeterPeakDisplay::IsLevel(std::uint32_t inId) const
{
    return std::find(mLevelIds.begin(), mLevelIds.end(), inId) != mLevelIds.end();
}

void VuMeterPeakDisplay::ParamChanged(std::uint32_t inId)
{
    if (inId == mHoldId)
    {
        mHoldEnabled = GetParameter(inId).GetNormalizedValue() != 0.0f;
        return;
    }
    if (!IsLevel(inId))
        return;
    const float level = GetParameter(inId).GetNormalizedValue();
    if (!(level > mPeak))
        return;
    mPeak = level;
    if (level == 1.0f && mHoldEnabled && !isTimerRunning())
        startTimer(mResetTimeMs);
    UpdateText();
}

void VuMeterPeakDisplay::mouseDoubleClick(const juce::MouseEvent& inEvent)
{
    TakeCurrentLevels();
    SmartComponent::mouseDoubleClick(inEvent);
}

void VuMeterPeakDisplay::OnTimer()
{
    stopTimer();
    TakeCurrentLevels();
}

void VuMeterPeakDisplay::TakeCurrentLevels()
{
    mPeak = 0.0f;
    for (const std::uint32_t id : mLevelIds)
        mPeak = std::max(mPeak, GetParameter(id).GetNormalizedValue());
    UpdateText();
}

void VuMeterPeakDisplay::UpdateText()
{
    SetText(FormatPeak(mPeak));
    repaint();
}
} // namespace Brevoni::JuceBrevoniLib
