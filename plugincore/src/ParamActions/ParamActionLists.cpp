#include "ParamActions/ParamActionLists.h"

#include "ParamActions/ParamDispatcher.h"
#include "ParamActions/ParamInfoModifier.h"
#include "ParamActions/ParamLinked.h"
#include "ParamActions/ParamNameResolver.h"
#include "ParamActions/ParamReseter.h"
#include "ParamActions/XMLDataLoader.h"
#include "basictools/CLog.h"
#include "basictools/Resources.h"
#include "basictools/description/StructureElements.h"
#include "basictools/description/UIBuildContext.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace Brevoni::WrapperLib
{
namespace
{
constexpr const char* kLocation = "plugincore/src/ParamActions/ParamActionLists";
constexpr const char* kChannel = "description";
constexpr const char* kActionsFileSuffix = "_actions.xml";
// The top level of an actions file: loops and conditions, no array constructs.
constexpr unsigned kTopLevelWalk = kWalkNumericAliases | kWalkNoArrays;

std::string ComparablePath(const std::string& inPath)
{
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(inPath, error);
    return error ? inPath : canonical.string();
}
} // namespace

// One slot's reading of its actions file and of the files it includes.
struct ParamActionLists::FileReading
{
    uint32_t mSlot;
    ParamNameResolver mResolver;
    UIBuildContext mContext;
    // The files being read, the slot's own first: including one of them again would
    // never end.
    std::vector<std::string> mOpenFiles;
};

ParamActionLists::ParamActionLists(IParamManager& inController, const InstrumentParamDescProxy& inDescriptors)
    : mController(inController)
    , mDescriptors(inDescriptors)
{
}

// Actions unregister from parameters that must still exist: the owner deletes the
// lists before its parameters.
ParamActionLists::~ParamActionLists() = default;

void ParamActionLists::CreateAndAddAllParamActions(uint32_t inSlot, const std::string& inInstrumentName)
{
    if (inSlot >= kNbSlots)
    {
        BREVONI_LOG("internal", CLog::kError, "Bad slot id " << inSlot);
        return;
    }
    std::string path;
    if (!FindActionsFile(inSlot, inInstrumentName, path))
        return;

    FileReading reading{inSlot, ParamNameResolver(mDescriptors, inSlot), {}, {}};
    try
    {
        ReadActionsFile(path, reading);
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG(kChannel, CLog::kError, "[XML] Error on parse file " << path << " : " << inError.what());
        throw;
    }
    catch (...)
    {
        BREVONI_LOG(kChannel, CLog::kError, "[XML] Error on parse file " << path);
        throw;
    }
}

void ParamActionLists::DeleteParamActions(uint32_t inSlot)
{
    if (inSlot < kNbSlots)
        mActions[inSlot].clear();
}

const ParamActionLists::ActionList& ParamActionLists::GetParamActions(uint32_t inSlot) const
{
    return mActions.at(inSlot);
}

bool ParamActionLists::FindActionsFile(uint32_t inSlot, const std::string& inInstrumentName,
                                       std::string& outPath) const
{
    const std::string fileName = inInstrumentName + kActionsFileSuffix;
    std::string folder;
    if (!Resources::GetInstance()->FindFile(fileName, folder, false))
    {
        if (inSlot == 0)
            BREVONI_LOG(kChannel, CLog::kNotice, "There's no parameter actions XML.");
        return false;
    }
    outPath = folder + fileName;
    return true;
}

void ParamActionLists::ReadActionsFile(const std::string& inPath, FileReading& ioReading)
{
    XMLDocument document;
    std::string text;
    XMLNode* root = ParseXMLFileAndGetRootNode(inPath, document, text, false);
    CheckRequiredNode(root, kLocation, __LINE__, "rootnode", {});
    ioReading.mOpenFiles.push_back(ComparablePath(inPath));
    ForEachChildNodeExpanded(
        *root, ioReading.mContext, [&](XMLNode* inElement) { CreateParamActionFromNode(*inElement, ioReading); },
        kTopLevelWalk);
    ioReading.mOpenFiles.pop_back();
}

void ParamActionLists::CreateParamActionFromNode(XMLNode& inElement, FileReading& ioReading)
{
    const std::string_view name(inElement.name(), inElement.name_size());
    ActionList& actions = mActions[ioReading.mSlot];
    const ParamNameResolver& resolver = ioReading.mResolver;
    UIBuildContext& context = ioReading.mContext;
    if (name == "param_info_modifier")
        actions.push_back(ParamInfoModifier::Create(inElement, resolver, &mController, context));
    else if (name == "param_reseter")
        actions.push_back(ParamReseter::Create(inElement, resolver, &mController, context));
    else if (name == "param_dispatcher")
        actions.push_back(ParamDispatcher::Create(inElement, resolver, &mController, context));
    else if (name == "param_linked")
        actions.push_back(ParamLinked::Create(inElement, resolver, &mController, &context));
    else if (name == "xml_data_loader")
        actions.push_back(XMLDataLoader::Create(inElement, resolver, &mController, context));
    else if (name == "xmlfile_actions")
        IncludeActionsFile(inElement, ioReading);
    else if (name == "samplesmanager" && mSamplesManagerHandler)
        mSamplesManagerHandler(inElement, ioReading.mSlot, resolver);
}

void ParamActionLists::IncludeActionsFile(const XMLNode& inElement, FileReading& ioReading)
{
    const XMLAttribute* fileName = inElement.first_attribute("filename");
    ThrowIfAttributeMissing(fileName, kLocation, __LINE__, "filename", {});
    const std::string name(fileName->value(), fileName->value_size());
    std::string folder;
    if (!Resources::GetInstance()->FindFile(name, folder, true))
    {
        BREVONI_LOG(kChannel, CLog::kError, "[XML] Could not get file: " << name);
        return;
    }
    const std::string path = folder + name;
    const auto& open = ioReading.mOpenFiles;
    if (std::find(open.begin(), open.end(), ComparablePath(path)) != open.end())
    {
        BREVONI_LOG(kChannel, CLog::kError, "[XML] Actions file included while it is being read: " << path);
        return;
    }
    ReadActionsFile(path, ioReading);
}
} // namespace Brevoni::WrapperLib
