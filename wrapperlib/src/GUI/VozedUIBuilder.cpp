#include "GUI/VozedUIBuilder.h"

#include "DeclarativeUI/smart/SmartComponent.h"
#include "GUI/ParamSelector.h"
#include "GUI/VozedGuiParamController.h"
#include "MidiAssignment/IMidiAssignmentManager.h"
#include "Params/BaseParameter.h"
#include "Params/IParamManager.h"
#include "Params/InstrumentParamDescProxy.h"
#include "Params/ParamIds.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/platform/KnownFolders.h"

#include <fstream>
#include <iomanip>

namespace Brevoni::WrapperLib
{
namespace
{
constexpr const char* kChannel = "gui";
constexpr const char* kMidiCCHelperPrefix = "MIDI CC helper ";
} // namespace

VozedUIBuilder::VozedUIBuilder(JuceBrevoniLib::IPresetManager* inPresetManager,
                               IMidiAssignmentManager* inMidiAssignmentManager,
                               JuceBrevoniLib::DeclarativeUI::SmartComponent* inRootComponent, uint32_t inSlot,
                               IParamManager& ioParams, InstrumentParamDescProxy& ioDescriptors,
                               ParamMappingMgr* inMappingMgr)
    : UIBuilder(inPresetManager, inMidiAssignmentManager, inRootComponent, static_cast<int32_t>(inSlot)),
      mParams(ioParams), mDescriptors(ioDescriptors), mMappingMgr(inMappingMgr), mSlot(inSlot)
{
    // Descriptions this builder reads may place selectors under any root; the selector
    // itself then says when that root cannot serve it.
    ParamSelector::RegisterElement();
}

JuceBrevoniLib::DeclarativeUI::IParameterController* VozedUIBuilder::CreateParameterController(
    uint32_t inParamId, JuceBrevoniLib::DeclarativeUI::SmartComponent* inOwner,
    JuceBrevoniLib::DeclarativeUI::IViewControlled* inView)
{
    return new VozedGuiParamController(mParams, inParamId, inOwner, inView,
                                       mDescriptors.GetDescriptorFromParamId(inParamId), mMappingMgr);
}

void VozedUIBuilder::ChangeParameterId(JuceBrevoniLib::DeclarativeUI::IParameterController* ioController,
                                       uint32_t inNewId)
{
    if (auto* controller = dynamic_cast<VozedGuiParamController*>(ioController))
        controller->Rebind(inNewId, mDescriptors.GetDescriptorFromParamId(inNewId));
}

int32_t VozedUIBuilder::GetParamIdFromName(const std::string& inComponentTitle, const std::string& inParamName,
                                           bool& ioIsInternal)
{
    uint32_t index = 0;
    const int32_t id = mDescriptors.GetDescriptorIndexFromName(mSlot, inParamName, index)
                           ? static_cast<int32_t>(mSlot * ParamIds::kSlotStride + index)
                           : -1;
    if ((GetFlags() & kStrictNamesFlag) == 0)
        return id;
    if (id == -1)
        BREVONI_THROW(std::string(ioIsInternal ? "Internal" : "Vst") + " Parameter (name:" + inParamName
                      + ",idx:" + std::to_string(static_cast<uint32_t>(id)) + ") not defined for component "
                      + inComponentTitle);
    ioIsInternal = ParamIds::IsInternalParam(static_cast<uint32_t>(id));
    return id;
}

void VozedUIBuilder::DumpParameters(bool inWithMidiCCHelpers)
{
    std::string desktop;
    std::ofstream out;
    if (Platform::GetKnownFolder(Platform::KnownFolder::Desktop, desktop))
        out.open(desktop + "/param.txt", std::ios::trunc);
    BREVONI_LOG(kChannel, CLog::kNotice, "Parameters Infos");
    if (out.is_open())
    {
        const auto vstCount = static_cast<uint32_t>(mDescriptors.GetNbVstParams(mSlot));
        for (uint32_t index = 0; index < vstCount; ++index)
            if (inWithMidiCCHelpers
                || mDescriptors.GetDescriptor(mSlot, index).mName.find(kMidiCCHelperPrefix) == std::string::npos)
                WriteParamLine(out, index);
        const auto internalCount = static_cast<uint32_t>(mDescriptors.GetNbInternalParams(mSlot));
        for (uint32_t index = 0; index < internalCount; ++index)
            WriteParamLine(out, index | ParamIds::kInternalFlag);
    }
    BREVONI_LOG(kChannel, CLog::kNotice, "Parameters Infos Done");
}

void VozedUIBuilder::WriteParamLine(std::ostream& ioOut, uint32_t inIndex) const
{
    const ParamDescriptor& descriptor = mDescriptors.GetDescriptor(mSlot, inIndex);
    const uint32_t id = mSlot * ParamIds::kSlotStride + inIndex;
    const ParamValue* value = mParams.GetParamInterface(id).GetValue();
    // Byte blocks have no float to show.
    const float shown = value != nullptr && value->IsFloat() ? value->GetFloat() : 0.0f;
    ioOut << std::left << "Param: " << std::setw(20) << descriptor.mName << " - Id:" << std::setw(6) << id
          << " - Val: " << std::setw(6) << shown << '\n';
    for (const std::string& item : descriptor.mItemNames)
        ioOut << " ---- " << item << '\n';
}
} // namespace Brevoni::WrapperLib
