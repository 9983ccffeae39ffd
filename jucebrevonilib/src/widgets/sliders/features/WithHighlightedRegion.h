#pragma once

#include "widgets/sliders/features/Highlightable.h"
#include "widgets/sliders/SliderFeatures.h"

#include "look/AColour.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"

#include <boost/signals2/signal.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace Brevoni::JuceBrevoniLib
{
// A range of the slider's travel marked over it, kept in the "highlighted-region"
// parameter as two little-endian 32-bit floats, lower then upper end; (-1, -1) is no
// range. "highlight-on" shows it, "highlight-hover" shows it while something that
// refers to it is hovered, and "highlight-edit" lets the mouse move its ends (the
// upper one, the lower one with Shift or the right button) and a double click put it
// around the value. The ends are positions as drawn, never mirrored.
template <typename SC>
class WithHighlightedRegion : public SliderFeature<WithHighlightedRegion, SC>, public Highlightable
{
public:
    // The narrowest range an edit leaves.
    static constexpr float kMinWidth = 0.05f;
    static constexpr float kEditSensitivity = 0.004f;

    // Throws CException without a "highlighted-region" entry or when that is no data
    // parameter of 8 bytes.
    void ReadFeatureAttributes(const XMLNode& inNode, UIBuildContext& ioContext, const std::string& inName,
                               const DeclarativeUI::ParametersAttributes& inParameters)
    {
        SC& slider = this->Slider();
        const XMLNode* style = SliderFeatures::StyleOf(inNode, ioContext);
        mHighlightColour = GetColourAttributeOrDefault("highlight-color", &inNode, style, mHighlightColour, ioContext);
        mEditRange = GetBoolAttributeOrDefault("highlight-edit-range", &inNode, style, mEditRange, ioContext);
        mRegionIdx = SliderFeatures::IndexOfTitle(inParameters, "highlighted-region");
        if (mRegionIdx == -1)
            BREVONI_THROW("WithHighlightedRegion: Can't find highlighted-region parameter for component " + inName);
        if (!HoldsRegionData())
            BREVONI_THROW("WithHighlightedRegion: highlighted-region parameter must be a data of size 8. (min value & "
                          "max value)"
                          + inName);
        mHighlightOnIdx = SliderFeatures::IndexOfTitle(inParameters, "highlight-on");
        mHighlightEditIdx = SliderFeatures::IndexOfTitle(inParameters, "highlight-edit");
        mHighlightHoverIdx = SliderFeatures::IndexOfTitle(inParameters, "highlight-hover");
        // A range stored before the panel opened (a preset, the last session) shows
        // from the start.
        mRegion = ReadRegion();
        slider.RegisterSignal("HasHighlight", &mHasHighlightSignal);
        slider.template RegisterSlot<void()>("RemoveHighlight", [this]() { RemoveHighlight(); });
    }

    void UpdateFromParameterHook(std::uint32_t inParamId)
    {
        if (inParamId == RegionId())
        {
            if (!HoldsRegionData())
                BREVONI_LOG("gui", CLog::kError,
                            this->Slider().getName().toStdString()
                                << ": highlighted-region is no data of 8 bytes, no range is shown");
            const Region region = ReadRegion();
            if (region != mRegion)
            {
                mRegion = region;
                this->Slider().repaint();
            }
            UpdateHasHighlight();
        }
        else if (IsConfigured(mHighlightOnIdx, inParamId) || IsConfigured(mHighlightHoverIdx, inParamId)
                 || IsConfigured(mHighlightEditIdx, inParamId))
        {
            this->Slider().repaint();
            UpdateHasHighlight();
        }
    }

    void PaintHook(juce::Graphics& ioGraphics)
    {
        if (!IsRegionShown() || mRegion.IsNone())
            return;
        const int flags
            = (IsRegionEditable() ? ISlider::kRangeEndMarks : 0) | (IsRegionHovered() ? ISlider::kRangeGlowBand : 0);
        this->Slider().DrawValueRange(ioGraphics, mRegion.mLower, mRegion.mUpper, mHighlightColour,
                                      juce::Colour(kUnsetColour), flags);
    }

    // While the range can be edited, presses, drags and wheel turns over the slider's
    // own value move an end of it and a double click puts it around the value; the
    // release closes the gesture on the range.
    bool EditedParamIdHook(int inKind, const juce::MouseEvent& inEvent, std::uint32_t& ioParamId)
    {
        SC& slider = this->Slider();
        if (!IsRegionEditable() || !mEditRange || ioParamId != slider.GetPaintedParamId())
            return false;
        const Region region = ReadRegion();
        if (region.IsNone())
            return false;
        const bool lower = (inEvent.mods.getRawFlags() & (ISlider::kModShift | ISlider::kModRight)) != 0;
        const float end = lower ? region.mLower : region.mUpper;
        switch (inKind)
        {
        case ISlider::kActionPress:
            slider.StartDrag(inEvent, RegionId(), end);
            mEditingLower = lower;
            return true;
        case ISlider::kActionDrag:
        case ISlider::kActionWheelDrag:
        {
            const float moved
                = slider.MouseDrag(inEvent, RegionId(), end, kEditSensitivity, false, lower != mEditingLower);
            SetRegion(lower ? WithLowerAt(region, moved) : WithUpperAt(region, moved));
            mEditingLower = lower;
            return true;
        }
        case ISlider::kActionDoubleClick:
        {
            DeclarativeUI::IParameterController& controller = slider.ControllerOf(RegionId());
            // The double click comes after the release has closed the press's gesture.
            controller.BeginGesture();
            SetRegion(AroundValue(0.95f));
            controller.EndGesture();
            return true;
        }
        default:
            ioParamId = RegionId();
            return false;
        }
    }

    // Highlightable
    std::uint32_t GetHighlightParamId() override { return RegionId(); }
    void AddHighlight() override
    {
        if (ReadRegion().IsNone())
        {
            const float value = this->Slider().GetDisplayValue(this->Slider().GetCurrentParamId());
            SetRegion(AroundValue(std::min(value, 1.0f - kMinWidth)));
        }
    }
    void RemoveHighlight() override { SetRegion({}); }

    // Stores the range and writes it with notification; the same range again
    // writes nothing.
    void SetRegion(float inLower, float inUpper) { SetRegion(Region{inLower, inUpper}); }

    float GetRegionLower() const { return mRegion.mLower; }
    float GetRegionUpper() const { return mRegion.mUpper; }
    juce::Colour GetHighlightColour() const { return mHighlightColour; }
    bool EditsRange() const { return mEditRange; }

private:
    struct Region
    {
        float mLower = -1.0f;
        float mUpper = -1.0f;

        bool IsNone() const { return mLower == -1.0f && mUpper == -1.0f; }
        bool operator==(const Region&) const = default;
    };

    static constexpr std::size_t kRegionBytes = 8;

    std::uint32_t RegionId() { return this->Slider().GetParamIdFromIdx(mRegionIdx); }
    DeclarativeUI::IParameterController& RegionController() { return this->Slider().ControllerOf(RegionId()); }

    bool IsConfigured(std::int32_t inIndex, std::uint32_t inParamId)
    {
        return inIndex != -1 && inParamId == this->Slider().GetParamIdFromIdx(inIndex);
    }
    float PositionOf(std::int32_t inIndex)
    {
        SC& slider = this->Slider();
        return slider.GetDisplayValue(slider.GetParamIdFromIdx(inIndex));
    }

    bool IsRegionShown()
    {
        return mHighlightOnIdx == -1 || PositionOf(mHighlightOnIdx) > 0.5f
               || (mHighlightHoverIdx != -1 && PositionOf(mHighlightHoverIdx) > 0.5f);
    }
    bool IsRegionEditable()
    {
        return IsRegionShown() && mHighlightEditIdx != -1 && PositionOf(mHighlightEditIdx) > 0.5f;
    }
    bool IsRegionHovered() { return mHighlightHoverIdx != -1 && PositionOf(mHighlightHoverIdx) != 0.0f; }

    bool HoldsRegionData()
    {
        DeclarativeUI::IParameterController& controller = RegionController();
        const DeclarativeUI::ParamDataRef data = controller.GetDataValue();
        return controller.IsDataParam() && data.mData != nullptr
               && data.mSize == static_cast<std::int32_t>(kRegionBytes);
    }

    // What a preset or the host delivers may be of any size: anything but the two
    // floats, or ends that are no numbers, is no range.
    Region ReadRegion()
    {
        if (!HoldsRegionData())
            return {};
        const std::uint8_t* bytes = RegionController().GetDataValue().mData;
        const Region region{FloatAt(bytes), FloatAt(bytes + 4)};
        return std::isfinite(region.mLower) && std::isfinite(region.mUpper) ? region : Region{};
    }

    static float FloatAt(const std::uint8_t* inBytes)
    {
        std::uint32_t bits = 0;
        for (int byte = 3; byte >= 0; --byte)
            bits = bits << 8 | inBytes[byte];
        return std::bit_cast<float>(bits);
    }
    static void PutFloat(float inValue, std::uint8_t* outBytes)
    {
        const auto bits = std::bit_cast<std::uint32_t>(inValue);
        for (int byte = 0; byte < 4; ++byte)
            outBytes[byte] = static_cast<std::uint8_t>(bits >> (8 * byte));
    }

    void SetRegion(const Region& inRegion)
    {
        if (inRegion == mRegion)
            return;
        mRegion = inRegion;
        std::array<std::uint8_t, kRegionBytes> bytes{};
        PutFloat(inRegion.mLower, bytes.data());
        PutFloat(inRegion.mUpper, bytes.data() + 4);
        RegionController().SetDataValue(bytes.data(), bytes.size(), true);
        this->Slider().repaint();
    }

    // A quarter of the travel up from the value; a range that reaches the top
    // starts at inTopStart.
    Region AroundValue(float inTopStart)
    {
        SC& slider = this->Slider();
        const float value = slider.GetDisplayValue(slider.GetCurrentParamId());
        const Region region{value, std::min(value + 0.25f, 1.0f)};
        return region.mUpper == 1.0f ? Region{inTopStart, 1.0f} : region;
    }

    // The other end gives way to keep the range kMinWidth wide inside the travel.
    static Region WithUpperAt(Region inRegion, float inUpper)
    {
        inRegion.mUpper = inUpper;
        if (inRegion.mLower > inUpper - kMinWidth)
        {
            inRegion.mLower = std::max(inUpper - kMinWidth, 0.0f);
            if (inRegion.mLower == 0.0f)
                inRegion.mUpper = kMinWidth;
        }
        return inRegion;
    }
    static Region WithLowerAt(Region inRegion, float inLower)
    {
        inRegion.mLower = inLower;
        if (inLower > inRegion.mUpper - kMinWidth)
        {
            inRegion.mUpper = std::min(inLower + kMinWidth, 1.0f);
            if (inRegion.mUpper == 1.0f)
                inRegion.mLower = 1.0f - kMinWidth;
        }
        return inRegion;
    }

    void UpdateHasHighlight()
    {
        const bool presented = (IsRegionEditable() || IsRegionHovered()) && !ReadRegion().IsNone();
        if (presented == mLastHasHighlight)
            return;
        mLastHasHighlight = presented;
        mHasHighlightSignal(presented ? 1 : 0);
    }

    juce::Colour mHighlightColour{0xFFFFFF00u};
    std::int32_t mRegionIdx = -1;
    std::int32_t mHighlightOnIdx = -1;
    std::int32_t mHighlightEditIdx = -1;
    std::int32_t mHighlightHoverIdx = -1;
    Region mRegion;
    bool mEditingLower = false;
    bool mEditRange = true;
    boost::signals2::signal<void(int)> mHasHighlightSignal;
    bool mLastHasHighlight = false;
};
} // namespace Brevoni::JuceBrevoniLib
