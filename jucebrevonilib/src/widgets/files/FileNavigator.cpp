#include "widgets/files/FileNavigator.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "widgets/buttons/Button.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/StringTools.h"
#include "basictools/platform/KnownFolders.h"
#include "basictools/CallGuard.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <system_error>

namespace Brevoni::JuceBrevoniLib
{
namespace fs = std::filesystem;

// The data parameter that keeps the folder of the last choice.
class FileNavigator::FolderParameter : public DeclarativeUI::IViewControlled
{
public:
    FolderParameter(FileNavigator& ioNavigator, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                    std::uint32_t inId)
        : IViewControlled(inGenerator, inId, &ioNavigator), mNavigator(ioNavigator)
    {
    }
    void ParamChanged(std::uint32_t /*inId*/) override { mNavigator.OnFolderParameterChanged(); }

private:
    FileNavigator& mNavigator;
};

namespace
{
bool Exists(const fs::path& inPath)
{
    std::error_code error;
    return fs::exists(inPath, error) && !error;
}

bool IsFolder(const fs::path& inPath)
{
    std::error_code error;
    return fs::is_directory(inPath, error) && !error;
}

std::int32_t ReadMode(const XMLNode& inElement, const std::string& inTitle)
{
    const XMLAttribute* attribute = inElement.first_attribute("mode");
    if (attribute == nullptr)
        return 0;
    try
    {
        return std::stoi(attribute->value());
    }
    catch (const std::invalid_argument&)
    {
        BREVONI_THROW(inTitle + ": mode " + attribute->value() + ": invalid stoi argument");
    }
    catch (const std::out_of_range&)
    {
        BREVONI_THROW(inTitle + ": mode " + attribute->value() + ": stoi argument out of range");
    }
}

FileNavigatorAttributes ReadAttributes(XMLNode& inElement, const std::string& inTitle,
                                       Brevoni::UIBuildContext& ioContext)
{
    FileNavigatorAttributes attributes;
    if (const XMLAttribute* wildcard = inElement.first_attribute("wildcard"))
        attributes.mWildcard = wildcard->value();
    attributes.mMode = ReadMode(inElement, inTitle);
    const ConstantMap& constants = ioContext.mStringConstants;
    if (const XMLAttribute* selector = inElement.first_attribute("selector-name"))
        attributes.mSelectorName = ExpandConstants(selector->value(), constants);
    if (const XMLAttribute* title = inElement.first_attribute("navigator-title"))
        attributes.mTitle = ExpandConstants(title->value(), constants);
    // Descriptions start their default paths with the shared data folder.
    std::string programData;
    if (Platform::GetKnownFolder(Platform::KnownFolder::ProgramData, programData))
        ioContext.mStringConstants[FileNavigator::kProgramDataConstant] = programData;
    for (const XMLAttribute* path = inElement.first_attribute("default-path"); path != nullptr;
         path = path->next_attribute("default-path"))
    {
        const fs::path candidate = ExpandConstants(path->value(), constants);
        if (Exists(candidate))
            attributes.mDefaultPath = candidate;
    }
    return attributes;
}
} // namespace

FileNavigator* FileNavigator::Create(XMLNode& inElement, const std::string& inTitle,
                                     Brevoni::UIBuildContext& ioContext,
                                     DeclarativeUI::IParameterControllerGenerator* inGenerator)
{
    std::uint32_t paramId = DeclarativeUI::kNoParamId;
    if (inElement.first_attribute("param") != nullptr)
        paramId = DeclarativeUI::GetParametersAttributes(inElement, inTitle, ioContext).mId;
    return new FileNavigator(inTitle, ReadAttributes(inElement, inTitle, ioContext), inGenerator, paramId);
}

void FileNavigator::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("file_navigator", [](DeclarativeUI::ComponentCreation& ioCreation) {
        return static_cast<DeclarativeUI::SmartComponent*>(
            Create(ioCreation.mElement, ioCreation.mTitle, ioCreation.mBuilder.GetContext(), &ioCreation.mBuilder));
    });
}

FileNavigator::FileNavigator(const std::string& inName, const FileNavigatorAttributes& inAttributes,
                             DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId)
    : SmartComponent(inName), ISmartComponentListener(inName + "_Listener"), mAttributes(inAttributes)
{
    if (mAttributes.mDefaultPath.empty())
        mAttributes.mDefaultPath = juce::File::getSpecialLocation(juce::File::userHomeDirectory)
                                       .getFullPathName()
                                       .toStdString();
    mLastPath = mAttributes.mDefaultPath;
    if (inParamId != DeclarativeUI::kNoParamId)
        mFolderParameter = std::make_unique<FolderParameter>(*this, inGenerator, inParamId);
    RegisterSignal("FileChanged", &mFileChanged);
    RegisterSignal("FileChangedVoid", &mFileChangedVoid);
    RegisterSlot<void()>("OpenFileBrowser", [this] { OpenFileBrowser(true); });
    RegisterSlot<void(int)>("UseDefaultPath", [this](int inValue) { UseDefaultPath(inValue); });
}

FileNavigator::~FileNavigator()
{
    StopListeningToChildren();
    // A chooser still open calls back no one.
    mChooser.reset();
}

void FileNavigator::StopListeningToChildren()
{
    for (SmartComponent* child : {mSelector, static_cast<SmartComponent*>(mNext), static_cast<SmartComponent*>(mPrevious)})
        if (child != nullptr)
            child->RemoveListener(this);
}

void FileNavigator::UpdateAfterChildrenLoading()
{
    StopListeningToChildren();
    mSelector = GetChild(mAttributes.mSelectorName, false);
    mNext = dynamic_cast<Button*>(GetChild("next_file", false));
    mPrevious = dynamic_cast<Button*>(GetChild("previous_file", false));
    for (SmartComponent* child : {mSelector, static_cast<SmartComponent*>(mNext), static_cast<SmartComponent*>(mPrevious)})
        if (child != nullptr)
            child->AddListener(this);
}

void FileNavigator::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (inComponent == nullptr)
        return;
    if (inComponent == mSelector)
        OpenFileBrowser(true);
    else if (inComponent == mNext)
        SelectNextFile(1);
    else if (inComponent == mPrevious)
        SelectNextFile(-1);
}

const fs::path& FileNavigator::GetChooserFolder() const
{
    return mUseDefaultPath ? mAttributes.mDefaultPath : mLastPath;
}

bool FileNavigator::OpenFileBrowser(bool inNotify)
{
    if (mAttributes.mMode != 0 && mAttributes.mMode != 1)
        return false;
    const bool emptyWildcard = juce::String(mAttributes.mWildcard).trim().isEmpty();
    mChooser = std::make_unique<juce::FileChooser>(mAttributes.mTitle, juce::File(GetChooserFolder().string()),
                                                   emptyWildcard ? juce::String("*") : mAttributes.mWildcard);
    const int flags = juce::FileBrowserComponent::openMode
                      | (mAttributes.mMode == 0 ? juce::FileBrowserComponent::canSelectFiles
                                                : juce::FileBrowserComponent::canSelectDirectories);
    juce::Component::SafePointer<FileNavigator> self(this);
    mChooser->launchAsync(
        flags,
        CallGuard::Wrap(getName().toStdString(), "File choice", [self, inNotify](const juce::FileChooser& inChooser) {
            if (self == nullptr)
                return;
            const juce::File chosen = inChooser.getResult();
            if (chosen != juce::File())
                self->ApplyChoice(chosen.getFullPathName().toStdString(), inNotify);
        }));
    return true;
}

bool FileNavigator::ApplyChoice(const fs::path& inChosen, bool inNotify)
{
    if (inChosen.empty())
        return false;
    StoreFolder(inChosen.parent_path());
    return SelectFile(inChosen, inNotify);
}

// Readers take the block as text up to its first zero: a folder that does not fit
// with its zero is not stored rather than stored cut, which would name another folder.
void FileNavigator::StoreFolder(const fs::path& inFolder)
{
    if (mFolderParameter == nullptr)
    {
        mLastPath = inFolder;
        return;
    }
    const std::string folder = inFolder.string();
    if (folder.size() >= kFolderBlockSize)
    {
        BREVONI_LOG("gui", CLog::kWarning,
                    "Folder too long to be kept for the next choice" << BREVONI_NAMED_VALUE(folder));
        return;
    }
    std::array<char, kFolderBlockSize> block{};
    std::copy(folder.begin(), folder.end(), block.begin());
    mFolderParameter->SetDataValue(mFolderParameter->GetParamIdFromIdx(std::int32_t(0)), block.data(), block.size(),
                                   true);
}

void FileNavigator::OnFolderParameterChanged()
{
    DeclarativeUI::IParameterController& parameter = mFolderParameter->GetParameter(DeclarativeUI::kNoParamId);
    if (!parameter.IsDataParam())
        return;
    const std::string folder = parameter.GetDataValueAsString();
    if (!folder.empty())
        mLastPath = folder;
}

bool FileNavigator::SelectFile(const fs::path& inPath, bool inNotify)
{
    if (inPath.empty())
    {
        mCurrentPath.clear();
        if (mSelector != nullptr)
            mSelector->SetText(kNoFileText);
    }
    if (!Exists(inPath))
        return false;
    const bool folder = IsFolder(inPath);
    if ((mAttributes.mMode == 0 && folder) || (mAttributes.mMode == 1 && !folder))
        return false;
    mCurrentPath = inPath;
    if (mSelector != nullptr)
        mSelector->SetText(inPath.stem().string());
    if (inNotify)
    {
        mFileChanged(inPath.string());
        mFileChangedVoid();
    }
    return true;
}

std::vector<fs::path> FileNavigator::ListNeighbours(const fs::path& inFolder) const
{
    std::vector<fs::path> items;
    if (mAttributes.mMode != 0 && mAttributes.mMode != 1)
        return items;
    std::error_code error;
    fs::directory_iterator entry(inFolder, error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error))
    {
        const bool folder = IsFolder(entry->path());
        if (mAttributes.mMode == 1 ? folder
                                   : !folder && mAttributes.mWildcard.find(entry->path().extension().string())
                                                    != std::string::npos)
            items.push_back(entry->path());
    }
    if (error)
        BREVONI_LOG("gui", CLog::kError,
                    "an error occured while trying to iter through the path: " << inFolder.string());
    // The platform lists a folder in no useful order; next and previous must not jump.
    std::sort(items.begin(), items.end());
    return items;
}

bool FileNavigator::SelectNextFile(int inStep)
{
    if (mCurrentPath.empty() || !IsFolder(mCurrentPath.parent_path()))
        return false;
    const std::vector<fs::path> items = ListNeighbours(mCurrentPath.parent_path());
    if (items.empty())
        return false;
    const auto found = std::find(items.begin(), items.end(), mCurrentPath);
    long position = found != items.end() ? long(found - items.begin()) : -1;
    const long count = long(items.size());
    position += inStep;
    while (position < 0)
        position += count;
    return SelectFile(items[std::size_t(position % count)], true);
}
} // namespace Brevoni::JuceBrevoniLib
