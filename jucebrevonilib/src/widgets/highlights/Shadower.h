#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
}

// A container of exactly one child that draws a soft black drop shadow under it
// ("shadower"). Around a button the shadow shows only while the button is off.
// Lengths are pixels at load height and follow the height afterwards. Message
// thread only.
class Shadower : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    Shadower(const std::string& inTitle, float inRadius, float inOffsetX, float inOffsetY, float inAlpha);
    ~Shadower() override;

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    bool IsShadowShown() const { return mEnabled; }
    // The shadow at the current height.
    juce::DropShadow GetShadow() const;

    // Throws CException unless there is exactly one child.
    void UpdateAfterChildrenLoading() override;
    void PaintComponent(juce::Graphics& inGraphics) override;

    // ISmartComponentListener: the child button
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void OnButtonStateChanged(DeclarativeUI::SmartComponent* inButton) override;

private:
    bool mEnabled = true;
    float mRadius;
    float mOffsetX;
    float mOffsetY;
    float mAlpha;
    bool mButtonMode = false;
    DeclarativeUI::SmartComponent* mWatched = nullptr;
};
} // namespace Brevoni::JuceBrevoniLib
