#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include "basictools/description/UIBuildContext.h"

#include "basictools/XMLTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// The handle an editor places on its curve. It draws itself and reports every mouse
// gesture to its owner, but never moves while dragged: the owner decides where the
// point goes (snapping, neighbours, parameter values) and places it back.
class DraggablePoint : public DeclarativeUI::SmartComponent, public DeclarativeUI::GuardedTimer
{
public:
    // The look every point of an owner copies when it is made.
    struct PointStyle
    {
        // 0 circle, 1 square; any other value draws only the shadow and the text.
        int mShape = 0;
        bool mFill = false;
        juce::Colour mColour{0xFFFFFFFFu};
        bool mCircled = false;
        std::string mImagePath;
        // A circle shows its image only while this is set.
        bool mDisplayImage = false;
        bool mDisplayOnHover = false;
        bool mDisplayShadow = true;
    };

    // The editor a point belongs to. Implementations are also the SmartComponent the
    // points are placed in: points read the owner's size from that side.
    class Owner
    {
    public:
        virtual ~Owner() = default;

        // The centre is clamped to the owner's area.
        virtual void OnPointDragged(DraggablePoint* inPoint, int inIndex, juce::Point<int> inCentre,
                                    const juce::MouseEvent& inEvent) = 0;
        virtual void OnPointMouseUp(DraggablePoint* /*inPoint*/, int /*inIndex*/, juce::Point<int> /*inCentre*/,
                                    const juce::MouseEvent& /*inEvent*/)
        {
        }
        virtual void OnPointMouseDown(DraggablePoint* /*inPoint*/, int /*inIndex*/, juce::Point<int> /*inCentre*/,
                                      const juce::MouseEvent& /*inEvent*/)
        {
        }
        virtual void OnPointDoubleClick(DraggablePoint* /*inPoint*/, int /*inIndex*/,
                                        const juce::MouseEvent& /*inEvent*/)
        {
        }
        virtual void OnPointMouseEnter(DraggablePoint* /*inPoint*/, int /*inIndex*/,
                                       const juce::MouseEvent& /*inEvent*/)
        {
        }
        virtual void OnPointMouseExit(DraggablePoint* /*inPoint*/, int /*inIndex*/,
                                      const juce::MouseEvent& /*inEvent*/)
        {
        }
        // Where the owner's last point lies, as a fraction of the owner's width; the
        // envelope auto-zoom asks every editor it follows.
        virtual float GetLastPointPosition() { return 0.0f; }

        // Reads "pt-shape", "pt-color", "pt-img", "pt-fill", "circled-pt",
        // "diplay-pt-img", "display-pt-on-hover" and "display-pt-shadow" from the
        // owner's element or its predefined style. Throws CException.
        void ReadPointStyle(const XMLNode& inElement, const Brevoni::UIBuildContext& inContext);

        PointStyle mPointStyle;
    };

    // Points are made square: the base size is the side of a new point, and every
    // drawn proportion is relative to it.
    static constexpr int kBaseSize = 26;

    DraggablePoint(const std::string& inName, Owner* inOwner, int inIndex, juce::Point<int> inCentre);
    ~DraggablePoint() override;

    void SetPosition(int inX, int inY);
    void SetX(int inX);
    void SetY(int inY);
    void ApplyStyle(const PointStyle& inStyle);
    void SetDisplayImage(bool inDisplay);
    // Off at construction: an owner that numbers or names its points switches it on
    // and gives the point its text.
    void SetTextDisplay(bool inDisplay);

    // juce::Component
    bool hitTest(int inX, int inY) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    // juce::Timer: the hover animation.
    void OnTimer() override;
    // SmartComponent
    void UpdateChildrenBounds() override;
    void PaintComponent(juce::Graphics& inGraphics) override;

    juce::Point<int> GetCentre() const;

    Owner* mOwner;
    int mIndex;
    juce::Point<int> mDragStartCentre;
    // The last centre placed, as fractions of the owner's size: owners re-place their
    // points from it after a resize.
    juce::Point<float> mRelativePosition{1.0f, 1.0f};
    int mBaseSize = kBaseSize;
    float mDrawnSize;
    float mLineThicknessFactor = 2.0f;
    juce::Colour mColour{0x00000000u};
    int mShape = 0;
    bool mFill = false;
    bool mCircled = false;
    bool mDisplayOnHover = false;
    bool mDisplayImage = false;
    bool mDisplayShadow = false;

private:
    juce::Point<int> ClampToOwner(juce::Point<int> inCentre) const;
    const juce::Component* GetOwnerComponent() const;
    void StartAnimation();
    void PaintCircle(juce::Graphics& inGraphics, juce::Colour inBody);
    void PaintSquare(juce::Graphics& inGraphics, juce::Colour inBody);
    void PaintText(juce::Graphics& inGraphics);

    bool mGrowing = false;
    bool mShrinking = false;
};
} // namespace Brevoni::JuceBrevoniLib
