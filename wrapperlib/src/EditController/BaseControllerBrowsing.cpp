#include "EditController/BaseController.h"

#include "Params/ParamDescriptor.h"
#include "SoundStore/SoundStoreController.h"
#include "basictools/CLog.h"
#include "basictools/StringTools.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace Brevoni::WrapperLib
{
namespace
{
constexpr unsigned kSelectPresetTimeoutRow = 2;
constexpr unsigned kBrowsePresetRow = 3;
constexpr unsigned kValidatePresetRow = 4;
constexpr unsigned kBrowseFilterRow = 5;
constexpr unsigned kValidateFilterRow = 6;
constexpr unsigned kMidiControllerRow = 2;
constexpr unsigned kMidiControllerNameRow = 3;
constexpr unsigned kHardwareFilterDisplayRow = 6;

constexpr const char* kGenericController = "Generic MIDI Controller";
// The standalone application's request to take a MIDI device.
constexpr int kMidiDeviceRequest = 1;
constexpr int kNbHardwareFilterSteps = 128;

// Encoders of the generic description send absolute values: a step is the direction
// from the last value each parameter got, shared by every instance of the module.
std::map<int32_t, float>& LastEncoderValues()
{
    static std::map<int32_t, float> sValues;
    return sValues;
}

int32_t StepAroundCentre(float inValue)
{
    return std::clamp(static_cast<int32_t>(std::lround(inValue * 127.0f)) - 64, -1, 1);
}

bool IsRelativeMove(float inValue)
{
    return inValue != BaseController::kRelativeEncoderCentre && inValue != 0.0f;
}
} // namespace

// ---------------------------------------------------------------- encoders

int32_t BaseController::DecodeRelativeStep(int32_t inParamId, float inValue)
{
    if (mOutputMidi.GetCurrentControllerName() == kGenericController)
    {
        auto [entry, added] = LastEncoderValues().try_emplace(inParamId, inValue);
        if (added)
            return 0;
        const float previous = entry->second;
        entry->second = inValue;
        if (inValue != previous)
            return inValue > previous ? 1 : -1;
        return inValue > 0.5f ? 1 : -1;
    }
    if (!IsRelativeMove(inValue))
        return 0;
    const int32_t step = StepAroundCentre(inValue);
    PostParamMessage(kMessageSetAndNotify, kSourceInternal, static_cast<uint32_t>(inParamId),
                     ParamValue(kRelativeEncoderCentre));
    return step;
}

void BaseController::RedirectBrowseId(int32_t& ioParamId)
{
    const bool filters = GetBrowser().IsBrowsingFilters();
    const auto swap = [&ioParamId, this](unsigned inFrom, unsigned inTo)
    {
        if (ioParamId == BrowsingId(inFrom))
            ioParamId = BrowsingId(inTo);
    };
    if (filters)
    {
        swap(kBrowsePresetRow, kBrowseFilterRow);
        swap(kValidatePresetRow, kValidateFilterRow);
    }
    else
    {
        swap(kBrowseFilterRow, kBrowsePresetRow);
        swap(kValidateFilterRow, kValidatePresetRow);
    }
}

// ---------------------------------------------------------------- browsing rows

void BaseController::SelectPresetAfterTimeout(const ReservedChange& inChange)
{
    if (!IsRelativeMove(inChange.mValue))
        return;
    GetBrowser().SelectPresetWithDelay(StepAroundCentre(inChange.mValue), false);
    PostParamMessage(kMessageSetAndNotify, kSourceInternal, static_cast<uint32_t>(inChange.mId),
                     ParamValue(kRelativeEncoderCentre));
}

void BaseController::BrowsePresets(const ReservedChange& inChange)
{
    const int32_t step = DecodeRelativeStep(inChange.mId, inChange.mValue);
    if (step == 0)
        return;
    JuceBrevoniLib::IPresetBrowserController& browser = GetBrowser();
    const auto [first, second] = browser.BrowseResults(step);
    if (!first.empty() && !second.empty())
        ShowOnDisplay(browser.GetHardwareStepText(first, second));
}

void BaseController::ValidatePreset(const ReservedChange& inChange)
{
    JuceBrevoniLib::IPresetBrowserController& browser = GetBrowser();
    if (inChange.mValue >= 0.5f)
        browser.LoadSelectedPreset();
    else
        ShowOnDisplay(browser.GetHardwareBrowseText(browser.GetHotswapSlot()));
}

void BaseController::BrowseFilters(const ReservedChange& inChange)
{
    const int32_t step = DecodeRelativeStep(inChange.mId, inChange.mValue);
    if (step == 0)
        return;
    const JuceBrevoniLib::BrowseInfo entry = GetBrowser().StepBrowseEntry(step);
    if (!entry.mValue.empty())
        ShowOnDisplay(entry.ToDisplayText());
}

void BaseController::ValidateFilter(const ReservedChange& inChange)
{
    const JuceBrevoniLib::BrowseInfo entry = GetBrowser().ActivateBrowseEntry(inChange.mValue >= 0.5f);
    if (!entry.mValue.empty())
        ShowOnDisplay(entry.ToDisplayText());
}

void BaseController::SelectMultiFilter(const ReservedChange& inChange)
{
    GetBrowser().SetFilterMode(inChange.mValue >= 0.5f ? 4 : 0);
}

// Buttons send odd steps when pressed and even ones when released; pressing the
// button of the filter shown deselects it.
void BaseController::SelectHardwareFilter(const ReservedChange& inChange)
{
    const int step = NormalizedToDiscreteIndex(inChange.mValue, kNbHardwareFilterSteps);
    if (step % 2 == 0)
        return;
    JuceBrevoniLib::IPresetBrowserController& browser = GetBrowser();
    int position = step / 2 + 1;
    const int32_t display = HardwareId(kHardwareFilterDisplayRow);
    const int shown = display == kNoParamId ? 0 : NormalizedToDiscreteIndex(GetFloatValue(display), ItemCount(display));
    if (!browser.IsLiveMode() && shown != 0 && position == shown)
        position = 0;
    if (browser.SelectQuickCategory(position))
        SetIndexParamFromPosition(false, static_cast<float>(position));
}

void BaseController::SelectPreviousPreset(const ReservedChange& inChange)
{
    JuceBrevoniLib::IPresetBrowserController& browser = GetBrowser();
    browser.PreviousPreset(inChange.mValue > 0.0f, !IsSecondGenerationController(*this));
    ShowPresetAfterStep(browser);
}

void BaseController::SelectNextPreset(const ReservedChange& inChange)
{
    JuceBrevoniLib::IPresetBrowserController& browser = GetBrowser();
    browser.NextPreset(inChange.mValue > 0.0f, !IsSecondGenerationController(*this));
    ShowPresetAfterStep(browser);
}

// While the store shows, the buttons step through its previews, which neither the
// playlist position nor the display follow.
void BaseController::ShowPresetAfterStep(JuceBrevoniLib::IPresetBrowserController& inBrowser)
{
    if (const auto* store = dynamic_cast<const JuceBrevoniLib::SoundStoreController*>(&inBrowser);
        store != nullptr && store->GetStoreView() != nullptr && store->IsStoreOpened())
        return;
    if (inBrowser.IsLiveMode())
        SetIndexParamFromPosition(
            false, static_cast<float>(inBrowser.GetPlaylistController().GetCurrentPresetIdxInPlaylist() + 1));
    else
        ShowOnDisplay(inBrowser.GetHardwareDisplayText());
}

void BaseController::SelectHardwareTab(const ReservedChange& inChange)
{
    GetBrowser().SetHardwareButtonState(inChange.mOffset, inChange.mValue > 0.0f);
}

void BaseController::ClearFilters(const ReservedChange& inChange)
{
    if (inChange.mValue >= 0.5f)
        GetBrowser().ClearAllFilters(true);
}

void BaseController::ActivateFilterPreset(const ReservedChange& inChange)
{
    if (inChange.mValue < 0.5f)
        return;
    JuceBrevoniLib::IPresetBrowserController& browser = GetBrowser();
    const auto [title, value] = browser.EnterPresetBrowsing();
    if (!title.empty())
        ShowOnDisplay(OutputHWDisplay::FormatValueText(browser.GetHardwareHeader(title), value));
}

void BaseController::ActivateFilterCategory(const ReservedChange& inChange)
{
    if (inChange.mValue < 0.5f)
        return;
    const JuceBrevoniLib::BrowseInfo entry = GetBrowser().EnterFilterBrowsing();
    if (!entry.mValue.empty())
        ShowOnDisplay(entry.ToDisplayText());
}

void BaseController::ShowPresetLoadingText(const ReservedChange& inChange)
{
    if (inChange.mValue != 0.0f)
        return;
    JuceBrevoniLib::IPresetBrowserController& browser = GetBrowser();
    ShowOnDisplay(browser.GetHardwareBrowseText(browser.GetHotswapSlot()));
}

void BaseController::SendValuesToController(const ReservedChange& inChange)
{
    if (inChange.mValue >= 0.5f)
        mOutputMidi.SendAllCurrentValues();
}

// ---------------------------------------------------------------- controller selection

void BaseController::SelectHardwareController(const ReservedChange& inChange)
{
    const std::vector<std::string>& items =
        mParamDescProxy.GetDescriptorFromParamId(static_cast<uint32_t>(inChange.mId)).mItemNames;
    if (items.empty())
        return;
    const std::string& name =
        items[static_cast<size_t>(NormalizedToDiscreteIndex(inChange.mValue, static_cast<int>(items.size())))];
    SetCurrentControllerMIDIConfig(name);
    mOutputMidi.SelectController(mOutputMidi.FindController(name), -1);
    BaseParameter& nameParam = GetReservedInternalParam(kMidiControllerNameRow, 0);
    const auto size = static_cast<size_t>(
        mParamDescProxy.GetDescriptorFromParamId(nameParam.GetId()).mDefaultValue.GetDataSize());
    std::vector<char> bytes(size, '\0');
    std::memcpy(bytes.data(), name.data(), std::min(size, name.size()));
    SetInternalValue(static_cast<int32_t>(nameParam.GetId()), static_cast<int32_t>(size), bytes.data(), inChange.mSource);
    if (inChange.mSource != kSourceHost)
        OfferControllerDeviceToStandalone();
}

void BaseController::OfferControllerDeviceToStandalone()
{
    const std::string device = mOutputMidi.GetCurrentControllerDesc();
    if (!device.empty())
        OpenAudioSettings(kMidiDeviceRequest, device);
}

void BaseController::SetHost(IStandaloneHostListener* inHost)
{
    StandaloneHostNotifier::SetHost(inHost);
    OfferControllerDeviceToStandalone();
}

void BaseController::OnStandaloneMidiDevice(int32_t inFlag, const char* inDeviceName)
{
    if (inFlag != 0 || inDeviceName == nullptr || *inDeviceName == '\0')
        return;
    const std::string device = inDeviceName;
    for (const MidiControllerDesc& desc : mOutputMidi.GetControllers())
    {
        const auto found = std::find(desc.mMidiOutputNames.begin(), desc.mMidiOutputNames.end(), device);
        if (found == desc.mMidiOutputNames.end())
            continue;
        const auto position = static_cast<int32_t>(found - desc.mMidiOutputNames.begin());
        if (desc.mName == mOutputMidi.GetCurrentControllerName() && desc.mMatchedNameIndex == position)
            return;
        const std::string name = desc.mName;
        mOutputMidi.SelectController(mOutputMidi.FindController(name), position);
        const int32_t choice = HardwareId(kMidiControllerRow);
        if (choice == kNoParamId)
            return;
        const std::string& current = mOutputMidi.GetCurrentControllerName();
        const std::vector<std::string>& items =
            mParamDescProxy.GetDescriptorFromParamId(static_cast<uint32_t>(choice)).mItemNames;
        const auto item = std::find(items.begin(), items.end(), current);
        if (!current.empty() && item == items.end())
            return;
        float value = -0.0f;
        if (!current.empty())
            value = items.size() > 1 ? static_cast<float>(item - items.begin()) / static_cast<float>(items.size() - 1)
                                     : 0.0f;
        PostParamMessage(kMessageSetAndNotify, kSourceHost, static_cast<uint32_t>(choice), ParamValue(value));
        return;
    }
}
} // namespace Brevoni::WrapperLib
