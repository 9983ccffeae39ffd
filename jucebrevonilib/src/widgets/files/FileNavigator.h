#pragma once

#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include "basictools/description/UIBuildContext.h"

#include "basictools/XMLTools.h"

#include <boost/signals2/signal.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace juce
{
class FileChooser;
}

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
class IParameterControllerGenerator;
} // namespace DeclarativeUI
class Button;

// What a "file_navigator" element says.
struct FileNavigatorAttributes
{
    std::string mSelectorName = "file_selector";
    std::string mTitle = "Please select the moose you want to load...";
    // Empty: the user's home folder.
    std::filesystem::path mDefaultPath;
    // 0 files, 1 folders; any other value chooses and steps through nothing.
    std::int32_t mMode = 0;
    std::string mWildcard = "*";
};

// Picks a file (or a folder) with the platform's chooser and steps through its
// neighbours with the children "next_file" and "previous_file"; the selector child
// shows the chosen name and opens the chooser when clicked. Each new item is told by
// "FileChanged" (its full path) and then "FileChangedVoid". The folder of the last
// choice is kept in a 256-byte data parameter, so that the chooser reopens there,
// also after a preset or the host's state brought it back. Message thread only.
class FileNavigator : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr std::size_t kFolderBlockSize = 256;
    static constexpr const char* kProgramDataConstant = "__PROGRAM_DATA__";
    static constexpr const char* kNoFileText = "Click to choose a file";

    // Element "file_navigator". Throws CException for a bad description.
    static FileNavigator* Create(XMLNode& inElement, const std::string& inTitle, Brevoni::UIBuildContext& ioContext,
                                 DeclarativeUI::IParameterControllerGenerator* inGenerator);
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // Without a parameter (kNoParamId) the last folder is kept only while the
    // navigator lives.
    FileNavigator(const std::string& inName, const FileNavigatorAttributes& inAttributes,
                  DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId);
    ~FileNavigator() override;

    // Opens the chooser without waiting for it; false when the mode chooses nothing.
    // The choice is applied when the chooser returns.
    virtual bool OpenFileBrowser(bool inNotify);
    // What the chooser's return does with the chosen item; false when nothing was
    // chosen or the item is of the wrong kind.
    bool ApplyChoice(const std::filesystem::path& inChosen, bool inNotify);
    bool SelectFile(const std::filesystem::path& inPath, bool inNotify);
    // inStep +1 or -1, wrapping round the items of the current item's folder.
    bool SelectNextFile(int inStep);
    void UseDefaultPath(int inValue) { mUseDefaultPath = inValue > 0; }

    const std::filesystem::path& GetCurrentPath() const { return mCurrentPath; }
    // Where the chooser opens.
    const std::filesystem::path& GetChooserFolder() const;
    const std::filesystem::path& GetDefaultPath() const { return mAttributes.mDefaultPath; }
    bool IsBoundToParameter() const { return mFolderParameter != nullptr; }
    // The items of inFolder a step walks through, in order.
    std::vector<std::filesystem::path> ListNeighbours(const std::filesystem::path& inFolder) const;

    void UpdateAfterChildrenLoading() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

private:
    class FolderParameter;

    void OnFolderParameterChanged();
    void StoreFolder(const std::filesystem::path& inFolder);
    void StopListeningToChildren();

    FileNavigatorAttributes mAttributes;
    std::filesystem::path mLastPath;
    std::filesystem::path mCurrentPath;
    bool mUseDefaultPath = false;
    DeclarativeUI::SmartComponent* mSelector = nullptr;
    Button* mNext = nullptr;
    Button* mPrevious = nullptr;
    std::unique_ptr<FolderParameter> mFolderParameter;
    std::unique_ptr<juce::FileChooser> mChooser;
    boost::signals2::signal<void(const std::string&)> mFileChanged;
    boost::signals2::signal<void()> mFileChangedVoid;
};
} // namespace Brevoni::JuceBrevoniLib
