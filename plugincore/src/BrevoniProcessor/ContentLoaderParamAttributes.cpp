// One "param" element of the description file.
#include "BrevoniProcessor/ContentLoader.h"

#include "Params/DescriptionAttributes.h"
#include "Params/ProcessorDescriptors.h"
#include "Params/SampleParamDefaults.h"
#include "basictools/CException.h"
#include "basictools/StringTools.h"
#include "basictools/math/mapping/MappingTools.h"
#include "basictools/platform/ProcessInfo.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace Brevoni::WrapperLib
{
namespace Attr = DescriptionAttributes;
using Flag = ParamDescriptor::StorageFlag;

namespace
{
constexpr const char* kSameAsVstName = "SAME_AS_VST_NAME";
constexpr size_t kFloatBytes = 4;
constexpr size_t kAudioSamplePathBytes = 260;
constexpr int32_t kVstMidiCCHelper = 16;
constexpr int32_t kVstMeterValue = 34;
constexpr const char* kVstFlagAttributes[] = {"vstnoflag", "bypass",       "automatable",
                                              "midicc",    "ismetervalue", "isprogramchange"};

// The one host that keeps read-only parameters away from its automation lanes
// only when they stay flagged automatable otherwise.
bool IsStudioOneHost()
{
    return Platform::GetExecutablePath().find("Studio One") != std::string::npos;
}

std::string JoinName(const std::string& inPath, bool inUnderscore, const std::string& inText)
{
    if (inText.empty())
        return inPath;
    return inPath + (inUnderscore ? "_" : "") + inText;
}

// A "0"/"1" attribute when present, named in its message by the parameter.
std::optional<bool> ReadFlag(const XMLNode* inElement, const char* inName, const std::string& inContext)
{
    const XMLAttribute* attribute = Attr::Find(inElement, inName);
    if (attribute == nullptr)
        return std::nullopt;
    return GetBoolAttribute(attribute, inContext);
}

std::optional<bool> ReadFlagOrConstant(const XMLNode* inElement, const char* inName, const std::string& inContext,
                                       const ContentLoader::Tables& inTables)
{
    const XMLAttribute* attribute = Attr::Find(inElement, inName);
    if (attribute == nullptr)
        return std::nullopt;
    return GetBoolAttributeWithConstants(attribute, inContext, inTables.doubleConstants);
}

std::string ReadDisplayName(const XMLNode* inElement, const std::string& inRawName, const std::string& inFullName,
                            const std::string& inDisplayPath)
{
    std::string displayName = inRawName;
    if (const auto own = Attr::GetOptionalText(inElement, "display_name"))
        displayName = ContentLoader::ResolveBlockIndexName(*own, inFullName, 0);
    if (inDisplayPath.empty())
        return displayName;
    return displayName.empty() ? inDisplayPath : inDisplayPath + " " + displayName;
}

void ReadProcessorInstance(const XMLNode* inElement, const std::string& inDefaultInstance,
                           ParamDescriptor& ioDescriptor)
{
    const std::string instance =
        inDefaultInstance.empty() ? Attr::GetRequiredText(inElement, "processor_instance")
                                  : Attr::GetOptionalText(inElement, "processor_instance").value_or(inDefaultInstance);
    const ProcessorDescriptor& processor = ProcessorDescriptors::GetInstance()->GetDescriptorByName(instance);
    if (processor.mName.empty())
        BREVONI_THROW("Processor name not defined " + instance);
    ioDescriptor.mProcessorInstanceIndex = processor.mId;
}

void ReadProcessorBinding(const XMLNode* inElement, const ContentLoader::ParamPaths& inPaths,
                          ParamDescriptor& ioDescriptor)
{
    if (ReadFlag(inElement, "transmittedtoprocessor", ioDescriptor.mName) == false)
    {
        ioDescriptor.mStorageFlags.reset(Flag::kTransmittedToProcessor);
        ioDescriptor.mProcessorParamName = ParamDescriptor::kDontTransmitToEngine;
        ioDescriptor.mSendToEngine = false;
        return;
    }
    const std::string text = Attr::GetOptionalText(inElement, "processor_paramname").value_or(kSameAsVstName);
    if (text == kSameAsVstName)
        ioDescriptor.mProcessorParamName = ioDescriptor.mName;
    else if (text == ParamDescriptor::kDontTransmitToEngine)
    {
        ioDescriptor.mProcessorParamName = text;
        ioDescriptor.mSendToEngine = false;
    }
    else if (!inPaths.mProcessorPath.empty())
        ioDescriptor.mProcessorParamName = JoinName(inPaths.mProcessorPath, inPaths.mUnderscore, text);
    else if (inPaths.mNoProcessorPrefix || inPaths.mBlockPath.empty())
        ioDescriptor.mProcessorParamName = text;
    else
        ioDescriptor.mProcessorParamName = JoinName(inPaths.mBlockPath, inPaths.mUnderscore, text);
}

std::vector<uint8_t> MakeInitialData(const XMLNode* inElement, const std::string& inName, size_t inSize)
{
    std::vector<uint8_t> bytes(inSize, 0);
    const auto initText = Attr::GetOptionalText(inElement, "datainitval");
    if (!initText)
        return bytes;
    const double initValue = Attr::ReadLenientNumber(*initText);
    const std::string type = Attr::GetOptionalText(inElement, "datainittype").value_or("float");
    if (type == "float")
    {
        if (inSize % kFloatBytes != 0)
            BREVONI_THROW(inName + ": When using datainitval, the datasize should be a multiple of " +
                          std::to_string(kFloatBytes));
        const auto value = static_cast<float>(initValue);
        for (size_t offset = 0; offset < inSize; offset += kFloatBytes)
            std::memcpy(bytes.data() + offset, &value, kFloatBytes);
    }
    else if (type == "byte")
    {
        if (initValue < 0.0 || initValue > 255.0 || initValue != std::floor(initValue))
            BREVONI_THROW(inName + ": byte datainitval must be between 0 and 255.");
        std::fill(bytes.begin(), bytes.end(), static_cast<uint8_t>(initValue));
    }
    return bytes;
}

void ReadDataValue(const XMLNode* inElement, const ContentLoader::Tables& inTables, bool inIsVst,
                   ParamDescriptor& ioDescriptor)
{
    const std::string& name = ioDescriptor.mName;
    if (inIsVst)
        BREVONI_THROW("Param Data not allowed in vst params " + name);
    const int64_t size =
        Attr::EvaluateTruncated(Attr::GetRequiredText(inElement, "datasize"), inTables.doubleConstants, name);
    // Checked before anything is allocated for it.
    if (size < 0)
        BREVONI_THROW(name + ": datasize must not be negative: " + std::to_string(size));
    if (ReadFlag(inElement, "variablesize", name) == true)
    {
        if (ioDescriptor.mStorageFlags.test(Flag::kTransmittedToProcessor))
            BREVONI_THROW(name + ": variablesize param MUST have transmittedtoprocessor=\"0\"");
        ioDescriptor.mStorageFlags.set(Flag::kVariableSizeData);
    }
    const std::vector<uint8_t> bytes = MakeInitialData(inElement, name, static_cast<size_t>(size));
    ioDescriptor.mDefaultValue.SetData(bytes.data(), bytes.size());
}

bool HasItemChildren(const XMLNode* inElement)
{
    return inElement->first_node("item") != nullptr || inElement->first_node("item_list") != nullptr;
}

void ReadMappingPageAttributes(const XMLNode* inElement, ParamDescriptor& ioDescriptor)
{
    const std::string& name = ioDescriptor.mName;
    const auto mappable = ReadFlag(inElement, "mappable", name);
    if (!mappable)
        return;
    ioDescriptor.mMappable = *mappable;
    ioDescriptor.mMappingParamName =
        ContentLoader::ResolveBlockIndexName(Attr::GetRequiredText(inElement, "mapping_param"), name, 0);
    if (const auto amount = Attr::GetOptionalText(inElement, "amount_param"))
        ioDescriptor.mAmountParamName = ContentLoader::ResolveBlockIndexName(*amount, name, 0);
    if (const auto count = Attr::GetOptionalText(inElement, "nb_mapping"))
        ioDescriptor.mNbMapping = Attr::ReadStrictInt(*count);
    if (const auto slot = Attr::GetOptionalText(inElement, "mapped_slot"))
        ioDescriptor.mMappedSlot = Attr::ReadStrictInt(ContentLoader::ResolveBlockIndexName(*slot, name, 0));
    ioDescriptor.mMapAssignable = ReadFlag(inElement, "map_assignable", name).value_or(true);
}

void ReadMappingRoles(const XMLNode* inElement, ParamDescriptor& ioDescriptor)
{
    const std::string& name = ioDescriptor.mName;
    ioDescriptor.mIsMappingParam = ReadFlag(inElement, "is_mapping_param", name).value_or(false);
    if (ioDescriptor.mIsMappingParam)
    {
        ioDescriptor.mStorageFlags.set(Flag::kSavedInHostState);
        ioDescriptor.mStorageFlags.set(Flag::kSavedInPreset);
        const int32_t noMapping = -1;
        ioDescriptor.mDefaultValue.SetData(&noMapping, sizeof(noMapping));
    }
    ioDescriptor.mIsMappingAmountParam = ReadFlag(inElement, "is_mapping_amount_param", name).value_or(false);
    if (ioDescriptor.mIsMappingAmountParam && ioDescriptor.mIsMappingParam)
        BREVONI_THROW("Param " + name + " can't have is_mapping_param and is_mapping_amount_param at the same time.");
    ioDescriptor.mIsMacroNameParam = ReadFlag(inElement, "is_macro_name_param", name).value_or(false);
    if (!ioDescriptor.mIsMacroNameParam)
        return;
    if (ioDescriptor.mIsMappingParam || ioDescriptor.mIsMappingAmountParam)
        BREVONI_THROW(
            "Param " + name +
            " can't have is_macro_name_param and is_mapping_param or is_mapping_amount_param at the same time.");
    if (ioDescriptor.mDefaultValue.IsFloat())
        BREVONI_THROW("Parameter with is_macro_name_param must be a data parameter. (requires attribute datasize)");
}

void ReadDefaultValue(const XMLNode* inElement, ParamDescriptor& ioDescriptor)
{
    const auto normalized = Attr::GetOptionalText(inElement, "defaultvalnorm");
    const auto mapped = Attr::GetOptionalText(inElement, "defaultvalmapped");
    if (normalized && mapped)
        BREVONI_THROW("Param " + ioDescriptor.mName + ": can't have both defaultvalnorm and defaultvalmapped.");
    std::optional<float> value;
    if (normalized)
        value = static_cast<float>(Attr::ReadLenientNumber(*normalized));
    else if (mapped)
        value = ioDescriptor.mMapping.PlainToNormalized(static_cast<float>(Attr::ReadLenientNumber(*mapped)));
    if (!value)
        return;
    ioDescriptor.mDefaultValue.SetFloat(*value);
    ioDescriptor.mResetValueNorm = *value;
}

int32_t ReadVstFlagAttribute(const std::string& inAttribute, const std::string& inText, int32_t inFlags)
{
    if (inAttribute == "vstnoflag")
    {
        if (inText != "1")
            BREVONI_THROW("Useless parameters vstnoflag");
        return 0;
    }
    if (inAttribute == "bypass")
    {
        if (inText != "1")
            BREVONI_THROW("Useless parameters bypass");
        return ParamDescriptor::kVstBypass | ParamDescriptor::kVstCanAutomate;
    }
    if (inAttribute == "automatable")
    {
        if (inText != "0")
            BREVONI_THROW("Useless parameters CanAutomate");
        return IsStudioOneHost() ? (inFlags & ~ParamDescriptor::kVstCanAutomate) : ParamDescriptor::kVstReadOnly;
    }
    if (inAttribute == "midicc")
    {
        if (inText == "0")
            BREVONI_THROW("Useless parameters IsMidiCCHelper");
        return kVstMidiCCHelper;
    }
    if (inText == "0")
        BREVONI_THROW("Useless parameters metervalue");
    return kVstMeterValue;
}

void ReadVstFlags(const XMLNode* inElement, bool inIsVst, ParamDescriptor& ioDescriptor)
{
    const char* present = nullptr;
    int presentCount = 0;
    for (const char* attribute : kVstFlagAttributes)
    {
        if (Attr::Has(inElement, attribute))
        {
            present = attribute;
            ++presentCount;
        }
    }
    if (presentCount > 1)
        BREVONI_THROW("Attributes vstnoflag, bypass, automatable, midicc, and isprogramchange are exclusive.");
    if (!inIsVst)
    {
        if (presentCount != 0)
            BREVONI_THROW("Internal parameter " + ioDescriptor.mName + " can't have vst flags.");
        ioDescriptor.mVstFlags = 0;
        return;
    }
    if (present == nullptr)
        return;
    const std::string attribute = present;
    if (attribute == "isprogramchange")
    {
        if (ReadFlag(inElement, present, ioDescriptor.mName) == true)
            ioDescriptor.mVstFlags = ParamDescriptor::kVstProgramChange;
        return;
    }
    const std::string text = Attr::GetRequiredText(inElement, attribute);
    ioDescriptor.mVstFlags = ReadVstFlagAttribute(attribute, text, ioDescriptor.mVstFlags);
    if (attribute == "ismetervalue")
    {
        ioDescriptor.mStorageFlags.set(Flag::kDoesNotModifyPreset);
        ioDescriptor.mStorageFlags.reset(Flag::kSavedInHostState);
        ioDescriptor.mStorageFlags.reset(Flag::kSavedInPreset);
    }
}

void ReadStorageFlags(const XMLNode* inElement, const ContentLoader::Tables& inTables, ParamDescriptor& ioDescriptor)
{
    const std::string& name = ioDescriptor.mName;
    auto& flags = ioDescriptor.mStorageFlags;
    // Not saved with presets or state: these values belong to the user's setup.
    const auto dropFromPresets = [&flags]
    {
        flags.reset(Flag::kSavedInHostState);
        flags.reset(Flag::kSavedInPreset);
    };
    if (const auto inPreferences = ReadFlagOrConstant(inElement, "savedinpreffile", name, inTables))
    {
        flags.set(Flag::kSavedInPreferences, *inPreferences);
        if (*inPreferences)
        {
            flags.set(Flag::kDoesNotModifyPreset);
            dropFromPresets();
        }
    }
    if (const auto notModifying = ReadFlagOrConstant(inElement, "notsetmodified", name, inTables))
    {
        flags.set(Flag::kDoesNotModifyPreset, *notModifying);
        if (*notModifying)
            dropFromPresets();
    }
    if (const auto inState = ReadFlagOrConstant(inElement, "savedinstate", name, inTables))
        flags.set(Flag::kSavedInHostState, *inState);
    if (const auto inPreset = ReadFlagOrConstant(inElement, "savedinpreset", name, inTables))
        flags.set(Flag::kSavedInPreset, *inPreset);

    if (const auto ignored = ReadFlag(inElement, "ignoreonload", name))
        flags.set(Flag::kIgnoredOnPresetLoad, *ignored);
    if (const auto reset = ReadFlag(inElement, "resetonload", name))
        flags.set(Flag::kResetOnPresetLoad, *reset);
    ioDescriptor.mEngineListener = ReadFlag(inElement, "enginelistener", name).value_or(false);
    ioDescriptor.mCanLoseMessageFromProcessor =
        ReadFlag(inElement, "can-lose-message-from-processor", name).value_or(false);
}

void CheckNotIgnoredOnLoad(const ParamDescriptor& inDescriptor)
{
    if (inDescriptor.mStorageFlags.test(Flag::kIgnoredOnPresetLoad))
        BREVONI_THROW(inDescriptor.mName + ": Can't have optimizeload and ignoreonload on a parameter.");
}

void ReadOptimizationFlags(const XMLNode* inElement, ParamDescriptor& ioDescriptor)
{
    const std::string& name = ioDescriptor.mName;
    auto& flags = ioDescriptor.mStorageFlags;
    if (const auto both = ReadFlag(inElement, "optimizesaveload", name))
    {
        for (const char* single : {"optimizesave", "optimizeload"})
        {
            if (Attr::Has(inElement, single))
                BREVONI_THROW(name + ": Can't have " + single + " if optimizesaveload is present.");
        }
        CheckNotIgnoredOnLoad(ioDescriptor);
        flags.set(Flag::kOptimizedSave, *both);
        flags.set(Flag::kOptimizedLoad, *both);
        return;
    }
    if (const auto save = ReadFlag(inElement, "optimizesave", name))
        flags.set(Flag::kOptimizedSave, *save);
    if (const auto load = ReadFlag(inElement, "optimizeload", name))
    {
        CheckNotIgnoredOnLoad(ioDescriptor);
        flags.set(Flag::kOptimizedLoad, *load);
    }
}

void ReadFileIndexer(const XMLNode* inElement, ParamDescriptor& ioDescriptor)
{
    int32_t capacity = SampleParamDefaults::kDefaultIndexerCapacity;
    if (const auto text = Attr::GetOptionalText(inElement, "indexer_max_paths_count"))
        capacity = Attr::ReadLenientInt(*text);
    // Refused before the table is built: a parameter's data cannot carry more.
    if (SampleParamDefaults::GetEmptyFilePathIndexerSize(capacity) > std::numeric_limits<int32_t>::max())
        BREVONI_THROW(ioDescriptor.mName + ": indexer_max_paths_count is too large: " + std::to_string(capacity));
    ioDescriptor.mStorageFlags.set(Flag::kFilePathIndex);
    ioDescriptor.mStorageFlags.set(Flag::kVariableSizeData);
    if (ioDescriptor.mStorageFlags.test(Flag::kTransmittedToProcessor))
        BREVONI_THROW(ioDescriptor.mName + ": file indexer param MUST have transmittedtoprocessor=\"0\"");
    const std::string data = SampleParamDefaults::MakeEmptyFilePathIndexer(capacity);
    ioDescriptor.mDefaultValue.SetData(data.data(), data.size());
}

void ReadSampleParameter(const XMLNode* inElement, ParamDescriptor& ioDescriptor)
{
    const std::string& name = ioDescriptor.mName;
    if (ReadFlag(inElement, "is_file_indexer", name) == true)
        ReadFileIndexer(inElement, ioDescriptor);
    else if (ReadFlag(inElement, "is_audio_sample_object", name) == true)
    {
        ioDescriptor.mStorageFlags.set(Flag::kAudioSampleObject);
        ioDescriptor.mStorageFlags.set(Flag::kVariableSizeData);
        if (ioDescriptor.mSendToEngine)
            BREVONI_THROW(name +
                          ": audio sample object param MUST have processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\"");
        const std::string data = SampleParamDefaults::MakeDefaultAudioSample();
        ioDescriptor.mDefaultValue.SetData(data.data(), data.size());
    }
    else if (ReadFlag(inElement, "is_audio_sample_path", name) == true)
    {
        ioDescriptor.mStorageFlags.set(Flag::kAudioSamplePath);
        ioDescriptor.mDefaultValue.SetData(nullptr, kAudioSamplePathBytes);
    }
}
} // namespace

ParamDescriptor ContentLoader::ReadParamAttributes(const XMLNode* inElement, const Tables& inTables, bool inIsVst,
                                                   const ParamPaths& inPaths, const std::string& inDefaultInstance)
{
    ParamDescriptor descriptor;
    const std::string rawName = Attr::GetRequiredText(inElement, "name");
    descriptor.mName =
        inPaths.mBlockPath.empty() ? rawName : JoinName(inPaths.mBlockPath, inPaths.mUnderscore, rawName);
    descriptor.mDisplayName = ReadDisplayName(inElement, rawName, descriptor.mName, inPaths.mDisplayPath);
    descriptor.mTextDesc = Attr::GetOptionalText(inElement, "text_desc").value_or("");
    ReadProcessorInstance(inElement, inDefaultInstance, descriptor);
    ReadProcessorBinding(inElement, inPaths, descriptor);

    if (Attr::Has(inElement, "datasize"))
        ReadDataValue(inElement, inTables, inIsVst, descriptor);
    else if (HasItemChildren(inElement))
    {
        bool automaticValues = true;
        ReadDiscreteParamAttributes(inElement, inTables, descriptor, false, automaticValues);
    }

    if (const auto singleId = Attr::GetOptionalText(inElement, "singleid"))
        descriptor.mSingleId = Attr::ReadStrictInt(ResolveBlockIndexName(*singleId, descriptor.mName, -1));
    if (!inIsVst && Attr::Has(inElement, "midiassignable"))
        BREVONI_THROW("An internal parameter cannot be midiassignable : " + descriptor.mName);
    descriptor.mMidiAssignable = inIsVst && ReadFlag(inElement, "midiassignable", descriptor.mName).value_or(true);

    ReadMappingPageAttributes(inElement, descriptor);
    ReadMappingRoles(inElement, descriptor);
    if (const auto unitId = Attr::GetOptionalText(inElement, "vstunitid"))
        descriptor.mVstUnitId = Attr::ReadLenientInt(*unitId);
    ReadVersionedMappings(inElement, descriptor, inTables);
    ReadDefaultValue(inElement, descriptor);
    descriptor.mResetable = ReadFlag(inElement, "resetable", descriptor.mName).value_or(false);
    if (const auto reset = Attr::GetOptionalText(inElement, "resetvalnorm"))
    {
        descriptor.mResetValueNorm = static_cast<float>(Attr::ReadLenientNumber(*reset));
        descriptor.mHasResetValue = true;
    }

    ReadVstFlags(inElement, inIsVst, descriptor);
    if (const auto unit = Attr::GetOptionalText(inElement, "unit"))
        descriptor.mUnit = *unit == "noUnit" ? std::string() : *unit;
    ReadStorageFlags(inElement, inTables, descriptor);
    ReadOptimizationFlags(inElement, descriptor);
    if (const auto part = Attr::GetOptionalText(inElement, "part"))
        descriptor.mPart = Attr::ReadStrictInt(*part);
    if (const auto stream = Attr::GetOptionalText(inElement, "stream"))
    {
        descriptor.mHasStream = true;
        descriptor.mStream = Attr::ReadStrictInt(*stream);
    }
    if (const auto hidden = ReadFlag(inElement, "hide-on-mono", descriptor.mName))
        descriptor.mStorageFlags.set(Flag::kHiddenInMono, *hidden);
    ReadSampleParameter(inElement, descriptor);
    return descriptor;
}

std::optional<MappingTools::Mapping> ContentLoader::ReadMappingAttributes(const XMLNode* inElement,
                                                                          const std::string& inContextName)
{
    const auto curveText = Attr::GetOptionalText(inElement, "mapping");
    if (!curveText && !Attr::Has(inElement, "mapping-min") && !Attr::Has(inElement, "mapping-max"))
        return std::nullopt;
    const MappingTools::IPotardMapping* curve = MappingTools::GetPotardMapping(curveText.value_or("linear"));

    float minimum = 0.0f;
    float maximum = 0.0f;
    if (!curve->IsAbsolute())
    {
        minimum =
            static_cast<float>(Attr::ReadLenientNumber(Attr::GetRequiredText(inElement, "mapping-min", inContextName)));
        maximum =
            static_cast<float>(Attr::ReadLenientNumber(Attr::GetRequiredText(inElement, "mapping-max", inContextName)));
    }
    int precision = -1;
    int fineTunePrecision = -1;
    if (const auto precisionText = Attr::GetOptionalText(inElement, "mapping-precision"))
    {
        precision = static_cast<int>(Attr::ReadLenientNumber(*precisionText));
        fineTunePrecision = precision;
        if (const auto fineText = Attr::GetOptionalText(inElement, "mapping-precision-finetune"))
        {
            const auto fine = static_cast<int>(Attr::ReadLenientNumber(*fineText));
            if (fine != -1)
                fineTunePrecision = fine;
        }
    }
    return MappingTools::Mapping(minimum, maximum, precision, fineTunePrecision, curve);
}

void ContentLoader::ReadVersionedMappings(const XMLNode* inElement, ParamDescriptor& ioDescriptor,
                                          const Tables& inTables)
{
    const std::string& name = ioDescriptor.mName;
    if (const auto own = ReadMappingAttributes(inElement, name))
    {
        if (inElement->first_node("mapping") != nullptr)
            BREVONI_THROW(name + ": can't have <mapping> child node if the param already has mapping attributes");
        ioDescriptor.mMapping = *own;
        return;
    }
    for (const XMLNode* child = inElement->first_node("mapping"); child != nullptr;
         child = child->next_sibling("mapping"))
    {
        const std::string versionText = Attr::GetRequiredText(child, "version", name);
        const ParamVersion version = ParseVersion(ExpandConstants(versionText, inTables.stringConstants));
        const auto mapping = ReadMappingAttributes(child, name);
        if (!mapping)
            BREVONI_THROW(name + ": missing mapping info in <mapping> child node.");
        if (!ioDescriptor.mVersionedEntries.empty() && version < ioDescriptor.mVersionedEntries.back().mVersion)
            BREVONI_THROW("Versionned mappings must be ordered by version number");
        VersionedParamEntry entry;
        entry.mVersion = version;
        entry.mMapping = *mapping;
        ioDescriptor.mVersionedEntries.push_back(std::move(entry));
        ioDescriptor.mMapping = *mapping;
    }
}
} // namespace Brevoni::WrapperLib
