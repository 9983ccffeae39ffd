#pragma once

#include "DeclarativeUI/smart/SmartComponent.h"
#include "widgets/windows/BrevoniViewport.h"

#include "basictools/description/UIBuildContext.h"

#include "basictools/XMLTools.h"

#include <boost/signals2/signal.hpp>

#include <memory>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
}
class Button;

// What a "zoomablecomponent" element says.
struct ZoomableAttributes
{
    std::string mAttachedName;
    std::string mControllerName;
    bool mZooming = true;
    bool mStretchWidth = false;
    bool mShowVerticalBar = true;
    bool mShowHorizontalBar = true;
    bool mScrollWithoutBar = true;
    // Unscaled pixels; 0 or less keeps the look-and-feel's thickness.
    double mScrollbarWidth = 0.0;
    bool mButtonCombos = true;
    bool mScrollXOnDrag = true;
    bool mUseKeyboard = true;
};

// Shows one of its children, the attached component (a long waveform, a timeline, a
// list), in a scrolling viewport. A vertical drag zooms it horizontally (with Shift,
// vertically) around the pressed point, the optional buttons "h_zoom_in" and
// "h_zoom_out" zoom by a tenth, Ctrl + double click fits it back; a horizontal drag
// pans. "IsScrolling" tells 1 while the view moves and 0 once it has been still for
// half a second; "ChildDraggedY" scrolls while something is dragged at the top or
// bottom edge. The attached component stays owned here while the viewport shows it.
// Message thread only.
class ZoomableComponent : public DeclarativeUI::SmartComponent,
                          public DeclarativeUI::ISmartComponentListener,
                          public juce::MultiTimer,
                          public BrevoniViewport::IListener
{
public:
    static constexpr int kScrollEndTimer = 0;
    static constexpr int kAutoScrollTimer = 1;
    static constexpr int kScrollEndDelayMs = 500;
    static constexpr int kAutoScrollDelayMs = 500;
    static constexpr int kAutoScrollPeriodMs = 20;
    static constexpr int kAutoScrollStep = 10;
    // The band at the top and bottom edges where a drag starts an autoscroll.
    static constexpr int kAutoScrollBand = 10;

    // Element "zoomablecomponent". Throws CException for a bad description.
    static ZoomableComponent* Create(const XMLNode& inElement, const std::string& inTitle,
                                     Brevoni::UIBuildContext& inContext);
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    ZoomableComponent(const std::string& inName, const ZoomableAttributes& inAttributes);
    ~ZoomableComponent() override;

    BrevoniViewport& GetViewport() { return *mViewport; }
    const std::string& GetAttachedComponentName() const { return mAttributes.mAttachedName; }
    // Null before the children are loaded.
    DeclarativeUI::SmartComponent* GetAttachedComponent() const { return mAttached.get(); }
    bool IsScrolling() const { return mScrolling; }
    int GetAutoScrollStep() const { return mAutoScrollStep; }

    // Slots of the same names.
    void ChildDraggedY(int inY);
    void ScrollToTopLeft();
    void ScrollToBottomRight();
    void ScrollToProportion(double inX, double inY);

    // SmartComponent
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    void RenderOpenGLChildren(int inOffsetX, int inOffsetY) override;
    void UpdateAfterChildrenLoading() override;
    void NewOpenGLContextCreated() override;
    void OpenGLContextClosing() override;
    void UpdateChildrenBounds() override;
    void UpdateChildrenAfterResolution() override;
    // ISmartComponentListener: the zoom buttons.
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    // juce::MultiTimer
    void timerCallback(int inTimerId) override;
    // BrevoniViewport::IListener
    void OnVisibleAreaChanged(const juce::Rectangle<int>& inNewVisibleArea) override;

private:
    // Scales the attached component's width by 1 + inDelta around inAnchor (in its own
    // coordinates), never narrower than this component.
    void ZoomHorizontally(double inDelta, int inAnchor);
    void ZoomVertically(int inDeltaY);
    void StretchAttachedWidth();
    void FollowWidth();
    void ApplyScrollbarThickness();
    void StopAutoScroll();
    void ReleaseAttached();

    ZoomableAttributes mAttributes;
    std::unique_ptr<BrevoniViewport> mViewport;
    std::unique_ptr<DeclarativeUI::SmartComponent> mAttached;
    juce::Component* mController = nullptr;
    bool mZoomDrag = false;
    juce::Point<float> mSavedPointer;
    juce::Point<int> mLastDrag{-1, -1};
    int mAutoScrollStep = 0;
    Button* mZoomIn = nullptr;
    Button* mZoomOut = nullptr;
    double mReferenceAspect = -1.0;
    double mLastAspect = -1.0;
    // The component's width that the attached component's bounds were last set for.
    int mAttachedForWidth = 0;
    double mStoredScrollbarWidth = 0.0;
    bool mScrolling = false;
    boost::signals2::signal<void(int)> mIsScrolling;
};
} // namespace Brevoni::JuceBrevoniLib
