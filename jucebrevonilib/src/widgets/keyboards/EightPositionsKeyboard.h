#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "widgets/keyboards/IKeyboard.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
struct ComponentCreation;
class ComponentRegistry;
class IParameterControllerGenerator;
} // namespace DeclarativeUI
class EightPositionsKeyboardKey;

// A keyboard drawn in perspective from pictures of each key in up to eight positions,
// found in a folder of the skin ("info.txt" beside one "key_<note>" folder per key).
// Each key drives its own parameter, consecutive from the first: a press plays a
// velocity taken from its height, a release writes 0 and a drag moves the note from
// key to key. Message thread only.
class EightPositionsKeyboard : public DeclarativeUI::SmartComponent,
                               public DeclarativeUI::ISmartComponentListener,
                               public IKeyboard
{
public:
    static constexpr int kPositions = 8;

    struct KeyRecord
    {
        std::array<std::string, kPositions> mLowerPaths;
        std::array<std::string, kPositions> mUpperPaths;
        std::array<int, kPositions> mX{};
        std::array<int, kPositions> mWidth{};
        std::array<int, kPositions> mLowerHeight{};
        std::array<int, kPositions> mUpperHeight{};
        EightPositionsKeyboardKey* mLower = nullptr;
        EightPositionsKeyboardKey* mUpper = nullptr;
    };

    // Element "eight-positions-keyboard". Throws CException, or the file-system and
    // conversion errors of a picture folder that cannot be read.
    static DeclarativeUI::SmartComponent* Create(DeclarativeUI::ComponentCreation& ioCreation);
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // Scans the picture folder. Throws as Create does.
    EightPositionsKeyboard(const std::string& inName, const std::string& inFolder, std::uint32_t inFirstParamId,
                           int inMidiFirst, int inNbKeys, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                           float inKeysXScale, bool inTransparency);
    ~EightPositionsKeyboard() override;

    void SetBlackKeyHeight(int inHeight);
    const std::map<unsigned, KeyRecord>& GetKeyMap() const { return mKeys; }
    int GetCurrentKey() const { return mCurrentKey; }
    int GetNaturalWidth() const { return mNaturalWidth; }
    float GetKeysScale() const { return mScale; }
    float GetBlackKeyRatio() const { return mBlackKeyRatio; }
    SmartComponent& GetTransformed() { return *mTransformed; }

    void NoteOnMouse(int inNote, int inVelocity);
    void NoteOffMouse();

    // SmartComponent
    void UpdateAfterChildrenLoading() override;
    void InitAsynchronouslyAtTheEnd() override;
    void UpdateChildrenBounds() override;
    void UpdateChildrenAfterResolution() override;
    // ISmartComponentListener
    void onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentMouseUp(SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentMouseDrag(SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnButtonStateChanged(SmartComponent* inComponent) override;
    // IKeyboard
    std::int32_t ComputeVelocity(bool inBlackKey, bool inPlain, std::int32_t inY, std::int32_t inHeight) override;

private:
    void FillMapKeysInfos(const std::string& inFolder);
    void ReadKeyFolder(const std::string& inFolder, const std::string& inRelative, KeyRecord& ioRecord);
    void CreateKeys();
    void StackKeys();
    void PlaceKey(unsigned inNote);
    void Refresh();
    void MeasureBlackKeyRatio(const EightPositionsKeyboardKey& inKey);
    KeyRecord* Find(int inNote);
    void BringToFront(int inNote, bool inUpper);
    std::string Marked(const std::string& inPath) const;

    DeclarativeUI::IParameterControllerGenerator* mGenerator;
    std::string mFolder;
    std::map<unsigned, KeyRecord> mKeys;
    int mCurrentKey = -1;
    std::uint32_t mFirstParamId;
    int mMidiFirst;
    int mNbKeys;
    bool mTransparency;
    int mNaturalWidth = 0;
    float mScale = 1.0f;
    float mKeysXScale;
    std::unique_ptr<SmartComponent> mTransformed;
    float mBlackKeyRatio = 1.0f;
    bool mBlackKeyRatioKnown = false;
    int mBlackKeyHeight = 0;
    int mLastSwitchX = 0;
    int mLastSwitchY = 0;
};
} // namespace Brevoni::JuceBrevoniLib
