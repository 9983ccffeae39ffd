#include "widgets/displays/OpenGLOscilloscope.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/painting/OpenGLPicture.h"
#include "DeclarativeUI/painting/GLDrawing.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
// Strip alphas, as bytes, from the outer list to the inner one.
constexpr juce::uint8 kEnvelopeAlpha = 20;
constexpr juce::uint8 kBandAlpha = 51;
constexpr juce::uint8 kThickEdgeAlpha = 12;

// One quad batch between two lists of equal length: the first list in the first
// colour, the second in the other.
void DrawStrip(const OpenGLOscilloscope::PointList& inOuter, juce::Colour inOuterColour,
               const OpenGLOscilloscope::PointList& inInner, juce::Colour inInnerColour)
{
    using namespace juce::gl;
    if (inOuter.size() != inInner.size() || inOuter.size() < 2)
        return;
    glBegin(GL_QUADS);
    for (std::size_t i = 0; i + 1 < inOuter.size(); ++i)
    {
        DeclarativeUI::GLDrawing::SetGLColour(inOuterColour);
        glVertex2f(inOuter[i + 1].x, inOuter[i + 1].y);
        glVertex2f(inOuter[i].x, inOuter[i].y);
        DeclarativeUI::GLDrawing::SetGLColour(inInnerColour);
        glVertex2f(inInner[i].x, inInner[i].y);
        glVertex2f(inInner[i + 1].x, inInner[i + 1].y);
    }
    glEnd();
}

juce::Colour Base(juce::uint8 inAlpha)
{
    return juce::Colour(OpenGLOscilloscope::kBaseColour).withAlpha(inAlpha);
}
} // namespace

void OpenGLOscilloscope::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("opengl_oscilloscope", [](DeclarativeUI::ComponentCreation& ioCreation) {
        const Creation creation = ReadCreation(ioCreation);
        auto* scope = new OpenGLOscilloscope(ioCreation.mTitle, &ioCreation.mBuilder, creation.mIds);
        scope->SetZoom(creation.mZoom);
        return static_cast<DeclarativeUI::SmartComponent*>(scope);
    });
}

OpenGLOscilloscope::OpenGLOscilloscope(const std::string& inName,
                                       DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                       const ParamIds& inIds)
    : Oscilloscope(inName, inGenerator, inIds)
{
    mOpenGLRendered = true;
    DeclarativeUI::OpenGLPicture::Install(*this);
}

void OpenGLOscilloscope::PaintComponent(juce::Graphics& inGraphics)
{
    SmartComponent::PaintComponent(inGraphics);
}

OpenGLOscilloscope::Strips OpenGLOscilloscope::BuildStrips(const DisplayFrame& inFrame)
{
    const int width = std::min(inFrame.mWidth, int(inFrame.mValues.size()));
    const auto half = float(inFrame.mHeight / 2);
    const float thickness = std::max(float(inFrame.mScale) * 3.4f, 1.5f);
    const int block = width / kBlocks;
    const auto level = [&](int inColumn) { return half * inFrame.mValues[std::size_t(inColumn)] * inFrame.mZoom; };
    Strips strips;
    strips.mEnvelopeTop = {{0.0f, 1.3f * half}};
    strips.mEnvelopeBottom = {{0.0f, 0.7f * half}};
    strips.mEnvelopeMiddle = {{0.0f, half}};
    strips.mThickTop = {{0.0f, half + thickness}};
    strips.mThickBottom = {{0.0f, half - thickness}};
    strips.mBandTop = {{0.0f, 1.1f * half}};
    strips.mBandBottom = {{0.0f, 0.9f * half}};
    strips.mCentre = {{0.0f, half}};
    float highest = half;
    float lowest = half;
    for (int column = 1; column <= width - 2; ++column)
    {
        const auto x = float(column);
        const float y = half + level(column);
        strips.mBandTop.push_back({x, y + 0.1f * half});
        strips.mBandBottom.push_back({x, y - 0.1f * half});
        strips.mCentre.push_back({x, y});
        const float slope = level(column + 1) - level(column);
        const float norm = 1.0f / std::sqrt(slope * slope + 1.0f);
        const float nx = -norm * slope * thickness;
        const float ny = norm * thickness;
        strips.mThickTop.push_back({x + nx, y + ny});
        strips.mThickBottom.push_back({x - nx, y - ny});
        highest = std::max(highest, y);
        lowest = std::min(lowest, y);
        if (block >= 1 && column % block == block - 1)
        {
            const int middle = column - block / 2;
            strips.mEnvelopeTop.push_back({float(middle), highest + 0.3f * half});
            strips.mEnvelopeBottom.push_back({float(middle), lowest - 0.3f * half});
            strips.mEnvelopeMiddle.push_back({float(middle), half + level(middle)});
            highest = y;
            lowest = y;
        }
    }
    if (block >= 1)
    {
        const auto last = float(width - 1);
        strips.mEnvelopeTop.push_back({last, highest + 0.3f * half});
        strips.mEnvelopeBottom.push_back({last, lowest - 0.3f * half});
        strips.mEnvelopeMiddle.push_back({last, (highest + lowest) / 2.0f});
    }
    return strips;
}

void OpenGLOscilloscope::RenderOpenGL()
{
    using namespace juce::gl;
    const DisplayFrame frame = GetDisplayFrame();
    if (frame.mWidth < 1 || frame.mHeight < 1)
        return;
    glOrtho(0.0, double(frame.mWidth), 0.0, double(frame.mHeight), -10.0, 10.0);
    const Strips strips = BuildStrips(frame);
    DrawStrip(strips.mEnvelopeTop, Base(0), strips.mEnvelopeMiddle, Base(kEnvelopeAlpha));
    DrawStrip(strips.mEnvelopeBottom, Base(0), strips.mEnvelopeMiddle, Base(kEnvelopeAlpha));
    DrawStrip(strips.mBandTop, Base(0), strips.mCentre, Base(kBandAlpha));
    DrawStrip(strips.mBandBottom, Base(0), strips.mCentre, Base(kBandAlpha));
    DrawStrip(strips.mThickTop, Base(kThickEdgeAlpha), strips.mCentre, Base(255));
    DrawStrip(strips.mThickBottom, Base(kThickEdgeAlpha), strips.mCentre, Base(255));
}
} // namespace Brevoni::JuceBrevoniLib
