#include "widgets/highlights/Shadower.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "widgets/buttons/Button.h"

#include "basictools/CException.h"
#include "basictools/description/UIBuilderUtils.h"

namespace Brevoni::JuceBrevoniLib
{
namespace
{
DeclarativeUI::SmartComponent* CreateShadower(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const XMLNode& element = ioCreation.mElement;
    const XMLNode* style = GetPredefinedStyleNode(element.first_attribute("predefined-style"),
                                                  context.mPredefinedStyles, context.mStringConstants);
    const auto number = [&](const char* inName, double inDefault) {
        return static_cast<float>(GetDoubleAttribute(inName, &element, style, inDefault, context, 1e9));
    };
    return new Shadower(ioCreation.mTitle, number("radius", 4.0), number("off-x", 2.0), number("off-y", 2.0),
                        number("alpha", 0.4));
}

int AlphaByte(float inAlpha)
{
    if (inAlpha <= 0.0f)
        return 0;
    if (inAlpha >= 1.0f)
        return 255;
    return static_cast<int>(inAlpha * 255.996f);
}
} // namespace

Shadower::Shadower(const std::string& inTitle, float inRadius, float inOffsetX, float inOffsetY, float inAlpha)
    : SmartComponent(inTitle), ISmartComponentListener(inTitle), mRadius(inRadius), mOffsetX(inOffsetX),
      mOffsetY(inOffsetY), mAlpha(inAlpha)
{
}

// The child outlives this part of the shadower: it must not call back into it.
Shadower::~Shadower()
{
    if (mWatched != nullptr)
        mWatched->RemoveListener(this);
}

void Shadower::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("shadower", CreateShadower);
}

void Shadower::UpdateAfterChildrenLoading()
{
    const auto height = static_cast<float>(getHeight());
    if (height > 0.0f)
    {
        mRadius /= height;
        mOffsetX /= height;
        mOffsetY /= height;
    }
    if (GetChildren().size() != 1)
        BREVONI_THROW("Shadower component " + getName().toStdString() + " must have only one child.");
    auto* button = dynamic_cast<Button*>(GetChildren().front().mChild.get());
    if (button == nullptr)
        return;
    mButtonMode = true;
    mWatched = button;
    button->AddListener(this);
    mEnabled = !button->GetToggleState();
}

void Shadower::OnButtonStateChanged(DeclarativeUI::SmartComponent* inButton)
{
    auto* button = dynamic_cast<Button*>(inButton);
    if (!mButtonMode || button == nullptr)
        return;
    mEnabled = !button->GetToggleState();
    repaint();
}

juce::DropShadow Shadower::GetShadow() const
{
    const auto height = static_cast<float>(getHeight());
    return juce::DropShadow(juce::Colours::black.withAlpha(static_cast<juce::uint8>(AlphaByte(mAlpha))),
                            static_cast<int>(height * mRadius),
                            {static_cast<int>(height * mOffsetX), static_cast<int>(height * mOffsetY)});
}

void Shadower::PaintComponent(juce::Graphics& inGraphics)
{
    SmartComponent::PaintComponent(inGraphics);
    if (!mEnabled || GetChildren().size() != 1)
        return;
    GetShadow().drawForRectangle(inGraphics, GetChildren().front().mChild->getBounds());
}
} // namespace Brevoni::JuceBrevoniLib
