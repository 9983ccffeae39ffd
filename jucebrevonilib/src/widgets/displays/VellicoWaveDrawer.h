#pragma once

#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
struct ComponentCreation;
class ComponentRegistry;
} // namespace DeclarativeUI

// A bank of drawbars, one picture per parameter, that sit higher the larger their
// value and drift slightly sideways as they descend. Dragging sets the bar under the
// pointer from its height (Ctrl at the press keeps to that bar), a double click
// resets the nearest bar or, with Shift, all of them. The bars are built once at
// their reference size and scaled with a transform. A parameter list that does not
// match the number of bars leaves them at half height and inert. Message thread only.
class VellicoWaveDrawer : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    // Element "vellico-wavedrawer". Throws CException for a bad description.
    static DeclarativeUI::SmartComponent* Create(DeclarativeUI::ComponentCreation& ioCreation);
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    VellicoWaveDrawer(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                      const ParamIds& inIds, std::int32_t inSliderCount, const std::string& inImageFolder);

    bool IsInert() const { return mInert; }
    // Null before the bars are built or for an index out of range.
    DeclarativeUI::SmartComponent* GetSlider(std::int32_t inIndex) const;
    // Where the bar stands without drift, in reference pixels.
    std::int32_t GetReferenceX(std::int32_t inIndex) const;
    // The bar nearest to a point of the drawer.
    std::int32_t FindNearestSlider(float inX, float inY) const;

    // Throws CException when a bar's picture cannot be found.
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    void ParamChanged(std::uint32_t inId) override;

private:
    void PlaceSlider(std::int32_t inIndex);
    void DrawAt(const juce::MouseEvent& inEvent);
    float GetValue(std::int32_t inIndex);
    float GetViewScale() const;
    DeclarativeUI::IParameterController* ControllerOf(std::int32_t inIndex);

    ParamIds mIds;
    std::int32_t mSliderCount;
    bool mLoaded = false;
    bool mInert;
    std::int32_t mReferenceWidth = 0;
    std::string mImageFolder;
    // By index; the children themselves are owned as smart children.
    std::vector<DeclarativeUI::SmartComponent*> mSliders;
    std::vector<std::int32_t> mSliderX;
    std::int32_t mLockedSlider = -1;
};
} // namespace Brevoni::JuceBrevoniLib
