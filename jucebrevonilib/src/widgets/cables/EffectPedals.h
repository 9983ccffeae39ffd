#pragma once

#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
}

// The pictures of the cable pieces of an effect pedal board, as the description names them.
struct EffectPedalsAttributes
{
    std::string mInCableImage;
    std::vector<std::string> mOutCableImages;
    std::vector<std::string> mDirectOutCableImages;
    // Entry j - 1 spans j slots.
    std::vector<std::string> mLinkCableImages;
    std::string mNoStompImage;
    std::string mNoStompDirectImage;
    int mSlotWidth = 0;
};

// A chain of effect slots shown as pedal pictures joined by cable pictures
// ("effect-pedals"). Slot 0 holds a pedal, slots 1 .. N effects; the parameters are the
// output mode (0: the chain ends through the direct-out cable), the pedal (0: slot 0 is
// off) and one effect per slot (0: the slot is off). The pictures are the board's
// children named "Pedal..." and "Effect...", the cable pieces it creates itself, and it
// shows exactly the pieces that join the active slots.
class EffectPedals : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // Throws CException with fewer than two parameters.
    EffectPedals(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                 const ParamIds& inIds, EffectPedalsAttributes inAttributes);

    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void ParamChanged(std::uint32_t inId) override;

    const std::vector<int>& GetActiveSlots() const { return mActiveSlots; }

private:
    int GetIndex(std::uint32_t inId);
    // A child showing the picture, placed by the caller; null (and logged) without it.
    DeclarativeUI::SmartComponent* CreatePiece(const std::string& inName, const std::string& inImage,
                                               const char* inMissingMessage, int inLine);
    void Place(DeclarativeUI::SmartComponent& ioPiece, int inX, int inY, int inWidth, int inHeight, bool inInFront);
    void CreateSlotPieces(int inSlot, int inPedalY, int inPedalRight, int inSlotPixels);
    void CreateNoStompPieces(int inSlotPixels);
    void ShowChosenPictures();
    void UpdateCables();
    void HideAllCables();
    static void Show(DeclarativeUI::SmartComponent* inPiece);

    std::vector<DeclarativeUI::SmartComponent*> mPedals;
    std::vector<DeclarativeUI::SmartComponent*> mEffects;
    float mSlotWidth;
    int mSlotCount;
    std::vector<int> mActiveSlots;
    EffectPedalsAttributes mImages;
    std::vector<DeclarativeUI::SmartComponent*> mInCables;
    std::vector<DeclarativeUI::SmartComponent*> mOutCables;
    std::vector<DeclarativeUI::SmartComponent*> mDirectOutCables;
    // Entry i holds the links from slot i to slots i + 1 .. slot count - 1.
    std::vector<std::vector<DeclarativeUI::SmartComponent*>> mLinkCables;
    DeclarativeUI::SmartComponent* mNoStompCable = nullptr;
    DeclarativeUI::SmartComponent* mNoStompDirectCable = nullptr;
    std::uint32_t mOutputModeId;
    std::uint32_t mPedalId;
    ParamIds mEffectIds;
    bool mSetUp = false;
};
} // namespace Brevoni::JuceBrevoniLib
