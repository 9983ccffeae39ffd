#pragma once

#include "widgets/displays/Oscilloscope.h"

#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// The oscilloscope drawn as a glowing trace in the view's OpenGL pass: a soft band
// around the local extremes of each fifteenth of the width, a narrower halo along
// the trace and a bright core line. It acquires and resamples as the oscilloscope
// does and draws from the copy of the display values the message thread publishes.
// Element "opengl_oscilloscope".
class OpenGLOscilloscope : public Oscilloscope
{
public:
    static constexpr juce::uint32 kBaseColour = 0xFF46FFC6u;
    // The envelope needs blocks of at least one column.
    static constexpr int kBlocks = 15;

    using PointList = std::vector<juce::Point<float>>;
    // The eight point lists of one frame, in drawing order of their strips.
    struct Strips
    {
        PointList mEnvelopeTop, mEnvelopeBottom, mEnvelopeMiddle;
        PointList mThickTop, mThickBottom;
        PointList mBandTop, mBandBottom;
        PointList mCentre;
    };

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    OpenGLOscilloscope(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                       const ParamIds& inIds);

    // Narrower than kBlocks columns, there is no block envelope: those lists keep their
    // first point only.
    static Strips BuildStrips(const DisplayFrame& inFrame);

    // Only the plain look: the texts and the 2D trace are not drawn.
    void PaintComponent(juce::Graphics& inGraphics) override;
    void RenderOpenGL() override;
};
} // namespace Brevoni::JuceBrevoniLib
