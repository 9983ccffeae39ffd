#pragma once

#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "widgets/editing/DraggablePoint.h"
#include "widgets/editing/EditGestureSet.h"

#include "basictools/description/UIBuildContext.h"

#include "basictools/XMLTools.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
struct ComponentCreation;
}

struct ParamEQAttributes
{
    juce::Colour mColour{0u};
    int mPointSize = 10;
    int mDbLines = 2;
    int mFreqLines = 1;
    bool mDrawGrid = true;
    bool mDrawGlow = false;
    bool mInvertedQ = false;
    std::string mPinImage;
};

// A five-band equaliser on its magnitude response: a low shelf, three peaks and a high
// shelf over a logarithmic frequency axis, one handle per band. Dragging a handle sets
// the band's frequency and gain, a right-drag the Q of a peak, a double click resets
// the gain. The response is computed here, at 44100 Hz, only when a value or the size
// changes; painting only draws the stored paths.
class ParamEQ : public DeclarativeUI::SmartComponent,
                public DeclarativeUI::IViewControlled,
                public DraggablePoint::Owner
{
public:
    static constexpr int kNbBands = 5;
    // Frequency, gain, Q and active of every band, then the optional selected band.
    static constexpr std::size_t kNbBandIds = 18;

    // One line or label of a grid, in pixels.
    struct GridMark
    {
        float mPosition;
        std::string mLabel;
        bool mLine;
    };

    // Element "param-eq". Throws CException (std::runtime_error for "freq-lines") for a
    // bad description.
    static DeclarativeUI::SmartComponent* Create(DeclarativeUI::ComponentCreation& ioCreation);
    static ParamEQAttributes GetParamEQAttribute(const XMLNode& inElement, const UIBuildContext& inContext);
    // Thousands get "K"; one decimal, rounded down, shown only when it is not zero.
    static std::string FormatFrequencyLabel(float inValue);

    ParamEQ(const std::string& inName, const ParamEQAttributes& inAttributes,
            DeclarativeUI::IParameterControllerGenerator* inGenerator, const ParamIds& inIds);
    ~ParamEQ() override;

    virtual void SelectBand(std::size_t inBand, bool inUnused);

    // The level of every column before smoothing, in dB.
    const std::vector<double>& GetColumnLevels() const { return mColumnLevels; }
    const juce::Path& GetCurvePath() const { return mCurvePath; }
    DraggablePoint& Point(int inBand) const { return *mPoints[static_cast<std::size_t>(inBand)]; }
    std::size_t GetSelectedBand() const { return mSelectedBand; }
    // Where the response of 20000 Hz is drawn, rounded down.
    int FrequencyToX(double inFrequency) const;
    // The y of a level, clamped to the drawn area.
    double LevelToY(double inLevel) const;
    std::vector<GridMark> FrequencyGrid() const;
    std::vector<GridMark> DbGrid() const;

    // SmartComponent
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void PaintComponent(juce::Graphics& inGraphics) override;
    // IViewControlled
    void ParamChanged(std::uint32_t inId) override;
    // DraggablePoint::Owner
    void OnPointDragged(DraggablePoint* inPoint, int inIndex, juce::Point<int> inCentre,
                        const juce::MouseEvent& inEvent) override;
    void OnPointMouseDown(DraggablePoint* inPoint, int inIndex, juce::Point<int> inCentre,
                          const juce::MouseEvent& inEvent) override;
    void OnPointMouseUp(DraggablePoint* inPoint, int inIndex, juce::Point<int> inCentre,
                        const juce::MouseEvent& inEvent) override;
    void OnPointDoubleClick(DraggablePoint* inPoint, int inIndex, const juce::MouseEvent& inEvent) override;

private:
    struct Band
    {
        float mFrequency = 0.5f;
        float mGain = 0.5f;
        float mQ = 0.5f;
        int mActive = 0;
        float mRangeMin = 0.0f;
        float mRangeMax = 0.0f;
        // z^0, z^-1 and z^-2 of the numerator and the denominator.
        std::array<double, 3> mNumerator{1.0, 0.0, 0.0};
        std::array<double, 3> mDenominator{1.0, 0.0, 0.0};
    };
    enum Value : int
    {
        kFrequency = 0,
        kGain,
        kQ,
        kActive
    };

    static int EntryOf(int inBand, Value inValue);
    DeclarativeUI::IParameterController* ControllerOf(int inBand, Value inValue);
    void UpdateBand(int inBand);
    double BandFrequency(int inBand, float inValue) const;
    float XToNormalizedFrequency(int inX, int inBand) const;
    double QFactor(float inValue) const;
    void ComputeCoefficients();
    double BandMagnitude(const Band& inBand, double inFrequency) const;
    double LevelAt(double inFrequency) const;
    bool IsFlat() const;
    void ComputeResponseCurve();
    double DrawnWidth() const;
    double DrawnHeight() const;
    float Scale() const;
    void Write(int inBand, Value inValue, float inNormalized);
    void PaintFrequencyGrid(juce::Graphics& inGraphics) const;
    void PaintDbGrid(juce::Graphics& inGraphics) const;
    void DrawDashedLine(juce::Graphics& inGraphics, juce::Line<float> inLine) const;

    ParamIds mIds;
    std::array<Band, kNbBands> mBands{};
    std::array<DraggablePoint*, kNbBands> mPoints{};
    // The binding's entry of the selected-band parameter, -1 without one.
    int mSelectedBandEntry = -1;
    std::size_t mSelectedBand = 0;
    juce::Colour mColour;
    juce::Colour mGridColour;
    float mQAtPress = 0.5f;
    juce::Path mCurvePath;
    juce::Path mFillPath;
    std::vector<double> mColumnLevels;
    int mPointSize;
    int mDbLines;
    int mFreqLines;
    bool mDrawGrid;
    bool mDrawGlow;
    bool mInvertedQ;
    int mReferenceHeight = 0;
    EditGestureSet mGestures;
};
} // namespace Brevoni::JuceBrevoniLib
