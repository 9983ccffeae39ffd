#include "widgets/sliders/Slider.h"

#include "widgets/sliders/ImageSlider.h"

#include "DeclarativeUI/builder/BoundWidgetHelp.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "look/AColour.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/StringTools.h"
#include "basictools/description/UIBuilderUtils.h"
#include "basictools/math/mapping/MappingTools.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr std::array<std::string_view, 9> kStyleNames
    = {"kRotaryKnob",      "kVerticalFader",   "kVerticalBar",           "kVerticalFaderAndBar", "kHorizontalFader",
       "kHorizontalBar",   "kHorizontalFaderAndBar", "kDraggableText", "kDraggableIcon"};

std::int32_t StyleFromName(const std::string& inText)
{
    for (std::size_t code = 0; code < kStyleNames.size(); ++code)
        if (kStyleNames[code] == inText)
            return static_cast<std::int32_t>(code);
    BREVONI_LOG("description", CLog::kWarning,
                "unknown style :" << inText << ", set it to default value kRotaryKnob");
    return kRotaryKnob;
}

// Plain numbers are read as written; a text that is no number counts as 0.
float PlainNumber(const char* inName, const XMLNode& inNode, const XMLNode* inStyle, float inDefault,
                  const UIBuildContext& inContext)
{
    const XMLAttribute* attribute = GetAttributeNode(inName, &inNode, inStyle);
    if (attribute == nullptr)
        return inDefault;
    return std::strtof(ExpandConstants(attribute->value(), inContext.mStringConstants).c_str(), nullptr);
}

void ReadMapping(const XMLNode& inNode, const XMLNode* inStyle, const std::string& inTitle,
                 const UIBuildContext& inContext, SliderAttributes& ioAttributes)
{
    const char* names[] = {"mapping", "mapping-min", "mapping-max"};
    if (std::none_of(std::begin(names), std::end(names),
                     [&](const char* inName) { return GetAttributeNode(inName, &inNode, inStyle) != nullptr; }))
        return;
    for (const char* required : {"mapping-min", "mapping-max"})
        ThrowIfAttributeMissing(GetAttributeNode(required, &inNode, inStyle), __FILE__, __LINE__, required, inTitle);
    const std::string curve
        = GetStringAttributeOrDefault("mapping", &inNode, inStyle, "linear", inContext.mStringConstants);
    ioAttributes.mMapping = MappingTools::Mapping(PlainNumber("mapping-min", inNode, inStyle, 0.0f, inContext),
                                                  PlainNumber("mapping-max", inNode, inStyle, 1.0f, inContext), -1,
                                                  -1, MappingTools::GetPotardMapping(curve));
    ioAttributes.mHasMapping = true;
}

// Without a count the strip's file name gives it ("knob_64.png" holds 64 frames);
// only a knob cannot do without.
std::int32_t FrameCount(const XMLNode& inNode, const XMLNode* inStyle, const std::string& inTitle,
                        UIBuildContext& ioContext, const SliderAttributes& inAttributes)
{
    const XMLAttribute* given = GetAttributeNode("image-nb", &inNode, inStyle);
    if (given != nullptr)
        return std::stoi(ExpandConstants(given->value(), ioContext.mStringConstants));
    if (inAttributes.mImage.empty())
        return 0;
    try
    {
        return ImageSlider::FrameCountFromPath(inAttributes.mImage, "image-nb", inTitle);
    }
    catch (const CException&)
    {
        if (inAttributes.mStyle == kRotaryKnob)
            throw;
    }
    return 0;
}

DeclarativeUI::SmartComponent* CreateSlider(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle, context);
    const SliderAttributes attributes = Slider::GetSliderAttribute(ioCreation.mElement, ioCreation.mTitle, context);
    auto slider = std::make_unique<Slider>(ioCreation.mTitle, attributes, &ioCreation.mBuilder, parameters.mId);
    slider->InitFromNode(ioCreation.mElement, ioCreation.mTitle, "slider",
                         ioCreation.mBuilder.GetMidiAssignmentManager(), context, parameters, true);
    return slider.release();
}
} // namespace

void Slider::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("knob", CreateSlider);
    ioRegistry.Register("fader", CreateSlider);
}

SliderAttributes Slider::GetSliderAttribute(const XMLNode& inNode, const std::string& inTitle,
                                            UIBuildContext& ioContext)
{
    const XMLNode* style = GetPredefinedStyleNode(GetAttributeNode("predefined-style", &inNode, nullptr),
                                                  ioContext.mPredefinedStyles, ioContext.mStringConstants);
    const auto flag = [&](const char* inName, bool inDefault) {
        return GetBoolAttributeOrDefault(inName, &inNode, style, inDefault, ioContext);
    };
    const auto flagOrConstant = [&](const char* inName, bool inDefault) {
        const XMLAttribute* attribute = GetAttributeNode(inName, &inNode, style);
        return attribute != nullptr ? GetBoolOrConstantAttribute(attribute, inNode.name(), ioContext) : inDefault;
    };
    const auto integer = [&](const char* inName, std::int32_t inDefault) {
        return GetIntAttribute(inName, &inNode, style, inDefault, ioContext, INT_MAX);
    };
    SliderAttributes attributes;
    if (const XMLAttribute* name = GetAttributeNode("style", &inNode, style))
        attributes.mStyle = StyleFromName(ExpandConstants(name->value(), ioContext.mStringConstants));
    attributes.mInnerWidth = PlainNumber("inner-width", inNode, style, 1.0f, ioContext);
    attributes.mShiftPx = static_cast<std::int32_t>(PlainNumber("shift-px", inNode, style, 0.0f, ioContext));
    attributes.mReversed = flag("style-reverse", false);
    attributes.mCircular = flag("circular", false);
    attributes.mFineTune = flag("fine-tune", true);
    attributes.mFollowMouse = flag("follow-mouse", false);
    attributes.mUnboundedDrag = flagOrConstant("unbounded-drag", true);
    attributes.mShowGhost = flagOrConstant("show-ghost", false);
    attributes.mImage = GetStringAttributeOrDefault("image", &inNode, style, "", ioContext.mStringConstants);
    attributes.mImageStripFrames = FrameCount(inNode, style, inTitle, ioContext, attributes);
    ReadMapping(inNode, style, inTitle, ioContext, attributes);
    attributes.mMappingPrecision = integer("mapping-precision", -1);
    attributes.mMappingPrecisionFineTune = integer("mapping-precision-finetune", -1);
    attributes.mAutomaticResetMs = integer("automatic-reset-ms", -1);
    attributes.mFaderCursorSize = integer("fader-cursor-size", 0);
    attributes.mDiscreteValueOffset = integer("discrete-value-offset", 0);
    attributes.mOrigin = static_cast<float>(GetDoubleAttribute("origin", &inNode, style, 0.0, ioContext, 1e9));
    attributes.mCroppingMin = integer("cropping-min", 0);
    attributes.mCroppingMax = integer("cropping-max", 0);
    return attributes;
}

void Slider::InitFromNode(XMLNode& inNode, const std::string& inTitle, const std::string& inWidget,
                          WrapperLib::IMidiLearnManager* inMidiManager, UIBuildContext& ioContext,
                          const DeclarativeUI::ParametersAttributes& inParameters, bool inReadEditorAttributes)
{
    const std::string& image = mAttributes.mImage;
    if (!image.empty() && mAttributes.mImageStripFrames < 2 && !AddImage("image", image, false))
        BREVONI_THROW("Can't find image " + image + " for " + inWidget + " " + inTitle);
    if (!image.empty() && mAttributes.mImageStripFrames >= 2 && !AddImageStrip("image", image))
        BREVONI_THROW("Can't find image strip " + image + " for " + inWidget + " " + inTitle);
    if (inReadEditorAttributes)
    {
        const XMLNode* style = GetPredefinedStyleNode(GetAttributeNode("predefined-style", &inNode, nullptr),
                                                      ioContext.mPredefinedStyles, ioContext.mStringConstants);
        const XMLAttribute* background = GetAttributeNode("focused-bg-color", &inNode, style);
        const XMLAttribute* border = GetAttributeNode("focused-border-color", &inNode, style);
        if (background != nullptr && border != nullptr)
        {
            mFocusedBackgroundColour = GetColourFromAttribute(background, ioContext);
            mFocusedBorderColour = GetColourFromAttribute(border, ioContext);
        }
        mTypeValue = GetAttributeNode("type-value", &inNode, style) != nullptr;
    }
    SetImage("image");
    GetViewControlledAttribute(inNode, inTitle, ioContext, inParameters, *this, true);
    MidiAssignable::Init(*this, inMidiManager, this);
    DeclarativeUI::BoundWidgetHelp::RegisterBoundWidget(ioContext, *this, *this, inParameters);
}

// A strip's frame, not the whole strip, gives the size.
void Slider::SetImage(const std::string& inKey)
{
    if (mAttributes.mImageStripFrames < 2)
    {
        SmartComponent::SetImage(inKey);
        return;
    }
    const juce::Image frame = GetImageStripFrame(inKey, 1);
    if (frame.isNull())
        return;
    setBounds(getX(), getY(), getWidth() <= 0 ? frame.getWidth() : getWidth(),
              getHeight() <= 0 ? frame.getHeight() : getHeight());
}

void Slider::UpdateAfterChildrenLoading()
{
    if (mAttributes.mStyle == kDraggableText)
        ApplyEditorColours();
    mReferenceHeight = getHeight();
    const bool faderOrBar = mAttributes.mStyle >= kVerticalFader && mAttributes.mStyle <= kHorizontalFaderAndBar;
    if (faderOrBar && mAttributes.mImageStripFrames <= 1 && !mAlphaHitTestOff)
    {
        BREVONI_LOG("gui", CLog::kError,
                    "The Fader/Bar slider " << getName()
                                            << " with only one image should have the attribute alpha-hit-test to 0. "
                                               "The fader/bar is not supported in the hittest.");
        mAlphaHitTestOff = true;
    }
}

void Slider::ApplyEditorColours()
{
    const juce::Colour none(kUnsetColour);
    if (mFocusedBackgroundColour != none || mFocusedBorderColour != none)
    {
        mNumberEditor->setColour(juce::TextEditor::highlightedTextColourId,
                                 mFocusedBackgroundColour != none ? mFocusedBackgroundColour : mBgColour);
        mNumberEditor->setColour(juce::TextEditor::outlineColourId, mFocusedBorderColour);
        mNumberEditor->setColour(juce::TextEditor::focusedOutlineColourId, mFocusedBorderColour);
        mNumberEditor->setColour(juce::TextEditor::highlightColourId, mFocusedBorderColour);
        mNumberEditor->setColour(juce::TextEditor::textColourId, mTextColour);
    }
    mNumberEditor->applyFontToAllText(GetPaintFont());
}

void Slider::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    if (mNumberEditor == nullptr)
        return;
    mNumberEditor->setBounds(getLocalBounds());
    juce::Font font = GetPaintFont();
    font.setHeight(std::min(font.getHeight(), static_cast<float>(mNumberEditor->getHeight() + 2)));
    mNumberEditor->applyFontToAllText(font);
}
} // namespace Brevoni::JuceBrevoniLib
