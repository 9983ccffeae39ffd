#include "DeclarativeUI/painting/GLDrawing.h"

#include <juce_opengl/juce_opengl.h>

#include <cmath>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI::GLDrawing
{
namespace
{
constexpr unsigned kCornerSegments = 15;
constexpr float kPi = juce::MathConstants<float>::pi;

void Vertex(juce::Point<float> inPoint)
{
    juce::gl::glVertex2f(inPoint.x, inPoint.y);
}
} // namespace

void AddArcPoints(PointList& ioPoints, juce::Point<float> inCentre, float inRadius, unsigned inSegments,
                  float inStart, float inEnd)
{
    ioPoints.reserve(ioPoints.size() + inSegments + 1);
    if (!(inStart < inEnd))
        return;
    const float step = inSegments > 0 ? (inEnd - inStart) / float(inSegments) : 0.0f;
    for (unsigned i = 0; i <= inSegments; ++i)
    {
        const float angle = inStart + float(i) * step;
        ioPoints.emplace_back(inCentre.x + inRadius * std::cos(angle), inCentre.y + inRadius * std::sin(angle));
    }
}

PointList GetRoundedRectanglePoints(float inX, float inY, float inWidth, float inHeight, float inRadius)
{
    PointList points;
    const float left = inX + inRadius;
    const float right = inX + inWidth - inRadius;
    const float top = inY + inRadius;
    const float bottom = inY + inHeight - inRadius;
    AddArcPoints(points, {left, top}, inRadius, kCornerSegments, kPi, 1.5f * kPi);
    AddArcPoints(points, {right, top}, inRadius, kCornerSegments, 1.5f * kPi, 2.0f * kPi);
    AddArcPoints(points, {right, bottom}, inRadius, kCornerSegments, 0.0f, 0.5f * kPi);
    AddArcPoints(points, {left, bottom}, inRadius, kCornerSegments, 0.5f * kPi, kPi);
    points.emplace_back(inX, inY + inRadius);
    return points;
}

void SetGLColour(juce::Colour inColour)
{
    juce::gl::glColor4f(inColour.getRed() / 255.0f, inColour.getGreen() / 255.0f, inColour.getBlue() / 255.0f,
                        inColour.getAlpha() / 255.0f);
}

void DrawRing(unsigned inSegments, juce::Point<float> inCentre, float inRadius1, juce::Colour inColour1,
              float inRadius2, juce::Colour inColour2, float inStart, float inEnd)
{
    PointList first;
    PointList second;
    AddArcPoints(first, inCentre, inRadius1, inSegments, inStart, inEnd);
    AddArcPoints(second, inCentre, inRadius2, inSegments, inStart, inEnd);
    juce::gl::glBegin(juce::gl::GL_QUADS);
    for (std::size_t i = 0; i + 1 < first.size(); ++i)
    {
        SetGLColour(inColour1);
        Vertex(first[i]);
        Vertex(first[i + 1]);
        SetGLColour(inColour2);
        Vertex(second[i + 1]);
        Vertex(second[i]);
    }
    juce::gl::glEnd();
}

void DrawTextureQuad(unsigned inTextureId, juce::Rectangle<int> inArea, bool inTurn, bool inClear)
{
    using namespace juce::gl;
    const auto width = float(inArea.getWidth());
    const auto height = float(inArea.getHeight());
    glOrtho(0.0, double(width), 0.0, double(height), -1.0, 1.0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, inTextureId);
    if (inClear)
        glClear(GL_COLOR_BUFFER_BIT);
    const auto texCoord = [inTurn](float inU, float inV) {
        if (inTurn)
            glTexCoord2f(1.0f - inU, 1.0f - inV);
        else
            glTexCoord2f(inU, inV);
    };
    glBegin(GL_QUADS);
    texCoord(0.0f, 0.0f);
    glVertex2f(0.0f, 0.0f);
    texCoord(0.0f, 1.0f);
    glVertex2f(0.0f, height);
    texCoord(1.0f, 1.0f);
    glVertex2f(width, height);
    texCoord(1.0f, 0.0f);
    glVertex2f(width, 0.0f);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI::GLDrawing
