#include "EditController/BaseController.h"

#include "BrevoniProcessor/ContentLoader.h"
#include "MidiAssignment/InstrumentMidiAssignments.h"
#include "GUI/VozedUIBuilder.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamDescriptor.h"
#include "Preset/ProductIdentity.h"
#include "ParamActions/PresetManager.h"
#include "ParamActions/SamplesManager.h"
#include "widgets/sampleviews/SampleMissingPopup.h"

#include "basictools/CLog.h"
#include "basictools/MultiThreadLoader.h"
#include "basictools/Resources.h"

#include <algorithm>
#include <exception>

namespace Brevoni::WrapperLib
{
namespace
{
constexpr const char* kEngineChannel = "audio_engine";

// Where the instrument sits among the choice's items, as a normalised value; the
// default when it is none of them.
float SlotChoiceValue(const ParamDescriptor& inDescriptor, int32_t inInstrument)
{
    const std::vector<int32_t>& items = inDescriptor.mItemProcessorValues;
    const auto found = std::find(items.begin(), items.end(), inInstrument);
    if (found == items.end())
        return inDescriptor.mDefaultValue.IsFloat() ? inDescriptor.mDefaultValue.GetFloat() : 0.0f;
    const auto position = static_cast<float>(found - items.begin());
    return items.size() > 1 ? position / static_cast<float>(items.size() - 1) : 0.0f;
}
} // namespace

void BaseController::LoadSlotParameterFile(unsigned inSlot, int inInstrument)
{
    if (inSlot == 0 || inSlot >= ParamIds::kNbSlots)
        return;
    if (inInstrument < 0 || static_cast<unsigned>(inInstrument) >= JuceBrevoniLib::kNbInstruments)
    {
        BREVONI_LOG("parameters", CLog::kError, "No instrument of index " << inInstrument << " for slot " << inSlot);
        return;
    }
    const std::string name = JuceBrevoniLib::GetInstrumentFullName(static_cast<unsigned>(inInstrument));
    if (name != mSlots[inSlot].mParamFileInstrument && !ReplaceSlotInstrument(inSlot, inInstrument, name))
        return;
    PostSlotChoice(inSlot, inInstrument, name);
}

// The slot's parameters, actions and samples become the new instrument's; its view
// goes with the old one.
bool BaseController::ReplaceSlotInstrument(unsigned inSlot, int32_t inInstrument, const std::string& inName)
{
    ControllerSlot& slot = mSlots[inSlot];
    if (mPresetManager != nullptr)
        mPresetManager->RemoveSlotFromCurrentPreset(static_cast<int>(inSlot));
    ClearSlotView(inSlot);
    slot.mParamFileInstrument = inName;
    mActionLists.DeleteParamActions(inSlot);
    ReleaseSamplesManager(inSlot);

    int32_t index = -1;
    const std::string file = inName + ".xml";
    std::string folder;
    if (!inName.empty() && Resources::GetInstance()->FindFile(file, folder, true))
    {
        ContentLoader loader(static_cast<uint32_t>(inInstrument), {});
        if (MultiThreadLoader::LoadFile(loader, folder + file, &mHostName) == MultiThreadLoader::kLoadFailed)
        {
            BREVONI_LOG_PLAIN("param", CLog::kError,
                              "The parameter file '" << folder + file << "' has not been parsed correctly");
            // The old instrument's values mean nothing to the new one.
            slot.mInstrumentIndex = inInstrument;
            CreateAndAddAllParameters(inSlot, -1);
            return false;
        }
        InstrumentParamDescArray::GetInstance()->GetAt(static_cast<size_t>(inInstrument)).ClearVstMidiAssignable();
        index = inInstrument;
    }
    slot.mInstrumentIndex = inInstrument;
    CreateAndAddAllParameters(inSlot, index);
    try
    {
        CreateAndAddAllParamActions(inSlot, inName);
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("description", CLog::kError, "The actions of " << inName << " were not created: " << inError.what());
    }
    InstrumentMidiAssignments::InitControllerParamIds(*this, inSlot, inName);
    return true;
}

void BaseController::PostSlotChoice(unsigned inSlot, int32_t inInstrument, const std::string& inName)
{
    int32_t first = kNoParamId;
    if (!GetTemplateParamId(kSlotChoice1, &first, 0) || first == kNoParamId)
        return;
    BREVONI_LOG_PLAIN(kEngineChannel, CLog::kNotice,
                      "[Controller] set param SlotChoice to " << inName << " on slot " << inSlot);
    const auto id = static_cast<uint32_t>(first) + inSlot - 1;
    const float value = SlotChoiceValue(mParamDescProxy.GetDescriptorFromParamId(id), inInstrument);
    PostParamMessage(IParamManager::kMessageSetFromSource, kSourceBulk, static_cast<int32_t>(id), value);
}

JuceBrevoniLib::SampleMissingPopup* BaseController::GetSampleMissingPopup() const
{
    if (mViewComp == nullptr || mUIBuilders[0] == nullptr)
        return nullptr;
    return dynamic_cast<JuceBrevoniLib::SampleMissingPopup*>(
        mUIBuilders[0]->GetComponent(JuceBrevoniLib::SampleMissingPopup::kTitle));
}

// The popup and the sample collection let go of the manager before it goes.
void BaseController::ReleaseSamplesManager(uint32_t inSlot)
{
    ControllerSlot& slot = mSlots[inSlot];
    if (slot.mSamplesManager == nullptr)
        return;
    if (JuceBrevoniLib::SampleMissingPopup* popup = GetSampleMissingPopup())
        popup->UnregisterSamplesManager(slot.mSamplesManager.get());
    mSampleCollection.SetSlotSamplesManager(inSlot, 0, nullptr);
    slot.mSamplesManager.reset();
}

// A popup built after the samples were resolved learns at once what is missing.
void BaseController::RegisterSamplesWithPopup()
{
    JuceBrevoniLib::SampleMissingPopup* popup = GetSampleMissingPopup();
    if (popup == nullptr)
        return;
    for (ControllerSlot& slot : mSlots)
    {
        if (slot.mSamplesManager == nullptr)
            continue;
        popup->RegisterSamplesManager(slot.mSamplesManager.get());
        slot.mSamplesManager->AnnounceSampleStatuses();
    }
}
} // namespace Brevoni::WrapperLib
