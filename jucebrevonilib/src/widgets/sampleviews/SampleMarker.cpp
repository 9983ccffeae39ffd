#include "widgets/sampleviews/SampleMarker.h"

#include "look/AColour.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/painting/OpenGLPicture.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/description/UIBuilderUtils.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
const juce::Colour kSampleColour(0xff00ffe6);
const juce::Colour kLoopColour(0xff6551d0);
const juce::Colour kShadeColour(0x33d3d3d3);
const juce::Colour kTuneColour(0x66ffffff);
const juce::Colour kFeedbackColour(0xccffffff);
constexpr juce::uint8 kInactiveLoopAlpha = 0x66;

void SetColour(juce::Colour inColour)
{
    juce::gl::glColor4f(inColour.getFloatRed(), inColour.getFloatGreen(), inColour.getFloatBlue(),
                        inColour.getFloatAlpha());
}

float Dot(juce::Point<float> inA, juce::Point<float> inB)
{
    return inA.x * inB.x + inA.y * inB.y;
}

bool IsInside(const SampleMarker::Triangle& inTriangle, juce::Point<float> inPoint)
{
    const juce::Point<float> a = inTriangle[2] - inTriangle[0];
    const juce::Point<float> b = inTriangle[1] - inTriangle[0];
    const juce::Point<float> q = inPoint - inTriangle[0];
    const float aa = Dot(a, a);
    const float ab = Dot(a, b);
    const float bb = Dot(b, b);
    const float denominator = aa * bb - ab * ab;
    if (denominator == 0.0f)
        return false;
    const float u = (bb * Dot(a, q) - ab * Dot(b, q)) / denominator;
    const float v = (aa * Dot(b, q) - ab * Dot(a, q)) / denominator;
    return u >= 0.0f && v >= 0.0f && u + v <= 1.0f;
}

// The names the element gives its parameters, one per id.
std::vector<std::string> GivenNames(const DeclarativeUI::ParametersAttributes& inRecord)
{
    if (inRecord.mIds.empty())
        return {inRecord.mName};
    return inRecord.mNames;
}
} // namespace

const std::array<const char*, SampleMarker::kParamRoleCount> SampleMarker::kRoleNames{
    "Sample Start", "Sample End", "Loop Active", "Loop Start", "Loop End", "Tune Position", "Feedback"};

DeclarativeUI::SmartComponent* SampleMarker::Create(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const std::string& title = ioCreation.mTitle;
    const DeclarativeUI::ParametersAttributes record
        = DeclarativeUI::GetParametersAttributes(ioCreation.mElement, title, context);
    const ParamIds ids = DeclarativeUI::ListedParamIds(record);
    if (ids.empty())
        BREVONI_THROW("Missing parameters for component '" + title + "' ");
    const std::vector<std::string> names = GivenNames(record);
    std::array<std::int32_t, kParamRoleCount> roleIndices;
    roleIndices.fill(-1);
    for (std::size_t index = 0; index < ids.size(); ++index)
    {
        const std::string name = index < names.size() ? names[index] : std::string();
        const auto found = std::find(kRoleNames.begin(), kRoleNames.end(), name);
        if (found == kRoleNames.end())
            BREVONI_THROW("Unknown parameter for component '" + title + "' ");
        roleIndices[std::size_t(found - kRoleNames.begin())] = std::int32_t(index);
    }
    auto marker = std::make_unique<SampleMarker>(title, &ioCreation.mBuilder, ids, roleIndices);
    const XMLNode& element = ioCreation.mElement;
    marker->SetMinLoopLength(int(GetDoubleAttribute("min-loop-w", &element, nullptr, 0.0, context, DBL_MAX)));
    marker->SetMarkerHeightRatio(
        float(GetDoubleAttribute("marker-height-ratio", &element, nullptr, 0.15, context, DBL_MAX)));
    const XMLNode* style = GetPredefinedStyleNode(element.first_attribute("predefined-style"),
                                                  context.mPredefinedStyles, context.mStringConstants);
    const XMLAttribute* sample = GetAttributeNode("sample-marker-color", &element, style);
    const XMLAttribute* loop = GetAttributeNode("loop-marker-color", &element, style);
    marker->SetMarkerColours(sample != nullptr ? GetColourFromAttribute(sample, context) : kSampleColour,
                             loop != nullptr ? GetColourFromAttribute(loop, context) : kLoopColour);
    return marker.release();
}

void SampleMarker::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("samplemarker", Create);
}

SampleMarker::SampleMarker(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                           const ParamIds& inParamIds, const std::array<std::int32_t, kParamRoleCount>& inRoleIndices)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamIds, this), mRoleIndices(inRoleIndices)
{
    mOpenGLRendered = true;
    DeclarativeUI::OpenGLPicture::Install(*this);
    SetMarkerColours(kSampleColour, kLoopColour);
    RegisterSlots();
}

void SampleMarker::RegisterSlots()
{
    RegisterSlot<void(double, double)>("NewZoom", [this](double inWidth, double inStart) { NewZoom(inWidth, inStart); });
    RegisterSlot<void(int, float)>("MarkerChanged", [this](int inParamId, float inValue) {
        SetMarkerFromParameter(std::uint32_t(inParamId), inValue, false);
        repaint();
    });
    RegisterSlot<void()>("TrimStartHover", [this] { SetHovered(kSampleStart); });
    RegisterSlot<void()>("TrimEndHover", [this] { SetHovered(kSampleEnd); });
    RegisterSlot<void()>("LoopStartHover", [this] { SetHovered(kLoopStart); });
    RegisterSlot<void()>("LoopEndHover", [this] { SetHovered(kLoopEnd); });
    RegisterSlot<void()>("NoHover", [this] { SetHovered(kNoMarker); });
    RegisterSlot<void(int)>("LockUpdate", [this](int inLock) { mUpdateLock = inLock != 0; });
    RegisterSlot<void(int)>("SampleLength", [this](int inFrames) { SetSampleLength(inFrames); });
}

void SampleMarker::SetMarkerColours(juce::Colour inSample, juce::Colour inLoop)
{
    mMarkerColours = {inSample, inSample, inLoop, inLoop};
}

// ---- Positions ----

SampleMarker::MarkerEntry& SampleMarker::Entry(int inRole)
{
    return *std::find_if(mMarkers.begin(), mMarkers.end(),
                         [inRole](const MarkerEntry& inEntry) { return inEntry.mRole == inRole; });
}

float SampleMarker::GetPosition(int inRole) const
{
    return std::find_if(mMarkers.begin(), mMarkers.end(),
                        [inRole](const MarkerEntry& inEntry) { return inEntry.mRole == inRole; })
        ->mPosition;
}

float SampleMarker::ToScreen(float inPosition) const
{
    return (inPosition - mZoomStart) / mZoomWidth * float(getWidth());
}

// A width that is not a positive number would put every marker at infinity.
void SampleMarker::NewZoom(double inWidth, double inStart)
{
    if (!std::isfinite(inWidth) || !std::isfinite(inStart) || inWidth <= 0.0)
        return;
    mZoomWidth = float(inWidth);
    mZoomStart = float(std::clamp(inStart, 0.0, 1.0));
    UpdateAllShapes();
    repaint();
}

void SampleMarker::SetSampleLength(int inFrames)
{
    mMinLoopFraction = float(mMinLoopLength) / float(std::max(inFrames, 1));
}

void SampleMarker::SetHovered(int inRole)
{
    mHoveredMarker = inRole;
    repaint();
}

void SampleMarker::UpdateMarkerShape(int inRole)
{
    std::vector<Triangle>& shape = mMarkerShapes[std::size_t(inRole)];
    shape.clear();
    const float x = ToScreen(Entry(inRole).mPosition);
    const float height = float(getHeight());
    const float ratio = mMarkerHeightRatio;
    const float size = ratio * height;
    switch (inRole)
    {
    case kSampleStart:
        shape.push_back({{{x, size}, {x + size, size / 2.0f}, {x, 0.0f}}});
        break;
    case kSampleEnd:
        shape.push_back({{{x, size}, {x - size, size / 2.0f}, {x, 0.0f}}});
        break;
    case kLoopStart:
        shape.push_back({{{x, (1.0f - ratio) * height}, {x, height}, {x + size, height}}});
        break;
    default:
        shape.push_back({{{x, (1.0f - ratio) * height}, {x, height}, {x - size, height}}});
        break;
    }
}

void SampleMarker::UpdateAllShapes()
{
    for (int role = kSampleStart; role <= kLoopEnd; ++role)
        UpdateMarkerShape(role);
}

void SampleMarker::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    UpdateAllShapes();
    repaint();
}

void SampleMarker::MoveMarker(int inRole, float inPosition)
{
    Entry(inRole).mPosition = inPosition;
    UpdateMarkerShape(inRole);
}

int SampleMarker::ParamRoleOfMarker(int inRole) const
{
    static constexpr std::array<int, 4> kParamRoles{kSampleStartParam, kSampleEndParam, kLoopStartParam,
                                                    kLoopEndParam};
    return kParamRoles[std::size_t(inRole)];
}

std::uint32_t SampleMarker::ParamIdOfRole(int inParamRole) const
{
    const std::int32_t index = mRoleIndices[std::size_t(inParamRole)];
    return index < 0 ? DeclarativeUI::kNoParamId : GetParamIdFromIdx(index);
}

int SampleMarker::MarkerRoleOfParam(std::uint32_t inParamId) const
{
    for (int role = kSampleStart; role <= kLoopEnd; ++role)
        if (const std::uint32_t id = ParamIdOfRole(ParamRoleOfMarker(role)); id != DeclarativeUI::kNoParamId
                                                                               && id == inParamId)
            return role;
    return kNoMarker;
}

// A marker without a parameter still moves; it only writes nothing.
void SampleMarker::WriteMarker(int inRole, float inValue)
{
    const std::uint32_t id = ParamIdOfRole(ParamRoleOfMarker(inRole));
    if (id != DeclarativeUI::kNoParamId)
        SetNormalizedValue(id, inValue, false);
}

void SampleMarker::RaiseMarkerTo(int inRole, float inValue)
{
    if (Entry(inRole).mPosition >= inValue)
        return;
    WriteMarker(inRole, inValue);
    MoveMarker(inRole, inValue);
}

void SampleMarker::LowerMarkerTo(int inRole, float inValue)
{
    if (Entry(inRole).mPosition <= inValue)
        return;
    WriteMarker(inRole, inValue);
    MoveMarker(inRole, inValue);
}

// ---- The mouse ----

int SampleMarker::FindHoveredTriangle(juce::Point<float> inPointer) const
{
    for (int role = kSampleStart; role <= kLoopEnd; ++role)
        for (const Triangle& triangle : mMarkerShapes[std::size_t(role)])
            if (IsInside(triangle, inPointer))
                return role;
    return kNoMarker;
}

// Coinciding markers keep their order, so the first of them in the array wins.
int SampleMarker::FindNearestMarker(float inPointerX)
{
    if (getWidth() <= 0)
        return kNoMarker;
    const float pointer = inPointerX / float(getWidth());
    const auto distance = [this, pointer](const MarkerEntry& inEntry) {
        return std::abs((inEntry.mPosition - mZoomStart) / mZoomWidth - pointer);
    };
    std::stable_sort(mMarkers.begin(), mMarkers.end(), [&distance](const MarkerEntry& inA, const MarkerEntry& inB) {
        return distance(inA) < distance(inB);
    });
    return distance(mMarkers.front()) < mMarkerHeightRatio * 0.5f ? mMarkers.front().mRole : int(kNoMarker);
}

void SampleMarker::mouseMove(const juce::MouseEvent& inEvent)
{
    int role = FindHoveredTriangle(inEvent.position);
    if (role == kNoMarker)
        role = FindNearestMarker(inEvent.position.x);
    setMouseCursor(role == kNoMarker ? juce::MouseCursor::NormalCursor : juce::MouseCursor::LeftRightResizeCursor);
    SetHovered(role);
}

void SampleMarker::mouseExit(const juce::MouseEvent& /*inEvent*/)
{
    setMouseCursor(juce::MouseCursor::NormalCursor);
    SetHovered(kNoMarker);
}

// Pushes the markers the dragged one must not cross, and answers where it goes.
float SampleMarker::DraggedPosition(int inRole, float inPointer)
{
    const float start = GetPosition(kSampleStart);
    const float end = GetPosition(kSampleEnd);
    const float minLoop = mMinLoopFraction;
    switch (inRole)
    {
    case kSampleStart:
    {
        const float position = std::max(0.0f, std::min(inPointer, std::min(end, 1.0f)));
        RaiseMarkerTo(kLoopStart, position);
        RaiseMarkerTo(kLoopEnd, position);
        return position;
    }
    case kSampleEnd:
    {
        const float lowest = std::max(start, 0.0f);
        const float position = inPointer < lowest ? lowest : std::min(inPointer, 1.0f);
        LowerMarkerTo(kLoopStart, position);
        LowerMarkerTo(kLoopEnd, position);
        return position;
    }
    case kLoopStart:
        return std::min(std::max(GetPosition(kLoopEnd) - minLoop, 0.0f), std::max(inPointer, start));
    default:
        return std::max(std::min(GetPosition(kLoopStart) + minLoop, 1.0f), std::min(inPointer, end));
    }
}

void SampleMarker::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (mHoveredMarker == kNoMarker || getWidth() <= 0)
        return;
    const float pointer
        = std::clamp(inEvent.position.x / float(getWidth()) * mZoomWidth + mZoomStart, 0.0f, 1.0f);
    const int role = mHoveredMarker;
    const float position = DraggedPosition(role, pointer);
    MoveMarker(role, position);
    WriteMarker(role, position);
    repaint();
}

void SampleMarker::mouseDoubleClick(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDoubleClick(inEvent);
    if (mHoveredMarker == kNoMarker)
        return;
    const std::uint32_t id = ParamIdOfRole(ParamRoleOfMarker(mHoveredMarker));
    if (id != DeclarativeUI::kNoParamId)
        SetMarkerFromParameter(id, GetNormalizedValue(id), true);
}

// ---- Parameters ----

// Pushes the markers the value must not cross, and answers where the marker goes.
float SampleMarker::ConstrainedValue(int inRole, float inValue)
{
    const float start = GetPosition(kSampleStart);
    const float end = GetPosition(kSampleEnd);
    const float minLoop = mMinLoopFraction;
    switch (inRole)
    {
    case kSampleStart:
    {
        const float position = std::min(std::max(inValue, 0.0f), end);
        RaiseMarkerTo(kLoopStart, position);
        RaiseMarkerTo(kLoopEnd, position);
        return position;
    }
    case kSampleEnd:
    {
        const float position = inValue < start ? start : std::min(inValue, 1.0f);
        LowerMarkerTo(kLoopEnd, position);
        LowerMarkerTo(kLoopStart, position);
        return position;
    }
    case kLoopStart:
        return std::max(std::min(inValue, GetPosition(kLoopEnd) - minLoop), start);
    default:
        return std::min(std::max(inValue, GetPosition(kLoopStart) + minLoop), end);
    }
}

void SampleMarker::SetMarkerFromParameter(std::uint32_t inParamId, float inValue, bool inForce)
{
    const int role = MarkerRoleOfParam(inParamId);
    if (role == kNoMarker)
        return;
    const float position = ConstrainedValue(role, inValue);
    MoveMarker(role, position);
    if (inForce || position != inValue)
        WriteMarker(role, position);
    repaint();
}

// The first value that arrives is judged against the other markers' stored values, not
// their initial places: otherwise a panel that opens on a stored sample start would
// push the loop start from its initial 0 up to it and write that over the stored one.
void SampleMarker::ReadMarkersFromParameters()
{
    mMarkersRead = true;
    for (int role = kSampleStart; role <= kLoopEnd; ++role)
        if (const std::uint32_t id = ParamIdOfRole(ParamRoleOfMarker(role)); id != DeclarativeUI::kNoParamId)
            MoveMarker(role, GetNormalizedValue(id));
}

void SampleMarker::ParamChanged(std::uint32_t inId)
{
    const float value = GetNormalizedValue(inId);
    if (inId == ParamIdOfRole(kLoopActiveParam))
        mLoopActive = value > 0.0f;
    else if (inId == ParamIdOfRole(kFeedbackParam))
        mFeedbackPosition = value;
    else if (inId == ParamIdOfRole(kTuneParam))
        mTunePosition = value;
    else if (const int role = MarkerRoleOfParam(inId); role != kNoMarker)
    {
        if (!mMarkersRead)
            ReadMarkersFromParameters();
        MoveMarker(role, value);
        // The constraint writes back through the same notification: only the first applies it.
        if (mUpdateLock)
            return;
        mUpdateLock = true;
        SetMarkerFromParameter(inId, value, false);
        mUpdateLock = false;
    }
    else
        return;
    repaint();
}

// ---- Drawing ----

void SampleMarker::RenderOpenGL()
{
    using namespace juce::gl;
    const float width = float(getWidth());
    const float height = float(getHeight());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, double(width), double(height), 0.0, -double(width), 0.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    SetColour(kShadeColour);
    const float start = ToScreen(GetPosition(kSampleStart));
    const float end = ToScreen(GetPosition(kSampleEnd));
    glBegin(GL_QUADS);
    for (const auto [left, right] : {std::pair{0.0f, start}, std::pair{end, width}})
    {
        glVertex2f(left, 0.0f);
        glVertex2f(right, 0.0f);
        glVertex2f(right, height);
        glVertex2f(left, height);
    }
    glEnd();
    DrawMarkers(height);
    if (mRoleIndices[kTuneParam] >= 0)
        DrawVerticalLine(ToScreen(mTunePosition), height, kTuneColour);
    if (mFeedbackPosition != 0.0f && mFeedbackPosition != 1.0f)
        DrawVerticalLine(ToScreen(mFeedbackPosition), height, kFeedbackColour);
}

void SampleMarker::DrawMarkers(float inHeight)
{
    using namespace juce::gl;
    for (int role = kSampleStart; role <= kLoopEnd; ++role)
    {
        juce::Colour colour = mMarkerColours[std::size_t(role)];
        if (role == mHoveredMarker)
            colour = colour.interpolatedWith(juce::Colours::white, 0.5f);
        if ((role == kLoopStart || role == kLoopEnd) && !mLoopActive)
            colour = colour.withAlpha(kInactiveLoopAlpha);
        DrawVerticalLine(ToScreen(GetPosition(role)), inHeight, colour);
        glBegin(GL_TRIANGLES);
        for (const Triangle& triangle : mMarkerShapes[std::size_t(role)])
            for (const juce::Point<float>& corner : triangle)
                glVertex2f(corner.x, corner.y);
        glEnd();
    }
}

void SampleMarker::DrawVerticalLine(float inX, float inHeight, juce::Colour inColour)
{
    using namespace juce::gl;
    SetColour(inColour);
    glBegin(GL_LINES);
    glVertex2f(inX, 0.0f);
    glVertex2f(inX, inHeight);
    glEnd();
}
} // namespace Brevoni::JuceBrevoniLib
