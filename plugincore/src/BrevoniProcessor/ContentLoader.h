#pragma once

#include "Params/ContentLoaderTables.h"
#include "Params/ItemListEntry.h"
#include "Params/ParamDescriptor.h"
#include "Params/ParametersParsingHelper.h"
#include "basictools/MultiThreadLoader.h"
#include "basictools/XMLTools.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
class InstrumentParamDesc;

// Reads an instrument's description file into the process-wide descriptor store:
// the engine instances it names, its constants and item lists, its VST and internal
// parameter lists, and the parameters every instrument has whatever its file says.
// Both VST3 components create one on their stack and hand it to
// MultiThreadLoader::LoadFile, so the file is read once per process and shared.
// Every problem in the file is a CException that fails the whole load; nothing is
// repaired or skipped.
class ContentLoader : public MultiThreadLoader
{
public:
    using Tables = ContentLoaderTables;
    using ParametersParsingHelper = WrapperLib::ParametersParsingHelper;

    // The prefixes that enclosing blocks put before a parameter's names.
    struct ParamPaths
    {
        std::string mBlockPath;     // joins parameter names
        std::string mDisplayPath;   // joins display names
        std::string mProcessorPath; // joins processor parameter names
        bool mUnderscore = true;    // "_" between a path and the parameter's own text
        bool mNoProcessorPrefix = false;
    };

    static constexpr int32_t kReadOk = 0;
    static constexpr uint32_t kNbReservedVstParams = 17;
    static constexpr uint32_t kNbInternalMandatoryParams = 47;
    static constexpr uint32_t kNbMappingSlots = 20;

    // inSlotIndex: the instrument slot the file describes (0 is the plug-in's own).
    // inHardwareControllerNames: the items of the "MIDI Controller" parameter.
    ContentLoader(uint32_t inSlotIndex, std::vector<std::string> inHardwareControllerNames);
    ~ContentLoader() override;

    // kReadOk, or kLoadFailed for an empty path or a failed mandatory check; every
    // other problem throws.
    int32_t ReadContent(void* inData) override;
    virtual std::unique_ptr<ParametersParsingHelper> CreateParsingHelper(InstrumentParamDesc& ioInstrument,
                                                                         bool inIsVst, bool inWithMidiCCHelpers);

    // Top level.
    bool ParseConstants(const XMLNode* inRootNode);
    static void ReadItemLists(const XMLNode* inRootNode, Tables& ioTables);
    void ReadProcessorInstances(const XMLNode* inElement, bool inDefaultIsMain);

    // Parameter lists, blocks and included files.
    void ReadParameters(const XMLNode* inRootNode);
    void ReadParamList(const XMLNode* inList, Tables& inTables, ParametersParsingHelper& ioHelper);
    uint64_t CountParameters(const XMLNode* inElement, std::map<const XMLNode*, uint64_t>& ioCache,
                             const Tables& inTables);
    void ReadAndInsertParamsTags(const XMLNode* inElement, Tables& inTables, ParametersParsingHelper& ioHelper,
                                 uint32_t inPrevious, const ParamPaths& inPaths);
    static uint32_t GetParamId(const XMLNode* inElement, uint32_t inPrevious, uint32_t inBase);
    static uint32_t CheckParamId(const XMLNode* inElement, const std::string& inLabel, uint32_t inPrevious,
                                 uint32_t inBase);
    static std::vector<std::string> CheckBlockItemList(const Tables& inTables, const std::string& inBlockName,
                                                       int32_t inNbInstances, const std::string& inListName);
    static std::string ResolveBlockIndexName(const std::string& inText, const std::string& inBlockPath,
                                             int32_t inOffset)
    {
        return ParametersParsingHelper::ResolveBlockIndexName(inText, inBlockPath, inOffset);
    }

    // One "param" element.
    static ParamDescriptor ReadParamAttributes(const XMLNode* inElement, const Tables& inTables, bool inIsVst,
                                               const ParamPaths& inPaths, const std::string& inDefaultInstance);
    static std::optional<MappingTools::Mapping> ReadMappingAttributes(const XMLNode* inElement,
                                                                      const std::string& inContextName);
    static void ReadVersionedMappings(const XMLNode* inElement, ParamDescriptor& ioDescriptor, const Tables& inTables);

    // Discrete items of a parameter or of a named item list.
    static void ReadDiscreteParamAttributes(const XMLNode* inElement, const Tables& inTables,
                                            ParamDescriptor& ioDescriptor, bool inInsideItemList,
                                            bool& outAutomaticValues);
    static void ReadVersionedItemLists(const Tables& inTables, ParamDescriptor& ioDescriptor, const XMLNode* inItemList,
                                       bool inOnlyNode, bool& outAutomaticValues);

    // The parameters every instrument has, and the check of the file's own.
    bool InitVstReservedParams(ParametersParsingHelper& ioHelper, bool inIsSlot0);
    static ParamDescriptor MakeProgramChangeDescriptor();
    bool InitInternalParams(ParametersParsingHelper& ioHelper);
    bool CheckInternalMandatoryName(const std::string& inExpectedName, uint32_t inInternalId) const;
    bool CheckInternalBrevoniMandatoryParameterDescriptors();

    const std::string& GetMainInstanceName() const { return mMainInstanceName; }

private:
    InstrumentParamDesc& GetInstrument() const;
    void FindMainInstanceName(const XMLNode* inRootNode, bool inSingleProcessor);
    void ReadBlock(const XMLNode* inBlock, Tables& inTables, ParametersParsingHelper& ioHelper, uint32_t& ioPrevious,
                   uint32_t inBase, const ParamPaths& inPaths);
    void ReadIncludedFile(const XMLNode* inInclude, Tables& inTables, ParametersParsingHelper& ioHelper,
                          uint32_t inPrevious);
    uint64_t CountIncludedFile(const XMLNode* inInclude, const Tables& inTables);
    uint64_t CountOf(const XMLNode* inElement, std::map<const XMLNode*, uint64_t>& ioCache, const Tables& inTables);
    bool CheckKeyboardNotes() const;
    bool CheckNoteColours() const;

    class IncludedFile;

    uint32_t mSlotIndex;
    std::vector<std::string> mHardwareControllerNames;
    Tables mTables;
    const XMLNode* mRootNode = nullptr;
    std::string mMainInstanceName;
    // Full paths of the files being read, the description file first: an include
    // that names one of them would never end.
    std::vector<std::string> mOpenFiles;
};
} // namespace Brevoni::WrapperLib
