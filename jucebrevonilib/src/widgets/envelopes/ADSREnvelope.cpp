#include "widgets/envelopes/ADSREnvelope.h"

#include "look/AColour.h"
#include "look/ALookAndFeel.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <memory>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kPropertyNames[ADSREnvelope::kNbProperties]
    = {"attack",    "decay",     "sustain", "release",     "delay",        "att_curve",
       "dec_curve", "rel_curve", "peak",    "initialPeak", "releaseLevel", "feedback_current_phase",
       "feedback_phase_position", "edited_point"};
// Point sizes follow the height: this many pixels at the height the editor was built with.
constexpr float kPointScale = 64.0f;
constexpr float kOutlineThickness = 4.0f;
constexpr float kGlowWidth = 32.0f;
constexpr float kMarkerDiameter = 25.6f;

bool IsLevel(int inProperty)
{
    return inProperty == ADSREnvelope::kSustain || inProperty == ADSREnvelope::kPeak
           || inProperty == ADSREnvelope::kInitialPeak || inProperty == ADSREnvelope::kReleaseLevel;
}

bool IsTime(int inProperty)
{
    return inProperty == ADSREnvelope::kAttack || inProperty == ADSREnvelope::kDecay
           || inProperty == ADSREnvelope::kRelease || inProperty == ADSREnvelope::kDelay;
}

bool IsCurve(int inProperty)
{
    return inProperty == ADSREnvelope::kAttackCurve || inProperty == ADSREnvelope::kDecayCurve
           || inProperty == ADSREnvelope::kReleaseCurve;
}

int ToPixel(float inValue)
{
    return static_cast<int>(std::clamp(inValue, float(INT_MIN / 2), float(INT_MAX / 2)));
}
} // namespace

// ---- Creation ----

ADSREnvelopeAttributes ADSREnvelope::ReadAttributes(const XMLNode& inElement, const UIBuildContext& inContext)
{
    const XMLNode* style = GetPredefinedStyleNode(inElement.first_attribute("predefined-style"),
                                                  inContext.mPredefinedStyles, inContext.mStringConstants);
    ADSREnvelopeAttributes read;
    read.mIndex = GetIntAttribute("index", &inElement, style, -1, inContext, INT_MAX);
    const std::string sustainStyle
        = GetStringAttributeOrDefault("sustain-style", &inElement, style, "none", inContext.mStringConstants);
    read.mSustainStyle = sustainStyle == "img" ? 1 : (sustainStyle == "line" ? 2 : 0);
    if (read.mSustainStyle == 2)
        read.mSustainSize
            = float(GetDoubleAttribute("sustain-size", &inElement, style, read.mSustainSize, inContext, DBL_MAX));
    const auto flag = [&](const char* inKey, bool inDefault) {
        return GetBoolAttributeOrDefault(inKey, &inElement, style, inDefault, inContext);
    };
    read.mUsingRates = flag("using-rates", read.mUsingRates);
    read.mLinearTime = flag("linear-time", read.mLinearTime);
    read.mShiftDragEnabled = flag("shift-drag-enable", read.mShiftDragEnabled);
    read.mDrawGlow = flag("draw-glow", read.mDrawGlow);
    read.mPrettyAlpha = flag("pretty-alpha", read.mPrettyAlpha);
    read.mDefaultColour
        = GetColourAttributeOrDefault("default-color", &inElement, style, read.mDefaultColour, inContext);
    read.mHighlightColour = GetColourAttributeOrDefault("hl-color", &inElement, style, read.mHighlightColour, inContext);
    read.mFakeCurve = float(
        GetDoubleAttribute("fake-decay-release-curve", &inElement, style, read.mFakeCurve, inContext, DBL_MAX));
    return read;
}

DeclarativeUI::SmartComponent* ADSREnvelope::Create(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle, context);
    ioCreation.mBuildChildren = false;
    const ADSREnvelopeAttributes attributes = ReadAttributes(ioCreation.mElement, context);
    auto editor = std::make_unique<ADSREnvelope>(ioCreation.mTitle, &ioCreation.mBuilder, parameters.mIds,
                                                 parameters.mNames, attributes);
    editor->ReadPointStyle(ioCreation.mElement, context);
    return editor.release();
}

ADSREnvelope::ADSREnvelope(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                           const ParamIds& inIds, const std::vector<std::string>& inNames,
                           const ADSREnvelopeAttributes& inAttributes)
    : SmartComponent(inName), IViewControlled(inGenerator, inIds, this),
      mDefaultColour(inAttributes.mDefaultColour), mHighlightColour(inAttributes.mHighlightColour),
      mDrawGlow(inAttributes.mDrawGlow), mPrettyAlpha(inAttributes.mPrettyAlpha), mFakeCurve(inAttributes.mFakeCurve),
      mIndex(inAttributes.mIndex), mUsingRates(inAttributes.mUsingRates), mLinearTime(inAttributes.mLinearTime),
      mSustainStyle(inAttributes.mSustainStyle), mSustainSize(inAttributes.mSustainSize),
      mShiftDragEnabled(inAttributes.mShiftDragEnabled)
{
    MatchProperties(inIds, inNames);
    RegisterSlot<void(int, int)>("adsrenvelope_status", [this](int inEnvelope, int inStatus) {
        if (inEnvelope + 1 == mIndex)
            SetStatus(inStatus);
    });
    RegisterSignal("SendLastPtPosition", &mSendLastPtPosition);
    RegisterSlot<void()>("LastPtPositionAsked", [this] { SendLastPosition(); });
    mHasDelay = IsBound(kDelay);
    mValues.fill(FLT_MAX);
    for (int index = 0; index < kNbPoints; ++index)
    {
        auto* point = new DraggablePoint("Point " + std::to_string(index), this, index, {0, 0});
        addChildComponent(point, -1);
        AddChild(point);
        mPoints[static_cast<std::size_t>(index)] = point;
    }
    for (int index = 2; index < kNbPoints; ++index)
        Point(index).setVisible(true);
    Point(1).setVisible(mHasDelay || IsBound(kInitialPeak));
    Point(0).setVisible(false);
    Point(0).setEnabled(false);
}

ADSREnvelope::~ADSREnvelope()
{
    mGestures.CloseAll();
}

void ADSREnvelope::MatchProperties(const ParamIds& inIds, const std::vector<std::string>& inNames)
{
    mEntryOf.fill(-1);
    // Entries without a title have no name: only as many entries as names are matched.
    const std::size_t count = std::min(inIds.size(), inNames.size());
    for (std::size_t entry = 0; entry < count; ++entry)
    {
        if (GetController(entry) == nullptr)
            continue;
        for (int property = 0; property < kNbProperties; ++property)
            if (inNames[entry].find(kPropertyNames[property]) != std::string::npos)
            {
                mEntryOf[static_cast<std::size_t>(property)] = static_cast<int>(entry);
                break;
            }
    }
    if (!IsBound(kAttack) || !IsBound(kDecay) || !IsBound(kSustain) || !IsBound(kRelease))
        BREVONI_THROW("ADSR Envelope : unable to find mandatory parameter(s) : attack, decay, sustain, release");
}

// ---- Status ----

void ADSREnvelope::SetStatus(int inStatus)
{
    // A status change in the middle of a drag hides the dragged point: its gestures end here.
    if (inStatus != 3)
        mGestures.CloseAll();
    mStatus = inStatus;
    if (mStatus == 0)
        toBack();
    else
        toFront(false);
    if (mStatus == 3)
        SendLastPosition();
    for (DraggablePoint* point : mPoints)
    {
        point->setVisible(mStatus == 3);
        point->setEnabled(mStatus == 3);
    }
    Point(0).setVisible(false);
    if (!mHasDelay)
        Point(1).setVisible(false);
    repaint();
}

float ADSREnvelope::LastPointFraction() const
{
    const juce::Component* parent = getParentComponent();
    const DraggablePoint& last = Point(4);
    if (parent == nullptr || parent->getWidth() <= 0 || last.getX() <= 0)
        return 0.0f;
    return float(last.getX() + last.getWidth()) / float(parent->getWidth());
}

void ADSREnvelope::SendLastPosition()
{
    if ((mStatus != 2 && mStatus != 3) || !isVisible())
        return;
    // An envelope not yet laid out still asks for a view that shows something.
    const float fraction = Point(4).getX() > 0 ? LastPointFraction() : 0.3f;
    mSendLastPtPosition(double(fraction));
}

float ADSREnvelope::GetLastPointPosition()
{
    return (mStatus == 2 || mStatus == 3) && isVisible() ? LastPointFraction() : 0.0f;
}

DraggablePoint* ADSREnvelope::GetPoint(int inIndex)
{
    return inIndex >= 1 && inIndex < kNbPoints ? mPoints[static_cast<std::size_t>(inIndex)] : nullptr;
}

bool ADSREnvelope::hitTest(int inX, int inY)
{
    if (mStatus != 3)
        return false;
    return std::any_of(mPoints.begin(), mPoints.end(),
                       [inX, inY](const DraggablePoint* inPoint) { return inPoint->getBounds().contains(inX, inY); });
}

// ---- Model ----

DeclarativeUI::IParameterController* ADSREnvelope::ControllerOf(int inProperty)
{
    const int entry = mEntryOf[static_cast<std::size_t>(inProperty)];
    return entry >= 0 ? GetController(static_cast<std::size_t>(entry)) : nullptr;
}

float ADSREnvelope::Stored(int inProperty) const
{
    const float value = mValues[static_cast<std::size_t>(inProperty)];
    return value == FLT_MAX ? 0.0f : value;
}

float ADSREnvelope::UnboundValue(int inProperty) const
{
    // Without a peak parameter the attack rises to the top.
    return inProperty == kPeak ? LevelSpan() : 0.0f;
}

float ADSREnvelope::Inset() const
{
    return float(Point(0).getHeight()) / 2.0f;
}

float ADSREnvelope::SegmentLength(float inNormalized, const MappingTools::Mapping& inMapping) const
{
    const float top = inMapping.NormalizedToPlain(1.0f);
    float time = inNormalized;
    if (mLinearTime)
        time = mUsingRates ? top - inMapping.NormalizedToPlain(inNormalized) : inMapping.NormalizedToPlain(inNormalized);
    else if (mUsingRates)
        time = 1.0f - inNormalized;
    const float longest = mLinearTime ? top : 1.0f;
    if (longest == 0.0f)
        return 0.0f;
    return time / longest * SegmentsPerWidth() * (InnerWidth() - mSustainWidth);
}

bool ADSREnvelope::UpdatePropertyValue(int inProperty)
{
    DeclarativeUI::IParameterController* controller
        = inProperty >= 0 && inProperty < kNbProperties ? ControllerOf(inProperty) : nullptr;
    if (controller == nullptr)
        return false;
    const float normalized = controller->GetNormalizedValue();
    float value = 0.0f;
    if (IsLevel(inProperty))
        value = normalized * LevelSpan();
    else if (IsTime(inProperty))
        value = SegmentLength(normalized, controller->GetMapping());
    else if (IsCurve(inProperty))
        value = controller->GetMapping().NormalizedToPlain(normalized);
    else if (inProperty == kCurrentPhase)
    {
        // Stages are numbered as with a delay: 1 delay, 2 attack, 3 decay, 4 sustain, 5 release.
        const int stage = controller->GetDiscreteIndex();
        value = float(stage) + (stage != 0 && !mHasDelay ? 1.0f : 0.0f);
    }
    else if (inProperty == kPhasePosition)
        value = normalized;
    float& stored = mValues[static_cast<std::size_t>(inProperty)];
    const bool changed = stored != value;
    stored = value;
    return changed;
}

int ADSREnvelope::CentreX(int inPoint) const
{
    return Point(inPoint).GetCentre().x;
}

void ADSREnvelope::PlacePoints(int inProperty, bool inOnlyThis)
{
    // Level 0 lies half a handle above the bottom.
    const float height = float(getHeight()) - Inset();
    switch (inProperty)
    {
        case kSustain:
            Point(3).SetY(ToPixel(height - Stored(kSustain)));
            break;
        case kPeak:
            Point(2).SetY(ToPixel(height - Stored(kPeak)));
            break;
        case kInitialPeak:
            Point(1).SetY(ToPixel(height - Stored(kInitialPeak)));
            break;
        case kReleaseLevel:
            Point(0).SetY(ToPixel(height - Stored(kReleaseLevel)));
            Point(4).SetY(ToPixel(height - Stored(kReleaseLevel)));
            break;
        case kDelay:
            Point(1).SetX(ToPixel(Inset() + Stored(kDelay)));
            if (inOnlyThis)
                break;
            [[fallthrough]];
        case kAttack:
            Point(2).SetX(ToPixel(float(CentreX(1)) + Stored(kAttack)));
            if (inOnlyThis)
                break;
            [[fallthrough]];
        case kDecay:
            Point(3).SetX(ToPixel(float(CentreX(2)) + Stored(kDecay)));
            if (inOnlyThis)
                break;
            [[fallthrough]];
        case kRelease:
            Point(4).SetX(ToPixel(float(CentreX(3)) + mSustainWidth + Stored(kRelease)));
            break;
        default:
            break;
    }
    repaint();
}

void ADSREnvelope::ParamChanged(std::uint32_t inId)
{
    if (inId == DeclarativeUI::kNoParamId)
        return;
    for (int property = 0; property < kNbProperties; ++property)
    {
        DeclarativeUI::IParameterController* controller = ControllerOf(property);
        if (controller != nullptr && controller->GetParamId() == inId)
        {
            if (UpdatePropertyValue(property))
                PlacePoints(property, false);
            return;
        }
    }
}

// ---- Layout ----

void ADSREnvelope::UpdateAfterChildrenLoading()
{
    for (DraggablePoint* point : mPoints)
        point->ApplyStyle(mPointStyle);
    if (mSustainStyle == 1)
        Point(3).SetDisplayImage(true);
    mReferenceHeight = std::max(1, getHeight());
    SetStatus(3);
    UpdateChildrenBounds();
}

void ADSREnvelope::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    mSustainWidth = float(getWidth()) * mSustainSize * SegmentsPerWidth();
    // Every size is placed anew, taller than built too: the host may size the editor
    // up from the size it was built at, and the outline follows the points.
    const int side = static_cast<int>(float(getHeight()) / float(mReferenceHeight) * kPointScale);
    for (DraggablePoint* point : mPoints)
        point->setBounds(point->getX(), point->getY(), side, side);
    for (int property = 0; property < kNbProperties; ++property)
    {
        if (!UpdatePropertyValue(property) && !IsBound(static_cast<Property>(property)))
            mValues[static_cast<std::size_t>(property)] = UnboundValue(property);
        PlacePoints(property, false);
    }
    Point(0).SetX(ToPixel(Inset()));
    repaint();
}

// ---- Dragging ----

// A listener may stop listening from its callback: the set is walked as it was.
template <typename Callback>
void ADSREnvelope::TellListeners(Callback&& inCallback)
{
    const std::set<DeclarativeUI::ISmartComponentListener*> listeners = mListeners;
    for (DeclarativeUI::ISmartComponentListener* listener : listeners)
        inCallback(*listener);
}


int ADSREnvelope::ConstrainX(int inX, int inPoint, bool inShiftDrag) const
{
    const int left = ToPixel(Inset());
    const int width = getWidth() - left;
    const int upper = inShiftDrag && inPoint < 4 ? CentreX(inPoint + 1) : width;
    int x = std::min(std::max(inX, CentreX(inPoint - 1)), upper);
    if (!inShiftDrag)
        return x;
    const int longest = static_cast<int>((InnerWidth() - mSustainWidth) * SegmentsPerWidth());
    const int plateau = static_cast<int>(mSustainWidth);
    int low = left;
    int high = width;
    switch (inPoint)
    {
        case 1:
            low = CentreX(2) - longest;
            high = left + longest;
            break;
        case 2:
            low = CentreX(3) - longest;
            high = CentreX(1) + longest;
            break;
        case 3:
            low = CentreX(4) - plateau - longest;
            high = CentreX(2) + longest;
            break;
        default:
            low = CentreX(3) + plateau;
            high = CentreX(3) + plateau + longest;
            break;
    }
    low = std::clamp(low, left, width);
    high = std::clamp(high, left, width);
    return std::min(std::max(x, low), high);
}

// A fraction of the longest segment as the parameter's normalised value.
float ADSREnvelope::ToParameterTime(float inFraction, int inProperty)
{
    float value = mUsingRates ? 1.0f - inFraction : inFraction;
    DeclarativeUI::IParameterController* controller = ControllerOf(inProperty);
    if (mLinearTime && controller != nullptr)
    {
        const MappingTools::Mapping& mapping = controller->GetMapping();
        value = mapping.PlainToNormalized(mapping.NormalizedToPlain(1.0f) * value);
    }
    return value;
}

void ADSREnvelope::Write(int inProperty, float inValue, bool inNotify)
{
    DeclarativeUI::IParameterController* controller = ControllerOf(inProperty);
    if (controller == nullptr)
        return;
    mGestures.Open(*controller);
    controller->SetNormalizedValue(inValue, inNotify);
    if (auto* signal = GetValueChangedWithIdSignal())
        (*signal)(static_cast<int>(controller->GetParamId()), inValue);
}

void ADSREnvelope::OnPointMouseDown(DraggablePoint* /*inPoint*/, int inIndex, juce::Point<int> /*inCentre*/,
                                    const juce::MouseEvent& /*inEvent*/)
{
    if (inIndex <= 0 || inIndex >= kNbPoints)
        return;
    if (DeclarativeUI::IParameterController* edited = ControllerOf(kEditedPoint))
    {
        edited->SetNormalizedValue(float(inIndex - 1) / 3.0f, false);
        if (auto* signal = GetDiscreteValueChangedSignal())
            (*signal)(inIndex - 1);
    }
    mMouseDownX = CentreX(inIndex - 1);
}

void ADSREnvelope::OnPointDragged(DraggablePoint* /*inPoint*/, int inIndex, juce::Point<int> inCentre,
                                  const juce::MouseEvent& inEvent)
{
    if (inIndex <= 0 || inIndex >= kNbPoints)
        return;
    static constexpr int kOwnTime[] = {-1, kDelay, kAttack, kDecay, kRelease};
    static constexpr int kPartnerTime[] = {-1, kAttack, kDecay, kRelease, -1};
    static constexpr int kLevel[] = {-1, kInitialPeak, kPeak, kSustain, kReleaseLevel};
    const bool shiftDrag = mShiftDragEnabled && inEvent.mods.isShiftDown();
    const float width = InnerWidth();
    const int x = ConstrainX(inCentre.x, inIndex, shiftDrag);

    // The release end sits beyond the sustain plateau, whichever way the plateau is
    // drawn: the release time is what lies past it.
    const float longest = (width - mSustainWidth) * SegmentsPerWidth();
    const float ownPlateau = inIndex == 4 ? mSustainWidth : 0.0f;
    const float partnerPlateau = inIndex == 3 ? mSustainWidth : 0.0f;
    const float next = inIndex == 4 ? float(getWidth()) - Inset() : float(CentreX(inIndex + 1));
    const auto fraction = [longest](float inLength) {
        return longest > 0.0f ? std::clamp(inLength / longest, 0.0f, 1.0f) : 0.0f;
    };
    const float own = fraction(float(x - mMouseDownX) - ownPlateau);
    const float partner = fraction(next - float(x) - partnerPlateau);

    SetDraggedPoint(CentreX(inIndex - 1) + static_cast<int>(width * 0.25f * own), inIndex, inEvent);

    const float bottom = float(getHeight()) - Inset();
    const float level = LevelSpan() > 0.0f ? std::clamp((bottom - float(inCentre.y)) / LevelSpan(), 0.0f, 1.0f) : 0.0f;
    const int ownTime = kOwnTime[inIndex];
    const bool timed = inIndex != 1 || mHasDelay;
    if (timed && shiftDrag && kPartnerTime[inIndex] >= 0)
    {
        Write(kPartnerTime[inIndex], ToParameterTime(partner, kPartnerTime[inIndex]), false);
        UpdatePropertyValue(kPartnerTime[inIndex]);
    }
    if (timed)
    {
        Write(ownTime, ToParameterTime(own, ownTime), !shiftDrag);
        if (shiftDrag)
        {
            UpdatePropertyValue(ownTime);
            const float placed = inIndex == 1 ? Inset() + Stored(kDelay) : float(CentreX(inIndex - 1)) + Stored(ownTime)
                                                                     + ownPlateau;
            Point(inIndex).SetX(ToPixel(placed));
            repaint();
        }
    }
    Write(kLevel[inIndex], level, true);
    TellListeners([this, &inEvent](DeclarativeUI::ISmartComponentListener& ioListener) {
        ioListener.OnComponentMouseDrag(this, inEvent);
    });
}

void ADSREnvelope::OnPointMouseUp(DraggablePoint* /*inPoint*/, int inIndex, juce::Point<int> /*inCentre*/,
                                  const juce::MouseEvent& inEvent)
{
    mGestures.CloseAll();
    if (inIndex <= 0)
        return;
    TellListeners([this, &inEvent](DeclarativeUI::ISmartComponentListener& ioListener) {
        ioListener.OnComponentMouseUp(this, inEvent);
    });
}

// ---- Painting ----

float ADSREnvelope::Curvature(int inProperty) const
{
    if (IsBound(static_cast<Property>(inProperty)))
        return Stored(inProperty);
    return inProperty == kAttackCurve ? 0.0f : mFakeCurve;
}

void ADSREnvelope::AddSegment(juce::Path& ioPath, juce::Point<float> inEnd, float inCurvature) const
{
    const juce::Point<float> start = ioPath.getCurrentPosition();
    const float span = inEnd.x - start.x;
    if (inCurvature == 0.0f || span <= 0.0f)
    {
        ioPath.lineTo(inEnd);
        return;
    }
    const int steps = static_cast<int>(span);
    const float denominator = std::expm1(inCurvature);
    for (int step = 1; step <= steps; ++step)
        ioPath.lineTo(start.x + float(step),
                      start.y + (inEnd.y - start.y) * std::expm1(float(step) * inCurvature / span) / denominator);
}

juce::Path ADSREnvelope::MakeOutline() const
{
    const auto centre = [this](int inPoint) { return Point(inPoint).GetCentre().toFloat(); };
    juce::Path outline;
    outline.startNewSubPath(centre(0));
    outline.lineTo(centre(1));
    AddSegment(outline, centre(2), Curvature(kAttackCurve));
    AddSegment(outline, centre(3), Curvature(kDecayCurve));
    if (mSustainStyle == 2)
        outline.lineTo(centre(3).x + mSustainWidth, centre(3).y);
    AddSegment(outline, centre(4), Curvature(kReleaseCurve));
    return outline;
}

juce::Colour ADSREnvelope::StatusColour() const
{
    switch (mStatus)
    {
        case 1:
            return mForegroundColour.withAlpha(juce::uint8(0x4C));
        case 2:
            return mHighlightColour.withAlpha(juce::uint8(0x99));
        case 3:
            return mForegroundColour;
        default:
            return mDefaultColour;
    }
}

void ADSREnvelope::PaintFill(juce::Graphics& inGraphics, const juce::Path& inOutline) const
{
    // Down to level 0, where the outline starts and ends.
    juce::Path area(inOutline);
    const float height = float(getHeight());
    const float bottom = height - Inset();
    area.lineTo(Point(4).GetCentre().toFloat().x, bottom);
    area.lineTo(Point(0).GetCentre().toFloat().x, bottom);
    area.closeSubPath();
    const juce::Colour colour = mStatus == 2 ? mHighlightColour : mForegroundColour;
    if (mPrettyAlpha)
        inGraphics.setGradientFill(juce::ColourGradient(colour.withAlpha(juce::uint8(76)), 0.0f, 0.0f,
                                                        colour.withAlpha(juce::uint8(0)), 0.0f, 0.9f * height, false));
    else
        inGraphics.setColour(colour.withAlpha(juce::uint8(mStatus == 3 ? 25 : 51)));
    inGraphics.fillPath(area);
}

void ADSREnvelope::PaintMarker(juce::Graphics& inGraphics) const
{
    if (!IsBound(kCurrentPhase))
        return;
    const int stage = static_cast<int>(Stored(kCurrentPhase));
    if (stage < 1 || stage > 5)
        return;
    static constexpr int kFrom[] = {0, 0, 1, 2, 3, 3};
    static constexpr int kTo[] = {0, 1, 2, 3, 3, 4};
    static constexpr int kCurve[] = {-1, -1, kAttackCurve, kDecayCurve, kDecayCurve, kReleaseCurve};
    const juce::Point<float> from = Point(kFrom[stage]).GetCentre().toFloat();
    const juce::Point<float> to = Point(kTo[stage]).GetCentre().toFloat();
    const float position = Stored(kPhasePosition);
    const float curvature = kCurve[stage] >= 0 ? Curvature(kCurve[stage]) : 0.0f;
    const float plateau = stage == 5 && mSustainStyle == 2 ? mSustainWidth : 0.0f;
    const float x = (to.x - from.x - plateau) * position + from.x + plateau;
    const float shape = curvature != 0.0f ? std::expm1(position * curvature) / std::expm1(curvature) : position;
    const float y = from.y + (to.y - from.y) * shape;
    juce::Colour colour = mStatus == 2 ? mHighlightColour : mForegroundColour;
    if (mStatus != 3)
        colour = colour.withMultipliedAlpha(0.4f);
    const float scale = float(getHeight()) / float(mReferenceHeight);
    const float diameter = kMarkerDiameter * scale;
    inGraphics.setColour(colour);
    inGraphics.fillEllipse(x - diameter / 2.0f, y - diameter / 2.0f, diameter, diameter);
}

void ADSREnvelope::PaintComponent(juce::Graphics& inGraphics)
{
    inGraphics.fillAll(mBgColour);
    const float scale = float(getHeight()) / float(mReferenceHeight);
    const juce::Colour colour = StatusColour();
    const juce::Path outline = MakeOutline();
    if (mStatus >= 1 && mStatus <= 3)
        PaintFill(inGraphics, outline);
    if (mStatus == 3 && mDrawGlow)
        ALookAndFeel::GetInstance()->DrawPathWithGlow(inGraphics, outline, kOutlineThickness * scale,
                                                      kGlowWidth * scale, colour);
    else
    {
        inGraphics.setColour(colour);
        inGraphics.strokePath(outline, juce::PathStrokeType(kOutlineThickness * scale, juce::PathStrokeType::mitered,
                                                            juce::PathStrokeType::butt));
    }
    PaintMarker(inGraphics);
}
} // namespace Brevoni::JuceBrevoniLib
