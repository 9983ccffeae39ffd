#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/signals/Slots.h"

#include "basictools/XMLTools.h"

#include <memory>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ActionRegistry;
class SmartComponent;
class UIBuilder;
} // namespace DeclarativeUI

// Keeps one component glued to another: above, below, left or right of a reference,
// optionally taking its width or height and its visibility, or in the place of the
// last item of a filled list. Of several rules the first whose condition component
// is visible wins. Re-applied when a listened component moves or is shown or hidden,
// once the panel is built and on the slot "reposition"; a resize alone moves
// nothing. An action of the UI description; message thread only.
class RelativePositionner : public DeclarativeUI::ISmartComponentListener, public DeclarativeUI::Slots
{
public:
    enum Direction
    {
        kTop = 0,
        kBottom = 1,
        kLeft = 2,
        kRight = 3,
        kReplaceLast = 4
    };

    struct Rule
    {
        DeclarativeUI::SmartComponent* mReference = nullptr;
        Direction mDirection = kTop;
        // Overlap, as a fraction of the placed component's own height or width.
        float mOffset = 0.0f;
        bool mAdaptSize = false;
        bool mAdaptVisibility = true;
        DeclarativeUI::SmartComponent* mCondition = nullptr;
    };

    // Throws CException for every fault of the element.
    static std::unique_ptr<RelativePositionner> Create(XMLNode& inElement, const std::string& inTitle,
                                                       DeclarativeUI::UIBuilder& ioBuilder);
    static void RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry);

    RelativePositionner(const std::string& inTitle, DeclarativeUI::SmartComponent* inComponent,
                        std::vector<Rule> inRules);
    ~RelativePositionner() override;
    RelativePositionner(const RelativePositionner&) = delete;
    RelativePositionner& operator=(const RelativePositionner&) = delete;

    void Reposition();

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void OnComponentMoved(DeclarativeUI::SmartComponent* inComponent) override;
    void OnComponentShowingChanged(DeclarativeUI::SmartComponent* inComponent, bool inShowing) override;
    void OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;
    void InitAfterAllGUILoaded() override;

private:
    static Rule ReadRule(const XMLNode& inElement, const std::string& inTitle, DeclarativeUI::UIBuilder& ioBuilder);
    bool Applies(const Rule& inRule) const;
    void Apply(const Rule& inRule);
    juce::Rectangle<int> LastItemBounds(const DeclarativeUI::SmartComponent& inReference) const;

    DeclarativeUI::SmartComponent* mComponent;
    std::vector<Rule> mRules;
    // The references and conditions still alive, each once.
    std::vector<DeclarativeUI::SmartComponent*> mListened;
    // Set for good once any listened component is deleted: the others may follow.
    bool mStopped = false;
};
} // namespace Brevoni::JuceBrevoniLib
