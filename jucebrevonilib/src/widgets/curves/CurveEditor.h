#pragma once

#include "widgets/curves/CurveSmallView.h"

#include <deque>

namespace Brevoni::JuceBrevoniLib
{
struct CurveEditorStyle
{
    juce::Colour mColour{0xFFFFFFFFu};
    float mGlowSize = 1.0f;
    float mAlphaValue = 1.0f;
};

// The curve view the user redraws with the mouse: freehand, erase, or a shape
// (line, exponential, sine, noise, square) previewed over the dragged range and
// written at release. Every edit is one state of an unlimited undo history, and all
// the writes of one gesture share one edit gesture of the host. Message thread only.
class CurveEditor : public CurveSmallView
{
public:
    enum Tool
    {
        kFreehand = 0,
        kLine = 1,
        kExponential = 2,
        kSine = 3,
        kNoise = 4,
        kSquare = 5,
        kErase = 6,
        // Older descriptions name the exponential so.
        kExponentialAlias = 7
    };

    CurveEditor(const std::string& inTitle, const ParamIds& inIds, const std::vector<std::string>& inNames,
                const CurveEditorStyle& inStyle, DeclarativeUI::IParameterControllerGenerator* inGenerator);

    static DeclarativeUI::SmartComponent* Create(DeclarativeUI::ComponentCreation& ioCreation);

    void ParamChanged(std::uint32_t inId) override;
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void PaintComponent(juce::Graphics& inGraphics) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;

    void Undo();
    void Redo();

    const std::vector<float>& GetPreviewValues() const { return mPreviewValues; }
    std::size_t GetUndoDepth() const { return mUndoStack.size(); }

private:
    using Curve = std::vector<float>;

    void Rebuild();
    void BuildCurvePaths();
    void ApplyTool(juce::Point<float> inPoint);
    void DrawSegment(Curve& ioValues, juce::Point<float> inFrom, juce::Point<float> inTo) const;
    void DrawExponential(float inAmplitude);
    void DrawSine(float inAmplitude);
    void DrawNoise(float inAmplitude);
    void DrawSquare(float inAmplitude);
    void PushUndoState();
    void WriteGestureCurve();
    void EndGesture();
    void WriteUndoState(const Curve& inState);
    juce::Point<float> Normalise(juce::Point<float> inPixel) const;
    std::int32_t RangeIndex(float inX) const;

    juce::Path mPreviewPath;
    juce::Path mFillPath;
    std::int32_t mTool = kFreehand;
    juce::Colour mPreviewColour{0xFFFF00FFu};
    bool mPreviewActive = false;
    bool mIsDrawing = false;
    bool mIsUndoing = false;
    bool mInGesture = false;
    juce::Point<float> mLastPoint;
    juce::Point<float> mDragStart;
    Curve mCurve;
    Curve mPreviewValues;
    std::deque<Curve> mUndoStack;
    std::deque<Curve> mRedoStack;
    juce::Point<float> mRangeStart;
    juce::Point<float> mRangeEnd;
    std::int32_t mNoiseState = 0;
    bool mIsLoaded = false;
    float mGlowSize;
    float mAlphaValue;
};
} // namespace Brevoni::JuceBrevoniLib
