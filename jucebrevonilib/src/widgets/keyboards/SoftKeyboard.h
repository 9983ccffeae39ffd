#pragma once

#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "widgets/keyboards/IKeyboard.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
struct ComponentCreation;
class ComponentRegistry;
} // namespace DeclarativeUI

// What the drawn keyboard reads on its element.
struct SoftKeyboardAttributes
{
    std::int32_t mNbKeys = 0;
    std::int32_t mFirstNote = 0;
    std::int32_t mFirstActiveNote = 0;
    std::string mBlackReleased;
    std::string mBlackPressed;
    std::string mWhiteReleased;
    std::string mWhitePressed;
    std::int32_t mWhiteMargin = 0;
};

// A piano keyboard drawn from four pictures (white and black keys, pressed and
// released) over any range of notes, the black keys placed unevenly between the white
// ones as on a piano, everything scaled with the component. Key i plays through the
// parameter of the first id plus i: a press writes velocity / 127, a release 0, without
// edit gestures; a key shows pressed while its parameter is above 0. Keys below the
// first active note ignore the mouse, and the white ones among them are darkened.
// Message thread only.
class SoftKeyboard : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, public IKeyboard
{
public:
    // The left and right edges of a key, both included; left > right for a key that
    // has no place and cannot be hit.
    struct KeyRect
    {
        std::int32_t mLeft = 0;
        std::int32_t mRight = -1;
    };

    // Throws CException for a missing picture, or for a range without keys or without
    // a white key, which could not be laid out.
    SoftKeyboard(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                 std::uint32_t inFirstParamId, const SoftKeyboardAttributes& inAttributes);
    ~SoftKeyboard() override;

    // Adds the creator of "soft-keyboard".
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);
    // Throws CException, or the integer conversion's error, for a bad description.
    static DeclarativeUI::SmartComponent* Create(DeclarativeUI::ComponentCreation& ioCreation);

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void UpdateAfterChildrenLoading() override;
    void PaintComponent(juce::Graphics& inGraphics) override;
    void UpdateChildrenBounds() override;
    void ParamChanged(std::uint32_t inId) override;

    // IKeyboard: a black key is measured against its own height.
    std::int32_t ComputeVelocity(bool inBlackKey, bool inPlain, std::int32_t inY, std::int32_t inHeight) override;

    // The key under a point, -1 when none: black keys first, then white ones.
    std::int32_t KeyAt(juce::Point<int> inPoint) const;
    const std::vector<KeyRect>& GetKeyRects() const { return mKeyRects; }
    std::int32_t GetBlackKeyHeight() const { return mBlackKeyHeight; }
    std::int32_t GetMargin() const;
    bool IsPressed(std::int32_t inIndex) const { return mPressed.at(static_cast<std::size_t>(inIndex)); }

private:
    static DeclarativeUI::IViewControlled::ParamIds KeyIds(std::uint32_t inFirstParamId, std::int32_t inCount);
    bool IsBlackKey(std::int32_t inIndex) const { return IsBlackNote(mFirstNote + inIndex); }
    bool IsActive(std::int32_t inIndex) const;
    void Layout();
    void PlayKey(std::int32_t inIndex, std::int32_t inVelocity);
    void ReleaseCurrentKey();
    void RepaintKey(std::int32_t inIndex);
    void PaintKeys(juce::Graphics& inGraphics, bool inBlack);

    std::vector<std::uint32_t> mKeyIds;
    std::int32_t mFirstNote;
    std::int32_t mFirstActiveNote;
    std::int32_t mWhiteMargin;
    std::int32_t mWhiteKeyCount = 0;
    std::int32_t mBlackKeyCount = 0;
    std::vector<bool> mPressed;
    std::vector<KeyRect> mKeyRects;
    std::int32_t mBlackKeyHeight = 0;
    float mMarginScale = 1.0f;
    std::int32_t mCurrentKey = -1;
};
} // namespace Brevoni::JuceBrevoniLib
