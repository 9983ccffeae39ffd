#include "widgets/highlights/Glower.h"

#include "look/ALookAndFeel.h"
#include "look/AColour.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/description/UIBuilderUtils.h"

#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
// The corners a child's look rounds, as its drawable keeps them for its own drawing.
struct ChildCorners : ADrawable
{
    static std::int32_t Flags(const ADrawable& inLook) { return inLook.*(&ChildCorners::mCornerFlags); }
    static float SizeInPixels(const ADrawable& inLook)
    {
        return inLook.ToPixels(inLook.*(&ChildCorners::mCornerSize));
    }
};

DeclarativeUI::SmartComponent* CreateGlower(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const XMLNode& element = ioCreation.mElement;
    const XMLNode* style = GetPredefinedStyleNode(element.first_attribute("predefined-style"),
                                                  context.mPredefinedStyles, context.mStringConstants);
    const XMLAttribute* thickness = GetAttributeNode("glow-thickness", &element, style);
    if (thickness == nullptr)
        BREVONI_THROW(ioCreation.mTitle + ": Attribute (glow-thickness) required not defined");
    const XMLAttribute* colour = GetAttributeNode("glow-color", &element, style);
    if (colour == nullptr)
        throw CException(ioCreation.mTitle + ": Attribute (glow-color) required not defined",
                         "jucebrevonilib/src/AColour", __LINE__);
    return new Glower(ioCreation.mTitle,
                      static_cast<float>(GetDoubleAttribute("glow-thickness", &element, style, 0.0, context, 1e9)),
                      GetColourFromAttribute(colour, context));
}
} // namespace

Glower::Glower(const std::string& inTitle, float inGlowRadius, juce::Colour inColour)
    : SmartComponent(inTitle), mGlowRadius(inGlowRadius), mColour(inColour)
{
}

Glower::~Glower() = default;

void Glower::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("glower", CreateGlower);
}

void Glower::UpdateAfterChildrenLoading()
{
    if (getHeight() > 0)
        mGlowRadius /= static_cast<float>(getHeight());
    if (GetChildren().size() != 1)
        BREVONI_THROW("Glower component " + getName().toStdString() + " must have only one child.");
}

juce::Path Glower::GetChildOutline() const
{
    juce::Path outline;
    if (GetChildren().empty())
        return outline;
    const DeclarativeUI::SmartComponent& child = *GetChildren().front().mChild;
    const juce::Rectangle<float> bounds = child.getBounds().toFloat();
    const std::int32_t flags = ChildCorners::Flags(child);
    if (flags == 0)
    {
        outline.addRectangle(bounds);
        return outline;
    }
    const bool top = (flags & 1) != 0;
    const bool bottom = (flags & 2) != 0;
    const bool left = (flags & 4) != 0;
    const bool right = (flags & 8) != 0;
    const float corner = ChildCorners::SizeInPixels(child);
    outline.addRoundedRectangle(bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), corner, corner,
                                top || left, top || right, bottom || left, bottom || right);
    return outline;
}

void Glower::PaintComponent(juce::Graphics& inGraphics)
{
    SmartComponent::PaintComponent(inGraphics);
    if (GetChildren().empty())
        return;
    ALookAndFeel::GetInstance()->DrawPathWithGlow(inGraphics, GetChildOutline(), 1.0f, GetGlowRadiusInPixels(),
                                                  mColour);
}
} // namespace Brevoni::JuceBrevoniLib
