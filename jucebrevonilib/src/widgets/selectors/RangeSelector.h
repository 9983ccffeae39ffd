#pragma once

#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
struct ComponentCreation;
class ComponentRegistry;
} // namespace DeclarativeUI

// A start and a stop handle laid over the child "<name>_Child" (typically a keyboard),
// bound to two normalised parameters; the child outside the range is darkened. Two
// optional parameters push their changes into the stop and the start.
class RangeSelector : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    struct Ids
    {
        std::uint32_t mStart = DeclarativeUI::kNoParamId;
        std::uint32_t mStop = DeclarativeUI::kNoParamId;
        std::uint32_t mSplitStop = DeclarativeUI::kNoParamId;
        std::uint32_t mSplitStart = DeclarativeUI::kNoParamId;
    };

    // Element "rangeselector". Throws CException.
    static DeclarativeUI::SmartComponent* Create(DeclarativeUI::ComponentCreation& ioCreation);
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // Throws CException when the start and stop values are not an ordered pair of
    // normalised values.
    RangeSelector(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                  const Ids& inIds, std::vector<juce::Image> inHandles, juce::Colour inColour);
    ~RangeSelector() override;

    SmartComponent* GetRangeChild() const { return mChild; }
    float GetGrabDistance() const { return mGrabDistance; }
    bool IsGrabbed() const { return mGrabbed; }
    std::uint32_t GetGrabbedId() const { return mGrabbedId; }
    // The x of a normalised value over the child, in the selector's coordinates.
    float ValueToX(float inValue) const;

    // SmartComponent
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(SmartComponent* inRoot) override;
    void UpdateChildrenBounds() override;
    void DrawOverlay(juce::Graphics& inGraphics) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    // IViewControlled
    void ParamChanged(std::uint32_t inId) override;

private:
    static constexpr float kGrabHeight = 10.0f;

    float XToValue(float inX) const;
    float Value(std::uint32_t inId);
    void Write(std::uint32_t inId, float inValue);
    void DrawHandle(juce::Graphics& inGraphics, std::size_t inIndex, float inX) const;

    Ids mIds;
    std::vector<juce::Image> mHandles;
    juce::Colour mColour;
    SmartComponent* mChild = nullptr;
    bool mGrabbed = false;
    std::uint32_t mGrabbedId = DeclarativeUI::kNoParamId;
    int mLoadedWidth = 1;
    float mGrabDistance = kGrabHeight;
};
} // namespace Brevoni::JuceBrevoniLib
