#include "widgets/selectors/ClickAndDragSelector.h"

#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "widgets/buttons/Button.h"
#include "widgets/sliders/Slider.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/StringTools.h"
#include "basictools/description/StructureElements.h"

#include <algorithm>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kLocation = "jucebrevonilib/src/widgets/ClickAndDragSelector";

// Whether a component tells its listeners of a click at mouse down; the flag is the
// smart component's own, which only its family may read.
class ClickReporting : public DeclarativeUI::SmartComponent
{
public:
    static bool AtMouseDown(const DeclarativeUI::SmartComponent& inComponent)
    {
        return inComponent.*(&ClickReporting::mClickOnMouseDown);
    }
};

std::string NameOf(const juce::Component& inComponent)
{
    return inComponent.getName().toStdString();
}

bool IsVerticalStyle(std::int32_t inStyle)
{
    return inStyle == kVerticalFader || inStyle == kVerticalBar || inStyle == kVerticalFaderAndBar
           || inStyle == kDraggableIcon;
}

bool IsHorizontalStyle(std::int32_t inStyle)
{
    return inStyle == kHorizontalFader || inStyle == kHorizontalBar || inStyle == kHorizontalFaderAndBar;
}
} // namespace

void ClickAndDragSelector::RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry)
{
    ioRegistry.Register("click_and_drag_selector", [](DeclarativeUI::ActionCreation& inCreation) {
        return static_cast<DeclarativeUI::ISmartComponentListener*>(
            Create(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder).release());
    });
}

std::unique_ptr<ClickAndDragSelector> ClickAndDragSelector::Create(XMLNode& inElement, const std::string& inName,
                                                                   DeclarativeUI::UIBuilder& ioBuilder)
{
    UIBuildContext& context = ioBuilder.GetContext();
    const XMLAttribute* parentName = inElement.first_attribute("parent-name");
    if (parentName == nullptr)
        throw CException(": Attribute (parent-name) required not defined", kLocation, __LINE__);
    const std::string parentTitle = ExpandConstants(parentName->value(), context.mStringConstants);
    DeclarativeUI::SmartComponent* parent = ioBuilder.GetComponent(parentTitle);
    if (parent == nullptr)
        throw CException("Parentcomponent " + parentTitle + " not found for ClickAndDragSelector " + inName,
                         "Brevoni::JuceBrevoniLib::ClickAndDragSelector::Create", __LINE__);
    auto selector = std::make_unique<ClickAndDragSelector>(inName, parent);
    ForEachChildNode(
        inElement, context, "children",
        [&](XMLNode* inChild) {
            const XMLAttribute* component = inChild->first_attribute("component");
            ThrowIfAttributeMissing(component, kLocation, __LINE__, "component", "");
            const std::string childName = ExpandConstants(component->value(), context.mStringConstants);
            DeclarativeUI::SmartComponent* child = parent->GetChild(childName, true);
            if (child == nullptr)
                throw CException("Child component " + childName + " not found for ClickAndDragSelector " + inName,
                                 "Brevoni::JuceBrevoniLib::ClickAndDragSelector::Create", __LINE__);
            selector->AddChild(*child);
        },
        0);
    return selector;
}

ClickAndDragSelector::ClickAndDragSelector(const std::string& inName, juce::Component* inParent)
    : ISmartComponentListener(inName), mParent(inParent)
{
}

ClickAndDragSelector::~ClickAndDragSelector()
{
    StopListening(nullptr);
}

void ClickAndDragSelector::AddChild(DeclarativeUI::SmartComponent& ioChild)
{
    if (!ClickReporting::AtMouseDown(ioChild))
        throw CException("Button " + NameOf(ioChild) + " should be trigonmousedown to be used on ClickAndDragSelector",
                         "Brevoni::JuceBrevoniLib::ClickAndDragSelector::AddChild", __LINE__);
    // The pointer stays visible on the slider, so that its position finds the others.
    if (auto* slider = dynamic_cast<Slider*>(&ioChild))
        slider->mUnboundedDrag = false;
    mChildren.push_back(&ioChild);
    ioChild.AddListener(this);
}

void ClickAndDragSelector::StopListening(const DeclarativeUI::SmartComponent* inExcept)
{
    for (DeclarativeUI::SmartComponent* child : mChildren)
        if (child != inExcept)
            child->RemoveListener(this);
    mChildren.clear();
}

// ---- Press and release ----

void ClickAndDragSelector::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent,
                                                   const juce::MouseEvent& /*inEvent*/)
{
    if (auto* button = dynamic_cast<Button*>(inComponent))
    {
        // The button has toggled at mouse down already: the sweep copies its new state.
        mTargetValue = button->GetToggleState() ? 1.0f : 0.0f;
        BREVONI_LOG("gui", CLog::kDebug,
                    "Click on button " << NameOf(*button) << " on the ClickAndDragSelector : " << mTargetValue);
    }
    else if (auto* slider = dynamic_cast<Slider*>(inComponent))
    {
        slider->mDragLocked = false;
        slider->SetJumpOutsideCursorOnly(true);
        mLastSlider = nullptr;
        mTargetValue = slider->GetPosition();
        BREVONI_LOG("gui", CLog::kDebug,
                    "Click on slider " << NameOf(*slider) << " on the ClickAndDragSelector : " << mTargetValue);
    }
}

void ClickAndDragSelector::OnComponentMouseUp(DeclarativeUI::SmartComponent* inComponent,
                                              const juce::MouseEvent& /*inEvent*/)
{
    CloseForwardedGesture();
    mTargetValue = -1.0f;
    mSliderMode = false;
    mLastSlider = nullptr;
    if (auto* binding = dynamic_cast<DeclarativeUI::IViewControlled*>(inComponent))
        binding->SetTooltipRelease(true);
}

void ClickAndDragSelector::OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent)
{
    // The other children outlive this moment but may outlive the selector as well:
    // none may keep it as a listener.
    StopListening(inComponent);
    mParent = nullptr;
    mLastSlider = nullptr;
    mForwardedSlider = nullptr;
}

// ---- Sweep ----

void ClickAndDragSelector::OnComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent,
                                                const juce::MouseEvent& inEvent)
{
    if (mParent == nullptr || inComponent == nullptr)
        return;
    const juce::Point<int> point = mParent->getLocalPoint(inComponent, inEvent.getPosition());
    SweepButtons(*inComponent, point);
    if (auto* slider = dynamic_cast<Slider*>(inComponent))
        SweepSliders(*slider, inEvent, point);
}

// Any button of the parent takes the state, registered or not.
void ClickAndDragSelector::SweepButtons(DeclarativeUI::SmartComponent& inPressed, juce::Point<int> inPoint)
{
    auto* button = dynamic_cast<Button*>(mParent->getComponentAt(inPoint));
    const bool state = mTargetValue > 0.0f;
    if (button == nullptr || button->GetToggleState() == state)
        return;
    BREVONI_LOG("gui", CLog::kInfo,
                "Drag on button " << NameOf(inPressed) << "->" << NameOf(*button)
                                  << " on the ClickAndDragSelector : " << mTargetValue);
    // A bound button writes its parameter from its own SetToggleState.
    button->SetToggleState(state);
}

void ClickAndDragSelector::SweepSliders(Slider& ioPressed, const juce::MouseEvent& inEvent, juce::Point<int> inPoint)
{
    Slider* target = SliderAt(inPoint);
    if (inEvent.mods.isShiftDown())
        target = mLastSlider != nullptr ? mLastSlider : target;
    else if (target == nullptr)
        target = SliderInRow(ioPressed, inEvent);
    if (target == nullptr)
        return;
    if (target != &ioPressed)
    {
        mSliderMode = true;
        ioPressed.mDragLocked = true;
        ioPressed.SetTooltipRelease(false);
        ioPressed.mouseExit(inEvent.getEventRelativeTo(&ioPressed));
    }
    if (mSliderMode)
        ForwardPress(*target, inEvent);
    mLastSlider = target;
}

Slider* ClickAndDragSelector::SliderAt(juce::Point<int> inPoint) const
{
    return dynamic_cast<Slider*>(mParent->getComponentAt(inPoint));
}

// Off every slider, a sweep keeps to the height (or the left) where it started, so
// that it crosses a row of vertical (or a column of horizontal) sliders.
Slider* ClickAndDragSelector::SliderInRow(const Slider& inPressed, const juce::MouseEvent& inEvent) const
{
    const juce::MouseEvent event = inEvent.getEventRelativeTo(mParent);
    const juce::Point<float> now = event.position;
    const juce::Point<float> press = event.mouseDownPosition;
    juce::Point<int> point;
    if (IsVerticalStyle(inPressed.GetStyle()))
        point = {juce::roundToInt(now.x - press.x) + juce::roundToInt(press.x), juce::roundToInt(press.y)};
    else if (IsHorizontalStyle(inPressed.GetStyle()))
        point = {juce::roundToInt(press.x), juce::roundToInt(now.y - press.y) + juce::roundToInt(press.y)};
    Slider* slider = SliderAt(point);
    return slider != nullptr ? slider : mLastSlider;
}

// Each forwarded press opens an edit gesture on the slider's parameter; the one before
// is closed first, so that the host hears every gesture end.
void ClickAndDragSelector::ForwardPress(Slider& ioTarget, const juce::MouseEvent& inEvent)
{
    CloseForwardedGesture();
    ioTarget.mDragLocked = true;
    ioTarget.SetJumpOutsideCursorOnly(false);
    ioTarget.mouseDown(inEvent.getEventRelativeTo(&ioTarget));
    mForwardedSlider = &ioTarget;
}

void ClickAndDragSelector::CloseForwardedGesture()
{
    if (mForwardedSlider == nullptr)
        return;
    mForwardedSlider->GetParameter(DeclarativeUI::kNoParamId).EndGesture();
    mForwardedSlider = nullptr;
}
} // namespace Brevoni::JuceBrevoniLib
