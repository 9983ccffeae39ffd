// The parameter lists of the description file: counting, blocks, included files and
// the positions elements claim.
#include "BrevoniProcessor/ContentLoader.h"

#include "Params/DescriptionAttributes.h"
#include "Params/InstrumentParamDesc.h"
#include "Params/ParamIds.h"
#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/CTiming.h"
#include "basictools/Resources.h"

#include <filesystem>
#include <sstream>

namespace Brevoni::WrapperLib
{
namespace Attr = DescriptionAttributes;

namespace
{
constexpr const char* kChannel = "description";

// The VST3 controller numbers the host drives these parameters with.
struct SteinbergLink
{
    const char* mName;
    int32_t mControllerNumber;
};
constexpr SteinbergLink kSteinbergLinks[] = {
    {"VST3_PitchBend", 129},         {"VST3_AfterTouch", 128},        {"VST3_CtrlSustainOnOff", 64},
    {"VST3_CtrlSustenutoOnOff", 66}, {"VST3_CtrlSoftPedalOnOff", 67}, {"VST3_CtrlExpression", 11},
    {"VST3_CtrlModWheel", 1},        {"VST3_CtrlBreath", 2},          {"VST3_CtrlAllNotesOff", 123},
    {"VST3_CtrlAllSoundsOff", 120},  {"VST3_CtrlOmniModeOff", 124},   {"VST3_CtrlOmniModeOn", 125},
    {"VST3_CtrlPolyModeOnOff", 126}, {"VST3_CtrlPolyModeOn", 127},
};

bool IsNamed(const XMLNode* inNode, const char* inName)
{
    return inNode->type() == rapidxml::node_element && std::string(inNode->name(), inNode->name_size()) == inName;
}

std::string NodeName(const XMLNode* inNode)
{
    return std::string(inNode->name(), inNode->name_size());
}

const XMLNode* OnlyChild(const XMLNode* inRootNode, const char* inName)
{
    const XMLNode* child = inRootNode->first_node(inName);
    CheckRequiredNode(child, __FILE__, __LINE__, inName, "");
    if (child->next_sibling(inName) != nullptr)
        BREVONI_THROW(std::string("Only one ") + inName + " node is allowed");
    return child;
}

int64_t ReadBlockCount(const XMLNode* inBlock, const ContentLoader::Tables& inTables)
{
    const std::string name = Attr::GetOptionalText(inBlock, "name").value_or("");
    const int64_t count =
        Attr::EvaluateTruncated(Attr::GetRequiredText(inBlock, "nbblock"), inTables.doubleConstants, "Block " + name);
    if (count < 0)
        BREVONI_THROW("Bad nbblock in block " + name + ": " + std::to_string(count));
    return count;
}

bool SameFile(const std::string& inFirst, const std::string& inSecond)
{
    std::error_code error;
    const auto first = std::filesystem::weakly_canonical(inFirst, error);
    if (error)
        return inFirst == inSecond;
    const auto second = std::filesystem::weakly_canonical(inSecond, error);
    return error ? inFirst == inSecond : first == second;
}

std::string JoinPath(const std::string& inPath, bool inUnderscore, const std::string& inText)
{
    if (inPath.empty())
        return inText;
    return inPath + (inUnderscore ? "_" : "") + inText;
}

std::string LogVstParameters(const InstrumentParamDesc& inInstrument)
{
    std::ostringstream text;
    const auto& descriptors = inInstrument.GetVstParamDescriptors();
    for (size_t index = 0; index < descriptors.size() && descriptors[index].IsAutomatable(); ++index)
        text << index << ": " << descriptors[index].mDisplayName << "\n";
    return text.str();
}
} // namespace

// An included parameter file, open while its parameters are counted or read. Its path
// stays on the loader's list of open files meanwhile, so a file that includes itself,
// directly or through others, is refused instead of being read forever.
class ContentLoader::IncludedFile
{
public:
    IncludedFile(ContentLoader& ioLoader, const XMLNode* inInclude)
        : mLoader(ioLoader)
    {
        const std::string fileName = Attr::GetRequiredText(inInclude, "filename");
        std::string folder;
        // A missing file would silently drop parameters, and with them the places
        // presets and automation rely on.
        if (!Resources::GetInstance()->FindFile(fileName, folder, true))
            BREVONI_THROW("[XML] Included parameter file not found: " + fileName);
        const std::string path = folder + fileName;
        for (const std::string& open : mLoader.mOpenFiles)
        {
            if (SameFile(open, path))
                BREVONI_THROW("[XML] Included parameter file " + fileName + " includes itself: " + Chain(path));
        }
        mRootNode = ParseXMLFileAndGetRootNode(path, mDocument, mText, false);
        CheckRequiredNode(mRootNode, __FILE__, __LINE__, "rootnode", "");
        mLoader.mOpenFiles.push_back(path);
    }

    ~IncludedFile() { mLoader.mOpenFiles.pop_back(); }
    IncludedFile(const IncludedFile&) = delete;
    IncludedFile& operator=(const IncludedFile&) = delete;

    const XMLNode* GetRootNode() const { return mRootNode; }

private:
    std::string Chain(const std::string& inPath) const
    {
        std::string chain;
        for (const std::string& open : mLoader.mOpenFiles)
            chain += open + " -> ";
        return chain + inPath;
    }

    ContentLoader& mLoader;
    std::string mText;
    XMLDocument mDocument;
    const XMLNode* mRootNode = nullptr;
};

void ContentLoader::ReadParameters(const XMLNode* inRootNode)
{
    const XMLNode* vstList = OnlyChild(inRootNode, "vst");
    InstrumentParamDesc& instrument = GetInstrument();
    const bool isSlot0 = mSlotIndex == 0;
    std::unique_ptr<ParametersParsingHelper> helper = CreateParsingHelper(instrument, true, isSlot0);
    helper->mainInstanceName = mMainInstanceName;
    {
        CTiming vstTiming("Params Vst : Read");
        ReadParamList(vstList, mTables, *helper);
        if (isSlot0 && CLog::GetInstance()->IsEnabled("parameters", CLog::kInfo))
            BREVONI_LOG("parameters", CLog::kInfo, "VST Parameters:\n" << LogVstParameters(instrument));
        for (const SteinbergLink& link : kSteinbergLinks)
            instrument.LinkParamToSteinbergId(link.mName, link.mControllerNumber, isSlot0);

        BREVONI_LOG(kChannel, CLog::kInfo, "[XML] Init Vst Reserved parameters.");
        InitVstReservedParams(*helper, isSlot0);
        BREVONI_LOG(kChannel, CLog::kInfo, "[XML] Init Vst Reserved parameters done.");

        const XMLNode* internalList = OnlyChild(inRootNode, "internal");
        helper->countCache.clear();
        helper->isVst = false;
        helper->allAutomatableSoFar = true;
        CTiming internalTiming("Params Internal : Read");
        ReadParamList(internalList, mTables, *helper);
        InitInternalParams(*helper);
    }
    helper.reset();
    BREVONI_LOG(kChannel, CLog::kNotice, "[XML] Parse file OK");
    BREVONI_LOG(kChannel, CLog::kNotice, "[XML] Nb Vst      Params = " << instrument.GetNbVstParams());
    BREVONI_LOG(kChannel, CLog::kNotice, "[XML] Nb Internal Params = " << instrument.GetNbInternalParams());
}

void ContentLoader::ReadParamList(const XMLNode* inList, Tables& inTables, ParametersParsingHelper& ioHelper)
{
    const uint64_t count = CountParameters(inList, ioHelper.countCache, inTables);
    const uint64_t added = ioHelper.isVst ? kNbReservedVstParams +
                                                (ioHelper.withMidiCCHelpers ? ParamIds::kNbMidiCCHelpers : 0)
                                          : kNbInternalMandatoryParams;
    // Identifiers of one slot span kSlotStride indices: more parameters would take
    // the identifiers of the next slot.
    if (count > ParamIds::kSlotStride - added)
        BREVONI_THROW("Too many parameters in " + NodeName(inList) + ": " + std::to_string(count) + ", at most " +
                      std::to_string(ParamIds::kSlotStride - added));
    if (ioHelper.isVst)
        ioHelper.instrument.ReserveDescriptors(count + added, 0);
    else
        ioHelper.instrument.ReserveDescriptors(0, count + added);
    ReadAndInsertParamsTags(inList, inTables, ioHelper, ParamIds::kInvalidId, ParamPaths{});
}

uint64_t ContentLoader::CountParameters(const XMLNode* inElement, std::map<const XMLNode*, uint64_t>& ioCache,
                                        const Tables& inTables)
{
    uint64_t count = 0;
    for (const XMLNode* child = inElement->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (IsNamed(child, "block"))
        {
            const int64_t instances = ReadBlockCount(child, inTables);
            count += CountParameters(child, ioCache, inTables) * static_cast<uint64_t>(instances);
        }
        else if (IsNamed(child, "param"))
            ++count;
        else if (IsNamed(child, "xmlfile_parameters"))
            count += CountIncludedFile(child, inTables);
    }
    ioCache[inElement] = count;
    return count;
}

// The included document dies with this call: its elements must not enter the
// loader's cache, whose later look-ups could meet their addresses again.
uint64_t ContentLoader::CountIncludedFile(const XMLNode* inInclude, const Tables& inTables)
{
    IncludedFile file(*this, inInclude);
    std::map<const XMLNode*, uint64_t> fileCache;
    return CountParameters(file.GetRootNode(), fileCache, inTables);
}

// Blocks read from an included file were not met by the counting pass, which
// parsed its own copy of that file: they are counted when needed.
uint64_t ContentLoader::CountOf(const XMLNode* inElement, std::map<const XMLNode*, uint64_t>& ioCache,
                                const Tables& inTables)
{
    if (const auto found = ioCache.find(inElement); found != ioCache.end())
        return found->second;
    std::map<const XMLNode*, uint64_t> scratch;
    return CountParameters(inElement, scratch, inTables);
}

void ContentLoader::ReadAndInsertParamsTags(const XMLNode* inElement, Tables& inTables,
                                            ParametersParsingHelper& ioHelper, uint32_t inPrevious,
                                            const ParamPaths& inPaths)
{
    BREVONI_LOG_PLAIN(kChannel, CLog::kInfo,
                      "ReadAndInsertParamsTags " << NodeName(inElement) << ", inBlockNodeName:" << inPaths.mBlockPath);
    uint32_t previous = inPrevious;
    const uint32_t base = inPrevious + 1;
    for (const XMLNode* child = inElement->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        if (IsNamed(child, "param"))
        {
            ParamDescriptor descriptor =
                ReadParamAttributes(child, inTables, ioHelper.isVst, inPaths, ioHelper.mainInstanceName);
            previous = CheckParamId(child, descriptor.mName, previous, base);
            ioHelper.OnParamRead(descriptor, child);
            ioHelper.AddParameter(std::move(descriptor));
        }
        else if (IsNamed(child, "block"))
            ReadBlock(child, inTables, ioHelper, previous, base, inPaths);
        else if (IsNamed(child, "xmlfile_parameters"))
            ReadIncludedFile(child, inTables, ioHelper, previous);
        else
            BREVONI_THROW("Node not enabled " + NodeName(child) + " under parent " + NodeName(inElement));
    }
}

void ContentLoader::ReadBlock(const XMLNode* inBlock, Tables& inTables, ParametersParsingHelper& ioHelper,
                              uint32_t& ioPrevious, uint32_t inBase, const ParamPaths& inPaths)
{
    const std::string name = Attr::GetRequiredText(inBlock, "name");
    const std::optional<std::string> displayName = Attr::GetOptionalText(inBlock, "display_name");
    CheckParamId(inBlock, "Block " + name, ioPrevious, inBase);
    const int64_t instances = ReadBlockCount(inBlock, inTables);
    const uint64_t first =
        Attr::Has(inBlock, "firstblock") ? Attr::ReadStrictUnsigned(Attr::GetRequiredText(inBlock, "firstblock")) : 1;
    const XMLAttribute* underscoreAttribute = Attr::Find(inBlock, "underscore");
    const bool underscore = underscoreAttribute == nullptr || GetBoolAttribute(underscoreAttribute, "block");
    const XMLAttribute* noPrefixAttribute = Attr::Find(inBlock, "block_procname_no_prefix");
    const bool noProcessorPrefix = noPrefixAttribute != nullptr && GetBoolAttribute(noPrefixAttribute, "block");

    std::vector<std::string> names;
    if (const auto list = Attr::GetOptionalText(inBlock, "name_list"))
        names = CheckBlockItemList(inTables, name, static_cast<int32_t>(instances), *list);
    std::vector<std::string> displayNames;
    if (const auto list = Attr::GetOptionalText(inBlock, "display_name_list"))
        displayNames = CheckBlockItemList(inTables, name, static_cast<int32_t>(instances), *list);
    const std::optional<std::string> processorName = Attr::GetOptionalText(inBlock, "block_procname");

    for (int64_t k = 0; k < instances; ++k)
    {
        const std::string indexText = instances == 1 ? std::string() : std::to_string(first + static_cast<uint64_t>(k));
        const std::string number = std::to_string(k + 1);

        std::string instanceName = names.empty() ? name + indexText : names[static_cast<size_t>(k)];
        instanceName = Attr::GetOptionalText(inBlock, "block" + number + "_name").value_or(instanceName);
        const std::string instancePath = JoinPath(inPaths.mBlockPath, inPaths.mUnderscore, instanceName);

        std::string instanceDisplay = instanceName;
        if (const auto own = Attr::GetOptionalText(inBlock, "block" + number + "_displayname"))
            instanceDisplay = ResolveBlockIndexName(*own, instancePath, 0);
        else if (!displayNames.empty())
            instanceDisplay = displayNames[static_cast<size_t>(k)];
        else if (displayName)
        {
            const std::string resolved = ResolveBlockIndexName(*displayName, instancePath, 0);
            if (!resolved.empty())
                instanceDisplay = resolved + indexText;
        }
        const std::string instanceProcessorName =
            processorName && !processorName->empty() ? *processorName + indexText : std::string();

        ParamPaths instancePaths;
        instancePaths.mBlockPath = instancePath;
        instancePaths.mDisplayPath = inPaths.mDisplayPath.empty()
                                         ? instanceDisplay
                                         : inPaths.mDisplayPath + (inPaths.mUnderscore ? " " : "") + instanceDisplay;
        instancePaths.mProcessorPath = JoinPath(inPaths.mProcessorPath, inPaths.mUnderscore, instanceProcessorName);
        instancePaths.mUnderscore = underscore;
        instancePaths.mNoProcessorPrefix = noProcessorPrefix;
        ReadAndInsertParamsTags(inBlock, inTables, ioHelper, ioPrevious, instancePaths);
        ioPrevious += static_cast<uint32_t>(CountOf(inBlock, ioHelper.countCache, inTables));
    }
}

// The included parameters get no prefix from the blocks around the include, and do
// not move the position a later "paramid" of the including list is checked against.
void ContentLoader::ReadIncludedFile(const XMLNode* inInclude, Tables& inTables, ParametersParsingHelper& ioHelper,
                                     uint32_t inPrevious)
{
    IncludedFile file(*this, inInclude);
    ReadAndInsertParamsTags(file.GetRootNode(), inTables, ioHelper, inPrevious, ParamPaths{});
}

uint32_t ContentLoader::GetParamId(const XMLNode* inElement, uint32_t inPrevious, uint32_t inBase)
{
    const std::optional<std::string> claimed = Attr::GetOptionalText(inElement, "paramid");
    if (!claimed || *claimed == "next")
        return inPrevious + 1;
    return inBase + static_cast<uint32_t>(Attr::ReadLenientInt(*claimed));
}

uint32_t ContentLoader::CheckParamId(const XMLNode* inElement, const std::string& inLabel, uint32_t inPrevious,
                                     uint32_t inBase)
{
    const uint32_t claimed = GetParamId(inElement, inPrevious, inBase);
    if (claimed == inPrevious)
        BREVONI_THROW("Duplicate param id " + std::to_string(inPrevious) + " in " + inLabel);
    if (claimed != inPrevious + 1)
        BREVONI_THROW("Missing param id " + std::to_string(inPrevious + 1) + " (" + inLabel + " has id " +
                      std::to_string(claimed) + ")");
    return claimed;
}

std::vector<std::string> ContentLoader::CheckBlockItemList(const Tables& inTables, const std::string& inBlockName,
                                                           int32_t inNbInstances, const std::string& inListName)
{
    const auto found = inTables.itemLists.find(inListName);
    if (found == inTables.itemLists.end())
        BREVONI_THROW("can't find item_list " + inListName + " for block " + inBlockName);
    const std::vector<std::string>& names = found->second.mItemNames;
    if (names.size() != static_cast<size_t>(inNbInstances))
        BREVONI_THROW("item_list " + inListName + " has " + std::to_string(names.size()) + " values but block " +
                      inBlockName + " expects " + std::to_string(inNbInstances));
    return names;
}
} // namespace Brevoni::WrapperLib
