#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "actions/localpresets/LocalPresetManager.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
struct ComponentCreation;
} // namespace DeclarativeUI
class MessagePopup;

// A strip of buttons for the MSEG shape presets of a local preset manager (element
// "msegpresetbrowser"): its children "<name>_Slot1", "_Slot2"... are the places shown,
// "<name>_Preset1", "_Preset2"... the buttons of the manager's presets in its order,
// "<name>_ScrollLeft" and "<name>_ScrollRight" move the window of slots one preset at
// a time. A click loads the preset into the block the bound discrete parameter
// chooses (its index less one; index 0 chooses none) and fires "PresetLoaded"; a
// failure is told in the panel's "MessagePopup". The manager links the browser when it
// is built. Message thread only.
class MsegPresetBrowser : public DeclarativeUI::SmartComponent,
                          public DeclarativeUI::IViewControlled,
                          public DeclarativeUI::ISmartComponentListener,
                          public LocalPresetManager::GuiHandler
{
public:
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);
    // Throws CException for a bad description.
    static DeclarativeUI::SmartComponent* Create(DeclarativeUI::ComponentCreation& ioCreation);

    MsegPresetBrowser(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                      std::uint32_t inParamId);
    ~MsegPresetBrowser() override;

    // Throws CException when a scroll button is missing.
    void UpdateAfterChildrenLoading() override;
    // Throws CException without a linked manager or when its presets and the buttons
    // differ in number, std::runtime_error without the message popup.
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;
    using DeclarativeUI::ISmartComponentListener::InitAfterAllGUILoaded;
    void UpdateChildrenBounds() override;

    // IViewControlled
    void ParamChanged(std::uint32_t inId) override;
    // ISmartComponentListener
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;

    int GetOffset() const { return mOffset; }
    int GetTarget() const { return mTarget; }
    const std::vector<DeclarativeUI::SmartComponent*>& GetSlots() const { return mSlots; }
    const std::vector<DeclarativeUI::SmartComponent*>& GetPresetButtons() const { return mPresetButtons; }
    DeclarativeUI::SmartComponent* GetScrollLeft() const { return mScrollLeft; }
    DeclarativeUI::SmartComponent* GetScrollRight() const { return mScrollRight; }

private:
    void CollectNumbered(const std::string& inSuffix, std::vector<DeclarativeUI::SmartComponent*>& outList,
                         bool inListen);
    void ScrollLeft();
    void ScrollRight();
    bool CanScrollRight() const;
    void LoadPreset(std::size_t inIndex);
    void ShowLoadError();
    void Layout();
    void ForgetButtons();

    std::vector<DeclarativeUI::SmartComponent*> mSlots;
    std::vector<DeclarativeUI::SmartComponent*> mPresetButtons;
    DeclarativeUI::SmartComponent* mScrollLeft = nullptr;
    DeclarativeUI::SmartComponent* mScrollRight = nullptr;
    MessagePopup* mMessagePopup = nullptr;
    int mOffset = 0;
    int mTarget = 0;
    boost::signals2::signal<void()> mPresetLoaded;
};
} // namespace Brevoni::JuceBrevoniLib
