#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
// Immediate-mode drawing shared by the components that render themselves into the
// view's OpenGL context. The routines keep no state; the GL ones must run on the
// render thread with the view's context current.
namespace GLDrawing
{
using PointList = std::vector<juce::Point<float>>;

// Appends inSegments + 1 points of the arc from inStart to inEnd (radians); nothing
// when inStart is not below inEnd.
void AddArcPoints(PointList& ioPoints, juce::Point<float> inCentre, float inRadius, unsigned inSegments,
                  float inStart, float inEnd);
// The closed outline of a rounded rectangle: four arcs of 16 points from the top-left
// corner on, clockwise on a screen whose y axis points down, then the first point
// again (65 points).
PointList GetRoundedRectanglePoints(float inX, float inY, float inWidth, float inHeight, float inRadius);

void SetGLColour(juce::Colour inColour);
// One quad strip between the arcs at the two radii, blending from the first colour to
// the second across the ring.
void DrawRing(unsigned inSegments, juce::Point<float> inCentre, float inRadius1, juce::Colour inColour1,
              float inRadius2, juce::Colour inColour2, float inStart, float inEnd);
// Draws the texture over (0, 0, width, height) of inArea in an orthographic
// projection applied to the current matrix; inTurn turns the picture by half a turn.
void DrawTextureQuad(unsigned inTextureId, juce::Rectangle<int> inArea, bool inTurn, bool inClear);
} // namespace GLDrawing
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
