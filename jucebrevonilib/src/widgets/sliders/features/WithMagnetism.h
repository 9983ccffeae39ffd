#pragma once

#include "widgets/sliders/features/MagneticZones.h"
#include "widgets/sliders/SliderFeatures.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"

#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
// Makes a dragged value stick to the values of the element's "zone" children: the
// drag moves along a virtual track whose zones hold a value or map onto a range. A
// zone's tooltip, with its placeholders evaluated, replaces the value text of the
// slider's help record while the value is in that zone.
template <typename SC>
class WithMagnetism : public SliderFeature<WithMagnetism, SC>
{
public:
    // Throws CException for missing or inconsistent zones.
    void ReadFeatureAttributes(const XMLNode& inNode, UIBuildContext& ioContext, const std::string& inName,
                               const DeclarativeUI::ParametersAttributes& /*inParameters*/)
    {
        SC& slider = this->Slider();
        slider.SetShowStandardTooltip(false);
        mZones.Read(const_cast<XMLNode&>(inNode), ioContext, inName, slider.mValueWrap);
    }

    // Follows whether the value has moved since the press; never takes the action.
    bool EditedParamIdHook(int inKind, const juce::MouseEvent& /*inEvent*/, std::uint32_t& ioParamId)
    {
        if (ioParamId != MainId())
        {
            mDragStartValue = -1.0f;
            return false;
        }
        const float value = SliderValue();
        if (inKind == ISlider::kActionPress)
        {
            mDragStartValue = value;
            mAtDragStart = true;
            mLeftDragStart = false;
        }
        else if (inKind == ISlider::kActionDrag)
        {
            const bool was = mAtDragStart;
            mAtDragStart = was && value == mDragStartValue;
            mLeftDragStart = was && !mAtDragStart;
        }
        return false;
    }

    ISlider::DragResult DragDeltaHook(float inOldValue, float inDelta, std::uint32_t inParamId)
    {
        if (inParamId != MainId())
            return {-1.0f, false};
        const MagneticZone* zone = mZones.FindZoneForValue(inOldValue);
        float position = mZones.PositionOf(zone, inOldValue, inDelta, mAtDragStart || mLeftDragStart) + inDelta;
        if (this->Slider().mValueWrap)
            position = mZones.Wrap(position);
        const float value = mZones.ValueAt(position);
        if (!std::isfinite(value))
            return {inOldValue, false};
        return {value, zone != nullptr && zone->mSkipAtDragStart && mLeftDragStart};
    }

    void DisplayInfoHook(DeclarativeUI::ParamDisplayInfos& ioList)
    {
        SC& slider = this->Slider();
        const float value = SliderValue();
        const MagneticZone* zone = mZones.FindZoneForValue(value);
        if (zone == nullptr || zone->mTooltip.empty())
        {
            slider.ISlider::AppendParamDisplayInfo(ioList);
            return;
        }
        const float inZone = zone->IsMagnet() ? 1.0f : (value - zone->mValFrom) / (zone->mValTo - zone->mValFrom);
        const ArithmeticExpression::Constants variables{
            {"nval", value}, {"zval", inZone}, {"mval", slider.GetDisplayedParamValue()}};
        std::string text;
        try
        {
            text = MagneticZones::ExpandTooltip(zone->mTooltip, variables);
        }
        catch (const CException&)
        {
            BREVONI_LOG("gui", CLog::kError,
                        slider.getName().toStdString() << "Failed to evaluate expression " << zone->mTooltip);
            return;
        }
        ioList.push_back({static_cast<std::int32_t>(MainId()), slider.GetTooltipName(DeclarativeUI::kNoParamId), text,
                          0x00FFFFFFu, false});
    }

    const MagneticZones& GetZones() const { return mZones; }

private:
    std::uint32_t MainId() { return this->Slider().GetParamIdFromIdx(static_cast<std::int32_t>(this->Slider().GetParamIdxToPaint())); }
    float SliderValue() { return this->Slider().GetDisplayValue(MainId()); }

    MagneticZones mZones;
    bool mAtDragStart = false;
    bool mLeftDragStart = false;
    float mDragStartValue = -1.0f;
};
} // namespace Brevoni::JuceBrevoniLib
