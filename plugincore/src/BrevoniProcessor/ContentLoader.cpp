#include "BrevoniProcessor/ContentLoader.h"

#include "Params/DescriptionAttributes.h"
#include "Params/InstrumentParamDesc.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ProcessorDescriptors.h"
#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/description/DescriptionConstants.h"
#include "basictools/platform/SharedLibraryName.h"

namespace Brevoni::WrapperLib
{
namespace Attr = DescriptionAttributes;

namespace
{
constexpr const char* kChannel = "description";
constexpr const char* kReadContentLocation = "Brevoni::WrapperLib::ContentLoader::ReadContent";
constexpr int32_t kMaxVersionPart = 127;

size_t CountChildren(const XMLNode* inParent, const char* inName)
{
    size_t count = 0;
    for (const XMLNode* child = inParent->first_node(inName); child != nullptr; child = child->next_sibling(inName))
        ++count;
    return count;
}

// Version parts are stored as bytes.
void CheckVersionPart(int32_t inValue, const char* inPartName)
{
    if (inValue > kMaxVersionPart)
        throw CException(std::string("Version ") + inPartName + " should be inferior to 127", kReadContentLocation,
                         __LINE__);
}

std::string NodeName(const XMLNode* inNode)
{
    return std::string(inNode->name(), inNode->name_size());
}

template <typename Table>
void CheckConstantConflict(const std::string& inName, const Table& inTable)
{
    std::string conflict;
    if (FindSubstringConflict(inName, inTable, conflict))
        BREVONI_THROW("Conflict in constant names (one is a substring of the other): " + inName + " vs " + conflict +
                      " ");
}

// Skips a constant that is already defined when the element asks for it.
template <typename Table>
bool SkipExistingConstant(const XMLNode* inElement, const std::string& inName, const Table& inTable)
{
    return inTable.count(inName) != 0 && Attr::GetOptionalText(inElement, "ignore-if-exists") == "1";
}
} // namespace

ContentLoader::ContentLoader(uint32_t inSlotIndex, std::vector<std::string> inHardwareControllerNames)
    : mSlotIndex(inSlotIndex)
    , mHardwareControllerNames(std::move(inHardwareControllerNames))
{
}

ContentLoader::~ContentLoader() = default;

InstrumentParamDesc& ContentLoader::GetInstrument() const
{
    return InstrumentParamDescArray::GetInstance()->GetAt(mSlotIndex);
}

std::unique_ptr<ParametersParsingHelper> ContentLoader::CreateParsingHelper(InstrumentParamDesc& ioInstrument,
                                                                            bool inIsVst, bool inWithMidiCCHelpers)
{
    return std::make_unique<ParametersParsingHelper>(ioInstrument, inIsVst, inWithMidiCCHelpers, mMainInstanceName);
}

int32_t ContentLoader::ReadContent(void*)
{
    InstrumentParamDescArray::GetInstance()->EnsureInstrumentCount(mSlotIndex + 1);
    const std::string& path = GetCurrentPath();
    if (path.empty())
    {
        BREVONI_LOG(kChannel, CLog::kNotice, "[XML] File not initialized, unlock and exit.");
        return kLoadFailed;
    }
    BREVONI_LOG(kChannel, CLog::kNotice, "Parsing processor contents file " << path);

    {
        XMLDocument document;
        std::string text;
        const XMLNode* rootNode = ParseXMLFileAndGetRootNode(path, document, text, false);
        CheckRequiredNode(rootNode, __FILE__, __LINE__, "rootnode", "");
        mRootNode = rootNode;
        mOpenFiles.assign(1, path);

        int32_t major = 0;
        int32_t minor = 0;
        int32_t patch = 0;
        ReadVersionAttribute(rootNode, major, minor, patch);
        CheckVersionPart(major, "major");
        CheckVersionPart(minor, "minor");
        CheckVersionPart(patch, "bugfix");
        GetInstrument().SetVersion(
            {static_cast<uint8_t>(major), static_cast<uint8_t>(minor), static_cast<uint8_t>(patch)});
        GetInstrument().SetGeneratedVersion(
            Attr::GetOptionalText(rootNode, "instrument_version_generated").value_or(""));

        const bool singleProcessor = CountChildren(rootNode, "processor") == 1;
        if (mSlotIndex == 0)
        {
            for (const XMLNode* processor = rootNode->first_node("processor"); processor != nullptr;
                 processor = processor->next_sibling("processor"))
                ReadProcessorInstances(processor, singleProcessor);
        }
        FindMainInstanceName(rootNode, singleProcessor);

        if (!ParseConstants(rootNode))
            BREVONI_THROW("[Param XML] Couldn't parse constants node.");
        ReadItemLists(rootNode, mTables);
        ReadParameters(rootNode);
        mRootNode = nullptr;
    }
    // The item lists point into the document, which is gone.
    for (auto& [name, entry] : mTables.itemLists)
        entry.mElement = nullptr;

    BREVONI_LOG(kChannel, CLog::kInfo, "[XML] Check Internal Params Mandatory.");
    if (!CheckInternalBrevoniMandatoryParameterDescriptors())
    {
        BREVONI_LOG(kChannel, CLog::kNotice,
                    "[XML] CheckInternalBrevoniMandatoryParameterDescriptors failed, exit." << path);
        return kLoadFailed;
    }
    return kReadOk;
}

void ContentLoader::FindMainInstanceName(const XMLNode* inRootNode, bool inSingleProcessor)
{
    if (inSingleProcessor)
    {
        mMainInstanceName = Attr::GetRequiredText(inRootNode->first_node("processor"), "instance");
        return;
    }
    for (const ProcessorDescriptor& descriptor : *ProcessorDescriptors::GetInstance())
    {
        if (descriptor.mIsMain)
        {
            mMainInstanceName = descriptor.mName;
            return;
        }
    }
    BREVONI_LOG(kChannel, CLog::kError, "ProcessorDescriptors: main processor not found.");
    mMainInstanceName.clear();
}

void ContentLoader::ReadProcessorInstances(const XMLNode* inElement, bool inDefaultIsMain)
{
    const std::string instance = Attr::GetRequiredText(inElement, "instance");
    const std::string libraryName = Attr::GetRequiredText(inElement, "libname");
    Attr::GetRequiredText(inElement, "libpath"); // kept for older files; the 64-bit folder is used
    const std::string folder = Attr::GetRequiredText(inElement, "libpath64");
    const std::string libraryPath = folder + "/" + Platform::GetSharedLibraryFileName(libraryName);

    const XMLAttribute* isMainAttribute = Attr::Find(inElement, "is_main");
    const bool isMain = isMainAttribute != nullptr ? GetBoolAttribute(isMainAttribute, instance) : inDefaultIsMain;

    ProcessorDescriptors* descriptors = ProcessorDescriptors::GetInstance();
    for (const ProcessorDescriptor& existing : *descriptors)
    {
        if (existing.mName == instance)
            BREVONI_THROW("Duplicate processor name " + instance);
    }
    if (!descriptors->AddDescriptor(libraryPath, instance, isMain))
        BREVONI_LOG(kChannel, CLog::kError,
                    "processor descriptor could not be added" << CLog::NamedValue("instance_name", instance));
    BREVONI_LOG(kChannel, CLog::kInfo, "Processor : id=" << instance << ", name=" << libraryPath);
}

bool ContentLoader::ParseConstants(const XMLNode* inRootNode)
{
    mTables.doubleConstants.clear();
    const XMLNode* constants = inRootNode->first_node("constants");
    if (constants == nullptr)
        return true;

    for (const XMLNode* element = constants->first_node(); element != nullptr; element = element->next_sibling())
    {
        if (element->type() != rapidxml::node_element)
            continue;
        const std::string name = Attr::GetRequiredText(element, "name");
        if (name.empty() || name[0] == '-' || (name[0] >= '0' && name[0] <= '9'))
            BREVONI_THROW("Constants can't begin with a '-' or a number: " + name);

        const std::string kind = NodeName(element);
        if (kind == "double")
        {
            if (SkipExistingConstant(element, name, mTables.doubleConstants))
                continue;
            const double value = Attr::Evaluate(Attr::GetRequiredText(element, "value"), mTables.doubleConstants);
            CheckConstantConflict(name, mTables.doubleConstants);
            mTables.doubleConstants[name] = value;
        }
        else if (kind == "string")
        {
            if (SkipExistingConstant(element, name, mTables.stringConstants))
                continue;
            const std::string value = Attr::GetRequiredText(element, "value");
            CheckConstantConflict(name, mTables.stringConstants);
            mTables.stringConstants[name] = value;
        }
        else
        {
            BREVONI_LOG("gui", CLog::kError,
                        "[XML] Constants Node not supported in param xml: " << kind << " title = " << name);
            return false;
        }
    }
    return true;
}

void ContentLoader::ReadItemLists(const XMLNode* inRootNode, Tables& ioTables)
{
    ioTables.itemLists.clear();
    for (const XMLNode* element = inRootNode->first_node("item_list"); element != nullptr;
         element = element->next_sibling("item_list"))
    {
        const std::string name = Attr::GetRequiredText(element, "name");
        if (ioTables.itemLists.count(name) != 0)
            BREVONI_THROW("Duplicated Item List name " + name);

        ParamDescriptor scratch;
        scratch.mName = name;
        bool automaticValues = true;
        ReadDiscreteParamAttributes(element, ioTables, scratch, true, automaticValues);

        ItemListEntry entry;
        entry.mElement = element;
        entry.mItemNames = std::move(scratch.mItemNames);
        entry.mItemProcessorValues = std::move(scratch.mItemProcessorValues);
        entry.mAutomaticValues = automaticValues;
        ioTables.itemLists.emplace(name, std::move(entry));
    }
}
} // namespace Brevoni::WrapperLib
