#pragma once

#include "widgets/sliders/SliderTimerReset.h"

#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include "basictools/math/mapping/Mapping.h"

#include <boost/signals2/signal.hpp>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <string>

namespace Brevoni::WrapperLib
{
class IMidiLearnManager;
}

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
}

// How a knob or fader draws its travel.
enum SliderStyle : std::int32_t
{
    kRotaryKnob = 0,
    kVerticalFader = 1,
    kVerticalBar = 2,
    kVerticalFaderAndBar = 3,
    kHorizontalFader = 4,
    kHorizontalBar = 5,
    kHorizontalFaderAndBar = 6,
    kDraggableText = 7,
    kDraggableIcon = 8
};

// What a knob or fader element says about the slider.
struct SliderAttributes
{
    std::string mImage;
    // Frames of the image strip under the key "image"; 0 or less draws no strip.
    std::int32_t mImageStripFrames = 0;
    std::int32_t mStyle = kRotaryKnob;
    // Range and curve that replace the parameter's own when mHasMapping is set.
    MappingTools::Mapping mMapping;
    bool mHasMapping = false;
    std::int32_t mMappingPrecision = -1;
    std::int32_t mMappingPrecisionFineTune = -1;
    std::int32_t mAutomaticResetMs = -1;
    // Cursor length in pixels at the reference height.
    std::int32_t mFaderCursorSize = 0;
    bool mReversed = false;
    // Added to a discrete index where it is shown as a number.
    std::int32_t mDiscreteValueOffset = 0;
    // Where bars start, as a fraction of the length from the top or the left.
    float mOrigin = 0.0f;
    bool mFineTune = true;
    bool mFollowMouse = false;
    bool mUnboundedDrag = true;
    bool mCircular = false;
    bool mShowGhost = false;
    // Fraction of the thickness that bars fill, centred.
    float mInnerWidth = 1.0f;
    std::int32_t mShiftPx = 0;
    std::int32_t mCroppingMin = 0;
    std::int32_t mCroppingMax = 0;
};

// The one-parameter knob and fader: nine looks chosen by the style, drags that move
// the parameter inside one edit gesture, jumps to a click on faders and bars, a
// number typed in place for the draggable number, and a glide back to the reset
// value after release. Positions run 0..1 along the travel and become values through
// the reverse flag and the parameter's items. Message thread only.
class Slider : public DeclarativeUI::SmartComponent,
               public DeclarativeUI::IViewControlled,
               public juce::TextEditor::Listener
{
public:
    // Both throw CException when a discrete value offset is given for a continuous
    // parameter, or as IViewControlled does.
    Slider(const std::string& inTitle, const SliderAttributes& inAttributes,
           DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId);
    Slider(const std::string& inTitle, const SliderAttributes& inAttributes,
           DeclarativeUI::IParameterControllerGenerator* inGenerator, const ParamIds& inIds);
    ~Slider() override;

    // Adds the creator of "knob" and "fader".
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);
    // Reads the element, then its predefined style. Throws CException.
    static SliderAttributes GetSliderAttribute(const XMLNode& inNode, const std::string& inTitle,
                                               UIBuildContext& ioContext);
    // The images, editor colours, binding attributes and MIDI-learn overlay of a built
    // slider; inWidget names the kind in errors. Throws CException.
    void InitFromNode(XMLNode& inNode, const std::string& inTitle, const std::string& inWidget,
                      WrapperLib::IMidiLearnManager* inMidiManager, UIBuildContext& ioContext,
                      const DeclarativeUI::ParametersAttributes& inParameters, bool inReadEditorAttributes);

    // The position, 0 to 1, at which the slider draws a normalised value of its
    // current parameter.
    float ValueToPosition(float inValue);
    float GetPosition();
    // Writes a position to the bound parameters, rounded to the items or the precision.
    virtual void SetPosition(float inPosition);
    // Pixels of drag for the whole range; also decides the fine mode.
    virtual float GetSensitivity(const juce::MouseEvent& inEvent);
    std::string GetParamValueText(std::int32_t inIndex);

    // IViewControlled
    void ParamChanged(std::uint32_t inId) override;
    void ParamChangedWithValue(std::uint32_t inId, float inValue) override;

    // juce::Component and SmartComponent
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    bool hitTest(int inX, int inY) override;
    void inputAttemptWhenModal() override;
    void UpdateAfterChildrenLoading() override;
    void PaintComponent(juce::Graphics& inGraphics) override;
    // The styles tint their own drawing; the learn target's outline goes over it.
    void DrawOverlay(juce::Graphics& inGraphics) override;
    void UpdateChildrenBounds() override;
    void SetImage(const std::string& inKey) override;

    // juce::TextEditor::Listener
    void textEditorReturnKeyPressed(juce::TextEditor& inEditor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& inEditor) override;
    void textEditorFocusLost(juce::TextEditor& inEditor) override;

    std::int32_t GetStyle() const { return mAttributes.mStyle; }
    std::int32_t GetImageStripFrames() const { return mAttributes.mImageStripFrames; }
    std::int32_t GetCurrentFrame() const { return mCurrentFrame; }
    std::int32_t GetDiscreteCount() const { return mDiscreteCount; }
    std::int32_t GetDragSteps() const { return mDragSteps; }
    bool IsReversed() const { return mAttributes.mReversed; }
    float GetFineTuneRemainder() const { return mFineTuneRemainder; }
    const MappingTools::Mapping& GetMapping() const { return mMapping; }
    float GetInnerWidth() const { return mAttributes.mInnerWidth; }
    juce::TextEditor* GetNumberEditor() const { return mNumberEditor.get(); }
    SliderTimerReset& GetResetTimer() { return mResetTimer; }
    void ShowNumberEditor(bool inShow);
    juce::Rectangle<int> GetCursorBounds(const juce::Image& inImage, float inPosition) const;
    // Where a drag's release puts the pointer, in local coordinates.
    juce::Point<int> PointerTarget(float inPosition) const;
    // Cleared, a press anywhere on a fader or bar makes the value jump there.
    void SetJumpOutsideCursorOnly(bool inOnly) { mJumpOutsideCursorOnly = inOnly; }

    // Drags leave the value alone while set.
    bool mDragLocked = false;
    // The pointer is hidden and unbounded while dragging, and put back on the cursor.
    bool mUnboundedDrag = true;

protected:
    bool IsAssigning();
    bool IsBound();
    // Counts the current parameter's items, or throws for an offset on a continuous one.
    void ReadDiscreteCount();
    void SetFineTuneRemainderFromParameter();
    void SetFineMode(bool inFine) { mFineMode = inFine; }

private:
    void Init();
    void RegisterSliderSlots();
    void CreateNumberEditor();
    void ApplyEditorColours();
    juce::Font ScaledFont() const;
    bool IsVerticalStyle() const;
    bool IsHorizontalStyle() const;
    bool OverlayColour(juce::Colour& outColour);
    // Painting
    void PaintVerticalBar(juce::Graphics& inGraphics, float inPosition);
    void PaintHorizontalBar(juce::Graphics& inGraphics, float inPosition);
    void PaintDraggableText(juce::Graphics& inGraphics);
    void PaintDraggableIcon(juce::Graphics& inGraphics, float inPosition);
    void DrawImageOrBar(juce::Graphics& inGraphics, const std::string& inKey);
    void DrawStripFrame(juce::Graphics& inGraphics, const juce::Image& inFrame, const std::string& inKey);
    void DrawCursor(juce::Graphics& inGraphics, float inPosition);
    juce::Colour GhostColour() const;
    // Mouse
    void JumpToClick(const juce::MouseEvent& inEvent);
    float SteppedPosition(float inStep) const;
    void PutPointerBack(const juce::MouseEvent& inEvent);
    void WriteTypedNumber(const std::string& inText);

    SliderAttributes mAttributes;
    bool mMoved = false;
    std::int32_t mDiscreteCount = -1;
    std::int32_t mDragSteps = -1;
    float mGuiOldValueNormalized = 0.0f;
    juce::Point<float> mDragAnchor;
    MappingTools::Mapping mMapping;
    float mFineTuneRemainder = 0.0f;
    bool mFineMode = false;
    SliderTimerReset mResetTimer;
    bool mJumpOutsideCursorOnly = true;
    std::int32_t mCurrentFrame = 1;
    boost::signals2::signal<void(double, double)> mValueScaledChanged;
    std::unique_ptr<juce::TextEditor> mNumberEditor;
    juce::Colour mFocusedBackgroundColour{kUnsetColour};
    juce::Colour mFocusedBorderColour{kUnsetColour};
    bool mTypeValue = false;
    float mGhostValue = -1.0f;
    std::int32_t mGhostFrame = 1;
    std::int32_t mReferenceHeight = 0;
};
} // namespace Brevoni::JuceBrevoniLib
