#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "widgets/keyboards/IKeyboard.h"

#include <cstdint>
#include <map>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
struct ComponentCreation;
class ComponentRegistry;
class IParameterControllerGenerator;
} // namespace DeclarativeUI
class KeyboardKey;

// What the picture keyboard reads on its element besides the parameter.
struct KeyboardAttributes
{
    std::int32_t mMidiFirst = 0;
    std::int32_t mNbKeys = 0;
    float mScaleKeysPosX = 1.0f;
    bool mTransparency = false;
    bool mAdjustSpacing = false;
    std::int32_t mMinimalSpacing = 0;
};

// A piano keyboard of one picture per key, read from a folder marked by "info.txt"
// whose files are named key_<up|down>_<note>_bounds_<x>[_<xend>].png. Each key is a
// child bound to its own note parameter (the first parameter's id plus the key's
// number): a press writes a velocity from its height, a release writes 0, and a drag
// moves the note from key to key. A key shows its pressed picture and bounds whenever
// its parameter is above 0, whoever wrote it. The keys are built once the whole
// interface exists. Message thread only.
class Keyboard : public DeclarativeUI::SmartComponent,
                 public DeclarativeUI::ISmartComponentListener,
                 public IKeyboard
{
public:
    struct KeyInfo
    {
        // Relative to the resource folders, as the image manager finds them.
        std::string mDownImage;
        std::int32_t mDownX = 0;
        std::string mUpImage;
        std::int32_t mUpX = 0;
        KeyboardKey* mKey = nullptr;
        std::int32_t mPressedX = 0;
        std::int32_t mReleasedX = 0;
        std::int32_t mPressedWidth = 0;
        std::int32_t mPressedHeight = 0;
        std::int32_t mReleasedWidth = 0;
        std::int32_t mReleasedHeight = 0;
    };
    using KeyMap = std::map<std::uint32_t, KeyInfo>;

    Keyboard(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
             std::uint32_t inFirstParamId, const KeyboardAttributes& inAttributes);
    ~Keyboard() override;

    // Adds the creator of "keyboard".
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);
    // Throws CException (or the integer conversion's error) for a bad description or
    // picture folder.
    static DeclarativeUI::SmartComponent* Create(DeclarativeUI::ComponentCreation& ioCreation);

    // Fills the keys of the notes midi-first to midi-first + nb-keys - 1 from the files
    // of inFolder; inImagePath is the folder as the resource search names it. Throws for
    // a malformed name, leaving no key.
    void ScanKeyImages(const std::string& inFolder, const std::string& inImagePath);

    // SmartComponent
    void InitAsynchronouslyAtTheEnd() override;
    void UpdateChildrenBounds() override;

    // ISmartComponentListener: the keys' mouse and state.
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentMouseUp(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnButtonStateChanged(DeclarativeUI::SmartComponent* inComponent) override;

    // IKeyboard: a black key reaches 127 half-way down.
    std::int32_t ComputeVelocity(bool inBlackKey, bool inPlain, std::int32_t inY, std::int32_t inHeight) override;

    // A note without a key, or a release with none playing, is logged and changes nothing.
    void NoteOnMouse(std::int32_t inKeyNum, std::int32_t inVelocity);
    void NoteOffMouse();

    // Creates the keys from the map and registers their pictures. Throws CException
    // for a picture that cannot be registered.
    void LoadKeysImages();

    const KeyMap& GetKeys() const { return mKeys; }
    std::int32_t GetCurrentKey() const { return mCurrentKey; }

private:
    void RemoveKeys();
    void PlaceKeys();
    void LayoutKeys();
    void AdjustSpacing();
    void ApplyKeyState(KeyInfo& ioInfo, bool inPressed);
    KeyInfo* FindKey(const DeclarativeUI::SmartComponent* inComponent);

    DeclarativeUI::IParameterControllerGenerator* mGenerator;
    KeyMap mKeys;
    std::int32_t mCurrentKey = -1;
    std::uint32_t mFirstParamId;
    std::int32_t mXOffset = 0;
    KeyboardAttributes mAttributes;
};
} // namespace Brevoni::JuceBrevoniLib
