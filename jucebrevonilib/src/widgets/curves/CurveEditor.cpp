#include "widgets/curves/CurveEditor.h"

#include "look/AColour.h"
#include "look/ALookAndFeel.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr float kTwoPi = 6.2831855f;
constexpr std::uint8_t kDisabledAlpha = 12;
}

DeclarativeUI::SmartComponent* CurveEditor::Create(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle, context);
    ioCreation.mBuildChildren = false;
    const XMLNode* style = GetPredefinedStyleNode(ioCreation.mElement.first_attribute("predefined-style"),
                                                  context.mPredefinedStyles, context.mStringConstants);
    CurveEditorStyle editorStyle;
    editorStyle.mColour
        = GetColourAttributeOrDefault("color", &ioCreation.mElement, style, editorStyle.mColour, context);
    editorStyle.mGlowSize = float(
        GetOptionalDoubleAttribute("glow-size", &ioCreation.mElement, style, context).value_or(editorStyle.mGlowSize));
    editorStyle.mAlphaValue = float(GetOptionalDoubleAttribute("alpha-value", &ioCreation.mElement, style, context)
                                        .value_or(editorStyle.mAlphaValue));
    return new CurveEditor(ioCreation.mTitle, parameters.mIds, parameters.mNames, editorStyle, &ioCreation.mBuilder);
}

CurveEditor::CurveEditor(const std::string& inTitle, const ParamIds& inIds, const std::vector<std::string>& inNames,
                         const CurveEditorStyle& inStyle, DeclarativeUI::IParameterControllerGenerator* inGenerator)
    : CurveSmallView(inTitle, inIds, inNames, inStyle.mColour, inGenerator), mGlowSize(inStyle.mGlowSize),
      mAlphaValue(inStyle.mAlphaValue)
{
    RegisterSlot<void(int)>("SetActive", std::function<void(int)>([this](int inTool) { mTool = inTool; }));
    RegisterSlot<void()>("Undo", std::function<void()>([this] { Undo(); }));
    RegisterSlot<void()>("Redo", std::function<void()>([this] { Redo(); }));
}

void CurveEditor::UpdateAfterChildrenLoading()
{
    CurveSmallView::UpdateAfterChildrenLoading();
    mPreviewValues.assign(std::size_t(std::max(mNbValues, 0)), 0.0f);
    mIsLoaded = true;
}

void CurveEditor::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    if (!mIsLoaded)
        return;
    UpdateQuantization();
    UpdateRemanence(mCurve);
    BuildCurvePaths();
}

void CurveEditor::ParamChanged(std::uint32_t /*inId*/)
{
    if (mIsLoaded && IsCurveParamDataValid())
        mCurve = ReadCurve();
    Rebuild();
    mIsUndoing = false;
}

// The editor shows no tracking.
void CurveEditor::Rebuild()
{
    UpdateQuantization();
    BuildCurvePaths();
    UpdateRemanence(mCurve);
    if (!mIsDrawing && !mIsUndoing)
        PushUndoState();
    repaint();
}

std::int32_t CurveEditor::RangeIndex(float inX) const
{
    return std::clamp(std::int32_t(std::round((inX + 1.0f) * mHalfRange)), 0, std::max(mNbValues - 1, 0));
}

juce::Point<float> CurveEditor::Normalise(juce::Point<float> inPixel) const
{
    const float width = float(std::max(getWidth(), 1));
    const float height = float(std::max(getHeight(), 1));
    return {std::clamp(2.0f * inPixel.x / width - 1.0f, -1.0f, 1.0f),
            std::clamp(1.0f - 2.0f * inPixel.y / height, -1.0f, 1.0f)};
}

void CurveEditor::BuildCurvePaths()
{
    mCurvePath.clear();
    mFillPath.clear();
    mPreviewPath.clear();
    if (!mIsLoaded || !IsCurveParamDataValid() || std::int32_t(mCurve.size()) != mNbValues)
        return;
    mPreviewValues.resize(std::size_t(mNbValues), 0.0f);
    const float step = float(getWidth()) / float(mNbValues);
    const float middle = std::trunc(float(getHeight()) * 0.5f);
    const std::int32_t first = RangeIndex(mRangeStart.x);
    const std::int32_t last = RangeIndex(mRangeEnd.x);
    const auto yAt = [this](const Curve& inValues, std::int32_t inIndex) {
        return CurveY(inValues[std::size_t(QuantizedIndex(inIndex))]);
    };
    float y = yAt(mCurve, 0);
    mCurvePath.startNewSubPath(0.0f, y);
    mFillPath.startNewSubPath(0.0f, middle);
    for (std::int32_t index = 0; index <= first && index < mNbValues; ++index)
    {
        y = yAt(mCurve, index);
        mCurvePath.lineTo(float(index) * step, y);
        mFillPath.lineTo(float(index) * step, y);
    }
    mPreviewPath.startNewSubPath(float(first) * step, y);
    for (std::int32_t index = first + 1; mPreviewActive && index <= last && index < mNbValues; ++index)
    {
        y = yAt(mPreviewValues, index);
        mPreviewPath.lineTo(float(index) * step, y);
        mFillPath.lineTo(float(index) * step, y);
    }
    mCurvePath.startNewSubPath(float(last) * step, y);
    for (std::int32_t index = last + 1; index < mNbValues; ++index)
    {
        y = yAt(mCurve, index);
        mCurvePath.lineTo(float(index) * step, y);
        mFillPath.lineTo(float(index) * step, y);
    }
    mFillPath.lineTo(float(getWidth()), middle);
}

void CurveEditor::mouseDown(const juce::MouseEvent& inEvent)
{
    mLastPoint = mDragStart = Normalise(inEvent.position);
    if (mTool == kExponentialAlias)
        mTool = kExponential;
}

void CurveEditor::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (!IsCurveParamDataValid() || std::int32_t(mCurve.size()) != mNbValues)
        return;
    const juce::Point<float> point = Normalise(inEvent.position);
    mRangeStart = mDragStart;
    mRangeEnd = point;
    if (mRangeStart.x > mRangeEnd.x)
        std::swap(mRangeStart, mRangeEnd);
    ApplyTool(point);
    Rebuild();
}

void CurveEditor::mouseUp(const juce::MouseEvent& /*inEvent*/)
{
    if (!IsCurveParamDataValid() || std::int32_t(mCurve.size()) != mNbValues)
    {
        EndGesture();
        return;
    }
    const std::int32_t first = RangeIndex(mRangeStart.x);
    const std::int32_t last = RangeIndex(mRangeEnd.x);
    for (std::int32_t index = first + 1; index <= last; ++index)
        mCurve[std::size_t(index)] = mPreviewValues[std::size_t(index)];
    mRangeStart.x = mRangeEnd.x = 0.0f;
    mDragStart = {};
    mPreviewActive = false;
    WriteGestureCurve();
    EndGesture();
    PushUndoState();
    mIsDrawing = false;
    BuildCurvePaths();
    repaint();
}

void CurveEditor::ApplyTool(juce::Point<float> inPoint)
{
    switch (mTool)
    {
        case kFreehand:
            mRangeStart.x = mRangeEnd.x = 0.0f;
            DrawSegment(mCurve, mLastPoint, inPoint);
            mLastPoint = inPoint;
            WriteGestureCurve();
            mIsDrawing = true;
            return;
        case kErase:
            mRangeStart.x = mRangeEnd.x = 0.0f;
            DrawSegment(mCurve, {mLastPoint.x, 0.0f}, {inPoint.x, 0.0f});
            mLastPoint = inPoint;
            return;
        case kLine:
            DrawSegment(mPreviewValues, mRangeStart, mRangeEnd);
            break;
        case kExponential:
            DrawExponential(inPoint.y);
            break;
        case kSine:
            DrawSine(inPoint.y);
            break;
        case kNoise:
            DrawNoise(inPoint.y);
            break;
        case kSquare:
            DrawSquare(inPoint.y);
            break;
        default:
            return;
    }
    mPreviewActive = true;
}

void CurveEditor::DrawSegment(Curve& ioValues, juce::Point<float> inFrom, juce::Point<float> inTo) const
{
    if (inFrom.x == inTo.x)
        return;
    if (inFrom.x > inTo.x)
        std::swap(inFrom, inTo);
    const std::int32_t first = RangeIndex(inFrom.x);
    const std::int32_t last = RangeIndex(inTo.x);
    const float step = (inTo.y - inFrom.y) / (mHalfRange * (inTo.x - inFrom.x));
    float value = inFrom.y;
    for (std::int32_t index = first; index <= last; ++index, value += step)
        ioValues[std::size_t(index)] = value;
}

void CurveEditor::DrawExponential(float inAmplitude)
{
    const std::int32_t first = RangeIndex(mRangeStart.x);
    const std::int32_t last = RangeIndex(mRangeEnd.x);
    const float top = 1.0f - std::exp(-1.0f);
    for (std::int32_t index = first; index <= last; ++index)
    {
        const float t = last > first ? float(index - first) / float(last - first) : 0.0f;
        mPreviewValues[std::size_t(index)] = inAmplitude * (1.0f - std::exp(-t)) / top;
    }
}

void CurveEditor::DrawSine(float inAmplitude)
{
    const std::int32_t first = RangeIndex(mRangeStart.x);
    const std::int32_t last = RangeIndex(mRangeEnd.x);
    for (std::int32_t index = first; index <= last; ++index)
    {
        const float phase = last > first ? kTwoPi * float(index - first) / float(last - first) : 0.0f;
        mPreviewValues[std::size_t(index)] = std::sin(phase) * inAmplitude;
    }
}

// A small linear congruential sequence that goes on from gesture to gesture; it
// wraps around in 32 bits.
void CurveEditor::DrawNoise(float inAmplitude)
{
    const std::int32_t first = RangeIndex(mRangeStart.x);
    const std::int32_t last = RangeIndex(mRangeEnd.x);
    for (std::int32_t index = first; index <= last; ++index)
    {
        mPreviewValues[std::size_t(index)]
            = mCurve[std::size_t(index)] + float(mNoiseState) * 1e-10f * inAmplitude;
        mNoiseState = std::int32_t(std::uint32_t(mNoiseState) * 196314165u + 907633515u);
    }
}

void CurveEditor::DrawSquare(float inAmplitude)
{
    const std::int32_t first = RangeIndex(mRangeStart.x);
    const std::int32_t last = RangeIndex(mRangeEnd.x);
    const float middle = float(first) + float(last - first) * 0.5f;
    for (std::int32_t index = first; index <= last; ++index)
        mPreviewValues[std::size_t(index)] = float(index) >= middle ? inAmplitude : -inAmplitude;
}

// The top of the undo stack is always the curve shown. An edit clears what could be
// redone.
void CurveEditor::PushUndoState()
{
    if (!mIsLoaded || std::int32_t(mCurve.size()) != mNbValues || mNbValues == 0)
        return;
    if (!mUndoStack.empty() && mUndoStack.back() == mCurve)
        return;
    mUndoStack.push_back(mCurve);
    mRedoStack.clear();
}

// One edit gesture of the host spans every write of a mouse gesture.
void CurveEditor::WriteGestureCurve()
{
    if (!mInGesture)
    {
        GetParameter(mCurveParamId).BeginGesture();
        mInGesture = true;
    }
    WriteCurve(mCurve, false);
}

void CurveEditor::EndGesture()
{
    if (!mInGesture)
        return;
    mInGesture = false;
    GetParameter(mCurveParamId).EndGesture();
}

void CurveEditor::WriteUndoState(const Curve& inState)
{
    mIsUndoing = true;
    mCurve = inState;
    DeclarativeUI::IParameterController& curve = GetParameter(mCurveParamId);
    curve.BeginGesture();
    WriteCurve(mCurve, true);
    curve.EndGesture();
}

void CurveEditor::Undo()
{
    if (mUndoStack.size() < 2)
        return;
    mRedoStack.push_back(std::move(mUndoStack.back()));
    mUndoStack.pop_back();
    WriteUndoState(mUndoStack.back());
}

void CurveEditor::Redo()
{
    if (mRedoStack.empty())
        return;
    mUndoStack.push_back(std::move(mRedoStack.back()));
    mRedoStack.pop_back();
    WriteUndoState(mUndoStack.back());
}

void CurveEditor::PaintComponent(juce::Graphics& inGraphics)
{
    const float scale = Scale();
    if (!IsEnabledWithAncestors())
    {
        inGraphics.setColour(mColour.withAlpha(kDisabledAlpha));
        inGraphics.strokePath(mCurvePath, juce::PathStrokeType(6.0f * scale));
        inGraphics.fillPath(mFillPath);
        return;
    }
    const float glow = mGlowSize * 50.0f * scale;
    ALookAndFeel& lookAndFeel = *ALookAndFeel::GetInstance();
    lookAndFeel.DrawPathWithGlow(inGraphics, mCurvePath, 3.0f * scale, glow, mColour);
    const float fill = std::clamp(mAlphaValue * 0.3f, 0.0f, 1.0f);
    inGraphics.setColour(mColour.withAlpha(std::uint8_t(std::nearbyint(fill * 255.0f))));
    inGraphics.fillPath(mFillPath);
    lookAndFeel.DrawPathWithGlow(inGraphics, mPreviewPath, 3.0f * scale, glow, mPreviewColour);
    inGraphics.setColour(mLightColour);
    inGraphics.fillPath(mRemanenceMarkers);
    lookAndFeel.DrawPathWithGlow(inGraphics, mRemanenceMarkers, 3.0f * scale, glow, mLightColour);
    const juce::PathStrokeType stroke(6.0f * scale);
    for (std::size_t age = 0; age < mRemanencePaths.size(); ++age)
    {
        inGraphics.setColour(mLightColour.withAlpha(RemanenceAlpha(std::int32_t(age))));
        inGraphics.strokePath(mRemanencePaths[age], stroke);
    }
}
} // namespace Brevoni::JuceBrevoniLib
