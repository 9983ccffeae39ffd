#include "widgets/keyboards/SoftKeyboard.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/StringTools.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kLocation = "jucebrevonilib/src/widgets/SoftKeyboard";
constexpr const char* kWhitePressed = "WhitePressed";
constexpr const char* kWhiteReleased = "WhiteReleased";
constexpr const char* kBlackPressed = "BlackPressed";
constexpr const char* kBlackReleased = "BlackReleased";
const juce::Colour kInactiveShade(0x7F000000u);

// How far a black key reaches left of the white key after it, in black-key widths, by
// that white key's pitch class.
float BlackKeyShift(std::int32_t inWhitePitchClass)
{
    switch (inWhitePitchClass)
    {
    case 2:
    case 7:
        return 0.6f;
    case 9:
        return 0.5f;
    default:
        return 0.4f;
    }
}

// Read on the element alone, constants expanded.
std::string Text(const XMLNode& inElement, const char* inName, const std::string& inTitle,
                 const UIBuildContext& inContext)
{
    const XMLAttribute* attribute = inElement.first_attribute(inName);
    ThrowIfAttributeMissing(attribute, kLocation, __LINE__, inName, inTitle);
    return ExpandConstants(attribute->value(), inContext.mStringConstants);
}

SoftKeyboardAttributes ReadAttributes(const XMLNode& inElement, const std::string& inTitle,
                                      const UIBuildContext& inContext)
{
    SoftKeyboardAttributes attributes;
    attributes.mNbKeys = std::stoi(Text(inElement, "nb-keys", inTitle, inContext));
    attributes.mFirstNote = std::stoi(Text(inElement, "first-midi-note", inTitle, inContext));
    attributes.mFirstActiveNote = attributes.mFirstNote;
    if (inElement.first_attribute("first-active-midi-note") != nullptr)
        attributes.mFirstActiveNote = std::max(
            attributes.mFirstNote, std::stoi(Text(inElement, "first-active-midi-note", inTitle, inContext)));
    attributes.mBlackReleased = Text(inElement, "black-released", inTitle, inContext);
    attributes.mBlackPressed = Text(inElement, "black-pressed", inTitle, inContext);
    attributes.mWhiteReleased = Text(inElement, "white-released", inTitle, inContext);
    attributes.mWhitePressed = Text(inElement, "white-pressed", inTitle, inContext);
    attributes.mWhiteMargin = std::stoi(Text(inElement, "white-margin", inTitle, inContext));
    return attributes;
}

std::int32_t CountWhiteKeys(std::int32_t inFirstNote, std::int32_t inCount)
{
    std::int32_t count = 0;
    for (std::int32_t note = inFirstNote; note < inFirstNote + inCount; ++note)
        count += IKeyboard::IsBlackNote(note) ? 0 : 1;
    return count;
}

// Without keys, or without a white key, there is nothing to lay out the keys against.
void CheckRange(const std::string& inTitle, const SoftKeyboardAttributes& inAttributes)
{
    if (inAttributes.mNbKeys < 1)
        throw CException("soft-keyboard " + inTitle + ": nb-keys must be at least 1, not "
                             + std::to_string(inAttributes.mNbKeys),
                         kLocation, __LINE__);
    if (CountWhiteKeys(inAttributes.mFirstNote, inAttributes.mNbKeys) == 0)
        throw CException("soft-keyboard " + inTitle + ": the keys from note " + std::to_string(inAttributes.mFirstNote)
                             + " hold no white key",
                         kLocation, __LINE__);
}
} // namespace

DeclarativeUI::SmartComponent* SoftKeyboard::Create(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle, context);
    const SoftKeyboardAttributes attributes = ReadAttributes(ioCreation.mElement, ioCreation.mTitle, context);
    CheckRange(ioCreation.mTitle, attributes);
    return std::make_unique<SoftKeyboard>(ioCreation.mTitle, &ioCreation.mBuilder, parameters.mId, attributes)
        .release();
}

void SoftKeyboard::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("soft-keyboard", Create);
}

DeclarativeUI::IViewControlled::ParamIds SoftKeyboard::KeyIds(std::uint32_t inFirstParamId, std::int32_t inCount)
{
    ParamIds ids;
    for (std::int32_t index = 0; index < inCount; ++index)
        ids.push_back(inFirstParamId + static_cast<std::uint32_t>(index));
    return ids;
}

SoftKeyboard::SoftKeyboard(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                           std::uint32_t inFirstParamId, const SoftKeyboardAttributes& inAttributes)
    : SmartComponent(inName)
    , IViewControlled(inGenerator, KeyIds(inFirstParamId, inAttributes.mNbKeys), this)
    , mKeyIds(KeyIds(inFirstParamId, inAttributes.mNbKeys))
    , mFirstNote(inAttributes.mFirstNote)
    , mFirstActiveNote(std::max(inAttributes.mFirstNote, inAttributes.mFirstActiveNote))
    , mWhiteMargin(inAttributes.mWhiteMargin)
{
    CheckRange(inName, inAttributes);
    for (const auto& [key, path] : {std::pair{kBlackReleased, inAttributes.mBlackReleased},
                                    std::pair{kBlackPressed, inAttributes.mBlackPressed},
                                    std::pair{kWhiteReleased, inAttributes.mWhiteReleased},
                                    std::pair{kWhitePressed, inAttributes.mWhitePressed}})
        if (!AddImage(key, path, true))
            throw CException("Can't find image " + path + " for soft-keyboard " + inName, kLocation, __LINE__);
    mWhiteKeyCount = CountWhiteKeys(mFirstNote, inAttributes.mNbKeys);
    mBlackKeyCount = inAttributes.mNbKeys - mWhiteKeyCount;
    mPressed.assign(mKeyIds.size(), false);
    mKeyRects.assign(mKeyIds.size(), KeyRect());
}

SoftKeyboard::~SoftKeyboard() = default;

// ---- Layout ----

void SoftKeyboard::UpdateAfterChildrenLoading()
{
    mMarginScale = getWidth() > 0 ? 1.0f / static_cast<float>(getWidth()) : 1.0f;
    Layout();
    for (const std::uint32_t id : mKeyIds)
        ParamChanged(id);
}

void SoftKeyboard::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    Layout();
}

std::int32_t SoftKeyboard::GetMargin() const
{
    return static_cast<std::int32_t>(static_cast<float>(mWhiteMargin) * mMarginScale * static_cast<float>(getWidth()));
}

void SoftKeyboard::Layout()
{
    const auto width = static_cast<float>(getWidth());
    const std::int32_t margin = GetMargin();
    const float whiteWidth = width / static_cast<float>(mWhiteKeyCount);
    std::int32_t whiteImageWidth = 0;
    std::int32_t whiteImageHeight = 0;
    std::int32_t blackImageWidth = 0;
    std::int32_t blackImageHeight = 0;
    LoadImageSize(kWhiteReleased, whiteImageWidth, whiteImageHeight);
    LoadImageSize(kBlackReleased, blackImageWidth, blackImageHeight);
    const auto blackWidth = whiteImageWidth > 0 ? static_cast<std::int32_t>(static_cast<float>(blackImageWidth)
                                                                            * whiteWidth
                                                                            / static_cast<float>(whiteImageWidth))
                                                : 0;
    mBlackKeyHeight = whiteImageHeight > 0 ? static_cast<std::int32_t>(static_cast<float>(getHeight())
                                                                       * static_cast<float>(blackImageHeight)
                                                                       / static_cast<float>(whiteImageHeight))
                                           : 0;
    std::int32_t whitePlaced = 0;
    for (std::int32_t index = 0; index < static_cast<std::int32_t>(mKeyRects.size()); ++index)
    {
        if (IsBlackKey(index))
            continue;
        KeyRect& white = mKeyRects[static_cast<std::size_t>(index)];
        white.mLeft = static_cast<std::int32_t>(static_cast<float>(whitePlaced) * whiteWidth);
        white.mRight = std::min(static_cast<std::int32_t>(static_cast<float>(whitePlaced + 1) * whiteWidth) - margin,
                                getWidth());
        ++whitePlaced;
        if (index == 0 || !IsBlackKey(index - 1))
            continue;
        KeyRect& black = mKeyRects[static_cast<std::size_t>(index - 1)];
        const std::int32_t pitchClass = (mFirstNote + index) % 12;
        black.mLeft = white.mLeft
                      - static_cast<std::int32_t>(static_cast<float>(blackWidth) * BlackKeyShift(pitchClass));
        black.mRight = black.mLeft + blackWidth;
    }
}

// ---- Hit test and mouse ----

std::int32_t SoftKeyboard::KeyAt(juce::Point<int> inPoint) const
{
    if (inPoint.x < 0 || inPoint.y < 0 || inPoint.x > getWidth() || inPoint.y > getHeight())
        return -1;
    const auto within = [&](const KeyRect& inRect) { return inRect.mLeft <= inPoint.x && inPoint.x <= inRect.mRight; };
    const auto count = static_cast<std::int32_t>(mKeyRects.size());
    if (inPoint.y <= mBlackKeyHeight)
        for (std::int32_t index = 0; index < count; ++index)
            if (IsBlackKey(index) && within(mKeyRects[static_cast<std::size_t>(index)]))
                return index;
    for (std::int32_t index = 0; index < count; ++index)
        if (!IsBlackKey(index) && within(mKeyRects[static_cast<std::size_t>(index)]))
            return index;
    return -1;
}

bool SoftKeyboard::IsActive(std::int32_t inIndex) const
{
    return mFirstActiveNote <= mFirstNote || mFirstNote + inIndex >= mFirstActiveNote;
}

std::int32_t SoftKeyboard::ComputeVelocity(bool inBlackKey, bool inPlain, std::int32_t inY, std::int32_t inHeight)
{
    return VelocityFromRatio(Ratio(inY, inBlackKey && !inPlain ? mBlackKeyHeight : inHeight));
}

void SoftKeyboard::PlayKey(std::int32_t inIndex, std::int32_t inVelocity)
{
    mCurrentKey = inIndex;
    SetNormalizedValue(mKeyIds[static_cast<std::size_t>(inIndex)], static_cast<float>(inVelocity) * kVelocityStep,
                       true);
}

void SoftKeyboard::ReleaseCurrentKey()
{
    if (mCurrentKey < 0)
        return;
    const std::uint32_t id = mKeyIds[static_cast<std::size_t>(mCurrentKey)];
    mCurrentKey = -1;
    SetNormalizedValue(id, 0.0f, true);
}

void SoftKeyboard::mouseDown(const juce::MouseEvent& inEvent)
{
    const juce::Point<int> point = inEvent.position.roundToInt();
    const std::int32_t key = KeyAt(point);
    if (key >= 0 && IsActive(key))
        PlayKey(key, ComputeVelocity(IsBlackKey(key), false, point.y, getHeight()));
    SmartComponent::mouseDown(inEvent);
}

void SoftKeyboard::mouseDrag(const juce::MouseEvent& inEvent)
{
    const std::int32_t key = KeyAt(inEvent.getPosition());
    if (mCurrentKey >= 0 && key != mCurrentKey)
        ReleaseCurrentKey();
    if (key >= 0 && key != mCurrentKey && IsActive(key))
        PlayKey(key, ComputeVelocity(false, true, inEvent.y, getHeight()));
    SmartComponent::mouseDrag(inEvent);
}

void SoftKeyboard::mouseUp(const juce::MouseEvent& inEvent)
{
    ReleaseCurrentKey();
    SmartComponent::mouseUp(inEvent);
}

// ---- Parameters and painting ----

void SoftKeyboard::ParamChanged(std::uint32_t inId)
{
    const auto found = std::find(mKeyIds.begin(), mKeyIds.end(), inId);
    if (found == mKeyIds.end())
        return;
    const auto index = static_cast<std::size_t>(found - mKeyIds.begin());
    const bool pressed = std::clamp(GetNormalizedValue(inId), 0.0f, 1.0f) > 0.0f;
    if (pressed == mPressed[index])
        return;
    mPressed[index] = pressed;
    RepaintKey(static_cast<std::int32_t>(index));
}

void SoftKeyboard::RepaintKey(std::int32_t inIndex)
{
    const KeyRect& rect = mKeyRects[static_cast<std::size_t>(inIndex)];
    if (rect.mLeft <= rect.mRight)
        repaint(rect.mLeft, 0, rect.mRight - rect.mLeft + 1, getHeight());
}

void SoftKeyboard::PaintKeys(juce::Graphics& inGraphics, bool inBlack)
{
    const juce::Rectangle<int> clip = inGraphics.getClipBounds();
    const std::int32_t height = inBlack ? mBlackKeyHeight : getHeight();
    // Pictures take the opacity of the current colour: the shade of the inactive keys,
    // or whatever the background left, would make the keys translucent.
    inGraphics.setOpacity(1.0f);
    for (std::int32_t index = 0; index < static_cast<std::int32_t>(mKeyRects.size()); ++index)
    {
        const KeyRect& rect = mKeyRects[static_cast<std::size_t>(index)];
        if (IsBlackKey(index) != inBlack || rect.mLeft > rect.mRight)
            continue;
        const juce::Rectangle<int> area(rect.mLeft, 0, rect.mRight - rect.mLeft, height);
        if (!area.intersects(clip))
            continue;
        const bool pressed = mPressed[static_cast<std::size_t>(index)];
        const char* key = inBlack ? (pressed ? kBlackPressed : kBlackReleased)
                                  : (pressed ? kWhitePressed : kWhiteReleased);
        if (const juce::Image* image = GetImage(key))
            inGraphics.drawImage(*image, area.toFloat());
    }
}

void SoftKeyboard::PaintComponent(juce::Graphics& inGraphics)
{
    SmartComponent::PaintComponent(inGraphics);
    PaintKeys(inGraphics, false);
    if (mFirstActiveNote > mFirstNote)
    {
        std::int32_t right = -1;
        for (std::int32_t index = 0; mFirstNote + index < mFirstActiveNote
                                     && index < static_cast<std::int32_t>(mKeyRects.size());
             ++index)
            if (!IsBlackKey(index))
                right = mKeyRects[static_cast<std::size_t>(index)].mRight;
        const std::int32_t left = mKeyRects.front().mLeft;
        if (right >= left)
        {
            inGraphics.setColour(kInactiveShade);
            inGraphics.fillRect(left, 0, right - left, getHeight());
        }
    }
    PaintKeys(inGraphics, true);
}
} // namespace Brevoni::JuceBrevoniLib
