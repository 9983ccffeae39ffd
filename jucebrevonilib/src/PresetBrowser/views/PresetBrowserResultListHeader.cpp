#include "PresetBrowser/views/PresetBrowserResultListHeader.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "widgets/buttons/Button.h"

#include "basictools/CException.h"

#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kMessagePopupName = "MessagePopup";

void ConfigureColumn(ColumnDesc& ioColumn, std::vector<std::string> inOptions)
{
    ioColumn.SetOptions(std::move(inOptions));
    ioColumn.mWidthFraction = 0.5f;
    ioColumn.mPaddingFraction = 0.06f;
    ioColumn.mJustification = juce::Justification::centredLeft;
}
} // namespace

PresetBrowserResultListHeader::PresetBrowserResultListHeader(const std::string& inName,
                                                             const ResultListAttributes& inAttributes)
    : ResultListHeader(inName, inAttributes, 2)
{
    ConfigureColumn(GetColumn(0), {"Featured", "Name"});
    ConfigureColumn(GetColumn(1), {"Type", "Designer", "Bank"});
}

PresetBrowserResultListHeader::~PresetBrowserResultListHeader()
{
    if (mFavouritesButton != nullptr)
        mFavouritesButton->RemoveListener(this);
}

void PresetBrowserResultListHeader::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("presetbrowserresultlistheader",
                        [](DeclarativeUI::ComponentCreation& ioCreation) -> DeclarativeUI::SmartComponent* {
                            const ResultListAttributes look = ReadResultListAttributes(
                                ioCreation.mElement, ioCreation.mTitle, ioCreation.mBuilder.GetContext());
                            return new PresetBrowserResultListHeader(ioCreation.mTitle, look);
                        });
}

void PresetBrowserResultListHeader::OnFavouritesButtonClicked(bool inToggleState)
{
    for (ResultListHeader::IListener* listener : GetListeners())
        if (auto* extended = dynamic_cast<IListener*>(listener))
            extended->OnFavouritesFilterToggled(inToggleState);
    repaint();
}

void PresetBrowserResultListHeader::SetPresetCountText(int32_t inSelectedCount, int32_t inResultCount)
{
    std::string text = std::to_string(inResultCount) + " preset" + (inResultCount > 1 ? "s" : "");
    if (inSelectedCount > 1)
        text += " ( " + std::to_string(inSelectedCount) + " selected )";
    SetCountText(text);
    repaint();
}

void PresetBrowserResultListHeader::UpdateAfterChildrenLoading()
{
    ResultListHeader::UpdateAfterChildrenLoading();
    mFavouritesButton = dynamic_cast<Button*>(GetChild(getName().toStdString() + " Fav Button", true));
    // The message names the shipped header whatever this one is called.
    if (mFavouritesButton == nullptr)
        throw CException("PRL component is missing : PRL Header Fav Button",
                         "Brevoni::JuceBrevoniLib::PresetBrowserResultListHeader::UpdateAfterChildrenLoading",
                         __LINE__);
    mFavouritesButton->AddListener(this);
}

void PresetBrowserResultListHeader::InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot)
{
    SmartComponent::InitAfterAllGUILoaded(inRoot);
    mMessagePopup = inRoot != nullptr ? inRoot->GetChild(kMessagePopupName, true) : nullptr;
    if (mMessagePopup == nullptr)
        throw std::runtime_error(std::string("Mandatory component ") + kMessagePopupName + " not found");
}

void PresetBrowserResultListHeader::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent,
                                                            const juce::MouseEvent& inEvent)
{
    if (inComponent != nullptr && inComponent == mFavouritesButton)
        return OnFavouritesButtonClicked(mFavouritesButton->GetToggleState());
    ResultListHeader::onSmartComponentClicked(inComponent, inEvent);
}
} // namespace Brevoni::JuceBrevoniLib
