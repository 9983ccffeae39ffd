#include "ParamActions/XMLDataLoader.h"

#include "Params/IParamManager.h"
#include "Params/ParamDescriptor.h"
#include "Params/ParamValue.h"
#include "Params/IParametersModifier.h"
#include "ParamActions/ParamActionUtils.h"
#include "ParamActions/ParamNameResolver.h"
#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/Resources.h"
#include "basictools/StringTools.h"
#include "basictools/description/StructureElements.h"

#include <filesystem>
#include <stdexcept>

namespace Brevoni::WrapperLib
{
namespace
{
constexpr const char* kLocation = "plugincore/src/ParamActions/XMLDataLoader";
constexpr const char* kCreateLocation = "Brevoni::WrapperLib::XMLDataLoader::Create";
constexpr int32_t kNbDestinations = 8;
constexpr int32_t kNbSources = 6;

// std::stoi with the texts description authors are told about.
int32_t ReadId(const XMLAttribute& inAttribute)
{
    try
    {
        return std::stoi(std::string(inAttribute.value(), inAttribute.value_size()));
    }
    catch (const std::invalid_argument&)
    {
        throw std::invalid_argument("invalid stoi argument");
    }
    catch (const std::out_of_range&)
    {
        throw std::out_of_range("stoi argument out of range");
    }
}

// Ids outside the matrix would address bits beyond its bytes.
void CheckRange(int32_t inId, int32_t inFirst, int32_t inLast, const char* inWhat)
{
    if (inId < inFirst || inId > inLast)
        throw CException(std::string("[XMLDataLoader] ") + inWhat + " id " + std::to_string(inId) + " outside " +
                             std::to_string(inFirst) + " ... " + std::to_string(inLast),
                         kLocation, __LINE__);
}

bool PathExists(const std::string& inPath)
{
    std::error_code error;
    return std::filesystem::exists(inPath, error) && !error;
}
} // namespace

XMLDataLoader::XMLDataLoader(uint32_t inSourceId, uint32_t inDestinationId, std::vector<std::string> inFiles,
                             IParamManager* inController)
    : mSourceId(inSourceId)
    , mDestinationId(inDestinationId)
    , mFiles(std::move(inFiles))
    , mController(inController)
{
}

std::unique_ptr<XMLDataLoader> XMLDataLoader::Create(XMLNode& inElement, const ParamNameResolver& inResolver,
                                                     IParamManager* inController, DescriptionConstants& ioContext)
{
    const uint32_t sourceId = inResolver(ExpandRequiredText(inElement, "src", &ioContext, kLocation, __LINE__));
    const uint32_t destinationId = inResolver(ExpandRequiredText(inElement, "dest", &ioContext, kLocation, __LINE__));
    const ParamDescriptor source = inResolver.GetDescriptor(sourceId);
    if (!source.mIsDiscrete)
        throw CException("[XMLDataLoader] SrcParam must be discrete: " + source.mName, kCreateLocation, __LINE__);

    std::vector<std::string> files;
    ForEachChildNodeExpanded(
        inElement, ioContext,
        [&](XMLNode* inChild) {
            const std::string name = GetElementName(*inChild);
            if (name != "child")
                throw CException("[XMLDataLoader] Unknown node " + name, kCreateLocation, __LINE__);
            const std::string path = GetRequiredText(*inChild, "path", kLocation, __LINE__);
            std::string folder;
            if (Resources::GetInstance()->FindFile(path, folder, true))
                files.push_back(folder + path);
        },
        kWalkNumericAliases);

    if (files.size() != source.mItemNames.size())
        throw CException("[XMLDataLoader] Number of child:  " + std::to_string(files.size()) +
                             " != Numbers of param values: " + std::to_string(source.mItemNames.size()),
                         kCreateLocation, __LINE__);

    std::unique_ptr<XMLDataLoader> loader(new XMLDataLoader(sourceId, destinationId, std::move(files), inController));
    if (inController != nullptr)
        loader->mRegistrations.Register(*inController, sourceId);
    return loader;
}

bool XMLDataLoader::ReadMatrix(const XMLNode& inRootNode, Matrix& outMatrix)
{
    outMatrix.fill(0);
    for (const XMLNode* destination = inRootNode.first_node("dest"); destination != nullptr;
         destination = destination->next_sibling("dest"))
    {
        const XMLAttribute* destinationAttribute = destination->first_attribute("id");
        if (destinationAttribute == nullptr)
            return false;
        const int32_t destinationId = ReadId(*destinationAttribute);
        CheckRange(destinationId, 0, kNbDestinations - 1, "dest");
        for (const XMLNode* source = destination->first_node("src"); source != nullptr;
             source = source->next_sibling("src"))
        {
            const XMLAttribute* sourceAttribute = source->first_attribute("id");
            if (sourceAttribute == nullptr)
                return false;
            const int32_t sourceId = ReadId(*sourceAttribute);
            CheckRange(sourceId, 1, kNbSources, "src");
            const int32_t bit = destinationId * kNbSources + sourceId - 1;
            outMatrix[static_cast<size_t>(bit / 8)] |= static_cast<uint8_t>(1u << (bit % 8));
        }
    }
    return true;
}

void XMLDataLoader::ParamChangedNotification(uint32_t inParamId, const ParamValue* inValue, int32_t)
{
    if (inParamId != mSourceId || inValue->IsFloatEqual(mLastValue))
        return;
    mLastValue = inValue->GetFloat();
    // Creation gave one file per item; a selector without items has none to read.
    if (mController == nullptr || mFiles.empty())
        return;
    const int index = NormalizedToDiscreteIndex(mLastValue, static_cast<int>(mFiles.size()));
    LoadAlgorithm(mFiles[static_cast<size_t>(index)]);
}

void XMLDataLoader::LoadAlgorithm(const std::string& inPath)
{
    if (!PathExists(inPath))
    {
        BREVONI_LOG("description", CLog::kError, "[XML] Error on parse algorithm file " << inPath);
        return;
    }
    try
    {
        XMLDocument document;
        std::string text;
        const XMLNode* root = ParseXMLFileAndGetRootNode(inPath, document, text, false);
        if (root == nullptr)
        {
            BREVONI_LOG("midi", CLog::kError, " Error on opening XML file : algorithm = " << inPath);
            return;
        }
        Matrix matrix{};
        if (!ReadMatrix(*root, matrix))
            return;
        mController->GetParametersModifier().SetInternalValue(static_cast<int32_t>(mDestinationId), kMatrixSize,
                                                              matrix.data(), kSourceInternal);
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("description", CLog::kError,
                    "[XML] Error on parse XML data file " << inPath << " : " << inError.what());
    }
    catch (...)
    {
        BREVONI_LOG("description", CLog::kError, "[XML] Error on parse XML data file " << inPath);
    }
}
} // namespace Brevoni::WrapperLib
