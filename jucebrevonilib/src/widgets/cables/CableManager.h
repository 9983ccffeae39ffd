#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "widgets/cables/CableModel.h"
#include "widgets/cables/CablePhysicsParams.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
}
class CableInput;
class CableOutput;

enum class CableDragMode
{
    None,
    FromInput,
    MoveConnection,
    FromOutput
};

// One entry of a socket menu's submenu: a parameter position (input submenus) or an
// output's value index (output submenus).
struct CableMenuItem
{
    int mIndex = 0;
    bool mEnabled = true;
};

struct CableSubMenu
{
    std::string mTitle;
    std::vector<CableMenuItem> mItems;
    bool mEnabled = true;
};

// The patch-cable panel ("cablemanager"): cable inputs and outputs anywhere among its
// descendants and one swinging cable per connected input. Which output an input joins
// is the value index of that input's discrete parameter (the first parameter's value
// names are the outputs' targets; indexes at or below the none index mean "not
// connected"), so the panel only shows and writes parameters. The user connects,
// moves and removes connections by dragging cable ends or through the sockets' menus.
class CableManager : public DeclarativeUI::SmartComponent,
                     public DeclarativeUI::ISmartComponentListener,
                     public DeclarativeUI::IViewControlled,
                     private DeclarativeUI::GuardedTimer
{
public:
    static constexpr int kTimerPeriodMs = 25;
    // Menu results: 1 and 2 are commands, from kFirstIndexItem on they stand for an index.
    static constexpr int kBypassItem = 1;
    static constexpr int kRemoveItem = 2;
    static constexpr int kFirstIndexItem = 10;

    struct Counts
    {
        int mInputs = 0;
        int mOutputs = 0;
        int mNoneIndex = 0;
    };

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // Throws CException when the input count is not the number of parameters or a
    // parameter is not discrete.
    CableManager(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                 const ParamIds& inIds, Counts inCounts, const CablePhysicsParams& inPhysics);
    ~CableManager() override;

    // inDisplayOrder lists positions joined by "_"; throws CException when it is not
    // well formed or a position is out of range.
    void AddInputSubMenu(const std::string& inTitle, const std::string& inDisplayOrder);
    void AddOutputSubMenu(const std::string& inTitle, const std::string& inDisplayOrder);
    // Shows, hides and lays out the cable of input position inPosition.
    void UpdateCable(std::size_t inPosition);

    // The menus a right click opens, and what their choices do.
    juce::PopupMenu CreateInputMenu(std::size_t inPosition);
    juce::PopupMenu CreateOutputMenu(int inOutputIndex);
    void ApplyInputMenuChoice(std::size_t inPosition, int inResult);
    void ApplyOutputMenuChoice(int inOutputIndex, int inResult);

    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void ParamChanged(std::uint32_t inId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentMouseUp(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentShowingChanged(DeclarativeUI::SmartComponent* inComponent, bool inShowing) override;
    void OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;

    // Null before set-up.
    const CableModel* GetCable(std::size_t inPosition) const;
    const CableModel& GetDragCable() const { return mDragCable; }
    CableDragMode GetDragMode() const { return mDragMode; }
    const CablePhysicsParams& GetPhysics() const { return mPhysics; }
    const std::vector<CableSubMenu>& GetInputSubMenus() const { return mInputSubMenus; }
    const std::vector<CableSubMenu>& GetOutputSubMenus() const { return mOutputSubMenus; }
    // The value index the input's parameter holds now.
    int GetConnection(std::size_t inPosition);

private:
    void OnTimer() override;
    void RegisterSlots();
    void FindInputs();
    void FindOutputs();
    // Writes value index inIndex into the parameter of input position inPosition.
    void Connect(std::size_t inPosition, int inIndex);
    void DisconnectEveryInputOf(int inOutputIndex);
    int GetValueCount();
    // Value index of the parameter from its normalised value, as the cables read it.
    int ReadCableIndex(std::size_t inPosition);
    std::optional<std::size_t> FindInput(const juce::Component* inComponent) const;
    std::optional<int> FindOutput(const juce::Component* inComponent) const;
    // The socket (of this panel) under the pointer, or at its ancestors.
    juce::Component* FindSocketAt(juce::Point<int> inScreenPosition) const;
    juce::Point<int> GetCentre(const juce::Component& inSocket) const;
    juce::Point<double> ToManager(const juce::Component& inSocket, juce::Point<int> inPosition) const;
    void StartDrag(DeclarativeUI::SmartComponent& inSocket, juce::Point<double> inPointer);
    void MoveDragEnd(juce::Point<double> inPointer);
    void ShowInputBorders(bool inShown);
    void ShowOutputBorders(bool inShown);
    void ShowMenu(DeclarativeUI::SmartComponent& inSocket, juce::PopupMenu inMenu, std::function<void(int)> inApply);
    void FireDraggedY(int inY);
    void SetSubMenuItemEnabled(std::vector<CableSubMenu>& ioMenus, int inNumber, bool inEnabled);
    void ParseDisplayOrder(const std::string& inDisplayOrder, std::size_t inMaxParts, const char* inMethod,
                           const std::function<void(std::size_t, int)>& inCheck, std::vector<CableMenuItem>& outItems);

    ParamIds mParamIds;
    Counts mCounts;
    int mRememberedOutput;
    CablePhysicsParams mPhysics;
    std::vector<std::unique_ptr<CableModel>> mCables;
    CableModel mDragCable;
    std::vector<CableInput*> mInputs;
    std::vector<CableOutput*> mOutputs;
    CableDragMode mDragMode = CableDragMode::None;
    std::vector<CableSubMenu> mInputSubMenus;
    std::vector<CableSubMenu> mOutputSubMenus;
};
} // namespace Brevoni::JuceBrevoniLib
