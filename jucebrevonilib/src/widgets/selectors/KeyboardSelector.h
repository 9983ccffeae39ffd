#pragma once

#include "DeclarativeUI/smart/IViewControlledWithParamList.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <boost/signals2/signal.hpp>

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
struct ComponentCreation;
class ComponentRegistry;
} // namespace DeclarativeUI

// What a "keyboardselector" element says.
struct KeyboardSelectorAttributes
{
    std::uint8_t mNbKeys = 0;
    std::uint8_t mFirstKey = 0;
    float mBlackHeight = 0.5f;
    float mBlackWidth = 0.7f;
    std::int32_t mBlackInset = 1;
    bool mFillBlackNotes = true;
    bool mBlackActiveContour = true;
    juce::Colour mWhiteInactive;
    juce::Colour mWhiteActive;
    juce::Colour mBlackInactive;
    juce::Colour mBlackActive;
    juce::Colour mWhitePressedActive;
    juce::Colour mWhitePressedInactive;
    juce::Colour mBlackPressedActive;
    juce::Colour mBlackPressedInactive;
    juce::Colour mRootInactive;
    juce::Colour mRootActive;
    juce::Colour mCBorder{0x00000000u};
    bool mRealKeyboard = false;
    bool mHideWhenAllAvailable = false;
    bool mMouseInteraction = true;
};

// A drawn keyboard on which a key zone (lowest and highest note) and a root note are
// chosen, each held in a parameter; in real-keyboard mode the keys are played
// instead, one parameter per key. Keys pressed elsewhere show from their parameters.
class KeyboardSelector : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlledWithParamList
{
public:
    enum Role : std::size_t
    {
        kFirstNote = 0,
        kLastNote,
        kRootNote,
        kNotePressed,
        kNbRoles
    };

    enum Mode : int
    {
        kLowEnd = 0,
        kHighEnd = 1,
        kRoot = 2,
        kMoveZone = 5
    };

    static constexpr std::uint8_t kNoNote = 255;

    // Element "keyboardselector". Throws CException.
    static DeclarativeUI::SmartComponent* Create(DeclarativeUI::ComponentCreation& ioCreation);
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);
    static bool IsWhite(int inNote);
    // min(127, max(0, trunc(v × 128))).
    static std::uint8_t NoteOf(float inValue);

    // Binds the roles and the keys' parameters. Throws CException.
    KeyboardSelector(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                     DeclarativeUI::ParamList&& inParams, const KeyboardSelectorAttributes& inAttributes);
    ~KeyboardSelector() override;

    std::uint8_t GetLow() const { return mLow; }
    std::uint8_t GetHigh() const { return mHigh; }
    std::uint8_t GetRootNote() const { return mRoot; }
    int GetMode() const { return mMode; }
    bool IsPressed(int inNote) const { return inNote >= 0 && inNote < 128 && mPressed.test(std::size_t(inNote)); }
    juce::Rectangle<int> GetKeyBounds(int inNote) const { return mKeys.at(std::size_t(inNote)); }
    juce::Rectangle<int> GetRootMarker() const { return mRootMarker; }
    int GetWhiteKeyCount() const { return mWhiteCount; }
    // The key under x; past the last key the note after it (the last key itself when
    // keys are played).
    int KeyAt(float inX) const;

    // Slots
    void SetActiveZone(int inLow, int inHigh);
    // While hidden, the zone spans every key whatever its ends say: one display can
    // follow a zone that only some modes of its instrument use.
    void ShowActiveZone(bool inShown);
    bool IsActiveZoneShown() const { return mZoneShown; }

    // SmartComponent
    void UpdateChildrenBounds() override;
    void InitAfterAllGUILoaded(SmartComponent* inRoot) override;
    void PaintComponent(juce::Graphics& inGraphics) override;
    void mouseMove(const juce::MouseEvent& inEvent) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    // IViewControlled
    void ParamChanged(std::uint32_t inId) override;

private:
    bool IsBound(Role inRole) const { return RoleIds()[inRole] != DeclarativeUI::kNoParamId; }
    bool OnKeyboard(int inNote) const;
    bool InZone(int inNote) const { return inNote >= ShownLow() && inNote <= ShownHigh(); }
    int ShownLow() const { return mZoneShown ? mLow : 0; }
    int ShownHigh() const { return mZoneShown ? mHigh : 127; }
    int LastKey() const { return mAttributes.mFirstKey + mAttributes.mNbKeys - 1; }
    void Check() const;
    void BindKeys();
    void LayOutKeys();
    void LayOutRootMarker();
    void Write(std::uint32_t inId, float inValue);
    void WriteNote(Role inRole, int inNote, bool inDragging);
    void ChooseMode(juce::Point<float> inPosition, bool inDragging);
    void SetModeCursor();
    void Edit(juce::Point<float> inPosition, bool inDragging);
    void PlayKey(float inX);

    // Painting
    juce::Colour BlackColour(int inNote) const;
    juce::Colour WhiteColour(int inNote) const;
    void PaintRootMarker(juce::Graphics& inGraphics) const;
    void PaintBlackKeys(juce::Graphics& inGraphics) const;
    void PaintBlackContour(juce::Graphics& inGraphics, int inNote) const;
    void PaintZoneLines(juce::Graphics& inGraphics) const;
    void PaintWhiteKeys(juce::Graphics& inGraphics) const;
    int WhiteIndex(int inNote) const;

    KeyboardSelectorAttributes mAttributes;
    std::uint8_t mLow = 0;
    std::uint8_t mHigh = 127;
    bool mZoneShown = true;
    std::uint8_t mRoot = kNoNote;
    int mWhiteCount = 0;
    float mWhiteWidth = 0.0f;
    std::bitset<128> mPressed;
    int mMode = kLowEnd;
    bool mMovingZone = false;
    int mAnchor = 0;
    std::uint8_t mHeldKey = kNoNote;
    std::array<juce::Rectangle<int>, 128> mKeys{};
    juce::Rectangle<int> mRootMarker;

    boost::signals2::signal<void(int, int)> mZoneDragged;
    boost::signals2::signal<void(int)> mRootDragged;
};
} // namespace Brevoni::JuceBrevoniLib
