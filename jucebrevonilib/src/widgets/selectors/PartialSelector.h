#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "widgets/lists/SCList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class ComponentFlasher;

// A row of items, one per partial ("partialselector"), in step with a block of
// parameters: the active item (step k is item k - 1, step 0 none), then per item its
// selected flag and, optionally, a dimming flag and a keep flag. Each item shows its
// look as a picture of its own (image mode) or a background colour, reports it through
// "PartialSelect_ItemStatus" and can blink. Message thread only.
class PartialSelector : public SCList, public DeclarativeUI::IViewControlled, private DeclarativeUI::GuardedTimer
{
public:
    static constexpr std::size_t kBlinkSlots = 12;

    enum Status
    {
        kPlain = 0,
        kSelected = 1,
        kHovered = 2,
        kActive = 3
    };

    // The pictures of image mode are "<folder>/<item + 1><suffix>.png".
    struct Looks
    {
        bool mImageMode = false;
        std::string mFolder;
        std::string mPlainSuffix;
        std::string mSelectedSuffix;
        std::string mDimmedSuffix;
        std::string mActiveSuffix;
        juce::Colour mPlain{0u};
        juce::Colour mHover{0u};
        juce::Colour mSelected{0u};
        juce::Colour mActive{0u};
        bool mFlash = false;
        // Items keep their own colours; the active one is marked by a gradient of its
        // own foreground colour.
        bool mUsesAlphas = false;
    };

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    PartialSelector(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                    const ParamIds& inIds, std::size_t inItemCount, Looks inLooks);
    ~PartialSelector() override;

    void SetActivePartial(int inIndex);
    void UpdateItemStatus(int inIndex);
    void Blink(int inIndex, int inLength, int inPeriod);

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;
    void ParamChanged(std::uint32_t inId) override;
    void OnComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentMouseExit(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    // Owners and tests tick it by hand too, through the guard.
    using DeclarativeUI::GuardedTimer::timerCallback;
    // One blink step; the timer's period is the step's length.
    void OnTimer() override;

    bool IsBlinking() const { return isTimerRunning(); }
    int GetBlinkPeriod() const { return getTimerInterval(); }

private:
    int ItemCount() const;
    float ValueAt(std::size_t inPosition);
    int ActiveIndex();
    void ShowPicture(DeclarativeUI::SmartComponent& ioItem, int inIndex, const std::string& inSuffix);
    void MarkActiveWithGradient(DeclarativeUI::SmartComponent& ioItem, std::size_t inIndex) const;
    void RefreshAll();
    void RefreshItem(const DeclarativeUI::SmartComponent* inItem);

    ParamIds mIds;
    std::unique_ptr<ComponentFlasher> mFlasher;
    std::size_t mDimOffset;
    std::size_t mKeepOffset;
    Looks mLooks;
    bool mAnyKept = false;
    std::size_t mItemCount;
    std::array<int, kBlinkSlots> mBlinkCountdowns{};
    // Each item's own colours as loaded, with "uses-alphas" only.
    std::vector<juce::Colour> mSavedForegrounds;
    std::vector<juce::Colour> mSavedBackgrounds;
    boost::signals2::signal<void(int, int)> mItemStatus;
    boost::signals2::signal<void(int)> mLastActive;
};
} // namespace Brevoni::JuceBrevoniLib
