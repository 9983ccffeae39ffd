#pragma once

#include "DeclarativeUI/smart/SmartComponent.h"
#include "widgets/editing/IAutoScrollRuler.h"

#include "basictools/description/UIBuildContext.h"

#include "basictools/XMLTools.h"

#include <boost/signals2/signal.hpp>

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// The graduated time band above an envelope editor, and the owner of the zoom and
// scroll of its area: it makes itself zoom times its visible width and moves to
// negative x to scroll. Whatever follows it reads its zoom and position, or listens
// to "ZoomChanged" (1 / zoom, -x / width), which its slot "NewZoom" takes back, so
// that rulers and editors stay in step through the description's connections.
class TimeRuler : public DeclarativeUI::SmartComponent, public IAutoScrollRuler
{
public:
    // Element "timeruler". Throws CException for a bad description.
    static TimeRuler* Create(const XMLNode& inElement, const std::string& inTitle,
                             const Brevoni::UIBuildContext& inContext);
    // Reads a plain decimal number whatever the process locale says. Throws
    // CException naming the attribute when the text is no finite number.
    static float ReadMaxTime(const std::string& inText);
    // 2 -> "2", 2.25 -> "2.25", 2.125 -> "2.125", 2.5 -> "2.50"; never a decimal comma.
    static std::string FormatLabel(double inTime);

    TimeRuler(const std::string& inName, float inMaxTime, int inRulerHeight, float inDefaultZoom);

    void ApplyZoomFactor(float inFactor);
    void SetMaxValue(double inMaxTime);
    // IAutoScrollRuler
    void ScrollBy(int inDeltaX) override;
    int GetAutoScrollStep(int inPosition, int inMargin) const override;

    // SmartComponent
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void PaintComponent(juce::Graphics& inGraphics) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;

    float GetBandFraction() const { return mBandFraction; }
    int GetMaxZoom() const { return mMaxZoom; }

    boost::signals2::signal<void(double, double)> mZoomChanged;
    float mMaxTime;
    int mBaseWidth = 0;
    float mZoom = 1.0f;
    int mAnchorPixel = 0;
    bool mLastDragZoomed = true;

protected:
    // "zoom_reset", and "auto_zoom_reset" only beside it, from the element or its style.
    void ReadZoomResetAttributes(const XMLNode& inElement, const XMLNode* inStyle);
    void EmitZoomChanged();
    // Zoom back to 1, then to the factor, with the ruler at its left end.
    void ResetZoom(float inFactor);
    void AutoZoom(double inFraction);
    void NewZoom(double inInverseZoom, double inOffset);
    int GetBandHeight() const;
    void DrawTicks(juce::Graphics& inGraphics, int inBandHeight);

    float mBandFraction = 1.0f;
    int mRulerHeight;
    float mAnchorFraction = 0.0f;
    int mLastScreenX = 0;
    int mLastY = 0;
    bool mDragStarted = false;
    int mBaseHeight = 0;
    int mLastWidth = 0;
    bool mPressedInBand = false;
    bool mZoomReset = false;
    bool mAutoZoomReset = false;
    float mDefaultZoom;
    int mMaxZoom = 256;
    float mMinTimeInterval = -1.0f;
    // Set while the ruler resizes itself, so that its own resize is not taken for one
    // from outside.
    bool mZooming = false;
    boost::signals2::signal<void()> mAutoZoomResetSignal;
};
} // namespace Brevoni::JuceBrevoniLib
