#pragma once

#include "look/AColour.h"
#include "Preset/samples/ISamplesManager.h"

#include "basictools/description/UIBuildContext.h"
#include "widgets/windows/ATopLevelComponent.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class Button;
class TextBox;

// The panel's list of the samples a preset or the stored state refers to but that
// cannot be used (element "sample-missing-popup", title "SampleMissingPopup"): one row
// per sample parameter, the path looked for and a button that asks the user for the
// file. "Locate" points the parameter to the chosen file; "Reimport" first copies it
// into the folder where the sample was expected. The instruments' samples managers
// are registered with it by the controller and tell it the outcome of every sample
// they resolve: it opens on the first missing sample and closes when none is left or
// on its Ok button. A manager must be unregistered before it goes. Message thread only.
class SampleMissingPopup : public ATopLevelComponent,
                           public ISamplesManager::IListener,
                           public juce::MessageListener
{
public:
    static constexpr const char* kElementName = "sample-missing-popup";
    static constexpr const char* kTitle = "SampleMissingPopup";
    // A row is this many pixels high at the width of the first layout.
    static constexpr int kRowHeight = 100;

    struct Style
    {
        juce::Colour mTextColour{kUnsetColour};
        juce::Colour mBackgroundColour{kUnsetColour};
        juce::Colour mHoverColour{0x00000000u};
        juce::Font mTextFont{14.0f};
        juce::Font mButtonFont{14.0f};
    };

    struct MissingSample
    {
        std::uint32_t mParamId;
        std::string mPath;
    };

    // What the file chooser is asked; the answer is the chosen file, or nothing.
    struct FileRequest
    {
        std::string mTitle;
        std::string mStartPath;
        std::string mPattern;
    };
    using FileChooser = std::function<void(const FileRequest&, std::function<void(const std::string&)>)>;

    SampleMissingPopup(const std::string& inTitle, const Style& inStyle, bool inCopyNoRelocate);
    ~SampleMissingPopup() override;
    SampleMissingPopup(const SampleMissingPopup&) = delete;
    SampleMissingPopup& operator=(const SampleMissingPopup&) = delete;

    // The look, from the browser's colour, font and size constants of the description.
    static Style ReadSampleMissingPopupTheme(const UIBuildContext& inContext);
    // "*" before each extension, joined by inSeparator: the file pattern of a chooser.
    static std::string JoinWildcards(const std::string& inSeparator, const std::vector<std::string>& inExtensions);

    // Throws CException for another title; records the popup in the build context.
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // Once per manager: a second registration changes nothing.
    void RegisterSamplesManager(ISamplesManager* inManager);
    // Forgets the manager and the rows of its samples.
    void UnregisterSamplesManager(ISamplesManager* inManager);
    bool IsRegistered(const ISamplesManager* inManager) const;

    // In order of arrival, one per parameter.
    const std::vector<MissingSample>& GetMissingSamples() const { return mMissing; }
    // Null when the parameter's sample is not missing.
    const MissingSample* FindMissingSample(std::uint32_t inParamId) const;
    Button& GetRowButton(std::size_t inRow) const { return *mRowButtons.at(inRow); }
    TextBox& GetRowTextBox(std::size_t inRow) const { return *mRowTextBoxes.at(inRow); }
    bool IsCopyNoRelocate() const { return mCopyNoRelocate; }

    void SampleStatusChanged(std::uint32_t inSampleParamId, SampleLoadResult inResult,
                             const std::string& inPath) override;
    void AddOrUpdateMissingSample(std::uint32_t inParamId, const std::string& inPath);
    void RemoveMissingSample(std::uint32_t inParamId);

    // Throws CException when the top, the bottom or the Ok button is missing.
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void handleMessage(const juce::Message& inMessage) override;

    // Asks for the file of a missing sample and gives it to the sample's manager.
    void LocateSample(std::uint32_t inParamId, const std::string& inPath);
    // Replaces the native chooser, which opens asynchronously.
    void SetFileChooser(FileChooser inChooser) { mFileChooser = std::move(inChooser); }

    // The copy of inChosen beside the missing sample, replacing a file of that name
    // only once the copy is complete; inChosen itself when it cannot be copied.
    static std::string ReimportFile(const std::string& inMissingPath, const std::string& inChosen);

private:
    struct Registration
    {
        ISamplesManager* mManager;
        std::vector<std::uint32_t> mSampleParamIds;
    };

    ISamplesManager* FindManager(std::uint32_t inParamId) const;
    void ApplyChosenFile(std::uint32_t inParamId, const std::string& inChosen, const std::string& inMissingPath);
    void OpenNativeChooser(const FileRequest& inRequest, std::function<void(const std::string&)> inDone);
    std::vector<MissingSample>::iterator FindEntry(std::uint32_t inParamId);
    int WantedHeight() const;
    void FitHeight();
    void PlaceRows();

    bool mCopyNoRelocate;
    Style mStyle;
    std::vector<MissingSample> mMissing;
    std::vector<std::unique_ptr<Button>> mRowButtons;
    std::vector<std::unique_ptr<TextBox>> mRowTextBoxes;
    std::vector<Registration> mManagers;
    DeclarativeUI::SmartComponent* mTop = nullptr;
    DeclarativeUI::SmartComponent* mBottom = nullptr;
    Button* mOkButton = nullptr;
    float mTopRatio = 0.0f;
    float mBottomRatio = 0.0f;
    float mRowRatio = 0.0f;
    int mFirstLayoutWidth = 0;
    float mFirstTextFontHeight = 0.0f;
    float mFirstButtonFontHeight = 0.0f;
    bool mNotified = false;
    bool mInLayout = false;
    FileChooser mFileChooser;
    std::unique_ptr<juce::FileChooser> mNativeChooser;
};
} // namespace Brevoni::JuceBrevoniLib
