#pragma once

#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include "basictools/description/UIBuildContext.h"

#include "basictools/XMLTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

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
class ComponentRegistry;
class IParameterController;
} // namespace DeclarativeUI

// The four-band equaliser of the sibling instrument's views: a low shelf, two peaks
// and a high shelf drawn as the response of their biquads at 44.1 kHz over a
// logarithmic frequency axis of +-40 dB, each band a handle to drag. Its fourteen
// parameters are normalised values read through fixed tables of frequency, gain and Q.
// The response is computed per pixel column when a value or the size changes;
// painting only draws the stored paths.
class DeprecatedParamEQ : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr std::size_t kNbParams = 14;
    static constexpr int kNbBands = 4;

    struct Attributes
    {
        juce::Colour mColour{0u};
        int mPointSize = 10;
        int mMinFreq = 12;
        int mMaxFreq = 20000;
        int mDbLines = 2;
        int mFreqLines = 11;
        bool mDrawGrid = true;
        bool mDrawGlow = false;
        std::string mPinImage;
        // Hz, -1 when not given.
        std::array<int, kNbBands> mBandMin{-1, -1, -1, -1};
        std::array<int, kNbBands> mBandMax{-1, -1, -1, -1};
    };

    // Element "param-eq": this widget in a slot view built for the sibling instrument,
    // the standard equaliser otherwise; either is registered with the parameter
    // tooltip manager when the element asks for it. Throws CException.
    static DeclarativeUI::SmartComponent* CreateParamEQ(DeclarativeUI::ComponentCreation& ioCreation);
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);
    // Throws CException for an axis the tables cannot map, grid counts below 1 and a
    // pin image that cannot be found.
    static Attributes GetParamEQAttribute(const XMLNode& inElement, const UIBuildContext& inContext);

    // Throws CException for fewer than fourteen parameters.
    DeprecatedParamEQ(const std::string& inName, const Attributes& inAttributes,
                      DeclarativeUI::IParameterControllerGenerator* inGenerator, const ParamIds& inIds);
    ~DeprecatedParamEQ() override;

    // Band 1 .. 4.
    void ReadBand(int inBand);
    double NormToFrequency(double inValue) const;
    double BandFrequency(int inBand, double inValue) const;
    int FrequencyToX(double inFrequency) const;
    int BandToX(int inBand) const;
    float XToNorm(int inX, int inBand) const;
    // The plotted level in dB at a frequency: the product of the switched-on bands.
    double LevelAt(double inFrequency) const;
    double LevelToY(double inLevel) const;
    // The band a press at that point takes, -1 for none.
    int HitTestBand(juce::Point<int> inPosition) const;
    juce::Point<int> HandleCentre(int inBand) const;
    bool IsBandOn(int inBand) const { return mSwitches[Slot(inBand)] != 0; }
    int GetSelectedBand() const { return mSelectedBand; }
    const juce::Path& GetStrokePath() const { return mStrokePath; }
    const juce::Path& GetFillPath() const { return mFillPath; }
    // The stroke's points after the first, as drawn.
    const std::vector<juce::Point<float>>& GetCurvePoints() const { return mCurvePoints; }
    int GetLeftMargin() const { return mLeft; }
    int GetTopMargin() const { return mTop; }
    int GetBottomMargin() const { return mBottom; }

    // SmartComponent
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void PaintComponent(juce::Graphics& inGraphics) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    // IViewControlled
    void ParamChanged(std::uint32_t inId) override;

private:
    struct Biquad
    {
        double mB0 = 1.0, mB1 = 0.0, mB2 = 0.0, mA1 = 0.0, mA2 = 0.0;
    };
    enum Value : int
    {
        kFrequency = 0,
        kGain,
        kQ,
        kSwitch
    };

    static std::size_t Slot(int inBand) { return static_cast<std::size_t>(inBand - 1); }
    static bool HasQ(int inBand) { return inBand == 2 || inBand == 3; }
    // The parameter entry of a band's value, -1 for a band without it.
    static int EntryOf(int inBand, Value inValue);
    DeclarativeUI::IParameterController* ControllerOf(int inBand, Value inValue);
    bool HasRange(int inBand) const;
    double Ratio() const;
    double PlotWidth() const;
    double PlotHeight() const;
    double HeightScale() const;
    void ComputeBandCoefficients();
    double BandMagnitude(int inBand, double inFrequency) const;
    bool IsFlat() const;
    void RebuildResponsePath();
    float GainValueAt(int inY) const;
    void WriteValue(int inBand, Value inValue, float inNormalized);
    void SetBandFromMouse(int inBand, float inFrequency, float inGainOrOffset, bool inRightButton);
    void ForEachGestureParam(int inBand, bool inBegin);
    void DrawFrequencyGrid(juce::Graphics& inGraphics) const;
    void DrawGainGrid(juce::Graphics& inGraphics) const;
    void DrawHandles(juce::Graphics& inGraphics);

    juce::Colour mColour;
    juce::Colour mGridColour;
    int mPointSize;
    int mDbLines;
    int mFreqLines;
    int mMinFreq;
    int mMaxFreq;
    bool mDrawGrid;
    bool mDrawGlow;
    std::array<int, kNbBands> mBandMin;
    std::array<int, kNbBands> mBandMax;
    // Table indices of the axis ends: the last entry not above each end.
    int mLowIndex;
    int mHighIndex;
    int mLeft;
    int mRight;
    int mTop;
    int mBottom;
    std::array<float, kNbBands> mFrequencies{};
    std::array<float, kNbBands> mGains{};
    std::array<float, kNbBands> mQs{};
    std::array<int, kNbBands> mSwitches{};
    std::array<Biquad, kNbBands> mBiquads{};
    int mSelectedBand = -1;
    float mQAtPress = 0.0f;
    juce::Path mStrokePath;
    juce::Path mFillPath;
    std::vector<juce::Point<float>> mCurvePoints;
    int mLoadedHeight = 0;
    int mPinHeight = 0;
    bool mHasPinImage;
};
} // namespace Brevoni::JuceBrevoniLib
