#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"

#include "basictools/XMLTools.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class CopyIcon;

namespace DeclarativeUI
{
class ActionRegistry;
class UIBuilder;
} // namespace DeclarativeUI

// A row of copy icons as a two-click copy and paste ("copyselector"): the first
// click picks the source and emits "TrigCopy", the second picks the target and emits
// "TrigPaste"; "PasteDone" flashes the target and brings the icons back to their
// copy look. It copies nothing itself: it sets the selection parameter (the chosen
// icon's index) and one flag parameter per icon, which a parameter copier reads as
// its selectors. Parameters after the flags mark icons as part of a multiple target.
// An action of the UI description; message thread only.
class CopySelector : public DeclarativeUI::ISmartComponentListener,
                     public DeclarativeUI::IViewControlled,
                     public DeclarativeUI::Signals,
                     public DeclarativeUI::Slots
{
public:
    struct Texts
    {
        std::string mCopy;
        std::string mCopied;
        std::string mPaste;
    };

    // Throws CException for a component child that names no copy icon.
    static std::unique_ptr<CopySelector> Create(XMLNode& inElement, const std::string& inTitle,
                                                DeclarativeUI::UIBuilder& ioBuilder);
    static void RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry);

    // The ids: the selection, one flag per icon, one multiple-target marker per icon.
    CopySelector(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                 const ParamIds& inIds, int inNbComponents, bool inShowOnCopy, Texts inTexts);
    ~CopySelector() override;
    CopySelector(const CopySelector&) = delete;
    CopySelector& operator=(const CopySelector&) = delete;

    void AddIcon(CopyIcon& ioIcon);
    void PasteDone();
    int GetMode() const { return mMode; }

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override;
    void OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;
    void ParamChanged(std::uint32_t inId) override;
    // Markers set before the panel was built count from the start.
    void InitAfterAllGUILoaded() override;

private:
    void SelectIndex(int inIndex);
    void RefreshIcons();
    void SetAt(std::size_t inIndex, float inValue);
    bool IsMultiTarget(int inIndex) const;
    void HideIfShownOnCopy(CopyIcon& ioIcon);
    static void StartFlash(CopyIcon& ioIcon);

    int mNbComponents;
    bool mShowOnCopy;
    Texts mTexts;
    std::vector<CopyIcon*> mIcons;
    int mMode = 0;
    int mCurrent = 0;
    std::vector<bool> mMultiTarget;
    boost::signals2::signal<void()> mTrigCopy;
    boost::signals2::signal<void()> mTrigPaste;
};
} // namespace Brevoni::JuceBrevoniLib
