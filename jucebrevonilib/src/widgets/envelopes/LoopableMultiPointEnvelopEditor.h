#pragma once

#include "widgets/envelopes/BasicMultiPointEnvelopEditor.h"

#include <array>
#include <memory>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// The multi-segment envelope with a loop section and a sustain point, found by the
// names "Sustain Point" (the loop end, which is also the sustain point), "Loop Start"
// and "Display Sust Point". In loop display two pins mark the loop's ends over a
// shaded section; in sustain display the pins hide and the sustain point is marked.
// Whatever automation or edits ask, the loop keeps start < end <= n - 2 and a
// corrected index is written back.
class LoopableMultipointEnvelopEditor : public BasicMultiPointEnvelopEditor
{
public:
    // A small handle at the top of the editor; the editor draws its look.
    class LooperPin : public DeclarativeUI::SmartComponent
    {
    public:
        static constexpr int kStartPin = 0;
        static constexpr int kEndPin = 1;

        LooperPin(const std::string& inName, LoopableMultipointEnvelopEditor& inEditor, int inIndex);
        int GetIndex() const { return mIndex; }

        void mouseDown(const juce::MouseEvent& inEvent) override;
        void mouseDrag(const juce::MouseEvent& inEvent) override;
        void mouseUp(const juce::MouseEvent& inEvent) override;

    private:
        LoopableMultipointEnvelopEditor& mEditor;
        int mIndex;
        juce::Point<int> mDownPosition;
    };

    static constexpr int kPinWidth = 22;
    static constexpr int kPinHeight = 19;

    // Element "loopablemultisegment". Throws CException or std::logic_error.
    static DeclarativeUI::SmartComponent* Create(DeclarativeUI::ComponentCreation& ioCreation);

    LoopableMultipointEnvelopEditor(const std::string& inName,
                                    DeclarativeUI::IParameterControllerGenerator* inGenerator, const ParamIds& inIds);
    ~LoopableMultipointEnvelopEditor() override;

    void ReadAttributes(const XMLNode& inElement, const Brevoni::UIBuildContext& inContext) override;
    int InsertPoint(int inPixelX, int inPixelY, float inLeftCurve, float inRightCurve, bool inNotify) override;
    void RemovePoint(int inIndex, bool inNotify) override;
    // Adds points after the last one or removes those before it; their values follow
    // with their own parameter changes.
    void SetNumberOfPoints(int inCount) override;
    void NotifyPointMoved(int inIndex) override;
    void SetStatus(int inStatus) override;
    virtual void LoopEndChanged();
    // Only inner points can sustain; a loop start at or after it moves before it.
    virtual void SetSustainPoint(int inIndex, bool inWrite);
    void SetLoopDisplay(bool inOn);
    // A pin dragged to a position (the editor's coordinates of its left edge).
    void PinDragged(int inPin, juce::Point<int> inPosition);

    int GetLoopStart() const { return mLoopStart; }
    int GetLoopEnd() const { return mLoopEnd; }
    bool IsLoopDisplay() const { return mLoopDisplay; }
    // The point drawn as the sustain point, -1 when none.
    int GetSustainLookPoint() const { return mSustainLookPoint; }
    LooperPin& Pin(int inPin) const { return *mPins[static_cast<std::size_t>(inPin)]; }
    int GetDraggedPin() const { return mDraggedPin; }

    // IViewControlled
    void ParamChanged(std::uint32_t inId) override;
    // DraggablePoint::Owner
    void OnPointDoubleClick(DraggablePoint* inPoint, int inIndex, const juce::MouseEvent& inEvent) override;
    // SmartComponent
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void DrawOverlay(juce::Graphics& inGraphics) override;

private:
    friend class LooperPin;

    void FindLoopRoles();
    void OnLoopStartChanged();
    void SetLoopStart(int inIndex, bool inWrite);
    void WriteSustainPoint(int inIndex);
    void PlacePins();
    void ShowPins(bool inShow);
    int NearestPoint(int inPixelX) const;
    void PaintSustainLook(juce::Graphics& inGraphics) const;

    int mLoopStart = 0;
    int mLoopEnd = 1;
    bool mLoopDisplay = false;
    int mSustainLookPoint = -1;
    int mDraggedPin = -1;
    float mPinHeightRatio = 0.1f;
    float mPinAspect = 0.1f;
    juce::Colour mPinColour{0x00000000u};
    juce::Colour mLoopColour{0x00000000u};
    int mSustainPosition = -1;
    int mLoopStartPosition = -1;
    int mLoopDisplayPosition = -1;
    std::array<std::unique_ptr<LooperPin>, 2> mPins;
};
} // namespace Brevoni::JuceBrevoniLib
