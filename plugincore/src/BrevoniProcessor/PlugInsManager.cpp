#include "BrevoniProcessor/PlugInsManager.h"

#include "BrevoniProcessor/ContentLoader.h"
#include "Params/InstrumentParamDesc.h"
#include "Params/InstrumentTable.h"
#include "Params/ParamIds.h"
#include "Params/ProcessorDescriptors.h"
#include "Params/IParametersModifier.h"
#include "basictools/CLog.h"
#include "basictools/Resources.h"

#include <cstring>

namespace Brevoni::WrapperLib
{
namespace
{
constexpr uint32_t kMainSlot = 0;
constexpr float kPresetLoadingOn = 1.0f;
constexpr float kPresetLoadingOff = 0.0f;

// Engines of these instruments predate the full processor info record.
bool HasLegacyEngine(int32_t inInstrumentIndex)
{
    return inInstrumentIndex == 11 || inInstrumentIndex == 12 || inInstrumentIndex == 14 || inInstrumentIndex == 16;
}

std::string FactoryName(const IProcessorFactory& inFactory)
{
    return std::string(inFactory.mName, strnlen(inFactory.mName, sizeof(inFactory.mName)));
}

size_t DescriptorCount()
{
    return ProcessorDescriptors::GetInstance()->GetCount();
}
} // namespace

PlugInsManager::~PlugInsManager()
{
    DeleteEngines();
}

void PlugInsManager::DeleteEngines()
{
    // Each handler terminates and deletes its processor; factories go next, and the
    // libraries holding the code of both last.
    mPluginSlots.clear();
    mPlugInFactories.clear();
    mLibraries.clear();
}

bool PlugInsManager::Init(IParametersModifier* inOwner)
{
    mParametersModifier = inOwner;
    mPluginsLoaded = false;

    const ProcessorDescriptors& descriptors = *ProcessorDescriptors::GetInstance();
    const size_t slotCount = descriptors.GetCount() == 1 ? 1 : kMaxSlots;
    mPluginSlots.clear();
    mPluginSlots.resize(slotCount);
    mSlotIdToProcessorIdCache.assign(slotCount, kNoProcessor);

    int32_t position = 0;
    for (const ProcessorDescriptor& descriptor : descriptors)
    {
        if (descriptor.mName.empty() || descriptor.mId != position)
        {
            BREVONI_LOG("description", CLog::kError, "one of the processor is bad");
            return false;
        }
        if (mPlugInFactories.count(descriptor.mId) != 0)
        {
            BREVONI_LOG("description", CLog::kError,
                        "twice the same " << CLog::NamedValue("desc.mProcessorId", std::to_string(descriptor.mId))
                                          << CLog::NamedValue("desc.mProcessorInstanceName", descriptor.mName)
                                          << " ProcessorDescriptor state:\n " << descriptors.ToString());
            return false;
        }
        ++position;
    }
    return true;
}

bool PlugInsManager::LoadPlugIns()
{
    if (mPluginsLoaded)
    {
        BREVONI_LOG("internal", CLog::kError, "Plugins already loaded, no need to reload");
        return true;
    }
    const ProcessorDescriptors& descriptors = *ProcessorDescriptors::GetInstance();
    mLibraries.resize(descriptors.GetCount());

    bool result = true;
    for (const ProcessorDescriptor& descriptor : descriptors)
    {
        if (!LoadPlugIn(descriptor.mId))
        {
            BREVONI_LOG("internal", CLog::kError,
                        "could not load the engine "
                            << CLog::NamedValue("processor_name.c_str()", descriptor.mName));
            result = false;
        }
        else if (descriptor.mIsMain)
        {
            result = CreatePlugInOnSlot(descriptor.mId, kMainSlot, InstrumentTable::GetCurrentInstrumentIndex()) &&
                     result;
        }
    }
    mPluginsLoaded = true;
    return result;
}

bool PlugInsManager::LoadPlugIn(int32_t inProcessorId)
{
    if (inProcessorId < 0 || static_cast<size_t>(inProcessorId) >= DescriptorCount())
    {
        BREVONI_LOG("process", CLog::kError, "invalid processor id");
        return false;
    }
    const std::string& path = ProcessorDescriptors::GetInstance()->GetDescriptor(inProcessorId).mType;
    if (path.empty())
        return false;
    std::string folder;
    if (!Resources::GetInstance()->FindCodeFile(path, folder))
    {
        BREVONI_LOG("process", CLog::kError, "unable to find lib: " << path);
        return false;
    }
    const std::string fullPath = folder + path;
    try
    {
        BREVONI_LOG("process", CLog::kNotice, "Loading PlugIn " << fullPath << "...");
        if (mLibraries.size() < DescriptorCount())
            mLibraries.resize(DescriptorCount());
        // The new module is loaded before the previous one of this id is released,
        // so that engines still running from the same file keep their code.
        auto library = std::make_unique<Platform::DynamicLibrary>();
        std::unique_ptr<IProcessorFactory> factory(PlugInHandler::LoadFactory(*library, fullPath));
        std::unique_ptr<IProcessorFactory>& entry = mPlugInFactories[inProcessorId];
        entry = std::move(factory);
        mLibraries[static_cast<size_t>(inProcessorId)] = std::move(library);
        return entry != nullptr;
    }
    catch (...)
    {
        BREVONI_LOG("process", CLog::kError, "ERROR : exception caught");
        return false;
    }
}

bool PlugInsManager::CreatePlugInOnSlot(int32_t inProcessorId, unsigned inSlot, int32_t inInstrumentIndex)
{
    if (inSlot >= kMaxSlots)
    {
        BREVONI_LOG("process", CLog::kError, "invalid processor slot id:" << inSlot);
        return false;
    }
    if (mParametersModifier == nullptr)
        return false;
    if (inSlot >= mSlotIdToProcessorIdCache.size())
    {
        BREVONI_LOG("process", CLog::kError,
                    "invalid processor slot id:" << inSlot << " (mSlotIdToProcessorIdCache Size:"
                                                 << mSlotIdToProcessorIdCache.size() << ")");
        return false;
    }
    if (inSlot >= mPluginSlots.size())
    {
        BREVONI_LOG("process", CLog::kError,
                    "invalid processor slot id:" << inSlot << " (mPluginSlots Size:" << mPluginSlots.size() << ")");
        return false;
    }
    if (!RetireSlot(inSlot))
        return false;
    bool created = false;
    try
    {
        created = ReplaceSlot(inProcessorId, inSlot, inInstrumentIndex);
    }
    catch (...)
    {
        mRetiredSlots[inSlot].store(false);
        throw;
    }
    mRetiredSlots[inSlot].store(false);
    return created;
}

// Retired, the slot reads as empty to every block that starts from now on; the wait
// covers a block that took the old engine just before.
bool PlugInsManager::RetireSlot(unsigned inSlot)
{
    constexpr std::chrono::milliseconds kBlockWait{2000};
    mRetiredSlots[inSlot].store(true);
    if (mBlockFence == nullptr || mBlockFence->WaitForBlocksInFlight(kBlockWait))
        return true;
    mRetiredSlots[inSlot].store(false);
    BREVONI_LOG("process", CLog::kError, "an audio block still runs: the engine of slot " << inSlot << " is kept");
    return false;
}

bool PlugInsManager::ReplaceSlot(int32_t inProcessorId, unsigned inSlot, int32_t inInstrumentIndex)
{
    mSlotIdToProcessorIdCache[inSlot] = inProcessorId;
    if (inProcessorId == kNoProcessor)
    {
        mPluginSlots[inSlot].reset();
        return true;
    }

    const auto factory = mPlugInFactories.find(inProcessorId);
    if (factory == mPlugInFactories.end())
    {
        BREVONI_LOG("process", CLog::kError, "invalid processorid " << inProcessorId << " for mPlugInFactories");
        return false;
    }
    if (factory->second == nullptr)
    {
        BREVONI_LOG("process", CLog::kError, "invalid handler " << inProcessorId << " for mPlugInFactories");
        return false;
    }
    mPluginSlots[inSlot] = std::make_unique<PlugInHandler>(FactoryName(*factory->second), factory->second.get());
    PlugInHandler& handler = *mPluginSlots[inSlot];
    if (!handler.Initialize(HasLegacyEngine(inInstrumentIndex)))
    {
        BREVONI_LOG("internal", CLog::kError, "could not init the engine " << handler.GetName());
        return false;
    }
    const bool setUp = handler.SetupProcessing(&mSampleRate);
    return BindSlotParameters(inSlot, handler) && setUp;
}

bool PlugInsManager::BindSlotParameters(unsigned inSlot, PlugInHandler& ioHandler)
{
    // An instrument of a multi is told that a preset is loading while it receives
    // its values, as it would be on a preset load.
    int32_t presetLoadingEngineId = -1;
    int32_t presetLoadingId = IParametersModifier::kNoParamId;
    if (inSlot > kMainSlot &&
        mParametersModifier->GetTemplateParamId(IParametersModifier::kPresetLoading, &presetLoadingId, inSlot))
    {
        const ParamDescriptor& descriptor =
            mParametersModifier->mParamDescProxy.GetDescriptorFromParamId(static_cast<uint32_t>(presetLoadingId));
        if (ioHandler.FindParamId(descriptor.mProcessorParamName, &presetLoadingEngineId))
            ioHandler.SetParameter(presetLoadingEngineId, kPresetLoadingOn);
        else
            presetLoadingEngineId = -1;
    }

    bool result = true;
    const InstrumentParamDescProxy& proxy = mParametersModifier->mParamDescProxy;
    if (proxy.HasInstrument(inSlot))
    {
        InstrumentParamDesc& descriptors = proxy.GetInstrumentParamDesc(inSlot);
        for (uint32_t index = 0; index < descriptors.GetNbVstParams(); ++index)
        {
            const auto id = static_cast<int32_t>(ParamIds::MakeParamId(inSlot, index, false));
            result = InitBindingParamId(id, inSlot, index, descriptors) && result;
        }
        for (uint32_t index = 0; index < descriptors.GetNbInternalParams(); ++index)
        {
            const auto id = static_cast<int32_t>(ParamIds::MakeParamId(inSlot, index, true));
            result = InitBindingParamId(id, inSlot, index | ParamIds::kInternalFlag, descriptors) && result;
        }
    }

    if (presetLoadingEngineId != -1)
        ioHandler.SetParameter(presetLoadingEngineId, kPresetLoadingOff);
    BREVONI_LOG("parameters", CLog::kNotice,
                (result ? "[XML] Binding between vst3 and engine parameters OK"
                        : "[XML] Binding between vst3 and engine parameters FAILED"));
    return result;
}

bool PlugInsManager::InitBindingParamId(int32_t inId, unsigned inSlot, uint32_t inIndex,
                                        InstrumentParamDesc& ioDescriptors)
{
    if (inSlot >= mPluginSlots.size())
    {
        BREVONI_LOG("parameters", CLog::kError, "InitBindingParamId: slot id out of range: " << inSlot);
        return false;
    }
    PlugInHandler* handler = mPluginSlots[inSlot].get();
    if (handler == nullptr)
        return true;
    const ParamDescriptor& descriptor = ioDescriptors.GetDescriptor(inIndex);
    // The parameter belongs to another engine.
    if (descriptor.mProcessorInstanceIndex != mSlotIdToProcessorIdCache[inSlot])
        return true;
    if (descriptor.mHasStream)
        ioDescriptors.AddStream(inIndex);
    if (!descriptor.mSendToEngine)
        return true;
    if (descriptor.mProcessorParamName.empty())
    {
        BREVONI_LOG("parameters", CLog::kError,
                    "the parameter " << descriptor.mName
                                     << " did not provide processor_paramname informations and can't be connected");
        return true;
    }

    int32_t engineId = -1;
    if (!handler->FindParamId(descriptor.mProcessorParamName, &engineId))
    {
        if (IsReservedDescriptor(inIndex, ioDescriptors))
        {
            ioDescriptors.SetShouldBeSentToEngine(inIndex);
            return true;
        }
        BREVONI_LOG("parameters", CLog::kError,
                    "param " << descriptor.mProcessorParamName << " not found in the engine " << handler->GetName()
                             << ". Meaning VST not recognized");
        return false;
    }
    if (!ioDescriptors.SetDescriptorPlugInsBinding(inIndex, static_cast<uint32_t>(engineId)))
    {
        BREVONI_LOG("internal", CLog::kError, "could not set bindinginfo of the descriptor ");
        return false;
    }
    if (descriptor.mEngineListener)
        ioDescriptors.AddEngineListener(inIndex);
    // Such a parameter gets its value from elsewhere (a preset or the engine itself).
    if (descriptor.mStorageFlags.test(ParamDescriptor::kIgnoredOnPresetLoad))
        return true;
    return descriptor.mDefaultValue.IsFloat() ? SendFloatValue(inId, descriptor, *handler)
                                              : SendDataValue(inId, descriptor, *handler);
}

bool PlugInsManager::IsReservedDescriptor(uint32_t inIndex, const InstrumentParamDesc& inDescriptors) const
{
    const bool isInternal = ParamIds::IsInternalParam(inIndex);
    const auto position = static_cast<int64_t>(ParamIds::WithoutInternalFlag(inIndex));
    const auto count = static_cast<int64_t>(isInternal ? inDescriptors.GetNbInternalParams()
                                                       : inDescriptors.GetNbVstParams());
    // The loader appends these after the description's own; an engine need not know
    // them.
    const auto reserved = static_cast<int64_t>(isInternal ? ContentLoader::kNbInternalMandatoryParams
                                                          : ContentLoader::kNbReservedVstParams);
    return position >= count - reserved;
}

bool PlugInsManager::SendFloatValue(int32_t inId, const ParamDescriptor& inDesc, PlugInHandler& ioHandler)
{
    float value = inDesc.mDefaultValue.GetFloat();
    if (mParametersModifier != nullptr && !ParamIds::IsInternalParam(static_cast<uint32_t>(inId)))
    {
        value = mParametersModifier->GetVstValue(inId);
    }
    else if (mParametersModifier != nullptr)
    {
        int32_t size = 0;
        const void* data = nullptr;
        mParametersModifier->GetInternalValue(inId, &size, &data);
        value = 0.0f;
        if (size == static_cast<int32_t>(sizeof(float)) && data != nullptr)
            std::memcpy(&value, data, sizeof(value));
    }
    ParameterPacket packet;
    if (ioHandler.CreateParameterPacket(inDesc, value, &packet) && ioHandler.SetParameter(packet.mId, packet.mValue))
        return true;
    BREVONI_LOG("parameters", CLog::kWarning,
                "set parameter failed for param " << inDesc.mName << " param id " << inId);
    return false;
}

bool PlugInsManager::SendDataValue(int32_t inId, const ParamDescriptor& inDesc, PlugInHandler& ioHandler)
{
    int32_t size = 0;
    const void* data = nullptr;
    if (mParametersModifier != nullptr)
        mParametersModifier->GetInternalValue(inId, &size, &data);
    else
        inDesc.mDefaultValue.GetData(data, size);
    if (ioHandler.SetParameterData(inDesc.mEngineParamIndex, data, &size))
        return true;
    BREVONI_LOG("parameters", CLog::kWarning,
                "set parameter data failed for param " << inDesc.mName << " param id " << inId);
    return false;
}

bool PlugInsManager::SetUpProcessing(float inSampleRate)
{
    mSampleRate = inSampleRate;
    bool result = true;
    for (const std::unique_ptr<PlugInHandler>& handler : mPluginSlots)
    {
        if (handler == nullptr || handler->SetupProcessing(&mSampleRate))
            continue;
        BREVONI_LOG_PLAIN("init", CLog::kError,
                          "error when setting processor::setup on plug in handler "
                              << handler->GetName() << CLog::SourcePrefix(__FILE__, __LINE__, __PRETTY_FUNCTION__));
        result = false;
    }
    return result;
}

int32_t PlugInsManager::GetProcessorIdOnSlot(unsigned inSlot) const
{
    if (inSlot >= mPluginSlots.size())
    {
        BREVONI_LOG("process", CLog::kError, "invalid processor slot id");
        return kNoProcessor;
    }
    return mSlotIdToProcessorIdCache[inSlot];
}

PlugInHandler* PlugInsManager::GetPlugInHandler(unsigned inSlot) const
{
    if (inSlot >= mPluginSlots.size())
    {
        BREVONI_LOG("process", CLog::kError, "invalid processor slot id");
        return nullptr;
    }
    if (inSlot < kMaxSlots && mRetiredSlots[inSlot].load())
        return nullptr;
    return mPluginSlots[inSlot].get();
}
} // namespace Brevoni::WrapperLib
