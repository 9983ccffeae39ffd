#include "widgets/sampleviews/SampleWaveformViewer.h"

#include "look/AColour.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/painting/OpenGLPicture.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "DeclarativeUI/painting/ViewCompImageCache.h"
#include "Preset/samples/SndFileHandle.h"
#include "Preset/samples/SndFileLibrary.h"

#include "basictools/CLog.h"
#include "basictools/description/UIBuilderUtils.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr float kAppearanceStep = 0.1f;
constexpr float kCentreLineAlphaRatio = 0.5f;
constexpr float kAmplitudeRatio = 0.4f;
constexpr float kGlowRatio = 0.05f;
constexpr juce::uint8 kPointGlowAlpha = 0x33;
constexpr juce::uint8 kPeakGlowAlpha = 0x19;

void Vertex(float inX, float inY)
{
    juce::gl::glVertex2f(inX, inY);
}

void Colour(juce::Colour inColour, juce::uint8 inAlpha)
{
    juce::gl::glColor4f(inColour.getFloatRed(), inColour.getFloatGreen(), inColour.getFloatBlue(),
                        float(inAlpha) / 255.0f);
}
} // namespace

DeclarativeUI::SmartComponent* SampleWaveformViewer::Create(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle, context);
    auto viewer = std::make_unique<SampleWaveformViewer>(ioCreation.mTitle, &ioCreation.mBuilder, parameters.mId);
    viewer->ReadColourAttributes(context, ioCreation.mElement);
    return viewer.release();
}

void SampleWaveformViewer::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("samplewaveformviewer", Create);
}

SampleWaveformViewer::SampleWaveformViewer(const std::string& inName,
                                           DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                           std::uint32_t inParamId)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamId, this)
{
    mOpenGLRendered = true;
    DeclarativeUI::OpenGLPicture::Install(*this);
    RegisterSignal("ZoomChanged", &mZoomChanged);
    RegisterSignal("LengthChanged", &mLengthChanged);
    RegisterSignal("SampleLength", &mSampleLength);
    RegisterSignal("EmptySample", &mEmptySample);
    RegisterSlot<void(double, double)>("NewZoom", [this](double inWidth, double inStart) { NewZoom(inWidth, inStart); });
}

SampleWaveformViewer::~SampleWaveformViewer()
{
    stopTimer(kLoadTimer);
    stopTimer(kAppearanceTimer);
}

void SampleWaveformViewer::ReadColourAttributes(const UIBuildContext& inContext, const XMLNode& inElement)
{
    const XMLNode* style = GetPredefinedStyleNode(inElement.first_attribute("predefined-style"),
                                                  inContext.mPredefinedStyles, inContext.mStringConstants);
    const XMLAttribute* curve = GetAttributeNode("curve-color", &inElement, style);
    const XMLAttribute* glow = GetAttributeNode("glow-color", &inElement, style);
    SetColours(curve != nullptr ? GetColourFromAttribute(curve, inContext) : mCurveColour,
               glow != nullptr ? GetColourFromAttribute(glow, inContext) : mGlowColour);
}

// ---- Loading ----

// The block holds the path's UTF-8 bytes, possibly followed by zeros.
std::string SampleWaveformViewer::ReadPathParameter()
{
    const DeclarativeUI::ParamDataRef block = GetParameter(DeclarativeUI::kNoParamId).GetDataValue();
    if (block.mData == nullptr || block.mSize <= 0)
        return {};
    const auto* text = reinterpret_cast<const char*>(block.mData);
    return std::string(text, strnlen(text, std::size_t(block.mSize)));
}

void SampleWaveformViewer::ParamChanged(std::uint32_t /*inId*/)
{
    mRequestedPath = std::filesystem::path(ReadPathParameter());
    mEmptySample(mRequestedPath.empty() ? 1 : 0);
    // Reading a file takes a while: never inside the notification itself.
    if (!isTimerRunning(kLoadTimer))
        startTimer(kLoadTimer, 0);
}

void SampleWaveformViewer::timerCallback(int inTimerId)
{
    if (inTimerId == kLoadTimer)
        FinishLoad();
    else if (inTimerId == kAppearanceTimer)
        StepAppearance();
}

// A path that failed is not tried again until the parameter names another file.
void SampleWaveformViewer::FinishLoad()
{
    stopTimer(kLoadTimer);
    if (mRequestedPath == mLoadedPath)
        return;
    mDirty = true;
    mLoadedPath = mRequestedPath;
    const bool loaded = LoadSampleFile(mRequestedPath);
    if (loaded)
    {
        mZoomNotifyPending = true;
        mIntroProgress = -kAppearanceStep;
        if (!isTimerRunning(kAppearanceTimer))
            startTimer(kAppearanceTimer, kAppearanceIntervalMs);
    }
    // Also after a failure: the waveform of the previous file must not stay on screen.
    repaint();
}

void SampleWaveformViewer::StepAppearance()
{
    mIntroProgress += kAppearanceStep;
    const float rest = 1.0f - mIntroProgress;
    mAmplitudeScale = 1.0f - (rest * rest * rest - std::sin(rest * 3.1415927f) * rest * 0.16666667f);
    if (mIntroProgress >= 1.0f)
    {
        mAmplitudeScale = 1.0f;
        stopTimer(kAppearanceTimer);
    }
    repaint();
}

bool SampleWaveformViewer::LoadSampleFile(const std::filesystem::path& inPath)
{
    if (inPath.empty())
    {
        mSamples.clear();
        mRequestedPath.clear();
        return false;
    }
    // The samples are all kept in memory: the file is closed when the handle goes.
    const std::unique_ptr<SndFileHandle> file = OpenForDisplay(inPath);
    if (file == nullptr)
    {
        mSamples.clear();
        return false;
    }
    if (file->mInfo.frames < 0)
    {
        mSamples.clear();
        mRequestedPath.clear();
        return false;
    }
    mFrameCount = ReadSampleFrames(inPath, *file, mSamples);
    const double rate = double(file->mInfo.samplerate);
    mZoomStart = 0.0;
    mZoomEnd = 1.0;
    mZoomNotifyPending = true;
    mDirty = true;
    mZoomChanged(1.0, 0.0);
    mLengthChanged(rate > 0.0 ? mFrameCount / rate : 0.0);
    mSampleLength(int(mFrameCount));
    return true;
}

// Mono and stereo files only, null otherwise; the library's text for a failure is
// logged when it has one.
std::unique_ptr<SndFileHandle> SampleWaveformViewer::OpenForDisplay(const std::filesystem::path& inPath)
{
    std::string error;
    try
    {
        auto file = std::make_unique<SndFileHandle>(GetSndFileLibrary());
        if (OpenSampleFile(inPath, *file) && file->mFile != nullptr && file->mInfo.channels <= 2)
            return file;
        error = file->GetLastError();
    }
    catch (const std::exception& inError)
    {
        error = inError.what();
    }
    if (!error.empty())
        BREVONI_LOG("internal", CLog::kError, "Failed to read file " << inPath.string() << " with error: " << error);
    return nullptr;
}

bool SampleWaveformViewer::OpenSampleFile(const std::filesystem::path& inPath, SndFileHandle& ioHandle)
{
    return ioHandle.Open(inPath.wstring());
}

double SampleWaveformViewer::ReadSampleFrames(const std::filesystem::path& /*inPath*/, SndFileHandle& ioHandle,
                                              std::vector<float>& outSamples)
{
    // The same vector twice: a stereo file leaves its second channel.
    return ioHandle.ReadFloatFrames(outSamples, outSamples) ? double(outSamples.size()) : 0.0;
}

// ---- Display data ----

void SampleWaveformViewer::NewZoom(double inWidth, double inStart)
{
    if (!std::isfinite(inWidth) || !std::isfinite(inStart) || inWidth <= 0.0)
        return;
    mZoomStart = std::clamp(inStart, 0.0, 1.0);
    mZoomEnd = mZoomStart + inWidth;
    mDirty = true;
    // The OpenGL pass runs only for frames the panel asks for.
    repaint();
}

void SampleWaveformViewer::ComputeDisplayData()
{
    mDirty = false;
    const int width = getWidth();
    // A component without width has no column to show anything in.
    if (width <= 0 || mSamples.empty())
    {
        mPoints.clear();
        mLowerPeaks.clear();
        mUpperPeaks.clear();
        return;
    }
    const double visible = (mZoomEnd - mZoomStart) * mFrameCount;
    if (visible > double(width))
        ComputePeaks(width, visible);
    else
        ComputePoints(width, visible);
}

// Each column takes one frame before its share, so neighbouring columns overlap.
void SampleWaveformViewer::ComputePeaks(int inWidth, double inVisibleFrames)
{
    mPointMode = false;
    const double perColumn = inVisibleFrames / double(inWidth);
    const double frames = mFrameCount;
    const double offset = frames * mZoomStart;
    const std::size_t columns = std::size_t(inWidth - 1);
    mLowerPeaks.resize(columns, 0.0f);
    mUpperPeaks.resize(columns, 0.0f);
    for (std::size_t column = 0; column < columns; ++column)
    {
        const double low = std::max(double(column) * perColumn + offset - 1.0, 0.0);
        const double high = double(column + 1) * perColumn + offset;
        const double last = std::min(frames - 1.0, high);
        if (last < low)
            break;
        const auto first = std::size_t(std::min(frames - 1.0, low));
        const auto end = std::size_t(last);
        float minimum = mSamples[first];
        float maximum = mSamples[first];
        if (first != end)
        {
            const auto begin = mSamples.begin() + std::ptrdiff_t(first);
            const auto stop = mSamples.begin() + std::ptrdiff_t(end);
            const auto [low, high] = std::minmax_element(begin, stop);
            minimum = *low;
            maximum = *high;
        }
        mLowerPeaks[column] = std::clamp(-minimum, -1.0f, 1.0f);
        mUpperPeaks[column] = std::clamp(-maximum, -1.0f, 1.0f);
    }
}

// The last point is moved past the right edge when the frames run out before it.
void SampleWaveformViewer::ComputePoints(int inWidth, double inVisibleFrames)
{
    mPointMode = true;
    mPoints.clear();
    const float width = float(inWidth);
    if (inVisibleFrames <= 1.0)
    {
        mPoints.push_back({0.0f, 0.0f});
        mPoints.push_back({width, 0.0f});
        return;
    }
    const double perFrame = double(inWidth) / inVisibleFrames;
    mPoints.reserve(std::size_t(std::ceil(inVisibleFrames)));
    const double shift = std::floor(inVisibleFrames) - inVisibleFrames;
    const auto first = std::size_t(mFrameCount * mZoomStart);
    for (std::size_t index = 0; first + index < mSamples.size(); ++index)
    {
        const float y = -std::clamp(mSamples[first + index], -1.0f, 1.0f);
        const float x = float((double(index) + shift) * perFrame);
        mPoints.push_back({x, y});
        if (x >= width)
            break;
    }
    if (!mPoints.empty() && mPoints.back().mX < width)
        mPoints.back().mX = width + 1.0f;
}

void SampleWaveformViewer::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    mDirty = true;
    ComputeDisplayData();
}

// ---- Drawing ----

void SampleWaveformViewer::RenderOpenGL()
{
    using namespace juce::gl;
    const float width = float(getWidth());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, double(width - 1.0f), double(getHeight()), 0.0, -double(width - 1.0f), 0.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const bool empty = mPointMode ? mPoints.empty() : (mLowerPeaks.empty() || mUpperPeaks.empty());
    if (empty || mDirty)
        ComputeDisplayData();
    DrawWaveform();
}

float SampleWaveformViewer::GetLineWidth() const
{
    const DeclarativeUI::ViewCompImageCache* cache = GetViewImageCache();
    const float scale = cache != nullptr && cache->GetRenderScale() > 0.0f ? cache->GetRenderScale() : 1.0f;
    return 2.0f * scale;
}

void SampleWaveformViewer::DrawWaveform()
{
    using namespace juce::gl;
    const float height = float(getHeight());
    const float width = float(getWidth());
    const float centre = height * 0.5f;
    const float amplitude = height * mAmplitudeScale * kAmplitudeRatio;
    const float glow = height * mAmplitudeScale * kGlowRatio;
    const float lineWidth = GetLineWidth();
    const bool points = mPointMode && mPoints.size() >= 2;

    glEnable(GL_LINE_SMOOTH);
    glLineWidth(lineWidth * 0.5f);
    const auto halfAlpha = juce::uint8(std::min(255.0f, std::nearbyint(float(mCurveColour.getAlpha()) * kCentreLineAlphaRatio)));
    Colour(mCurveColour, halfAlpha);
    glBegin(GL_LINES);
    Vertex(0.0f, centre);
    Vertex(width, centre);
    glEnd();

    glLineWidth(lineWidth);
    Colour(mCurveColour, mCurveColour.getAlpha());
    if (points)
    {
        glBegin(GL_LINE_STRIP);
        for (const Point& point : mPoints)
            Vertex(point.mX, amplitude * point.mY + centre);
        glEnd();
    }
    else if (mLowerPeaks.size() == mUpperPeaks.size())
    {
        glBegin(GL_LINE_STRIP);
        for (std::size_t column = 0; column < mLowerPeaks.size(); ++column)
        {
            Vertex(float(column), amplitude * mUpperPeaks[column] + centre - 1.0f);
            Vertex(float(column), amplitude * mLowerPeaks[column] + centre + 1.0f);
        }
        glEnd();
    }
    glDisable(GL_LINE_SMOOTH);
    DrawGlow(centre, amplitude, glow);

    if (mZoomNotifyPending)
    {
        mZoomNotifyPending = false;
        if (mZoomEnd != mZoomStart)
            mZoomChanged(mZoomEnd - mZoomStart, mZoomStart);
    }
}

// The glow fades out over inGlow pixels on both sides of the line.
void SampleWaveformViewer::DrawGlow(float inCentre, float inAmplitude, float inGlow)
{
    using namespace juce::gl;
    if (mPointMode && mPoints.size() >= 2)
    {
        glBegin(GL_QUADS);
        for (std::size_t index = 0; index + 1 < mPoints.size(); ++index)
        {
            const Point& from = mPoints[index];
            const Point& to = mPoints[index + 1];
            const float fromY = inAmplitude * from.mY + inCentre;
            const float toY = inAmplitude * to.mY + inCentre;
            for (const float side : {inGlow, -inGlow})
            {
                Colour(mGlowColour, kPointGlowAlpha);
                Vertex(from.mX, fromY);
                Vertex(to.mX, toY);
                Colour(mGlowColour, 0);
                Vertex(to.mX, toY + side);
                Vertex(from.mX, fromY + side);
            }
        }
        glEnd();
        return;
    }
    if (mLowerPeaks.size() != mUpperPeaks.size())
        return;
    glBegin(GL_LINES);
    for (std::size_t column = 0; column < mLowerPeaks.size(); ++column)
    {
        const float x = float(column);
        const float upper = inAmplitude * mUpperPeaks[column] + inCentre - 1.0f;
        const float lower = inAmplitude * mLowerPeaks[column] + inCentre + 1.0f;
        Colour(mGlowColour, kPeakGlowAlpha);
        Vertex(x, upper);
        Colour(mGlowColour, 0);
        Vertex(x, upper - inGlow);
        Vertex(x, lower + inGlow);
        Colour(mGlowColour, kPeakGlowAlpha);
        Vertex(x, lower);
    }
    glEnd();
}
} // namespace Brevoni::JuceBrevoniLib
