#include "DeclarativeUI/smart/MidiCCLabel.h"

#include "DeclarativeUI/smart/ViewComp.h"

#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
MidiCCLabel::MidiCCLabel(DeclarativeUI::SmartComponent& ioOwner) : SmartComponent("MidiCCLabel"), mOwner(&ioOwner)
{
    SetFont(juce::Font(kFontHeight));
    SetTextColour(juce::Colour(kTextColour));
    SetBackgroundColour(juce::Colour(kPlateColour));
    setInterceptsMouseClicks(false, false);
    // Placed by itself, never by the owner's layout of its children.
    SetPositionMode(DeclarativeUI::kPositionFixed);
    ioOwner.addChildComponent(this);
    ioOwner.AddChild(this);
    ioOwner.addComponentListener(this);
    setVisible(false);
}

MidiCCLabel::~MidiCCLabel()
{
    if (mOwner != nullptr)
        mOwner->removeComponentListener(this);
}

void MidiCCLabel::Show(bool inShown)
{
    mShown = inShown;
    if (mOwner == nullptr)
        return;
    if (inShown)
        Place();
    setVisible(inShown && mOwner->isVisible());
}

// A control no controller drives shows no plate: its caption stays readable.
void MidiCCLabel::PaintComponent(juce::Graphics& inGraphics)
{
    if (!GetText().empty())
        SmartComponent::PaintComponent(inGraphics);
}

void MidiCCLabel::Place()
{
    if (mOwner == nullptr)
        return;
    juce::Component* parent = mOwner->getParentComponent();
    juce::Component& home = parent != nullptr ? *parent : static_cast<juce::Component&>(*mOwner);
    if (getParentComponent() != &home)
        home.addChildComponent(this);
    // As large as the panel is shown, against the size its description gives, the size
    // its view is first laid out at: a label of that size is unreadable at 200%.
    const auto* view = mOwner->findParentComponentOfClass<DeclarativeUI::ViewComp>();
    const bool laidOut = view != nullptr && view->GetFirstWidth() > 0.0f;
    const double scale = laidOut ? double(view->getWidth()) / double(view->GetFirstWidth()) : 1.0;
    SetFont(juce::Font(kFontHeight * static_cast<float>(scale)));
    const int height = static_cast<int>(std::lround(kHeight * scale));
    const juce::Rectangle<int> owner = mOwner->getBounds();
    if (parent != nullptr)
        setBounds(owner.getX(), owner.getBottom(), owner.getWidth(), height);
    else
        setBounds(0, owner.getHeight() - height, owner.getWidth(), height);
    toFront(false);
}

void MidiCCLabel::componentMovedOrResized(juce::Component&, bool, bool)
{
    if (mShown)
        Place();
}

void MidiCCLabel::componentVisibilityChanged(juce::Component& inOwner)
{
    if (mShown && inOwner.isVisible())
        Place();
    setVisible(mShown && inOwner.isVisible());
}

void MidiCCLabel::componentParentHierarchyChanged(juce::Component&)
{
    if (mShown)
        Place();
}
} // namespace Brevoni::JuceBrevoniLib
