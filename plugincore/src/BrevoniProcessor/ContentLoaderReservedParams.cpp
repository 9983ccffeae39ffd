// The parameters every instrument has whatever its description says, and the check
// of the internal parameters the description itself must declare first.
#include "BrevoniProcessor/ContentLoader.h"

#include "Params/InstrumentParamDesc.h"
#include "Params/ParamIds.h"
#include "Params/ProcessorDescriptors.h"
#include "basictools/CException.h"
#include "basictools/CLog.h"

#include <array>

namespace Brevoni::WrapperLib
{
using Flag = ParamDescriptor::StorageFlag;

namespace
{
constexpr const char* kChannel = "description";
constexpr int32_t kVstMidiCCHelper = 16;
constexpr uint32_t kNbProgramChangeItems = 128;
constexpr size_t kHardwareNameBytes = 32;
constexpr size_t kAssignmentChangeRecordBytes = 24;
constexpr uint32_t kNbKeys = 128;
constexpr uint32_t kMidiChannelPosition = 3;
constexpr uint32_t kAssignmentChangedPosition = 4;
constexpr uint32_t kCpuPosition = 5;
constexpr size_t kNbMidiChannelItems = 17;

constexpr std::array<const char*, 6> kMandatoryInternalNames = {"PluginEnabled",
                                                                "MIDI Assign",
                                                                "CurrentParamIdSelectedForMidiCCAssignment",
                                                                "MIDI Channel",
                                                                "ParamIdMidiAssignmentChanged",
                                                                "CPU"};

// Hardware browsing buttons: read-only for the host, left alone by preset loads.
constexpr std::array<const char*, 10> kCentredBrowsingNames = {"Select Preset Timeout",  "Browse Preset",
                                                               "Validate Preset",        "Browse Filter",
                                                               "Validate Filter",        "Select Multi Filter",
                                                               "Clear Filters",          "Active Filter Preset",
                                                               "Active Filter Category", "SendValuesToMIDIController"};
constexpr std::array<const char*, 5> kZeroBrowsingNames = {"Previous Preset", "Next Preset",
                                                           "Select TactalSeries2 Filter", "Oct Minus", "Oct Plus"};

ParamDescriptor MakeStorage(std::initializer_list<Flag> inFlags)
{
    ParamDescriptor descriptor;
    descriptor.mStorageFlags.reset();
    for (const Flag flag : inFlags)
        descriptor.mStorageFlags.set(flag);
    return descriptor;
}

void Rename(ParamDescriptor& ioDescriptor, const std::string& inName)
{
    ioDescriptor.mName = inName;
    ioDescriptor.mDisplayName = inName;
}

void KeepFromEngine(ParamDescriptor& ioDescriptor)
{
    ioDescriptor.mProcessorParamName = ParamDescriptor::kDontTransmitToEngine;
    ioDescriptor.mSendToEngine = false;
}

void SetItems(ParamDescriptor& ioDescriptor, std::vector<std::string> inItems)
{
    ioDescriptor.mIsDiscrete = true;
    ioDescriptor.mItemProcessorValues.clear();
    for (size_t item = 0; item < inItems.size(); ++item)
        ioDescriptor.mItemProcessorValues.push_back(static_cast<int32_t>(item));
    ioDescriptor.mItemNames = std::move(inItems);
}

ParamDescriptor MakeBrowsingDescriptor(float inDefaultValue)
{
    ParamDescriptor descriptor = MakeStorage({Flag::kIgnoredOnPresetLoad});
    descriptor.mDefaultValue.SetFloat(inDefaultValue);
    descriptor.mVstFlags = ParamDescriptor::kVstReadOnly;
    KeepFromEngine(descriptor);
    return descriptor;
}

ParamDescriptor MakeInternal(std::initializer_list<Flag> inFlags)
{
    ParamDescriptor descriptor = MakeStorage(inFlags);
    descriptor.mVstFlags = 0;
    descriptor.mMidiAssignable = false;
    descriptor.mDefaultValue.SetFloat(0.0f);
    KeepFromEngine(descriptor);
    return descriptor;
}

void SetZeroData(ParamDescriptor& ioDescriptor, size_t inSize)
{
    ioDescriptor.mDefaultValue.SetData(nullptr, inSize);
}
} // namespace

ParamDescriptor ContentLoader::MakeProgramChangeDescriptor()
{
    ParamDescriptor descriptor = MakeStorage({Flag::kIgnoredOnPresetLoad});
    Rename(descriptor, "VST_ProgramChange");
    descriptor.mDefaultValue.SetFloat(0.0f);
    descriptor.mVstFlags = ParamDescriptor::kVstProgramChange;
    descriptor.mSendToEngine = false;
    std::vector<std::string> programs;
    for (uint32_t program = 0; program < kNbProgramChangeItems; ++program)
        programs.push_back(std::to_string(program));
    SetItems(descriptor, std::move(programs));
    return descriptor;
}

bool ContentLoader::InitVstReservedParams(ParametersParsingHelper& ioHelper, bool inIsSlot0)
{
    ioHelper.AddParameter(MakeProgramChangeDescriptor());

    ParamDescriptor presetLoading = MakeStorage({Flag::kTransmittedToProcessor, Flag::kIgnoredOnPresetLoad});
    Rename(presetLoading, "VST_PresetLoading");
    presetLoading.mDefaultValue.SetFloat(0.0f);
    presetLoading.mVstFlags = 0;
    presetLoading.mResetValueNorm = -1.0f;
    KeepFromEngine(presetLoading);
    ioHelper.AddParameter(std::move(presetLoading));

    ParamDescriptor browsing = MakeBrowsingDescriptor(0.5f);
    for (const char* name : kCentredBrowsingNames)
    {
        Rename(browsing, name);
        ioHelper.AddParameterCopy(browsing, false);
    }
    browsing.mDefaultValue.SetFloat(0.0f);
    for (const char* name : kZeroBrowsingNames)
    {
        Rename(browsing, name);
        ioHelper.AddParameterCopy(browsing, false);
    }

    if (!inIsSlot0)
        return true;
    // One helper per controller of every channel, so that MIDI learn can bind any of
    // them; neither saved nor sent anywhere.
    ParamDescriptor helper = MakeStorage({});
    helper.mDefaultValue.SetFloat(-1.0f);
    helper.mResetValueNorm = -1.0f;
    helper.mVstFlags = kVstMidiCCHelper;
    helper.mSendToEngine = false;
    for (uint32_t channel = 1; channel <= ParamIds::kNbMidiChannels; ++channel)
    {
        for (uint32_t controller = 0; controller < ParamIds::kNbMidiControllers; ++controller)
        {
            Rename(helper, "MIDI CC helper " + std::to_string(controller) + " [" + std::to_string(channel) + "]");
            ioHelper.AddParameterCopy(helper, channel == 1 && controller == 0);
        }
    }
    return true;
}

bool ContentLoader::InitInternalParams(ParametersParsingHelper& ioHelper)
{
    const ProcessorDescriptor& mainProcessor =
        ProcessorDescriptors::GetInstance()->GetDescriptorByName(mMainInstanceName);
    if (mainProcessor.mName.empty())
        BREVONI_THROW("No main processor !");

    ParamDescriptor mapped = MakeStorage({Flag::kSavedInHostState, Flag::kSavedInPreset});
    mapped.mVstFlags = 0;
    mapped.mMidiAssignable = false;
    mapped.mIsMappingParam = true;
    const int32_t noMapping = -1;
    mapped.mDefaultValue.SetData(&noMapping, sizeof(noMapping));
    for (const char* prefix : {"__Mapped__", "__HW_Mapped__"})
    {
        for (uint32_t slot = 0; slot < kNbMappingSlots; ++slot)
        {
            Rename(mapped, prefix + std::to_string(slot));
            ioHelper.AddParameterCopy(mapped, false);
        }
    }

    ParamDescriptor controller = MakeInternal({Flag::kTransmittedToProcessor, Flag::kIgnoredOnPresetLoad});
    Rename(controller, "MIDI Controller");
    controller.mDefaultValue.SetFloat(0.5f);
    controller.mVstFlags = ParamDescriptor::kVstReadOnly;
    SetItems(controller,
             mHardwareControllerNames.empty() ? std::vector<std::string>{"None"} : mHardwareControllerNames);
    ioHelper.AddParameterCopy(controller, false);

    ParamDescriptor controllerName =
        MakeInternal({Flag::kSavedInHostState, Flag::kTransmittedToProcessor, Flag::kDoesNotModifyPreset});
    Rename(controllerName, "MidiControllerName");
    controllerName.mVstFlags = ParamDescriptor::kVstReadOnly;
    SetZeroData(controllerName, kHardwareNameBytes);
    ioHelper.AddParameterCopy(controllerName, false);

    ParamDescriptor display = MakeInternal({Flag::kDoesNotModifyPreset});
    Rename(display, "Hardware Display");
    SetZeroData(display, kHardwareNameBytes);
    ioHelper.AddParameterCopy(display, false);

    ParamDescriptor preview = MakeInternal({Flag::kTransmittedToProcessor, Flag::kDoesNotModifyPreset});
    Rename(preview, "Preview Mode");
    ioHelper.AddParameterCopy(preview, false);

    ParamDescriptor legacy = MakeInternal({Flag::kSavedInPreferences, Flag::kDoesNotModifyPreset});
    Rename(legacy, "ShowLegacy");
    SetItems(legacy, {"Off", "On"});
    ioHelper.AddParameterCopy(legacy, false);

    ParamDescriptor filterDisplay = MakeInternal({Flag::kDoesNotModifyPreset});
    Rename(filterDisplay, "Hardware TactalSeries2 Filter Display");
    SetItems(filterDisplay, {"Off", "Btn1", "Btn2", "Btn3", "Btn4", "Btn5", "Btn6", "Btn7", "Btn8", "Btn9"});
    ioHelper.AddParameterCopy(filterDisplay, false);

    ParamDescriptor guiVisible = MakeInternal({Flag::kTransmittedToProcessor, Flag::kDoesNotModifyPreset});
    Rename(guiVisible, "GUI Visible");
    guiVisible.mProcessorParamName = "GUI Visible";
    guiVisible.mSendToEngine = true;
    guiVisible.mProcessorInstanceIndex = mainProcessor.mId;
    ioHelper.AddParameterCopy(guiVisible, false);
    return true;
}

bool ContentLoader::CheckInternalMandatoryName(const std::string& inExpectedName, uint32_t inInternalId) const
{
    const std::string& name = GetInstrument().GetDescriptor(inInternalId).mName;
    if (name == inExpectedName)
        return true;
    BREVONI_LOG(kChannel, CLog::kError,
                "[XML] Internal Params Mandatory (" << inInternalId << ") shoud be " << inExpectedName << " but is "
                                                    << name);
    return false;
}

bool ContentLoader::CheckInternalBrevoniMandatoryParameterDescriptors()
{
    InstrumentParamDesc& instrument = GetInstrument();
    if (instrument.GetNbInternalParams() <= kMandatoryInternalNames.size() - 1)
    {
        BREVONI_LOG(kChannel, CLog::kError, "[XML] Missing Internal Params mandatory");
        return false;
    }
    bool namesMatch = true;
    for (uint32_t position = 0; position < kMandatoryInternalNames.size() && namesMatch; ++position)
        namesMatch =
            CheckInternalMandatoryName(kMandatoryInternalNames[position], ParamIds::MakeParamId(0, position, true));

    // The processor component reads these whatever the file says of them.
    ParamDescriptor& assignmentChanged = instrument.GetDescriptorForInternalBrevoniMandatoryParameter(
        ParamIds::MakeParamId(0, kAssignmentChangedPosition, true));
    assignmentChanged.mStorageFlags.set(Flag::kTransmittedToProcessor);
    assignmentChanged.mStorageFlags.set(Flag::kDoesNotModifyPreset);
    SetZeroData(assignmentChanged, kAssignmentChangeRecordBytes);
    ParamDescriptor& midiChannel = instrument.GetDescriptorForInternalBrevoniMandatoryParameter(
        ParamIds::MakeParamId(0, kMidiChannelPosition, true));
    midiChannel.mStorageFlags.set(Flag::kTransmittedToProcessor);
    if (midiChannel.mItemNames.size() != kNbMidiChannelItems)
    {
        BREVONI_LOG(kChannel, CLog::kError,
                    "[XML] Internal Params Mandatory kMidiChannel support only a list of 17 channel [All, 1, ..., 16]");
        return false;
    }
    instrument.GetDescriptorForInternalBrevoniMandatoryParameter(ParamIds::MakeParamId(0, kCpuPosition, true))
        .mStorageFlags.set(Flag::kTransmittedToProcessor);

    if (!CheckKeyboardNotes() || !CheckNoteColours())
        return false;
    return namesMatch;
}

// The keyboard widget drives 128 consecutive parameters, one per key.
bool ContentLoader::CheckKeyboardNotes() const
{
    const InstrumentParamDesc& instrument = GetInstrument();
    uint32_t first = 0;
    if (!instrument.GetDescriptorIndexFromName("KeyboardNote1", first))
        return true;
    for (uint32_t key = 1; key <= kNbKeys; ++key)
    {
        const ParamDescriptor& descriptor = instrument.GetDescriptor(first + key - 1);
        if (descriptor.mName != "KeyboardNote" + std::to_string(key))
        {
            BREVONI_LOG(kChannel, CLog::kError,
                        "[XML] One parameter KeyboardNote is defined - 128 need to be defined to handle the keyboard "
                        "gui automatically");
            return false;
        }
        if (!descriptor.mStorageFlags.test(Flag::kTransmittedToProcessor))
        {
            BREVONI_LOG(kChannel, CLog::kError,
                        "[XML] Internal Params " << descriptor.mName
                                                 << " shoud be transmitted to the processor : add attribute "
                                                    "processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\"");
            return false;
        }
    }
    return true;
}

bool ContentLoader::CheckNoteColours() const
{
    const InstrumentParamDesc& instrument = GetInstrument();
    uint32_t first = 0;
    if (!instrument.GetDescriptorIndexFromName("NoteColor1", first))
        return true;
    for (uint32_t key = 1; key <= kNbKeys; ++key)
    {
        if (instrument.GetDescriptor(first + key - 1).mName != "NoteColor" + std::to_string(key))
        {
            BREVONI_LOG(kChannel, CLog::kError,
                        "[XML] One parameter NoteColor is defined - 128 need to be defined to colour the keyboard");
            return false;
        }
    }
    return true;
}
} // namespace Brevoni::WrapperLib
