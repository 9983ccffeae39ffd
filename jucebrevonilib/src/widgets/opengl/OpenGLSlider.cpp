#include "widgets/opengl/OpenGLSlider.h"

#include "look/AColour.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/painting/OpenGLPicture.h"
#include "DeclarativeUI/painting/GLDrawing.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/ArithmeticExpression.h"
#include "basictools/description/UIBuilderUtils.h"

#include <juce_opengl/juce_opengl.h>

#include <cmath>
#include <memory>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
using DeclarativeUI::GLDrawing::DrawRing;
using juce::MathConstants;

constexpr float kPi = MathConstants<float>::pi;
constexpr float kTwoPi = MathConstants<float>::twoPi;
// The pointer is a wedge of 7.2 degrees that stays inside the travel at both ends.
constexpr float kPointerWidth = 0.12566371f;

DeclarativeUI::SmartComponent* CreateKnob(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle, context);
    const SliderAttributes attributes = Slider::GetSliderAttribute(ioCreation.mElement, ioCreation.mTitle, context);
    const SOpenGLSliderAttribute look = GetOpenGLSliderAttribute(ioCreation.mElement, context);
    auto knob = std::make_unique<OpenGLSlider>(ioCreation.mTitle, attributes, look, &ioCreation.mBuilder,
                                               parameters.mId);
    knob->InitFromNode(ioCreation.mElement, ioCreation.mTitle, "opengl_knob",
                       ioCreation.mBuilder.GetMidiAssignmentManager(), context, parameters, false);
    return knob.release();
}

juce::Point<float> At(float inX, float inY)
{
    return {inX, inY};
}
} // namespace

SOpenGLSliderAttribute GetOpenGLSliderAttribute(const XMLNode& inNode, UIBuildContext& ioContext)
{
    const XMLNode* style = GetPredefinedStyleNode(GetAttributeNode("predefined-style", &inNode, nullptr),
                                                  ioContext.mPredefinedStyles, ioContext.mStringConstants);
    SOpenGLSliderAttribute look;
    if (const XMLAttribute* disc = GetAttributeNode("disc_color", &inNode, style))
        look.mDiscColour = GetColourFromAttribute(disc, ioContext);
    if (const XMLAttribute* bipolar = GetAttributeNode("bipolar", &inNode, style))
        look.mBipolar = ArithmeticExpression::evaluate(bipolar->value(), ioContext.mNumericConstants) != 0.0;
    return look;
}

void OpenGLSlider::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("opengl_knob", CreateKnob);
}

OpenGLSlider::OpenGLSlider(const std::string& inTitle, const SliderAttributes& inAttributes,
                           const SOpenGLSliderAttribute& inLook,
                           DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId)
    : Slider(inTitle, inAttributes, inGenerator, inParamId), SOpenGLSliderAttribute(inLook)
{
    mOpenGLRendered = true;
    DeclarativeUI::OpenGLPicture::Install(*this);
    PublishKnob();
}

OpenGLSlider::KnobFrame OpenGLSlider::GetKnobFrame() const
{
    const std::lock_guard<std::mutex> lock(mFrameMutex);
    return mFrame;
}

void OpenGLSlider::PublishKnob()
{
    KnobFrame frame;
    frame.mPosition = ValueToPosition(GetParameter(DeclarativeUI::kNoParamId).GetNormalizedValue());
    const MidiAssignable& overlay = GetOverlay(0);
    frame.mOverlay = overlay.GetOverlayColour();
    frame.mLearnFrame = overlay.IsSelected() && overlay.IsActive() && IsEnabledWithAncestors();
    frame.mWidth = getWidth();
    frame.mHeight = getHeight();
    const std::lock_guard<std::mutex> lock(mFrameMutex);
    mFrame = frame;
}

void OpenGLSlider::ParamChanged(std::uint32_t inId)
{
    Slider::ParamChanged(inId);
    PublishKnob();
    repaint();
}

void OpenGLSlider::PaintComponent(juce::Graphics& inGraphics)
{
    SmartComponent::PaintComponent(inGraphics);
    PublishKnob();
}

// The learn target's frame is drawn in the OpenGL pass.
void OpenGLSlider::DrawOverlay(juce::Graphics& /*inGraphics*/) {}

void OpenGLSlider::UpdateChildrenBounds()
{
    Slider::UpdateChildrenBounds();
    PublishKnob();
}

void OpenGLSlider::RenderOpenGL()
{
    using namespace juce::gl;
    // The view renders the knob's picture before JUCE paints it: with the message
    // thread locked, the knob is drawn as it stands now (a new size included).
    if (juce::MessageManager::getInstance()->currentThreadHasLockedMessageManager())
        PublishKnob();
    const KnobFrame frame = GetKnobFrame();
    const auto w = float(frame.mWidth);
    const auto h = float(frame.mHeight);
    if (w <= 0.0f || h <= 0.0f)
        return;
    const float p = frame.mPosition;
    const float angle = 2.0f * kPi / 3.0f + p * 5.0f * kPi / 3.0f;
    glOrtho(0.0, double(w), 0.0, double(h), -10.0, 10.0);
    juce::Colour track(kTrackColour);
    juce::Colour gap(kGapColour);
    juce::Colour disc = mDiscColour;
    if (frame.mOverlay.getAlpha() != 0)
    {
        const juce::Colour overlay = frame.mOverlay.withAlpha(1.0f);
        track = track.interpolatedWith(overlay, 0.5f);
        gap = gap.interpolatedWith(overlay, 0.5f);
        disc = disc.interpolatedWith(overlay, 0.5f);
    }
    const juce::Point<float> centre = At(0.5f * w, 0.53515625f * w);
    DrawRing(40, centre, 0.1953125f * w, track, 0.3671875f * w, track, 0.0f, kTwoPi);
    DrawRing(40, centre, 0.1953125f * w, gap, 0.3671875f * w, gap, kPi / 3.0f, 2.0f * kPi / 3.0f);
    DrawRing(15, At(0.24609375f * w, 0.91796875f * w), 0.03125f * w, disc, 0.0f, disc, 0.0f, kTwoPi);
    DrawRing(15, At(0.75390625f * w, 0.91796875f * w), 0.03125f * w, disc, 0.0f, disc, 0.0f, kTwoPi);
    const juce::Colour glow = disc.interpolatedWith(track, 0.7f);
    const float from = mBipolar ? (p < 0.5f ? angle : 1.5f * kPi) : 2.0f * kPi / 3.0f;
    const float to = mBipolar ? (p < 0.5f ? 1.5f * kPi : angle) : angle;
    if (!mBipolar || p != 0.5f)
    {
        DrawRing(40, centre, 0.29296875f * w, track, 0.3203125f * w, glow, from, to);
        DrawRing(40, centre, 0.3203125f * w, disc, 0.3671875f * w, disc, from, to);
    }
    if (mBipolar)
        DrawRing(15, At(0.5f * w, 0.0390625f * w), 0.03125f * w, disc, 0.0f, disc, 0.0f, kTwoPi);
    DrawRing(2, centre, 0.25390625f * w, disc, 0.3671875f * w, disc, angle - kPointerWidth * p,
             angle + kPointerWidth * (1.0f - p));
    if (frame.mLearnFrame)
    {
        DeclarativeUI::GLDrawing::SetGLColour(juce::Colour(kLearnFrameColour));
        glLineWidth(4.0f);
        glBegin(GL_LINE_LOOP);
        glVertex2f(0.0f, 0.0f);
        glVertex2f(0.0f, h);
        glVertex2f(w, h);
        glVertex2f(w, 0.0f);
        glEnd();
    }
}
} // namespace Brevoni::JuceBrevoniLib
