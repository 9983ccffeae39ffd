#pragma once

#include "DeclarativeUI/smart/IViewControlled.h"
#include "widgets/envelopes/BendableSegment.h"
#include "widgets/editing/EditGestureSet.h"
#include "widgets/envelopes/IMultiPointEnvelopeEditor.h"

#include "basictools/description/UIBuildContext.h"

#include "basictools/XMLTools.h"

#include <boost/signals2/signal.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
struct ComponentCreation;
}

// A multi-segment envelope bound to parameters: point k's x and y sit at list
// positions 2k and 2k + 1 of the element's parameters, the bend of segment j (with
// "has-tension") at 2N + j, N being max-points. Every other role (point count, edited
// point, play phase, link, snap, randomness...) is found by the parameter's name.
// Several editors may be stacked in one place: the "Status" slot tells each one
// whether it is inactive, shown, highlighted or edited, and only the edited one takes
// the mouse.
class BasicMultiPointEnvelopEditor : public IMultiPointEnvelopeEditor, public DeclarativeUI::IViewControlled
{
public:
    // The handle of a segment that cannot be bent: it keeps the segment's geometry
    // but is neither drawn nor grabbed.
    class NotBendableSegment : public BendableSegment
    {
    public:
        NotBendableSegment(const std::string& inName, IMultiPointEnvelopeEditor* inEditor, int inIndex);
        void mouseDown(const juce::MouseEvent&) override {}
        void mouseDrag(const juce::MouseEvent&) override {}
        void mouseUp(const juce::MouseEvent&) override {}
        void mouseDoubleClick(const juce::MouseEvent&) override {}
        void mouseEnter(const juce::MouseEvent&) override {}
        void mouseExit(const juce::MouseEvent&) override {}
        void PaintComponent(juce::Graphics&) override {}
    };

    // Roles found by name; the first test that matches a name decides.
    enum Role : int
    {
        kPointCount = 0,
        kEditedPoint,
        kEditedX,
        kEditedY,
        kPlaySegment,
        kPlayPosition,
        kBipolarRole,
        kAddedPoint,
        kRemovedPoint,
        kLink,
        kSnap,
        kNbRoles
    };

    enum Status : int
    {
        kInactive = 0,
        kShown = 1,
        kHighlighted = 2,
        kEdited = 3
    };

    // Element "multisegment". Throws CException or std::logic_error for a bad description.
    static DeclarativeUI::SmartComponent* Create(DeclarativeUI::ComponentCreation& ioCreation);

    BasicMultiPointEnvelopEditor(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                 const ParamIds& inIds);
    ~BasicMultiPointEnvelopEditor() override;

    // The base's keys, the roles, this editor's keys, then the parameter tables.
    void ReadAttributes(const XMLNode& inElement, const Brevoni::UIBuildContext& inContext) override;

    // ---- The model ----
    int GetNumberOfPoints() override;
    float GetPointX(int inIndex) override;
    float GetPointY(int inIndex) override;
    float GetSegmentCurve(int inIndex) override;
    float GetPointRandomX(int inIndex) override;
    float GetPointRandomY(int inIndex) override;
    float PixelToX(int inPixelX, int inSegment) override;
    float PixelToY(int inPixelY) override;
    int XToPixel(int inIndex) override;
    int YToPixel(int inIndex) override;
    void CommitPoint(int inIndex) override;
    void CommitNumberOfPoints() override;
    void CommitSegment(int inIndex) override;
    void CommitPointRandomness(int inIndex) override;
    void OnPointInserted(int inIndex) override;
    void OnPointRemoved(int inIndex) override;
    bool CanRemoveLastPoint(int inIndex, bool inNotify) override;

    // ---- Editing ----
    void MovePoint(int inPixelX, int inPixelY, int inIndex, bool inCommitNow, bool inMoveFollowing) override;
    void SetBipolar(bool inBipolar) override;
    void SelectPoint(int inIndex, bool inNotify) override;
    BendableSegment* CreateSegment(const std::string& inName, int inIndex) override;
    int ClampPointX(int inIndex, int inPixelX, bool inFreeEnd) override;
    void UpdateSegmentCurve(int inIndex) override;
    void UpdatePointPosition(int inIndex) override;
    void NotifyPointMoved(int inIndex) override;
    void BeginEditGestures() override { mInPointGesture = true; }
    void EndEditGestures() override { EndGestures(); }

    virtual void SetStatus(int inStatus);
    virtual void SendLastPointPosition();
    // Writes the selection to the edited-point parameter and tells the description.
    void WriteEditedPoint();
    // The grid cells from the slot's first argument: 128, 64 or 32.
    void SetGridSize(double inSize);

    int GetStatus() const { return mStatus; }
    int GetGridSize() const { return mGridSize; }
    float GetMagnetism() const { return mMagnetism; }
    bool IsSnapActive() const { return mSnapActive; }
    bool IsLinkActive() const { return mLinkActive; }
    bool HasTension() const { return mHasTension; }
    int GetRolePosition(Role inRole) const { return mRoles[static_cast<std::size_t>(inRole)]; }
    // The list position of point k's random x (2k) or y (2k + 1), -1 when none.
    int GetRandomPosition(int inEntry) const;
    // The play dot's bounds, empty when no dot is drawn.
    juce::Rectangle<float> GetPlayDotBounds() const;

    // IViewControlled
    void ParamChanged(std::uint32_t inId) override;
    // DraggablePoint::Owner
    void OnPointDoubleClick(DraggablePoint* inPoint, int inIndex, const juce::MouseEvent& inEvent) override;
    void OnPointMouseDown(DraggablePoint* inPoint, int inIndex, juce::Point<int> inCentre,
                          const juce::MouseEvent& inEvent) override;
    void OnPointMouseUp(DraggablePoint* inPoint, int inIndex, juce::Point<int> inCentre,
                        const juce::MouseEvent& inEvent) override;
    float GetLastPointPosition() override;
    // SmartComponent
    // The points, then the switches the parameters hold: snapping, bipolar display,
    // link, play phase.
    void UpdateAfterChildrenLoading() override;
    void PaintComponent(juce::Graphics& inGraphics) override;

protected:
    using EditorFactory = std::function<std::unique_ptr<BasicMultiPointEnvelopEditor>(
        const std::string&, DeclarativeUI::IParameterControllerGenerator*, const ParamIds&)>;
    // Reads the element's parameters, makes the editor and reads its attributes.
    static DeclarativeUI::SmartComponent* CreateWith(DeclarativeUI::ComponentCreation& ioCreation,
                                                     const EditorFactory& inFactory);
    // Index k of a list of inCount as a normalised value: k / (inCount - 1), 0 for a
    // list of one.
    static float IndexFraction(int inIndex, int inCount);
    DeclarativeUI::IParameterController* ControllerAt(int inPosition);
    float ValueAt(int inPosition, float inDefault);
    int DiscreteIndexAt(int inPosition);
    // Writes nothing when the position has no parameter; inside a point drag the
    // parameter's gesture is opened first.
    void WriteAt(int inPosition, float inValue);
    void WriteIndexAt(int inPosition, int inIndex);
    bool IsAt(int inPosition, std::uint32_t inId) const;
    // 0.5 when bipolar, else 0.
    float ZeroLevel() const { return mBipolar ? 0.5f : 0.0f; }
    void RefreshPoint(int inIndex);
    void WriteEditedXY();
    int LastIndex() const { return mCount - 1; }

    int mDisplayIndex = 1;
    bool mHasTension = false;
    juce::Colour mNormalColour;
    juce::Colour mDisplayColour{0x00000000u};
    juce::Colour mHighlightColour{0x00000000u};
    bool mZeroFirstLast = false;
    bool mZeroLastY = false;
    bool mDisplayGrid = false;
    float mMagnetism = 0.2f;
    int mGridSize = -1;
    bool mSnapActive = false;
    bool mLinkActive = false;
    bool mInvertedLink = false;
    int mPlaySegment = 0;
    float mPlayPosition = 0.0f;
    int mStatus = kEdited;

private:
    // Frames a bend drag in the gestures of what it writes, as a point drag is.
    class SegmentGestures : public juce::MouseListener
    {
    public:
        explicit SegmentGestures(BasicMultiPointEnvelopEditor& inEditor) : mEditor(inEditor) {}
        void mouseDown(const juce::MouseEvent&) override { mEditor.mInPointGesture = true; }
        void mouseUp(const juce::MouseEvent&) override { mEditor.EndGestures(); }

    private:
        BasicMultiPointEnvelopEditor& mEditor;
    };

    void EndGestures();
    void FindRoles(const std::string& inTitle);
    void FindRandomRole(const std::string& inName, int inPosition, const std::string& inTitle);
    void ReadOwnAttributes(const XMLNode& inElement, const Brevoni::UIBuildContext& inContext);
    void BuildParamTables(const std::string& inTitle);
    std::string NameAt(int inPosition);
    bool HandleRoleChange(std::uint32_t inId);
    void OnEditedPointChanged();
    void OnEditedXChanged();
    void OnEditedYChanged();
    void OnPlayChanged(Role inRole);
    void OnLinkChanged();
    void OnSegmentChanged(int inSegment);
    void OnPointParamChanged(int inPoint, bool inIsY);
    void OnRandomChanged(int inPoint, bool inIsY);
    void CopyEndY(int inFrom, int inTo);
    float SnapToGrid(float inX) const;
    void PaintGrid(juce::Graphics& inGraphics) const;
    void PaintPlayDot(juce::Graphics& inGraphics) const;

    std::array<int, kNbRoles> mRoles{};
    // Two entries per point (random x, random y), -1 where none; empty without any.
    std::vector<int> mRandomTable;
    int mNbSegmentParams = 0;
    bool mInPointGesture = false;
    EditGestureSet mGestures;
    SegmentGestures mSegmentGestures{*this};
    boost::signals2::signal<void(double)> mSendLastPtPosition;
};
} // namespace Brevoni::JuceBrevoniLib
