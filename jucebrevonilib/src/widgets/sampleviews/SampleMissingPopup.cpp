#include "widgets/sampleviews/SampleMissingPopup.h"

#include "look/AFont.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "widgets/buttons/Button.h"
#include "widgets/text/TextBox.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/description/UIBuilderUtils.h"
#include "basictools/CallGuard.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
namespace fs = std::filesystem;

constexpr const char* kTopName = "SampleMissingPopup Top";
constexpr const char* kBottomName = "SampleMissingPopup Bottom";
constexpr const char* kOkButtonName = "SampleMissingPopup Ok Button";

class LocateMessage : public juce::Message
{
public:
    LocateMessage(std::uint32_t inParamId, std::string inPath) : mParamId(inParamId), mPath(std::move(inPath)) {}

    const std::uint32_t mParamId;
    const std::string mPath;
};

juce::Colour ConstantColour(const UIBuildContext& inContext, const std::string& inName, juce::Colour inDefault)
{
    const auto found = inContext.mColourConstants.find(inName);
    return found != inContext.mColourConstants.end() ? juce::Colour(found->second) : inDefault;
}

juce::Font ConstantFont(const UIBuildContext& inContext, const std::string& inSizeName)
{
    juce::Font font(14.0f);
    const auto name = inContext.mStringConstants.find("BROWSER_FONT");
    if (name != inContext.mStringConstants.end())
        font = AFont::GetInstance()->GetFont(name->second);
    const auto size = inContext.mNumericConstants.find(inSizeName);
    if (size != inContext.mNumericConstants.end())
        font.setHeight(static_cast<float>(size->second));
    return font;
}

} // namespace

SampleMissingPopup::Style SampleMissingPopup::ReadSampleMissingPopupTheme(const UIBuildContext& inContext)
{
    SampleMissingPopup::Style style;
    style.mTextColour = ConstantColour(inContext, "BROWSER_GLOB_COLOR_1", style.mTextColour);
    style.mBackgroundColour = ConstantColour(inContext, "BROWSER_INFOS_CONTAINER_BG_COLOR", style.mBackgroundColour);
    style.mHoverColour = ConstantColour(inContext, "BROWSER_INFOS_CONTAINER_BG_2", style.mHoverColour);
    style.mTextFont = ConstantFont(inContext, "BROWSER_INFO_FONTSIZE_TEXT");
    style.mButtonFont = ConstantFont(inContext, "BROWSER_FONTSIZE_TITLE_2");
    return style;
}

std::string SampleMissingPopup::JoinWildcards(const std::string& inSeparator,
                                              const std::vector<std::string>& inExtensions)
{
    std::string joined;
    for (const std::string& extension : inExtensions)
        joined += (joined.empty() ? "*" : inSeparator + "*") + extension;
    return joined;
}

namespace
{
DeclarativeUI::SmartComponent* CreatePopup(DeclarativeUI::ComponentCreation& ioCreation)
{
    if (ioCreation.mTitle != SampleMissingPopup::kTitle)
        BREVONI_THROW(std::string("sample-missing-popup must have title=\"") + SampleMissingPopup::kTitle + "\".");
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const XMLNode* style = GetPredefinedStyleNode(ioCreation.mElement.first_attribute("predefined-style"),
                                                  context.mPredefinedStyles, context.mStringConstants);
    // The mode may come from a named constant, as the panel's other switches do.
    const XMLAttribute* copy = GetAttributeNode("copy-no-relocate", &ioCreation.mElement, style);
    const bool copyNoRelocate
        = copy != nullptr && DeclarativeUI::SmartComponent::GetBoolOrConstantAttribute(copy, "copy-no-relocate", context);
    auto popup = std::make_unique<SampleMissingPopup>(
        ioCreation.mTitle, SampleMissingPopup::ReadSampleMissingPopupTheme(context), copyNoRelocate);
    return popup.release();
}
} // namespace

SampleMissingPopup::SampleMissingPopup(const std::string& inTitle, const Style& inStyle, bool inCopyNoRelocate)
    : ATopLevelComponent(inTitle, false, false, true, false, true), mCopyNoRelocate(inCopyNoRelocate), mStyle(inStyle)
{
    mFileChooser = [this](const FileRequest& inRequest, std::function<void(const std::string&)> inDone) {
        OpenNativeChooser(inRequest, std::move(inDone));
    };
}

// The managers outlive a panel that is rebuilt: they must not call a popup that is gone.
SampleMissingPopup::~SampleMissingPopup()
{
    for (const Registration& registration : mManagers)
        registration.mManager->RemoveListener(this);
    if (mOkButton != nullptr)
        mOkButton->RemoveListener(this);
    for (const auto& button : mRowButtons)
        button->RemoveListener(this);
}

void SampleMissingPopup::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register(kElementName, CreatePopup);
}

// ---- Managers ----

void SampleMissingPopup::RegisterSamplesManager(ISamplesManager* inManager)
{
    if (inManager == nullptr || IsRegistered(inManager))
        return;
    mManagers.push_back({inManager, inManager->GetSampleParamIds()});
    inManager->AddListener(this);
}

void SampleMissingPopup::UnregisterSamplesManager(ISamplesManager* inManager)
{
    const auto found = std::find_if(mManagers.begin(), mManagers.end(),
                                    [inManager](const Registration& inEntry) { return inEntry.mManager == inManager; });
    if (found == mManagers.end())
        return;
    inManager->RemoveListener(this);
    for (const std::uint32_t id : found->mSampleParamIds)
        RemoveMissingSample(id);
    mManagers.erase(found);
}

bool SampleMissingPopup::IsRegistered(const ISamplesManager* inManager) const
{
    return std::any_of(mManagers.begin(), mManagers.end(),
                       [inManager](const Registration& inEntry) { return inEntry.mManager == inManager; });
}

// ---- Rows ----

std::vector<SampleMissingPopup::MissingSample>::iterator SampleMissingPopup::FindEntry(std::uint32_t inParamId)
{
    return std::find_if(mMissing.begin(), mMissing.end(),
                        [inParamId](const MissingSample& inEntry) { return inEntry.mParamId == inParamId; });
}

const SampleMissingPopup::MissingSample* SampleMissingPopup::FindMissingSample(std::uint32_t inParamId) const
{
    const auto found = std::find_if(mMissing.begin(), mMissing.end(),
                                    [inParamId](const MissingSample& inEntry) { return inEntry.mParamId == inParamId; });
    return found != mMissing.end() ? &*found : nullptr;
}

void SampleMissingPopup::SampleStatusChanged(std::uint32_t inSampleParamId, SampleLoadResult inResult,
                                             const std::string& inPath)
{
    mNotified = true;
    if (IsSampleError(inResult))
    {
        AddOrUpdateMissingSample(inSampleParamId, inPath);
        if (!isVisible())
            SwitchToVisible("");
        return;
    }
    RemoveMissingSample(inSampleParamId);
    if (mMissing.empty() && isVisible())
        SwitchToNotVisible("");
}

void SampleMissingPopup::AddOrUpdateMissingSample(std::uint32_t inParamId, const std::string& inPath)
{
    const auto found = FindEntry(inParamId);
    if (found != mMissing.end())
    {
        found->mPath = inPath;
        mRowTextBoxes[std::size_t(found - mMissing.begin())]->SetTextBoxText(inPath);
        return;
    }
    mMissing.push_back({inParamId, inPath});
    auto button = std::make_unique<Button>("", false);
    // The path can be selected and copied; what is typed there is never read back.
    TextBoxAttributes attributes;
    attributes.mEditable = true;
    auto textBox = std::make_unique<TextBox>("", attributes);
    // The popup keeps the keyboard focus while it is shown.
    textBox->SetTakesKeyboardFocus(false);
    button->SetText(mCopyNoRelocate ? "Reimport" : "Locate");
    textBox->SetTextBoxText(inPath);

    textBox->SetTextColour(mStyle.mTextColour);
    textBox->SetBackgroundColour(mStyle.mBackgroundColour);
    textBox->SetFont(mStyle.mTextFont);
    textBox->setInterceptsMouseClicks(true, true);
    button->SetTextColour(mStyle.mTextColour);
    button->SetBackgroundColour(mStyle.mBackgroundColour);
    button->SetHoverColour(mStyle.mHoverColour);
    button->setRepaintsOnMouseActivity(!mStyle.mHoverColour.isTransparent());
    button->SetFont(mStyle.mButtonFont);

    button->AddListener(this);
    addAndMakeVisible(*textBox);
    addAndMakeVisible(*button);
    mRowButtons.push_back(std::move(button));
    mRowTextBoxes.push_back(std::move(textBox));
    FitHeight();
}

void SampleMissingPopup::RemoveMissingSample(std::uint32_t inParamId)
{
    const auto found = FindEntry(inParamId);
    if (found == mMissing.end())
        return;
    const auto row = found - mMissing.begin();
    mMissing.erase(found);
    mRowButtons[std::size_t(row)]->RemoveListener(this);
    mRowButtons.erase(mRowButtons.begin() + row);
    mRowTextBoxes.erase(mRowTextBoxes.begin() + row);
    FitHeight();
}

// ---- Layout ----

int SampleMissingPopup::WantedHeight() const
{
    const auto width = static_cast<float>(getWidth());
    return static_cast<int>(static_cast<float>(mMissing.size()) * mRowRatio * width)
           + static_cast<int>(width * mBottomRatio) + static_cast<int>(width * mTopRatio);
}

void SampleMissingPopup::FitHeight()
{
    if (mTop == nullptr || mBottom == nullptr)
        return;
    if (WantedHeight() != getHeight())
        setSize(getWidth(), WantedHeight());
    else
        PlaceRows();
}

void SampleMissingPopup::UpdateAfterChildrenLoading()
{
    ATopLevelComponent::UpdateAfterChildrenLoading();
    mTop = GetChild(kTopName, true);
    mBottom = GetChild(kBottomName, true);
    if (mTop == nullptr || mBottom == nullptr)
        BREVONI_THROW("Missing mandatory Top and/or Bottom part in SampleMissingPopup");
    const auto width = static_cast<float>(std::max(getWidth(), 1));
    mTopRatio = static_cast<float>(mTop->getHeight()) / width;
    mBottomRatio = static_cast<float>(mBottom->getHeight()) / width;
    mOkButton = dynamic_cast<Button*>(GetChild(kOkButtonName, true));
    if (mOkButton == nullptr)
        BREVONI_THROW("Missing mandatory Ok Button in SampleMissingPopup");
    mOkButton->AddListener(this);
    mRowRatio = static_cast<float>(kRowHeight) / width;
    mFirstLayoutWidth = std::max(getWidth(), 1);
    mFirstTextFontHeight = mStyle.mTextFont.getHeight();
    mFirstButtonFontHeight = mStyle.mButtonFont.getHeight();
    // Hidden until a sample is missing.
    setVisible(false);
    UpdateChildrenBounds();
}

void SampleMissingPopup::UpdateChildrenBounds()
{
    ATopLevelComponent::UpdateChildrenBounds();
    if (mInLayout || mTop == nullptr || mBottom == nullptr)
        return;
    if (WantedHeight() != getHeight())
    {
        mInLayout = true;
        setSize(getWidth(), WantedHeight());
        mInLayout = false;
    }
    PlaceRows();
}

void SampleMissingPopup::PlaceRows()
{
    const int width = getWidth();
    const auto widthF = static_cast<float>(width);
    mTop->setBounds(mTop->getX(), 0, mTop->getWidth(), static_cast<int>(widthF * mTopRatio));
    const int bottomHeight = static_cast<int>(widthF * mBottomRatio);
    mBottom->setBounds(mBottom->getX(), getHeight() - bottomHeight, mBottom->getWidth(), bottomHeight);

    const int rowHeight = static_cast<int>(widthF * mRowRatio);
    const int margin = rowHeight / 10;
    const int height = rowHeight - 2 * margin;
    const int left = width / 30;
    const int textWidth = 2 * width / 3;
    const float fontScale = widthF / static_cast<float>(mFirstLayoutWidth);
    mStyle.mTextFont.setHeight(mFirstTextFontHeight * fontScale);
    mStyle.mButtonFont.setHeight(mFirstButtonFontHeight * fontScale);
    for (std::size_t row = 0; row < mMissing.size(); ++row)
    {
        const int y = mTop->getBottom() + static_cast<int>(row) * rowHeight + margin;
        TextBox& textBox = *mRowTextBoxes[row];
        textBox.setBounds(left, y, textWidth, height);
        textBox.SetFont(mStyle.mTextFont);
        const int buttonX = textBox.getRight() + left;
        mRowButtons[row]->setBounds(buttonX, y, width - buttonX - left, height);
        mRowButtons[row]->SetFont(mStyle.mButtonFont);
    }
}

// ---- Events ----

void SampleMissingPopup::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent,
                                                 const juce::MouseEvent& inEvent)
{
    if (inComponent != nullptr && inComponent == mOkButton)
    {
        SwitchToNotVisible("");
        return;
    }
    for (std::size_t row = 0; row < mRowButtons.size(); ++row)
        if (inComponent == mRowButtons[row].get())
        {
            // The row may go while the sample is located: its button's click must end first.
            postMessage(new LocateMessage(mMissing[row].mParamId, mMissing[row].mPath));
            return;
        }
    ATopLevelComponent::onSmartComponentClicked(inComponent, inEvent);
}

void SampleMissingPopup::handleMessage(const juce::Message& inMessage)
{
    if (const auto* locate = dynamic_cast<const LocateMessage*>(&inMessage))
        LocateSample(locate->mParamId, locate->mPath);
}

// ---- Locating ----

ISamplesManager* SampleMissingPopup::FindManager(std::uint32_t inParamId) const
{
    const auto found = std::find_if(mManagers.begin(), mManagers.end(), [inParamId](const Registration& inEntry) {
        return std::find(inEntry.mSampleParamIds.begin(), inEntry.mSampleParamIds.end(), inParamId)
               != inEntry.mSampleParamIds.end();
    });
    return found != mManagers.end() ? found->mManager : nullptr;
}

void SampleMissingPopup::LocateSample(std::uint32_t inParamId, const std::string& inPath)
{
    ISamplesManager* manager = FindManager(inParamId);
    if (manager == nullptr)
        return;
    const FileRequest request{"Locate Sample " + fs::path(inPath).filename().string(), inPath,
                              JoinWildcards(";", manager->GetExtensions())};
    juce::Component::SafePointer<SampleMissingPopup> self(this);
    mFileChooser(request, [self, inParamId, inPath](const std::string& inChosen) {
        if (self != nullptr && !inChosen.empty())
            self->ApplyChosenFile(inParamId, inChosen, inPath);
    });
}

void SampleMissingPopup::OpenNativeChooser(const FileRequest& inRequest, std::function<void(const std::string&)> inDone)
{
    mNativeChooser = std::make_unique<juce::FileChooser>(inRequest.mTitle, juce::File(inRequest.mStartPath),
                                                         inRequest.mPattern);
    mNativeChooser->launchAsync(
        juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
        CallGuard::Wrap(getName().toStdString(), "File choice",
                        [done = std::move(inDone)](const juce::FileChooser& inChooser) {
                            const juce::File chosen = inChooser.getResult();
                            done(chosen == juce::File() ? std::string() : chosen.getFullPathName().toStdString());
                        }));
}

void SampleMissingPopup::ApplyChosenFile(std::uint32_t inParamId, const std::string& inChosen,
                                         const std::string& inMissingPath)
{
    // The manager may have gone while the chooser was open.
    ISamplesManager* manager = FindManager(inParamId);
    if (manager == nullptr)
        return;
    const std::string newPath = mCopyNoRelocate ? ReimportFile(inMissingPath, inChosen) : inChosen;
    mNotified = false;
    const SampleLoadResult result = manager->SetSamplePath(newPath, inParamId, true);
    if (!mNotified)
        SampleStatusChanged(inParamId, result, newPath);
}

// The copy goes to a temporary name first: a failed copy must not cost the user the
// file of that name already there.
std::string SampleMissingPopup::ReimportFile(const std::string& inMissingPath, const std::string& inChosen)
{
    const fs::path folder = fs::path(inMissingPath).parent_path();
    const fs::path chosen(inChosen);
    std::error_code error;
    if (folder.empty())
        return inChosen;
    fs::create_directories(folder, error);
    const fs::path target = folder / chosen.filename();
    if (fs::equivalent(target, chosen, error))
        return target.string();
    if (!fs::is_regular_file(chosen, error))
        return inChosen;
    const fs::path partial = folder / ("." + chosen.filename().string() + ".partial");
    error.clear();
    fs::copy_file(chosen, partial, fs::copy_options::overwrite_existing, error);
    if (!error)
        fs::rename(partial, target, error);
    if (!error)
        return target.string();
    BREVONI_LOG("gui", CLog::kWarning, "[SAMPLE MISSING] Copy to " << target.string() << " failed: " << error.message());
    std::error_code ignored;
    fs::remove(partial, ignored);
    return inChosen;
}
} // namespace Brevoni::JuceBrevoniLib
