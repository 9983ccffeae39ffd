#include "widgets/displays/ReverbScreen.h"

#include "look/AColour.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "widgets/help/ParamTooltipManager.h"

#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <memory>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr juce::uint32 kDefaultColour = 0xFF808080u;
constexpr float kDepthShare = 0.1f;
constexpr float kFrontShare = 0.9f;
// The front wall's offset, as the screen has always drawn it.
constexpr float kFrontOffsetShare = 0.100000024f;
constexpr float kEdgeThickness = 0.5f;

ReverbScreen* CreateReverbScreen(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle, context);
    const XMLNode* style = Brevoni::GetPredefinedStyleNode(ioCreation.mElement.first_attribute("predefined-style"),
                                                           context.mPredefinedStyles, context.mStringConstants);
    juce::Colour colour(kDefaultColour);
    if (const XMLAttribute* attribute = Brevoni::GetAttributeNode("color", &ioCreation.mElement, style))
        colour = GetColourFromAttribute(attribute, context);
    const DeclarativeUI::IViewControlled::ParamIds ids
        = parameters.mIds.empty() ? DeclarativeUI::IViewControlled::ParamIds{parameters.mId} : parameters.mIds;
    auto screen = std::make_unique<ReverbScreen>(ioCreation.mTitle, &ioCreation.mBuilder, ids, colour);
    ParamTooltipManager::RegisterBoundWidget(context, *screen, *screen, parameters);
    return screen.release();
}
} // namespace

void ReverbScreen::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("reverb-screen", [](DeclarativeUI::ComponentCreation& ioCreation) {
        return static_cast<DeclarativeUI::SmartComponent*>(CreateReverbScreen(ioCreation));
    });
}

ReverbScreen::Room ReverbScreen::ComputeRoom(int inWidth, int inHeight, float inSize)
{
    const float share = (inSize + 1.0f) * 0.5f;
    const int roomHeight = int(float(inHeight) * share);
    const int depthY = int(float(roomHeight) * kDepthShare);
    const int top = (inHeight - roomHeight) / 2;
    const int roomWidth = int(float(inWidth) * share);
    const int depthX = int(float(roomWidth) * kDepthShare);
    const int backWidth = roomWidth - depthX;
    const int left = (inWidth - roomWidth) / 2;
    const int backHeight = roomHeight - depthY;
    Room room;
    room.mBack = {left, depthY + top, backWidth, backHeight};
    room.mFront = {int(float(backWidth) * kFrontOffsetShare + float(depthX + left)), top,
                   int(float(backWidth) * kFrontShare), int(float(backHeight) * kFrontShare)};
    return room;
}

ReverbScreen::ReverbScreen(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                           const ParamIds& inParamIds, juce::Colour inColour)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamIds, this), mColour(inColour)
{
    ReadValues();
}

// A screen bound to one parameter only shows an empty room of that size.
void ReverbScreen::ReadValues()
{
    mSize = GetParameter(GetParamIdFromIdx(std::int32_t(0))).GetNormalizedValue();
    mFill = GetEntryCount() > 1 ? GetParameter(GetParamIdFromIdx(std::int32_t(1))).GetNormalizedValue() : 0.0f;
    repaint();
}

void ReverbScreen::ParamChanged(std::uint32_t /*inId*/)
{
    ReadValues();
}

void ReverbScreen::PaintComponent(juce::Graphics& inGraphics)
{
    const Room room = ComputeRoom(getWidth(), getHeight(), mSize);
    const juce::Rectangle<float> back = room.mBack.toFloat();
    const juce::Rectangle<float> front = room.mFront.toFloat();
    juce::Path path;
    path.addRectangle(back);
    path.addRectangle(front);
    path.addLineSegment({back.getTopLeft(), front.getTopLeft()}, kEdgeThickness);
    path.addLineSegment({back.getTopRight(), front.getTopRight()}, kEdgeThickness);
    path.addLineSegment({back.getBottomLeft(), front.getBottomLeft()}, kEdgeThickness);
    path.addLineSegment({back.getBottomRight(), front.getBottomRight()}, kEdgeThickness);
    inGraphics.setColour(mColour.withAlpha(std::clamp(mFill * 0.5f, 0.0f, 1.0f)));
    inGraphics.fillPath(path);
    inGraphics.setColour(mColour);
    inGraphics.strokePath(path, juce::PathStrokeType(1.0f));
}
} // namespace Brevoni::JuceBrevoniLib
