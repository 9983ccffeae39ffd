#pragma once

#include "widgets/sliders/SliderFeatures.h"

#include "look/AColour.h"
#include "look/ALookAndFeel.h"

#include "basictools/CException.h"
#include "basictools/StringTools.h"

#include <algorithm>
#include <cfloat>

namespace Brevoni::JuceBrevoniLib
{
// A visible handle at the slider's value, drawn as a shape or an image; a press
// outside it moves the value there first, and vertical sliders over list
// parameters drag at half the range per height. Sizes are in pixels of the height
// the slider was laid out at and grow with it.
template <typename SC>
class WithFader : public SliderFeature<WithFader, SC>
{
public:
    enum Shape : std::int32_t
    {
        kRectangle = 0,
        kCircle = 1
    };

    // Throws CException for a missing handle, an unknown shape or image, and a glow
    // with an inner shadow.
    void ReadFeatureAttributes(const XMLNode& inNode, UIBuildContext& ioContext, const std::string& inName,
                               const DeclarativeUI::ParametersAttributes& /*inParameters*/)
    {
        SC& slider = this->Slider();
        const XMLNode* style = SliderFeatures::StyleOf(inNode, ioContext);
        const std::string image
            = GetStringAttributeOrDefault("fader-image", &inNode, style, "", ioContext.mStringConstants);
        mSize = static_cast<float>(GetDoubleAttribute("fader-size", &inNode, style, 0.0, ioContext, FLT_MAX));
        ReadShape(GetStringAttributeOrDefault("fader-shape", &inNode, style, "rectangle", ioContext.mStringConstants));
        if (!image.empty() && !slider.AddImage(kImageKey, image, false))
            BREVONI_THROW("Fader image " + image + " doesn't exists.");
        if (image.empty() && mSize == 0.0f)
            BREVONI_THROW("Fader " + inName + " needs a fader-image or a fader-size");
        if (mSize == 0.0f)
            TakeImageSize(image);
        mColour = GetColourAttributeOrDefault("fader-color", &inNode, style, mColour, ioContext);
        mJumpToMouse = GetBoolAttributeOrDefault("jump-to-mouse", &inNode, style, mJumpToMouse, ioContext);
        const double glowSize = GetDoubleAttribute("fader-glow-size", &inNode, style, -1.0, ioContext, FLT_MAX);
        if (glowSize != -1.0)
        {
            mGlowSize = static_cast<float>(glowSize);
            mGlow = true;
        }
        mGlow = GetBoolAttributeOrDefault("fader-glow", &inNode, style, mGlow, ioContext);
        mInnerShadowRadius = static_cast<float>(
            GetDoubleAttribute("fader-inner-shadow-radius", &inNode, style, mInnerShadowRadius, ioContext, FLT_MAX));
        mCornersSize = static_cast<float>(
            GetDoubleAttribute("fader-corners-size", &inNode, style, mCornersSize, ioContext, FLT_MAX));
        mWithText = GetBoolAttributeOrDefault("fader-with-text", &inNode, style, mWithText, ioContext);
        if (mGlow && mInnerShadowRadius > 0.0f)
            BREVONI_THROW(inName + ": fader-glow and fader-inner-shadow-radius are exclusive.");
        // A fader puts the pointer back on its handle unless told otherwise.
        if (GetAttributeNode("drag-release-pos", &inNode, style) == nullptr)
            slider.mDragReleasePos = slider.mAutomaticResetMs == -1 ? kReleaseAtValue : kReleaseAtMiddle;
    }

    void PaintHook(juce::Graphics& ioGraphics)
    {
        SC& slider = this->Slider();
        const juce::Rectangle<float> handle = HandleBounds(slider.GetPaintedParamId());
        juce::Image* image = slider.GetImage(kImageKey);
        if (image == nullptr || !image->isValid())
        {
            if (mColour.getARGB() != 0)
                DrawFader(ioGraphics, handle);
            return;
        }
        ioGraphics.setColour(juce::Colours::white);
        ioGraphics.drawImage(*image, handle, juce::RectanglePlacement::stretchToFit);
        const juce::Colour overlay = slider.GetLearnOverlayColour();
        if (overlay.getAlpha() != 0)
        {
            ioGraphics.setColour(overlay);
            ioGraphics.drawImage(*image, handle, juce::RectanglePlacement::stretchToFit, true);
        }
        VeilIfDisabled(ioGraphics, handle);
    }

    // A press outside the handle moves the value under the pointer first; never
    // takes the action over.
    bool EditedParamIdHook(int inKind, const juce::MouseEvent& inEvent, std::uint32_t& ioParamId)
    {
        SC& slider = this->Slider();
        if (inKind != ISlider::kActionPress || !mJumpToMouse)
            return false;
        if (slider.IsOverlayActive(ioParamId) || ioParamId != slider.GetPaintedParamId())
            return false;
        const juce::Point<float> point = inEvent.getEventRelativeTo(&slider).position;
        const juce::Rectangle<float> handle = HandleBounds(slider.GetCurrentParamId());
        if (handle.contains(point))
            return false;
        const float position
            = slider.IsVertical() ? std::clamp(1.0f - point.y / static_cast<float>(slider.getHeight()), 0.0f, 1.0f)
                                  : point.x / static_cast<float>(slider.getWidth());
        slider.SetPosition(position, ioParamId);
        return false;
    }

    float SensitivityHook(const juce::MouseEvent& inEvent, std::uint32_t inParamId)
    {
        SC& slider = this->Slider();
        if ((inEvent.mods.getRawFlags() & (ISlider::kModCtrl | ISlider::kModRight)) != 0)
            return ISlider::kNoSensitivity;
        if (slider.ControllerOf(inParamId).GetItemCount() > 0 && slider.IsVertical() && slider.getHeight() > 0)
            return 0.5f / static_cast<float>(slider.getHeight());
        return ISlider::kNoSensitivity;
    }

    // The handle at the value of inParamId, in the slider's current size.
    juce::Rectangle<float> HandleBounds(std::uint32_t inParamId)
    {
        SC& slider = this->Slider();
        return slider.GetThumbBounds(slider.GetDisplayValue(inParamId), static_cast<int>(Scale() * mSize));
    }

    float GetSize() const { return mSize; }
    bool HasGlow() const { return mGlow; }
    float GetGlowSize() const { return mGlowSize; }

private:
    static constexpr const char* kImageKey = "fader-image";

    void ReadShape(const std::string& inShape)
    {
        if (inShape == "rectangle")
            mShape = kRectangle;
        else if (inShape == "circle")
            mShape = kCircle;
        else
            BREVONI_THROW("Fader shape " + inShape + " doesn't exists.");
    }

    void TakeImageSize(const std::string& inPath)
    {
        std::int32_t width = 0;
        std::int32_t height = 0;
        if (!this->Slider().LoadImageSize(kImageKey, width, height))
            BREVONI_THROW("Can't get size of image: " + inPath);
        mSize = static_cast<float>(this->Slider().IsVertical() ? height : width);
    }

    float Scale()
    {
        const SC& slider = this->Slider();
        const std::int32_t initial = slider.GetInitialHeight();
        return initial > 0 ? static_cast<float>(slider.getHeight()) / static_cast<float>(initial) : 1.0f;
    }

    juce::Path ShapeOf(juce::Rectangle<float> inHandle)
    {
        const float scale = Scale();
        juce::Path path;
        if (mShape == kCircle)
        {
            const float diameter = scale * mSize;
            path.addEllipse(juce::Rectangle<float>(diameter, diameter).withCentre(inHandle.getCentre()));
        }
        else if (mCornersSize > 0.0f)
            path.addRoundedRectangle(inHandle, scale * mCornersSize);
        else
            path.addRectangle(inHandle);
        return path;
    }

    void DrawFader(juce::Graphics& ioGraphics, juce::Rectangle<float> inHandle)
    {
        SC& slider = this->Slider();
        const float scale = Scale();
        const juce::Path path = ShapeOf(inHandle);
        if (mGlow)
            ALookAndFeel::GetInstance()->DrawPathWithGlow(ioGraphics, path, 1.0f, scale * mGlowSize, mColour);
        const juce::Colour overlay = slider.GetLearnOverlayColour();
        ioGraphics.setColour(overlay.getAlpha() != 0 ? mColour.overlaidWith(overlay) : mColour);
        ioGraphics.fillPath(path);
        if (mInnerShadowRadius > 0.0f)
            slider.DrawGlow(ioGraphics, path, juce::Colour(0x4C000000u), scale * mInnerShadowRadius, 0.0f);
        VeilIfDisabled(ioGraphics, inHandle);
        if (mWithText)
        {
            ioGraphics.setFont(slider.GetScaledFont());
            ioGraphics.setColour(slider.GetTextColour());
            ioGraphics.drawText(juce::String::fromUTF8(slider.ControllerOf(slider.GetCurrentParamId()).GetValueText().c_str()),
                                inHandle, juce::Justification::centred, true);
        }
    }

    void VeilIfDisabled(juce::Graphics& ioGraphics, juce::Rectangle<float> inHandle)
    {
        SC& slider = this->Slider();
        const juce::Colour veil = slider.GetDisabledVeilColour();
        if (slider.IsEnabledWithAncestors() || veil.getARGB() == kUnsetColour)
            return;
        ioGraphics.setColour(veil);
        ioGraphics.fillRect(inHandle);
    }

    std::int32_t mShape = kRectangle;
    float mSize = 0.0f;
    juce::Colour mColour{0x00000000u};
    bool mGlow = false;
    float mGlowSize = 17.0f;
    float mInnerShadowRadius = 0.0f;
    float mCornersSize = 0.0f;
    bool mJumpToMouse = true;
    bool mWithText = false;
};
} // namespace Brevoni::JuceBrevoniLib
