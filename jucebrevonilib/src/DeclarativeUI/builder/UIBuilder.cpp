#include "DeclarativeUI/builder/UIBuilder.h"

#include "DeclarativeUI/builder/BuildSamplesManagers.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/ISharedElements.h"

#include "DeclarativeUI/smart/IParameterController.h"

#include "look/ALookAndFeel.h"
#include "look/BrevoniImageManager.h"
#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include "MidiAssignment/IMidiLearnManager.h"

#include "basictools/description/StructureElements.h"
#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/CTiming.h"
#include "basictools/Resources.h"
#include "basictools/StringTools.h"

#include <filesystem>
#include <fstream>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
namespace
{
constexpr const char* kBuildUIName = "Brevoni::JuceBrevoniLib::DeclarativeUI::UIBuilder::BuildUI";
constexpr int kMidiChannels = 16;
constexpr int kMidiControllersPerChannel = 130;

// The instrument's own resources lie beside the folder of the description's
// instrument; a product installed under "data" shares its resources folder.
std::pair<std::string, std::string> InstrumentResourceFolders(const std::string& inPath,
                                                              const std::string& inInstrumentName)
{
    const std::string base = GetParentFolder(GetParentFolder(GetParentFolder(inPath)));
    const std::string first = base + "/" + inInstrumentName + "/resources";
    const std::string above = GetParentFolder(base);
    if (std::filesystem::path(above).filename() == "data")
        return {first, first};
    return {first, GetParentFolder(above) + "/" + inInstrumentName + "/resources"};
}
} // namespace

UIBuilder::UIBuilder(IPresetManager* inPresetManager, WrapperLib::IMidiLearnManager* inMidiAssignmentManager,
                     SmartComponent* inRootComponent, std::int32_t inSlotIndex)
    : mRootComponent(inRootComponent), mPresetManager(inPresetManager),
      mMidiAssignmentManager(inMidiAssignmentManager)
{
    ResetLayoutMacros();
    mContext.mRootComponent = inRootComponent;
    mContext.mSlotIndex = inSlotIndex;
    mContext.mResourcesFolder = Resources::GetInstance()->GetResourcesFolder();
    mContext.mBuilder = this;
    mContext.mParameterResolver = [this](const std::string& inTitle, const std::string& inName, bool& outInternal) {
        return GetParamIdFromName(inTitle, inName, outInternal);
    };
    if (mMidiAssignmentManager == nullptr
        || !mMidiAssignmentManager->HasTableDimensions(kMidiChannels, kMidiControllersPerChannel))
        throw CException("MidiAssignmentConfig NbChannels/kNbControllersPerChannel not linked to values on VST3 side",
                         "Brevoni::JuceBrevoniLib::DeclarativeUI::UIBuilder::UIBuilder", __LINE__);
    mContext.mNamedComponents.clear();
    mContext.mNamedComponents["View Component"] = inRootComponent;
    mSharedElements = ComponentRegistry::GetInstance().CreateSharedElements(*this);
}

UIBuilder::~UIBuilder()
{
    BuildSamplesManagers::Forget(*this);
    mSharedElements.clear();
    for (auto& [title, action] : mContext.mNamedActions)
        delete action;
    mContext.mNamedActions.clear();
}

void UIBuilder::SetFlags(std::uint32_t inFlags)
{
    mFlags = inFlags;
    mContext.mStrictParameterNames = (inFlags & 2u) != 0;
    mContext.mRecordUsedNames = (inFlags & 4u) != 0;
}

bool UIBuilder::BuildUI(const std::string& inPath, const std::string& inInstrumentName, bool inAddResourcePaths)
{
    CTiming timing(kBuildUIName, CLog::kNotice, true);
    mDescriptionPath = inPath;
    mInstrumentName = inInstrumentName;
    if (!std::ifstream(inPath).is_open())
    {
        mLastError = "[XML] File not existing " + inPath;
        BREVONI_LOG("gui", CLog::kError, mLastError);
        EndBuild();
        return false;
    }
    BREVONI_LOG("gui", CLog::kNotice, "[XML] Parse file " << inPath);
    if (inAddResourcePaths)
        AddResourcePaths(inPath, inInstrumentName);

    bool ok = false;
    try
    {
        XMLDocument document;
        std::string text;
        const bool read = ReadAndParseXMLFile(inPath, document, text, false);
        XMLNode* rootNode = read ? document.first_node("rootnode") : nullptr;
        if (rootNode == nullptr)
        {
            BREVONI_LOG("gui", CLog::kError, " Error on opening XML document " << inPath);
            BREVONI_THROW("Node (rootnode) required not defined ");
        }
        const FileBeingRead reading(*this, inPath);
        ok = BuildRootNode(rootNode);
    }
    catch (const std::exception& inError)
    {
        mLastError = "[XML] Error on parse file " + inPath + " : " + inError.what();
        BREVONI_LOG("gui", CLog::kError, mLastError);
        ok = false;
    }
    catch (...)
    {
        mLastError = "[XML] Error on parse file " + inPath;
        BREVONI_LOG("gui", CLog::kError, mLastError);
        ok = false;
    }
    EndBuild();
    return ok;
}

bool UIBuilder::BuildRootNode(XMLNode* inRootNode)
{
    bool ok = true;
    for (const std::unique_ptr<ISharedElements>& part : mSharedElements)
        part->Reset();
    if (mContext.mSlotIndex == 0)
        ok = BuildLookAndFeelNode(inRootNode->first_node("lookandfeel"));
    ok = BuildConstantsAndMacrosNode(inRootNode->first_node("constants"), true) && ok;
    ok = BuildResolutionsNode(inRootNode->first_node("resolutions")) && ok;
    ok = BuildPredefinedStylesNode(inRootNode->first_node("predefined-styles")) && ok;
    ok = BuildSharedComponentsNode(inRootNode->first_node("sharedcomponents")) && ok;
    {
        CTiming timing("BuildComponentsNode", CLog::kNotice, true);
        XMLNode* components = inRootNode->first_node("components");
        CheckRequiredNode(components, __FILE__, __LINE__, "components", "");
        if (mRootComponent->getParentComponent() == nullptr)
        {
            if (mRootComponent->getWidth() != 0)
                mContext.mNumericConstants["PW"] = mRootComponent->getWidth();
            if (mRootComponent->getHeight() != 0)
                mContext.mNumericConstants["PH"] = mRootComponent->getHeight();
        }
        mRootComponent->GetSmartComponentAttribute(components, mContext);
        ok = BuildComponentsNode(components, mRootComponent, 0) && ok;
    }
    for (const std::unique_ptr<ISharedElements>& part : mSharedElements)
        part->ComponentsBuilt();
    if (XMLNode* actions = inRootNode->first_node("actions"))
        ok = BuildActionsNode(actions) && ok;
    RunAfterLoadingCalls();
    ReportTimes();
    return ok;
}

void UIBuilder::AddResourcePaths(const std::string& inPath, const std::string& inInstrumentName)
{
    Resources* resources = Resources::GetInstance();
    if (inInstrumentName.empty())
    {
        resources->AddNewResourcesPath(GetParentFolder(inPath));
        return;
    }
    const auto [first, second] = InstrumentResourceFolders(inPath, inInstrumentName);
    BREVONI_LOG("init", CLog::kNotice, "[BuildUI Slot] Patchdeck : instrument_resources_path : " << first);
    resources->AddNewResourcesPath(first);
    resources->AddNewResourcesPath(second);
}

// Every component first learns that the whole interface exists, then each gets its
// last call, so that the last calls may rely on what the first ones set up.
void UIBuilder::RunAfterLoadingCalls()
{
    {
        CTiming timing("InitAfterAllGUILoaded", CLog::kNotice, true);
        for (auto& [title, component] : mContext.mNamedComponents)
            component->InitAfterAllGUILoaded(mRootComponent);
        for (auto& [title, action] : mContext.mNamedActions)
            if (action != nullptr)
                action->InitAfterAllGUILoaded();
    }
    CTiming timing("InitAsynchronouslyAtTheEnd (not asynchronous for now)", CLog::kNotice, true);
    for (auto& [title, component] : mContext.mNamedComponents)
        component->InitAsynchronouslyAtTheEnd();
}

void UIBuilder::ReportTimes() const
{
    std::int64_t sum = 0;
    for (const auto* times : {&mComponentBuildTimes, &mActionBuildTimes})
        for (const auto& [name, microseconds] : *times)
        {
            BREVONI_LOG("timing", CLog::kInfo,
                        "[" << name << "] BuildUI Loading time : " << microseconds / 1000 << " ms.");
            sum += microseconds;
        }
    BREVONI_LOG("timing", CLog::kInfo, "[CONSTANTS] BuildUI Loading time : " << mConstantsTime / 1000 << " ms.");
    BREVONI_LOG("timing", CLog::kInfo, "[COMPONENTS+ACTIONS] BuildUI Loading time : " << sum / 1000 << " ms.");
    BREVONI_LOG("timing", CLog::kNotice,
                "[IMAGES] BuildUI Loading time : " << BrevoniImageManager::GetInstance()->GetImageLoadingTime() / 1000
                                                   << " ms.");
    BREVONI_LOG("gui", CLog::kNotice,
                "[XML] Parse file OK. (" << mContext.mNamedComponents.size() << " Components)");
}

// The styles point into the documents of this build, which go now: none may be
// read by a later build. The used-name record is written after a failure too.
void UIBuilder::EndBuild()
{
    RecordUsedComponents();
    mContext.mPredefinedStyles.clear();
    mIncludedDocuments.clear();
    mStyleCopies.clear();
}

bool UIBuilder::BuildCustomSharedComponent(XMLNode* /*inElement*/)
{
    return true;
}

SmartComponent* UIBuilder::CreateCustomComponent(XMLNode* /*inElement*/, const std::string& /*inTitle*/)
{
    return nullptr;
}

ISmartComponentListener* UIBuilder::CreateCustomAction(XMLNode* /*inElement*/, const std::string& /*inTitle*/)
{
    return nullptr;
}

std::int32_t UIBuilder::GetParamIdFromName(const std::string& /*inComponentTitle*/, const std::string& inParamName,
                                           bool& /*outIsInternal*/)
{
    return std::stoi(inParamName);
}

IParameterController* UIBuilder::CreateParameterController(std::uint32_t /*inParamId*/, SmartComponent* /*inOwner*/,
                                                           IViewControlled* /*inBinding*/)
{
    return nullptr;
}

void UIBuilder::ChangeParameterId(IParameterController* /*ioController*/, std::uint32_t /*inNewId*/) {}

bool UIBuilder::BuildLookAndFeelNode(XMLNode* inElement)
{
    return ALookAndFeel::GetInstance()->InitFromXML(inElement, mContext);
}

SmartComponent* UIBuilder::GetComponent(const std::string& inTitle) const
{
    const auto found = mContext.mNamedComponents.find(inTitle);
    return found != mContext.mNamedComponents.end() ? found->second : nullptr;
}

ISmartComponentListener* UIBuilder::GetAction(const std::string& inTitle) const
{
    const auto found = mContext.mNamedActions.find(inTitle);
    return found != mContext.mNamedActions.end() ? found->second : nullptr;
}

std::string UIBuilder::FindDescriptionFile(const std::string& inFileName)
{
    std::string folder;
    const bool found = Resources::GetInstance()->FindFile(inFileName, folder, false);
    const std::string path = found ? folder + inFileName : std::string();
    BREVONI_LOG("gui", CLog::kInfo, "Read xmlfilecomponent " << path);
    return path;
}

UIBuilder::IncludedDocument& UIBuilder::ReadIncludedFile(const std::string& inPath)
{
    mIncludedDocuments.push_back(std::make_unique<IncludedDocument>());
    IncludedDocument& included = *mIncludedDocuments.back();
    ReadAndParseXMLFile(inPath, included.mDocument, included.mText, false);
    return included;
}

UIBuilder::FileBeingRead::FileBeingRead(UIBuilder& ioBuilder, const std::string& inPath)
    : mFiles(ioBuilder.mFilesBeingRead), mPath(std::filesystem::weakly_canonical(inPath).string())
{
    if (!mFiles.insert(mPath).second)
        BREVONI_THROW("Description file " + inPath + " includes itself");
}

UIBuilder::FileBeingRead::~FileBeingRead()
{
    mFiles.erase(mPath);
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
