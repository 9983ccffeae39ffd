#include "widgets/selectors/KeyboardSelector.h"

#include "look/AColour.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/XMLTools.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
const std::vector<std::string> kRoleNames{"FirstNote", "LastNote", "RootNote", "NotePressed"};
constexpr int kEdgeKeys = 6;
constexpr int kRootGrip = 5;

KeyboardSelectorAttributes ReadAttributes(const XMLNode& inElement, const std::string& inTitle,
                                          const UIBuildContext& inContext)
{
    const XMLNode* style = GetPredefinedStyleNode(inElement.first_attribute("predefined-style"),
                                                  inContext.mPredefinedStyles, inContext.mStringConstants);
    const auto required = [&](const char* inName) {
        const XMLAttribute* attribute = GetAttributeNode(inName, &inElement, style);
        if (attribute == nullptr)
            BREVONI_THROW(inTitle + ": Attribute (" + inName + ") required not defined");
        return GetColourFromAttribute(attribute, inContext);
    };
    const auto colour = [&](const char* inName, juce::Colour inDefault) {
        return GetColourAttributeOrDefault(inName, &inElement, style, inDefault, inContext);
    };
    const auto flag = [&](const char* inName, bool inDefault) {
        const XMLAttribute* attribute = GetAttributeNode(inName, &inElement, style);
        return attribute != nullptr
                   ? GetBoolAttributeWithConstants(attribute, inElement.name(), inContext.mNumericConstants)
                   : inDefault;
    };
    KeyboardSelectorAttributes read;
    read.mNbKeys = GetRequiredByteAttribute(inTitle, &inElement, style, inContext);
    read.mFirstKey = GetBoundedByteAttribute("first-key", &inElement, style, inContext, 0, 127);
    read.mBlackHeight = static_cast<float>(GetDoubleAttribute("black-height", &inElement, style, 0.5, inContext, 1.0));
    read.mBlackWidth = static_cast<float>(GetDoubleAttribute("black-width", &inElement, style, 0.7, inContext, 1.0));
    read.mBlackInset = GetBoundedByteAttribute("black-h-reduc", &inElement, style, inContext, 1, 255);
    read.mFillBlackNotes = flag("fill-black-notes", true);
    read.mBlackActiveContour = flag("black-active-contour", true);
    read.mWhiteInactive = required("white-inactive");
    read.mWhiteActive = required("white-active");
    read.mBlackInactive = required("black-inactive");
    read.mBlackActive = required("black-active");
    read.mWhitePressedActive
        = colour("white-pressed-active", read.mWhiteInactive.interpolatedWith(read.mWhiteActive, 0.7f));
    read.mWhitePressedInactive
        = colour("white-pressed-inactive", read.mWhiteInactive.interpolatedWith(read.mWhiteActive, 0.3f));
    read.mBlackPressedActive
        = colour("black-pressed-active", read.mBlackInactive.interpolatedWith(read.mBlackActive, 0.7f));
    read.mBlackPressedInactive
        = colour("black-pressed-inactive", read.mBlackInactive.interpolatedWith(read.mBlackActive, 0.3f));
    read.mRootInactive = colour("root-inactive", read.mWhiteActive);
    read.mRootActive = colour("root-active", read.mWhiteInactive);
    read.mCBorder = colour("c-border-color", read.mCBorder);
    read.mRealKeyboard = flag("is-real-kbd", false);
    read.mHideWhenAllAvailable = flag("dontDisplayIfAllRangeAvailable", read.mRealKeyboard);
    read.mMouseInteraction = flag("selector-mouse-interaction", true);
    return read;
}

float NoteValue(int inNote)
{
    return static_cast<float>(inNote) / 127.0f;
}
} // namespace

DeclarativeUI::SmartComponent* KeyboardSelector::Create(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const KeyboardSelectorAttributes attributes = ReadAttributes(ioCreation.mElement, ioCreation.mTitle, context);
    const DeclarativeUI::ParamList given(
        DeclarativeUI::GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle, context));
    auto selector = std::make_unique<KeyboardSelector>(ioCreation.mTitle, &ioCreation.mBuilder,
                                                       given.AddRoleNames(kRoleNames), attributes);
    if (selector->IsBound(kFirstNote) != selector->IsBound(kLastNote))
        BREVONI_THROW(ioCreation.mTitle
                      + ": KeyboardSelector require both FirstNote and LastNote parameters, or none of them.");
    return selector.release();
}

void KeyboardSelector::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("keyboardselector", Create);
}

bool KeyboardSelector::IsWhite(int inNote)
{
    const int pitch = ((inNote % 12) + 12) % 12;
    return pitch == 0 || pitch == 2 || pitch == 4 || pitch == 5 || pitch == 7 || pitch == 9 || pitch == 11;
}

std::uint8_t KeyboardSelector::NoteOf(float inValue)
{
    if (!std::isfinite(inValue))
        return 0;
    return static_cast<std::uint8_t>(std::clamp(std::trunc(inValue * 128.0f), 0.0f, 127.0f));
}

KeyboardSelector::KeyboardSelector(const std::string& inName,
                                   DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                   DeclarativeUI::ParamList&& inParams, const KeyboardSelectorAttributes& inAttributes)
    : SmartComponent(inName), IViewControlledWithParamList(inGenerator, this, std::move(inParams)),
      mAttributes(inAttributes)
{
    Check();
    for (int note = mAttributes.mFirstKey; note <= LastKey(); ++note)
        mWhiteCount += IsWhite(note) ? 1 : 0;
    BindKeys();
    for (const Role role : {kFirstNote, kLastNote, kRootNote})
        if (IsBound(role))
            ParamChanged(RoleIds()[role]);

    RegisterSignal("ActiveZoneDragged", &mZoneDragged);
    RegisterSignal("RootNoteDragged", &mRootDragged);
    RegisterSlot<void(int, int)>("SetActiveZone", [this](int inLow, int inHigh) { SetActiveZone(inLow, inHigh); });
    RegisterSlot<void(int)>("SetActiveNote", [this](int inNote) { SetActiveZone(inNote, inNote); });
    RegisterSlot<void(int)>("ShowActiveZone", [this](int inShown) { ShowActiveZone(inShown != 0); });
    RegisterSlot<void(const std::string&)>("SetBlackActiveColor", [this](const std::string& inText) {
        mAttributes.mBlackActive = GetColourFromHexString(inText);
        repaint();
    });
    RegisterSlot<void(const std::string&)>("SetWhiteActiveColor", [this](const std::string& inText) {
        mAttributes.mWhiteActive = GetColourFromHexString(inText);
        repaint();
    });
}

KeyboardSelector::~KeyboardSelector() = default;

void KeyboardSelector::Check() const
{
    const std::string name = getName().toStdString();
    if (mAttributes.mRealKeyboard && !IsBound(kNotePressed))
        BREVONI_THROW(name + ": Can't be real kbd if no note linked");
    if (IsBound(kNotePressed) && RoleIndices()[kNotePressed] + 1 != GetEntryCount())
        BREVONI_THROW(name + ": NotePressed must be the last parameter.");
    if (static_cast<int>(mAttributes.mFirstKey) + static_cast<int>(mAttributes.mNbKeys) > 128)
        BREVONI_THROW(name + ": keys must be in [0,127]");
    if (!IsWhite(mAttributes.mFirstKey))
        BREVONI_THROW(name + ": first key must be white");
    if (!IsWhite(LastKey()))
        BREVONI_THROW(name + ": last key must be white");
}

void KeyboardSelector::BindKeys()
{
    if (!IsBound(kNotePressed))
        return;
    ParamIds keys;
    for (std::uint32_t key = 1; key < mAttributes.mNbKeys; ++key)
        keys.push_back(RoleIds()[kNotePressed] + key);
    Init(keys);
}

bool KeyboardSelector::OnKeyboard(int inNote) const
{
    return inNote >= mAttributes.mFirstKey && inNote <= LastKey();
}

// Layout --------------------------------------------------------------------------------

void KeyboardSelector::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    LayOutKeys();
    LayOutRootMarker();
    repaint();
}

void KeyboardSelector::LayOutKeys()
{
    mKeys.fill({});
    if (mWhiteCount == 0)
        return;
    const auto height = static_cast<float>(getHeight());
    mWhiteWidth = static_cast<float>(getWidth()) / static_cast<float>(mWhiteCount);
    const float width = mWhiteWidth;
    float x = 0.0f;
    int previousRight = 0;
    for (int note = mAttributes.mFirstKey; note <= LastKey(); ++note)
    {
        if (!IsWhite(note))
            continue;
        // Keys are contiguous whatever the rounding of their edges.
        const int left = std::min(static_cast<int>(std::floor(x)), previousRight);
        const int right = static_cast<int>(std::ceil(x + width - 1.0f));
        mKeys[std::size_t(note)] = juce::Rectangle<int>::leftTopRightBottom(
            note == mAttributes.mFirstKey ? static_cast<int>(std::floor(x)) : left, 0, right,
            static_cast<int>(std::ceil(height)));
        previousRight = right;
        x += width;
    }
    const int blackWidth = static_cast<int>(width * mAttributes.mBlackWidth);
    const int blackHeight = static_cast<int>(std::ceil(height * mAttributes.mBlackHeight));
    for (int note = mAttributes.mFirstKey + 1; note < LastKey(); ++note)
    {
        if (IsWhite(note))
            continue;
        static const float kShift[12]{0, -0.05f, 0, 0.05f, 0, 0, -0.10f, 0, 0, 0, 0.10f, 0};
        const float centre = static_cast<float>(mKeys[std::size_t(note + 1)].getX()) + kShift[note % 12] * width;
        mKeys[std::size_t(note)] = juce::Rectangle<int>::leftTopRightBottom(
            static_cast<int>(std::floor(centre - static_cast<float>(blackWidth) / 2.0f)), 0,
            static_cast<int>(std::ceil(centre + static_cast<float>(blackWidth) / 2.0f)), blackHeight);
    }
}

void KeyboardSelector::LayOutRootMarker()
{
    mRootMarker = {};
    if (!IsBound(kRootNote) || !OnKeyboard(mRoot))
        return;
    const auto height = static_cast<float>(getHeight());
    const float markerWidth = 0.7f * mWhiteWidth;
    const float markerHeight = 0.15f * height;
    const juce::Rectangle<int> key = mKeys[mRoot];
    float left = static_cast<float>(key.getX());
    float right = static_cast<float>(key.getRight());
    float top = 0.0f;
    const float blackBand = mAttributes.mBlackHeight * height;
    if (mAttributes.mBlackHeight > 0.5f)
    {
        top = (blackBand - markerHeight) / 2.0f;
        if (IsWhite(mRoot))
        {
            left = OnKeyboard(mRoot - 1) ? static_cast<float>(mKeys[std::size_t(mRoot - 1)].getRight()) : 0.0f;
            right = OnKeyboard(mRoot + 1) ? static_cast<float>(mKeys[std::size_t(mRoot + 1)].getX())
                                          : static_cast<float>(getWidth());
        }
    }
    else
        top = blackBand + (height - blackBand - markerHeight) / 2.0f;
    const float centre = (left + right) / 2.0f;
    mRootMarker = juce::Rectangle<float>(centre - markerWidth / 2.0f, top, markerWidth, markerHeight).toNearestInt();
}

int KeyboardSelector::KeyAt(float inX) const
{
    for (int note = mAttributes.mFirstKey; note <= LastKey(); ++note)
    {
        if (static_cast<float>(mKeys[std::size_t(note)].getRight()) < inX)
            continue;
        if (IsWhite(note) && note != LastKey() && static_cast<float>(mKeys[std::size_t(note + 1)].getX()) < inX)
            return note + 1;
        return note;
    }
    if (mAttributes.mRealKeyboard)
        return LastKey();
    return std::min(LastKey() + 1, 127);
}

// Parameters -----------------------------------------------------------------------------

void KeyboardSelector::Write(std::uint32_t inId, float inValue)
{
    DeclarativeUI::IParameterController& controller = GetParameter(inId);
    controller.BeginGesture();
    controller.SetNormalizedValue(inValue, true);
    controller.EndGesture();
}

void KeyboardSelector::ParamChanged(std::uint32_t inId)
{
    if (inId == DeclarativeUI::kNoParamId)
        return;
    const float value = GetParameter(inId).GetNormalizedValue();
    if (inId == RoleIds()[kFirstNote])
    {
        mLow = NoteOf(value);
        if (mLow > mHigh)
            Write(RoleIds()[kLastNote], value);
    }
    else if (inId == RoleIds()[kLastNote])
    {
        mHigh = NoteOf(value);
        if (mLow > mHigh)
            Write(RoleIds()[kFirstNote], value);
    }
    else if (inId == RoleIds()[kRootNote])
    {
        mRoot = NoteOf(value);
        LayOutRootMarker();
    }
    else if (IsBound(kNotePressed) && inId >= RoleIds()[kNotePressed]
             && inId - RoleIds()[kNotePressed] < mAttributes.mNbKeys)
        mPressed.set(std::size_t(mAttributes.mFirstKey + (inId - RoleIds()[kNotePressed])), value > 0.0f);
    repaint();
}

// The slots place the zone as told, even reversed: the parameters hear of it without
// the zone being reordered.
void KeyboardSelector::SetActiveZone(int inLow, int inHigh)
{
    const auto low = static_cast<std::uint8_t>(inLow);
    const auto high = static_cast<std::uint8_t>(inHigh);
    mLow = low > 127 ? 127 : low;
    mHigh = high > 127 ? 0 : high;
    for (const auto& [role, note] : {std::pair{kFirstNote, mLow}, std::pair{kLastNote, mHigh}})
        if (IsBound(role))
        {
            DeclarativeUI::IParameterController& controller = GetParameter(RoleIds()[role]);
            controller.BeginGesture();
            controller.SetNormalizedValue(NoteValue(note), false);
            controller.EndGesture();
        }
    repaint();
}

void KeyboardSelector::ShowActiveZone(bool inShown)
{
    if (inShown == mZoneShown)
        return;
    mZoneShown = inShown;
    repaint();
}

void KeyboardSelector::InitAfterAllGUILoaded(SmartComponent* /*inRoot*/)
{
    mZoneDragged(127, 0);
}

// Mouse ------------------------------------------------------------------------------------

void KeyboardSelector::ChooseMode(juce::Point<float> inPosition, bool inDragging)
{
    const int key = KeyAt(inPosition.x);
    if (inDragging)
    {
        if ((mMode == kLowEnd || mMode == kHighEnd) && (key < mLow || key > mHigh))
            mMode = key < mLow ? kLowEnd : kHighEnd;
        return;
    }
    if (IsBound(kRootNote) && !mRootMarker.isEmpty()
        && mRootMarker.expanded(kRootGrip).toFloat().contains(inPosition))
        mMode = kRoot;
    else if (key < mLow)
        mMode = kLowEnd;
    else if (key > mHigh)
        mMode = kHighEnd;
    else
    {
        const int below = key - mLow;
        const int above = mHigh - key;
        if (below > kEdgeKeys && above > kEdgeKeys)
            mMode = kMoveZone;
        else if (below <= kEdgeKeys && above > kEdgeKeys)
            mMode = kLowEnd;
        else if (below > kEdgeKeys)
            mMode = kHighEnd;
        else
        {
            const int third = (mHigh - mLow) / 3;
            mMode = below <= third ? kLowEnd : above > third ? kMoveZone : kHighEnd;
        }
    }
    SetModeCursor();
}

void KeyboardSelector::SetModeCursor()
{
    switch (mMode)
    {
    case kLowEnd: setMouseCursor(juce::MouseCursor::RightEdgeResizeCursor); break;
    case kHighEnd: setMouseCursor(juce::MouseCursor::LeftEdgeResizeCursor); break;
    // JUCE builds its dragging hand from an embedded GIF whose decoder reads out of
    // bounds; the system's hand cursor tells the same gesture.
    case kRoot: setMouseCursor(juce::MouseCursor::PointingHandCursor); break;
    default: setMouseCursor(juce::MouseCursor::UpDownLeftRightResizeCursor); break;
    }
}

void KeyboardSelector::mouseMove(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseMove(inEvent);
    if (!mAttributes.mRealKeyboard && mAttributes.mMouseInteraction)
        ChooseMode(inEvent.position, false);
}

void KeyboardSelector::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    if (mAttributes.mRealKeyboard)
        PlayKey(inEvent.position.x);
    else if (mAttributes.mMouseInteraction)
    {
        ChooseMode(inEvent.position, false);
        Edit(inEvent.position, false);
    }
}

void KeyboardSelector::mouseDrag(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDrag(inEvent);
    if (mAttributes.mRealKeyboard)
        PlayKey(inEvent.position.x);
    else if (mAttributes.mMouseInteraction)
    {
        ChooseMode(inEvent.position, true);
        Edit(inEvent.position, true);
    }
}

void KeyboardSelector::mouseUp(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseUp(inEvent);
    if (mAttributes.mRealKeyboard)
    {
        if (mHeldKey != kNoNote)
            Write(RoleIds()[kNotePressed] + std::uint32_t(mHeldKey - mAttributes.mFirstKey), 0.0f);
        mHeldKey = kNoNote;
        return;
    }
    if (mMode == kRoot)
        mRootDragged(kNoNote);
    mMovingZone = false;
    if (mMode == kLowEnd || mMode == kHighEnd || mMode == kMoveZone)
        mZoneDragged(127, 0);
}

void KeyboardSelector::WriteNote(Role inRole, int inNote, bool inDragging)
{
    if (!IsBound(inRole))
        return;
    const std::uint32_t id = RoleIds()[inRole];
    if (NoteValue(inNote) != GetParameter(id).GetNormalizedValue())
        Write(id, NoteValue(inNote));
    else if (inDragging)
        return;
    if (inRole == kRootNote)
        mRootDragged(mRoot);
    else
        mZoneDragged(mLow, mHigh);
}

void KeyboardSelector::Edit(juce::Point<float> inPosition, bool inDragging)
{
    const int key = KeyAt(inPosition.x);
    switch (mMode)
    {
    case kLowEnd: WriteNote(kFirstNote, key, inDragging); break;
    case kHighEnd: WriteNote(kLastNote, key, inDragging); break;
    case kRoot: WriteNote(kRootNote, key, inDragging); break;
    case kMoveZone:
    {
        if (!inDragging)
        {
            mMovingZone = true;
            mAnchor = key;
            break;
        }
        const int delta = key - mAnchor;
        if (!mMovingZone || delta == 0 || !IsBound(kFirstNote))
            break;
        // The zone keeps its width against either end of the MIDI range.
        const int shift = delta < 0 ? std::max(delta, -int(mLow)) : std::min(127 - int(mHigh), delta);
        const int low = mLow + shift;
        const int high = mHigh + shift;
        Write(RoleIds()[kFirstNote], NoteValue(low));
        Write(RoleIds()[kLastNote], NoteValue(high));
        mAnchor = key;
        break;
    }
    default: break;
    }
}

void KeyboardSelector::PlayKey(float inX)
{
    const int key = KeyAt(inX);
    if (key == mHeldKey || !OnKeyboard(key))
        return;
    const std::uint32_t first = RoleIds()[kNotePressed];
    if (mHeldKey != kNoNote)
        Write(first + std::uint32_t(mHeldKey - mAttributes.mFirstKey), 0.0f);
    Write(first + std::uint32_t(key - mAttributes.mFirstKey), 1.0f);
    mHeldKey = static_cast<std::uint8_t>(key);
}
} // namespace Brevoni::JuceBrevoniLib
