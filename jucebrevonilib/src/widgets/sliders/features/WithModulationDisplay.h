#pragma once

#include "widgets/sliders/features/WithFeedback.h"

#include "look/AColour.h"

#include "DeclarativeUI/smart/ModulationManagerDest.h"

#include "basictools/CException.h"

#include <boost/signals2/signal.hpp>

#include <cfloat>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// Makes a slider a modulation destination: once routing has selected a source, the
// slider draws that source's amount as a span from its value and a plain drag edits
// the amount, which sticks at zero modulation and where the span's end meets a end
// of the value range. The amount parameter (titled "mod-amount") reads 0.5 for no
// modulation; routing rebinds it per source. The feedback display comes with it.
template <typename SC>
class WithModulationDisplay : public WithFeedback<SC>, public DeclarativeUI::ModulationManagerDest
{
public:
    // Throws CException without a "mod-amount" entry, and for what the feedback
    // display refuses.
    void ReadFeatureAttributes(const XMLNode& inNode, UIBuildContext& ioContext, const std::string& inName,
                               const DeclarativeUI::ParametersAttributes& inParameters)
    {
        this->ReadFeedbackAttributes(inNode, ioContext, inName, inParameters);
        SC& slider = this->Slider();
        const XMLNode* style = SliderFeatures::StyleOf(inNode, ioContext);
        const auto colour = [&](const char* inAttribute, juce::Colour inCurrent) {
            return GetColourAttributeOrDefault(inAttribute, &inNode, style, inCurrent, ioContext);
        };
        mModColour = colour("mod-color", mModColour);
        mModInactiveColour = colour("mod-inactive-color", mModInactiveColour);
        mModNoAmountColour = colour("mod-no-amount-color", mModNoAmountColour);
        mModHoverColour = colour("mod-hover-color", mModHoverColour);
        mAmountClick = ISlider::GetMouseModifiersAttribute("mod-amount-click", &inNode, style, mAmountClick, ioContext);
        mBaseClick = ISlider::GetMouseModifiersAttribute("mod-base-click", &inNode, style, mBaseClick, ioContext);
        mAmountIdx = SliderFeatures::IndexOfTitle(inParameters, "mod-amount");
        if (mAmountIdx == -1)
            BREVONI_THROW("(" + inName + ") : WithModulationDisplay requires a multiple-param with title \"mod-amount\" ");
        mActivatedIdx = SliderFeatures::IndexOfTitle(inParameters, "mod-activated");
        const auto flag = [&](const char* inAttribute, bool inCurrent) {
            return GetBoolAttributeOrDefault(inAttribute, &inNode, style, inCurrent, ioContext);
        };
        mModReverse = flag("mod-reverse", mModReverse);
        mModRangeMultiplier = static_cast<float>(
            GetDoubleAttribute("mod-range-multiplier", &inNode, style, mModRangeMultiplier, ioContext, FLT_MAX));
        mModDeadZone = static_cast<float>(
            GetDoubleAttribute("mod-dead-zone", &inNode, style, mModDeadZone, ioContext, DBL_MAX));
        mShowEmptyAmount = flag("show-empty-amount", mShowEmptyAmount);
        mUseDestIndexAsFeedbackOffset
            = flag("use-dest-index-as-feedback-offset", mUseDestIndexAsFeedbackOffset);
        RegisterSignalAndSlots(slider);
    }

    void UpdateFromParameterHook(std::uint32_t inParamId)
    {
        this->RefreshFeedback(inParamId);
        if (this->GetAssignedIdx() != -1)
            UpdateDisplayMode();
        if (!mHasModulation || (inParamId != AmountId() && (mActivatedIdx == -1 || inParamId != ActivatedId())))
            return;
        this->Slider().repaint();
        mHasModulationSignal(IsModulated() && IsActivated() ? 1 : 0);
    }

    void PaintHook(juce::Graphics& ioGraphics)
    {
        this->DrawFeedback(ioGraphics);
        if (!mHasModulation)
            return;
        const float modulation = SignedModulation();
        if (modulation == 0.0f && !mShowEmptyAmount)
            return;
        SC& slider = this->Slider();
        slider.DrawValueSpan(ioGraphics, slider.GetDisplayValue(slider.GetCurrentParamId()),
                             modulation * mModRangeMultiplier, SpanColour(modulation),
                             slider.GetLearnOverlayColour(mAmountIdx), mAmountBipolar);
    }

    // With the default clicks a plain drag edits the amount and a shift-drag the value.
    bool EditedParamIdHook(int /*inKind*/, const juce::MouseEvent& inEvent, std::uint32_t& ioParamId)
    {
        if (!mHasModulation)
            return false;
        const int held = inEvent.mods.getRawFlags();
        if ((mAmountClick & ~held) != 0)
            return false;
        const bool baseHeld = (mBaseClick & ~held) == 0;
        if (!baseHeld || BitCount(mBaseClick) < BitCount(mAmountClick))
        {
            const std::uint32_t amount = AmountId();
            if (amount != DeclarativeUI::kNoParamId)
                ioParamId = amount;
        }
        return false;
    }

    // 375 pixels for the whole amount range; ctrl and the right button keep the
    // slider's fine rule.
    float SensitivityHook(const juce::MouseEvent& inEvent, std::uint32_t inParamId)
    {
        if (!mHasModulation || inParamId != AmountId())
            return ISlider::kNoSensitivity;
        const float direction = mModReverse ? -1.0f : 1.0f;
        if ((inEvent.mods.getRawFlags() & (ISlider::kModCtrl | ISlider::kModRight)) != 0)
            return direction * ISlider::kNoSensitivity;
        return direction / 375.0f;
    }

    // The sticky zones: no modulation, and the span's end on either end of the value
    // range. While the pointer crosses a zone the amount stays on its edge, and the
    // step asks the slider to re-anchor there once the pointer has left it.
    ISlider::DragResult DragDeltaHook(float inOldValue, float inDelta, std::uint32_t inParamId)
    {
        if (inParamId != AmountId() || mModDeadZone == 0.0f)
            return {-1.0f, false};
        SC& slider = this->Slider();
        const float value = slider.GetDisplayValue(slider.GetCurrentParamId());
        const float zone = mModDeadZone;
        float amount = inOldValue + inDelta;
        bool atCentre = true;
        bool reanchor = false;
        if (inOldValue > 0.5f && amount <= 0.5f)
        {
            amount = std::min(amount + zone, 0.5f);
            reanchor = amount < 0.49f;
        }
        else if (inOldValue < 0.5f && amount >= 0.5f)
        {
            amount = std::max(amount - zone, 0.5f);
            reanchor = amount > 0.51f;
        }
        else if (inOldValue == 0.5f)
            reanchor = std::abs(inDelta) > 0.01f;
        else
            atCentre = false;
        if (atCentre && (value < 0.02f || value > 0.98f))
            return {amount, reanchor};
        const float newEnd = 2.0f * amount + value;
        const float oldEnd = 2.0f * inOldValue + value;
        const float lowEdge = (1.0f - value) * 0.5f;
        const float highEdge = 1.0f - value * 0.5f;
        bool below = newEnd < 1.0f;
        bool above = newEnd > 2.0f;
        if (oldEnd >= 1.0f && newEnd < 1.0f)
        {
            amount = std::min(lowEdge, amount + zone);
            below = 2.0f * amount - 0.98f + value < 0.0f;
        }
        else if (oldEnd < 1.0f && newEnd >= 1.0f)
        {
            amount = std::max(amount - zone, lowEdge);
            below = 2.0f * amount + value - 0.01f < 1.01f;
        }
        else if (oldEnd <= 2.0f && newEnd > 2.0f)
        {
            amount = std::max(highEdge, amount - zone);
            above = 2.0f * amount + value - 0.01f > 2.01f;
        }
        else if (oldEnd > 2.0f && newEnd <= 2.0f)
        {
            amount = std::min(highEdge, amount + zone);
            above = 2.0f * amount - 0.98f + value > 1.0f;
        }
        const bool zoneChanged = below != (oldEnd < 1.0f) || above != (oldEnd > 2.0f);
        return {amount, reanchor || zoneChanged};
    }

    void DisplayInfoHook(DeclarativeUI::ParamDisplayInfos& ioList)
    {
        if (!mHasModulation)
            return;
        DeclarativeUI::IParameterController& amount = this->Slider().ControllerOf(AmountId());
        ioList.push_back({static_cast<std::int32_t>(AmountId()), amount.GetParamName(),
                          AmountText(amount.GetValueText()), mModColour.getARGB(), false});
    }

    // ModulationManagerDest
    std::int32_t GetAmountParamIdx() override { return mAmountIdx; }
    std::int32_t GetActivatedParamIdx() override { return mActivatedIdx; }
    std::int32_t GetAssignedParamIdx() override { return this->GetAssignedIdx(); }
    void SetDestIndex(std::int32_t inDestIndex) override
    {
        if (mUseDestIndexAsFeedbackOffset)
            this->MoveWindowTo(static_cast<std::uint64_t>(inDestIndex) * this->GetDataSize() + this->GetDataOffset());
    }
    float GetNoModulationValue(std::int32_t /*inSourceIndex*/) override { return 0.5f; }
    void SetHasModulation(bool inHasModulation) override
    {
        if (inHasModulation == mHasModulation)
            return;
        mHasModulation = inHasModulation;
        this->Slider().repaint();
        mHasModulationSignal(mHasModulation && IsModulated() ? 1 : 0);
        UpdateDisplayMode();
    }

    bool HasModulation() const { return mHasModulation; }
    bool IsAmountBipolar() const { return mAmountBipolar; }
    juce::Colour GetModColour() const { return mModColour; }
    juce::Colour GetModHoverColour() const { return mModHoverColour; }
    int GetAmountClick() const { return mAmountClick; }
    int GetBaseClick() const { return mBaseClick; }
    float GetDeadZone() const { return mModDeadZone; }

private:
    static int BitCount(int inMask) { return __builtin_popcount(static_cast<unsigned>(inMask)); }

    std::uint32_t AmountId() { return this->Slider().GetParamIdFromIdx(mAmountIdx); }
    std::uint32_t ActivatedId() { return this->Slider().GetParamIdFromIdx(mActivatedIdx); }

    float AmountValue() { return this->Slider().GetDisplayValue(AmountId()); }
    bool IsModulated() { return AmountValue() != 0.5f; }
    bool IsActivated() { return mActivatedIdx == -1 || this->Slider().GetDisplayValue(ActivatedId()) > 0.5f; }

    float SignedModulation()
    {
        const float modulation = 2.0f * AmountValue() - 1.0f;
        return mModReverse ? -modulation : modulation;
    }

    juce::Colour SpanColour(float inModulation)
    {
        if (!IsActivated())
            return mModInactiveColour;
        if (mModHoverColour.getAlpha() != 0 && this->Slider().isMouseOver(false))
            return mModHoverColour;
        return inModulation == 0.0f ? mModNoAmountColour : mModColour;
    }

    void UpdateDisplayMode()
    {
        this->Slider().SetDisplayMode(mHasModulation || (this->IsAssigned() && this->HidesMainParam()) ? 2 : 0);
    }

    // A reversed amount shows the direction it works in.
    std::string AmountText(std::string inText) const
    {
        if (!mModReverse || inText.empty())
            return inText;
        if (inText.front() == '-')
            return inText.substr(1);
        try
        {
            if (std::stod(inText) > 0.0)
                return "-" + inText;
        }
        catch (const std::logic_error&)
        {
        }
        return inText;
    }

    // The text as a base-16 number (a "0x" before it allowed), nothing when it is no
    // such number or does not fit in a colour.
    static std::optional<juce::Colour> ColourFromHexText(const std::string& inText)
    {
        try
        {
            const unsigned long long value = std::stoull(inText, nullptr, 16);
            if (value <= 0xFFFFFFFFull)
                return juce::Colour(static_cast<juce::uint32>(value));
        }
        catch (const std::logic_error&)
        {
        }
        return std::nullopt;
    }

    // A text that is no hexadecimal number leaves the colour as it was.
    void SetColourFromText(juce::Colour& ioColour, const std::string& inText)
    {
        const std::optional<juce::Colour> colour = ColourFromHexText(inText);
        if (!colour)
            return;
        ioColour = *colour;
        if (mHasModulation)
            this->Slider().repaint();
    }

    void SetBipolar(bool inBipolar)
    {
        mAmountBipolar = inBipolar;
        if (mHasModulation)
            this->Slider().repaint();
    }

    void RegisterSignalAndSlots(SC& ioSlider)
    {
        ioSlider.RegisterSignal("HasModulation", &mHasModulationSignal);
        ioSlider.template RegisterSlot<void(const std::string&)>(
            "SetModColor", [this](const std::string& inText) { SetColourFromText(mModColour, inText); });
        ioSlider.template RegisterSlot<void(const std::string&)>(
            "SetModHoverColor", [this](const std::string& inText) { SetColourFromText(mModHoverColour, inText); });
        ioSlider.template RegisterSlot<void()>("SetAmountUnipolar", [this]() { SetBipolar(false); });
        ioSlider.template RegisterSlot<void()>("SetAmountBipolar", [this]() { SetBipolar(true); });
    }

    juce::Colour mModColour{0xFFE88723u};
    juce::Colour mModInactiveColour{0xFFA0A0A0u};
    juce::Colour mModNoAmountColour{0xFFA0A0A0u};
    juce::Colour mModHoverColour{kUnsetColour};
    std::int32_t mAmountIdx = -1;
    std::int32_t mActivatedIdx = -1;
    bool mHasModulation = false;
    bool mAmountBipolar = false;
    int mAmountClick = 0;
    int mBaseClick = ISlider::kModShift;
    bool mModReverse = false;
    bool mShowEmptyAmount = false;
    bool mUseDestIndexAsFeedbackOffset = false;
    float mModRangeMultiplier = 1.0f;
    float mModDeadZone = 0.075f;
    boost::signals2::signal<void(int)> mHasModulationSignal;
};
} // namespace Brevoni::JuceBrevoniLib
