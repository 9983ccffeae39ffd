#pragma once

#include "widgets/sliders/ISlider.h"

#include "DeclarativeUI/builder/BoundWidgetHelp.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/MidiAssignable.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/XMLTools.h"
#include "basictools/description/UIBuildContext.h"
#include "basictools/description/UIBuilderUtils.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// The base of every slider feature. A feature is a template over the composer that
// mixes it in (WithX<SC> derives from SliderFeature<WithX, SC>), so it reaches its
// slider and the other features without virtual calls. Each hook here is the
// default a feature keeps unless it declares its own of the same name.
template <template <typename> class WithX, typename SC>
class SliderFeature
{
public:
    void ReadFeatureAttributes(const XMLNode& /*inNode*/, UIBuildContext& /*ioContext*/,
                               const std::string& /*inName*/,
                               const DeclarativeUI::ParametersAttributes& /*inParameters*/)
    {
    }
    void PaintHook(juce::Graphics& /*ioGraphics*/) {}
    bool EditedParamIdHook(int /*inKind*/, const juce::MouseEvent& /*inEvent*/, std::uint32_t& /*ioParamId*/)
    {
        return false;
    }
    float SensitivityHook(const juce::MouseEvent& /*inEvent*/, std::uint32_t /*inParamId*/)
    {
        return ISlider::kNoSensitivity;
    }
    ISlider::DragResult DragDeltaHook(float /*inOldValue*/, float /*inDelta*/, std::uint32_t /*inParamId*/)
    {
        return {-1.0f, false};
    }
    void UpdateFromParameterHook(std::uint32_t /*inParamId*/) {}
    void ControllerPositionHook() {}
    void DisplayInfoHook(DeclarativeUI::ParamDisplayInfos& /*ioList*/) {}

protected:
    SC& Slider() { return static_cast<SC&>(static_cast<WithX<SC>&>(*this)); }
};

// A slider drawn by View with the features mixed in after it. Each overridden
// operation calls the view and the features' hooks in a fixed order that the
// features rely on; the order is resolved at compile time.
template <typename View, template <typename> class... Features>
class SliderComposer : public View, public Features<SliderComposer<View, Features...>>...
{
public:
    using Self = SliderComposer<View, Features...>;

    SliderComposer(const std::string& inName, const ISliderAttribute& inAttributes,
                   DeclarativeUI::IParameterControllerGenerator* inGenerator, const ISlider::ParamIds& inIds)
        : View(inName, inAttributes, inGenerator, inIds)
    {
    }

    // Display mode 1 hands the whole drawing to the features.
    void PaintComponent(juce::Graphics& ioGraphics) override
    {
        if (this->GetDisplayMode() != 1)
            View::PaintComponent(ioGraphics);
        (Feature<Features>().PaintHook(ioGraphics), ...);
    }

    // Features answer only over the value area; the first that takes the action
    // wins, and an id one of them rewrote is what later ones and the view see.
    bool GetEditedParamId(int inKind, const juce::MouseEvent& inEvent, std::uint32_t& ioParamId) override
    {
        bool handled = false;
        if (this->IsOverValueArea())
            handled = (... || Feature<Features>().EditedParamIdHook(inKind, inEvent, ioParamId));
        return handled || View::GetEditedParamId(inKind, inEvent, ioParamId);
    }

    float GetSensitivity(const juce::MouseEvent& inEvent, std::uint32_t inParamId) override
    {
        float answer = ISlider::kNoSensitivity;
        ((answer = answer == ISlider::kNoSensitivity ? Feature<Features>().SensitivityHook(inEvent, inParamId)
                                                     : answer),
         ...);
        return answer != ISlider::kNoSensitivity ? answer : View::GetSensitivity(inEvent, inParamId);
    }

    // Every feature sees the step (some keep state of their own across a drag); the
    // first that handles it gives the answer.
    ISlider::DragResult ApplyDragDelta(float inOldValue, float inDelta, std::uint32_t inParamId) override
    {
        ISlider::DragResult answer{-1.0f, false};
        bool answered = false;
        (TakeFirst(answer, answered, Feature<Features>().DragDeltaHook(inOldValue, inDelta, inParamId)), ...);
        return answered ? answer : View::ApplyDragDelta(inOldValue, inDelta, inParamId);
    }

    void ParamChanged(std::uint32_t inId) override
    {
        View::ParamChanged(inId);
        (Feature<Features>().UpdateFromParameterHook(inId), ...);
    }

    void ParamChangedWithValue(std::uint32_t inId, float inValue) override
    {
        View::ParamChangedWithValue(inId, inValue);
        (Feature<Features>().ControllerPositionHook(), ...);
    }

    // The help records: the standard one (unless a feature has its own), then the
    // features' in order, with the edited parameter's record marked.
    void AppendParamDisplayInfo(DeclarativeUI::ParamDisplayInfos& outList) override
    {
        if (mShowStandardTooltip)
            View::AppendParamDisplayInfo(outList);
        else
            outList.clear();
        (Feature<Features>().DisplayInfoHook(outList), ...);
        const std::uint32_t edited = this->GetEditedParamIdNow();
        if (edited == DeclarativeUI::kNoParamId)
            return;
        for (DeclarativeUI::ParamDisplayInfo& record : outList)
            if (static_cast<std::uint32_t>(record.mParamId) == edited)
            {
                record.mPreferred = true;
                return;
            }
    }

    // What is laid over the slider while it is disabled ("disable-color").
    juce::Colour GetDisabledVeilColour() const { return this->mDisabledVeilColour; }

    bool ShowsStandardTooltip() const { return mShowStandardTooltip; }
    void SetShowStandardTooltip(bool inShow) { mShowStandardTooltip = inShow; }

private:
    template <template <typename> class WithX>
    WithX<Self>& Feature()
    {
        return static_cast<WithX<Self>&>(*this);
    }

    static void TakeFirst(ISlider::DragResult& ioAnswer, bool& ioAnswered, ISlider::DragResult inResult)
    {
        if (!ioAnswered && inResult.mValue != -1.0f)
        {
            ioAnswer = inResult;
            ioAnswered = true;
        }
    }

    bool mShowStandardTooltip = true;
};

namespace SliderFeatures
{
// The style features fall back on for every attribute; none without one.
inline const XMLNode* StyleOf(const XMLNode& inNode, const UIBuildContext& inContext)
{
    return GetPredefinedStyleNode(inNode.first_attribute("predefined-style"), inContext.mPredefinedStyles,
                                  inContext.mStringConstants);
}

// The index of a titled entry of the element's parameter list; -1 without one.
inline std::int32_t IndexOfTitle(const DeclarativeUI::ParametersAttributes& inParameters, const std::string& inTitle)
{
    for (std::size_t index = 0; index < inParameters.mNames.size(); ++index)
        if (inParameters.mNames[index] == inTitle)
            return static_cast<std::int32_t>(index);
    return -1;
}

// Builds and configures one composition from its element. Throws CException; a
// partly built slider is destroyed.
template <typename View, template <typename> class... Features>
DeclarativeUI::SmartComponent* Create(XMLNode& inElement, const std::string& inName, DeclarativeUI::UIBuilder& ioBuilder)
{
    using Composer = SliderComposer<View, Features...>;
    UIBuildContext& context = ioBuilder.GetContext();
    DeclarativeUI::ParametersAttributes parameters = DeclarativeUI::GetParametersAttributes(inElement, inName, context);
    // The main parameter is index 0 whatever the list says, even if that repeats it.
    if (parameters.mIds.empty() || parameters.mIds.front() != parameters.mId)
    {
        parameters.mIds.insert(parameters.mIds.begin(), parameters.mId);
        parameters.mNames.insert(parameters.mNames.begin(), std::string());
    }
    ISliderAttribute record;
    ISlider::GetSliderAttribute(inElement, context, record);
    auto slider = std::make_unique<Composer>(inName, record, &ioBuilder, parameters.mIds);
    if (const XMLAttribute* show = inElement.first_attribute("show-standard-tooltip"))
        slider->SetShowStandardTooltip(GetBoolAttributeWithConstants(show, inName, context.mNumericConstants));
    // The view was built on the list already.
    DeclarativeUI::IViewControlled::GetViewControlledAttribute(inElement, inName, context, parameters, *slider, false);
    MidiAssignable::Init(*slider, ioBuilder.GetMidiAssignmentManager(), slider.get());
    DeclarativeUI::BoundWidgetHelp::RegisterBoundWidget(context, *slider, *slider, parameters);
    slider->ReadViewAttributes(inElement, context);
    (static_cast<Features<Composer>&>(*slider).ReadFeatureAttributes(inElement, context, inName, parameters), ...);
    slider->ParamChanged(parameters.mIds.front());
    return slider.release();
}

// The same, in the form the component registry takes.
template <typename View, template <typename> class... Features>
DeclarativeUI::SmartComponent* CreateFor(DeclarativeUI::ComponentCreation& ioCreation)
{
    return Create<View, Features...>(ioCreation.mElement, ioCreation.mTitle, ioCreation.mBuilder);
}
} // namespace SliderFeatures
} // namespace Brevoni::JuceBrevoniLib
