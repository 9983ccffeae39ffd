#include "MidiAssignment/OutputHWDisplay.h"

#include "Params/BaseParameter.h"
#include "Params/IParamManager.h"
#include "Params/InstrumentParamDescProxy.h"
#include "Params/InstrumentTable.h"
#include "Params/MappingAudioSnapshot.h"
#include "Params/ParamMappingMgr.h"
#include "Params/IParametersModifier.h"
#include "Preset/IPresetManager.h"
#include "basictools/StringTools.h"

#include <algorithm>
#include <stdexcept>

namespace Brevoni::WrapperLib
{
namespace
{
constexpr unsigned kHardwareDisplayRow = 4;
constexpr const char* kUnassigned = "Unassigned";
} // namespace

OutputHWDisplay::OutputHWDisplay(IParamManager& ioParams, ParamMappingMgr* inMappings, JuceBrevoniLib::IPresetManager* inPresetManager)
    : mParams(ioParams)
    , mMappings(inMappings)
    , mPresetManager(inPresetManager)
{
}

OutputHWDisplay::~OutputHWDisplay()
{
    stopTimer(kBrowserTimer);
    stopTimer(kValueTimer);
}

void OutputHWDisplay::DisplayText(const std::string& inText)
{
    IParametersModifier& modifier = mParams.GetParametersModifier();
    int32_t id = IParametersModifier::kNoParamId;
    if (!modifier.GetHardwareParamId(kHardwareDisplayRow, &id, 0) || id == IParametersModifier::kNoParamId)
        return;
    const auto size = static_cast<size_t>(
        modifier.mParamDescProxy.GetDescriptorFromParamId(static_cast<uint32_t>(id)).mDefaultValue.GetDataSize());
    const std::string text = inText.substr(0, std::min(inText.size(), size));
    ParamValue value;
    value.SetData(text.data(), text.size());
    mParams.PostParamMessage(IParamManager::kMessageSetAndNotify, kSourceInternal, static_cast<uint32_t>(id), value);
}

bool OutputHWDisplay::FollowMappings(int32_t& ioParamId, std::string& outName)
{
    const InstrumentParamDescProxy& descriptors = mParams.GetParametersModifier().mParamDescProxy;
    for (int depth = 0; depth < MappingAudioSnapshot::kMaxChainDepth; ++depth)
    {
        const ParamDescriptor& descriptor = descriptors.GetDescriptorFromParamId(static_cast<uint32_t>(ioParamId));
        if (!descriptor.mMappable || descriptor.mNbMapping != 1)
            return true;
        if (mMappings == nullptr)
            return false;
        outName = mMappings->GetMappedDisplayName(ioParamId, true);
        int32_t target = ParamMappingMgr::kNoParam;
        if (mMappings->GetCurrentSlot() >= ParamMappingMgr::kNbSlots ||
            !mMappings->GetMappedTargetOf(ioParamId, target, 0))
            return false;
        ioParamId = target;
    }
    return false;
}

std::string OutputHWDisplay::ValueString(int32_t inParamId, float inNormalized) const
{
    const ParamDescriptor& descriptor =
        mParams.GetParametersModifier().mParamDescProxy.GetDescriptorFromParamId(static_cast<uint32_t>(inParamId));
    if (descriptor.mIsDiscrete)
    {
        const auto count = static_cast<int>(descriptor.mItemNames.size());
        if (count == 0)
            return {};
        return descriptor.mItemNames[static_cast<size_t>(NormalizedToDiscreteIndex(inNormalized, count))];
    }
    const float plain = descriptor.mMapping.NormalizedToPlain(inNormalized);
    return FloatToStringWithPrecision(plain, descriptor.mMapping.GetPrecision()) + " " + descriptor.mUnit;
}

void OutputHWDisplay::DisplayParameterValue(int32_t inParamId, float inNormalized)
{
    std::string name;
    int32_t id = inParamId;
    if (!FollowMappings(id, name))
    {
        mValueText = kUnassigned;
        RestartTimers();
        return;
    }
    const ParamDescriptor& descriptor =
        mParams.GetParametersModifier().mParamDescProxy.GetDescriptorFromParamId(static_cast<uint32_t>(id));
    if (!descriptor.IsAutomatable())
        return;
    if (name.empty())
    {
        try
        {
            name = mParams.GetParamInterface(static_cast<uint32_t>(id)).GetName();
        }
        catch (const std::out_of_range&)
        {
            name = descriptor.mName;
        }
    }
    const std::string value = ValueString(id, inNormalized);
    mOneLineText = name + " ";
    mValueText = (name + ":\n").substr(0, kLineLength);
    if (value.empty())
        return;
    mValueText += value.substr(0, kLineLength);
    mOneLineText += value;
    RestartTimers();
}

std::string OutputHWDisplay::FormatValueText(const std::string& inTitle, const std::string& inValue)
{
    const std::string title = inTitle.size() < kLineLength - 1 ? inTitle + ":" : inTitle.substr(0, kLineLength);
    const std::string value = inValue.size() <= kLineLength - 2 ? inValue : inValue.substr(0, kLineLength - 1);
    return title + "\n " + value;
}

void OutputHWDisplay::RestartTimers()
{
    // A burst of changes shows its last text 100 ms after its first one.
    if (!isTimerRunning(kValueTimer))
        startTimer(kValueTimer, kValueDelayMs);
    stopTimer(kBrowserTimer);
    if (InstrumentTable::GetCurrentInstrumentIndex() == InstrumentTable::kPresetPlayerIndex)
        startTimer(kBrowserTimer, kBrowserDelayMs);
}

void OutputHWDisplay::timerCallback(int inTimerId)
{
    stopTimer(inTimerId);
    if (inTimerId == kValueTimer)
        DisplayText(mValueText);
    else if (inTimerId == kBrowserTimer)
        ShowBrowserText();
}

void OutputHWDisplay::ShowBrowserText()
{
    if (mPresetManager == nullptr || !mPresetManager->HasPresetBrowserController())
        return;
    JuceBrevoniLib::IPresetBrowserController& browser = mPresetManager->GetPresetBrowserController();
    DisplayText(browser.IsCurrentPresetShown() ? browser.GetHardwareDisplayText()
                                               : browser.GetHardwareBrowseText(browser.GetBrowsePosition()));
}
} // namespace Brevoni::WrapperLib
