#pragma once

#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include "basictools/XMLTools.h"
#include "basictools/description/UIBuildContext.h"

#include <boost/signals2/signal.hpp>
#include <juce_events/juce_events.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
struct ComponentCreation;
class ComponentRegistry;
} // namespace DeclarativeUI
class SndFileHandle;

// The waveform of the sample file a data parameter names (its UTF-8 path), drawn in
// the view's OpenGL pass. The file is read once per change of path, from the message
// loop; the visible part is a zoom range in fractions of the sample, set by the slot
// "NewZoom" and told by "ZoomChanged" (width, start). Wider than the component, each
// pixel column shows the extremes of its frames; narrower, the frames are joined by
// lines. After each load the drawing grows from a flat line to full height.
// Message thread, and the OpenGL pass while it holds the message lock.
class SampleWaveformViewer : public DeclarativeUI::SmartComponent,
                             public DeclarativeUI::IViewControlled,
                             public juce::MultiTimer
{
public:
    struct Point
    {
        float mX;
        float mY;
    };

    enum Timers
    {
        kLoadTimer = 0,
        kAppearanceTimer = 1,
    };
    static constexpr int kAppearanceIntervalMs = 33;

    // Element "samplewaveformviewer". Throws CException for a bad description.
    static DeclarativeUI::SmartComponent* Create(DeclarativeUI::ComponentCreation& ioCreation);
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    SampleWaveformViewer(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                         std::uint32_t inParamId);
    ~SampleWaveformViewer() override;

    void ReadColourAttributes(const UIBuildContext& inContext, const XMLNode& inElement);
    void SetColours(juce::Colour inCurve, juce::Colour inGlow)
    {
        mCurveColour = inCurve;
        mGlowColour = inGlow;
    }

    // False, with the samples cleared, when the file cannot be shown.
    bool LoadSampleFile(const std::filesystem::path& inPath);
    // Ignores a width that is not a positive number; the start is kept inside the sample.
    void NewZoom(double inWidth, double inStart);
    void ComputeDisplayData();

    void ParamChanged(std::uint32_t inId) override;
    void timerCallback(int inTimerId) override;
    void RenderOpenGL() override;
    void UpdateChildrenBounds() override;

    const std::vector<float>& GetSamples() const { return mSamples; }
    const std::vector<Point>& GetPoints() const { return mPoints; }
    const std::vector<float>& GetLowerPeaks() const { return mLowerPeaks; }
    const std::vector<float>& GetUpperPeaks() const { return mUpperPeaks; }
    bool IsPointMode() const { return mPointMode; }
    bool IsDirty() const { return mDirty; }
    float GetAmplitudeScale() const { return mAmplitudeScale; }
    float GetIntroProgress() const { return mIntroProgress; }
    double GetZoomStart() const { return mZoomStart; }
    double GetZoomEnd() const { return mZoomEnd; }
    const std::filesystem::path& GetRequestedPath() const { return mRequestedPath; }

    boost::signals2::signal<void(double, double)> mZoomChanged;
    boost::signals2::signal<void(double)> mLengthChanged;
    boost::signals2::signal<void(int)> mSampleLength;
    boost::signals2::signal<void(int)> mEmptySample;

protected:
    // Test seams over the sound-file library.
    virtual bool OpenSampleFile(const std::filesystem::path& inPath, SndFileHandle& ioHandle);
    // The frame count read, 0 when the read failed.
    virtual double ReadSampleFrames(const std::filesystem::path& inPath, SndFileHandle& ioHandle,
                                    std::vector<float>& outSamples);

private:
    std::string ReadPathParameter();
    std::unique_ptr<SndFileHandle> OpenForDisplay(const std::filesystem::path& inPath);
    void FinishLoad();
    void StepAppearance();
    void ComputePeaks(int inWidth, double inVisibleFrames);
    void ComputePoints(int inWidth, double inVisibleFrames);
    void DrawWaveform();
    void DrawGlow(float inCentre, float inAmplitude, float inGlow);
    float GetLineWidth() const;

    std::filesystem::path mRequestedPath;
    std::filesystem::path mLoadedPath;
    std::vector<float> mSamples;
    double mZoomStart = 0.0;
    double mZoomEnd = 1.0;
    double mFrameCount = 0.0;
    float mIntroProgress = 1.0f;
    float mAmplitudeScale = 1.0f;
    bool mZoomNotifyPending = true;
    std::vector<Point> mPoints;
    std::vector<float> mLowerPeaks;
    std::vector<float> mUpperPeaks;
    bool mPointMode = false;
    bool mDirty = true;
    juce::Colour mCurveColour{0x00000000u};
    juce::Colour mGlowColour{0x00000000u};
};
} // namespace Brevoni::JuceBrevoniLib
