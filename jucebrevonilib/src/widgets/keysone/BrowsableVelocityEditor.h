#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
struct ComponentCreation;
class ComponentRegistry;
} // namespace DeclarativeUI
class BrevoniDialog;
class Button;
class DeprecatedVelocityCurveEditor;
class VelocityCurvePresetMenu;

// The sibling instrument's velocity curve with its presets: the list button opens a
// popup of the ".vel" files of the "Factory" and "User" folders under the resources
// folder's "vel_profiles"; a preset chosen there is
// loaded into the curve, "Save As" writes the curve as a user preset, and the mark
// at the right of a user preset deletes it. Children: "<name> Editor" and
// "<name> List Button". Message thread only.
class BrowsableVelocityEditor : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr const char* kExtension = ".vel";
    static constexpr const char* kTitle = "Save current velocity curve";
    static constexpr const char* kNameField = "velcurve";
    static constexpr int kReferenceItemHeight = 52;

    using MenuShower = std::function<void(VelocityCurvePresetMenu&, std::function<void(int)>)>;
    using DialogShower = std::function<void(BrevoniDialog&)>;

    // Element "browsablevelocityeditor". Throws CException for a bad description.
    static DeclarativeUI::SmartComponent* Create(DeclarativeUI::ComponentCreation& ioCreation);
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);
    // "vel_profiles" in the resources folder: the factory curves, only ever read.
    static std::filesystem::path GetPresetRoot();
    // "vel_profiles/User" in the user's data folder: the resources may be read-only
    // and go with the next install, the user's curves must not.
    static std::filesystem::path GetUserFolder();
    // A name that stays a plain file inside the user folder.
    static bool IsValidPresetName(const std::string& inName);

    BrowsableVelocityEditor(const std::string& inName, juce::Colour inTextColour, juce::Colour inHoverColour);
    ~BrowsableVelocityEditor() override;

    // Throws CException when a child is missing.
    void UpdateAfterChildrenLoading() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

    // Factory presets, then user presets, each sorted by name; users only beside a
    // "Factory" folder.
    void RefreshPresetList();
    // False, with the curve kept, when the file cannot be read or applied.
    bool LoadProfile(const std::string& inName, bool inIsUser, int inIndex);
    // The dialog's OK: writes the curve under the name typed.
    bool SaveVelocityCurveFile(BrevoniDialog& inDialog);
    bool SaveCurve(const std::string& inName);
    // Removes the listed user preset's own file.
    bool DeleteUserPreset(std::size_t inIndex);

    // Builds the popup and shows it; its choice arrives at HandleMenuResult.
    void OpenPopup();
    std::unique_ptr<VelocityCurvePresetMenu> BuildMenu();
    void HandleMenuResult(int inId);
    void OpenSaveDialog();

    void SetMenuShower(MenuShower inShower) { mMenuShower = std::move(inShower); }
    void SetDialogShower(DialogShower inShower) { mDialogShower = std::move(inShower); }

    const std::vector<std::string>& GetPresetNames() const { return mPresetNames; }
    const std::vector<bool>& GetIsUser() const { return mIsUser; }
    int GetLoadedIndex() const { return mLoadedIndex; }
    const std::string& GetLoadedName() const { return mLoadedName; }
    DeprecatedVelocityCurveEditor* GetEditor() const { return mEditor; }
    VelocityCurvePresetMenu* GetMenu() const { return mMenu.get(); }
    BrevoniDialog* GetDialog() const { return mDialog.get(); }

private:
    void ShowMenu();
    void ApplyPoints(const std::vector<std::pair<float, float>>& inPoints);
    std::vector<std::pair<float, float>> ReadPoints(const std::filesystem::path& inFile);

    DeprecatedVelocityCurveEditor* mEditor = nullptr;
    Button* mListButton = nullptr;
    std::vector<std::string> mPresetNames;
    std::vector<bool> mIsUser;
    std::string mLoadedName;
    int mLoadedIndex = -1;
    float mItemHeightFactor = 1.0f;
    juce::Colour mTextColour;
    juce::Colour mHoverColour;
    std::unique_ptr<VelocityCurvePresetMenu> mMenu;
    std::unique_ptr<BrevoniDialog> mDialog;
    MenuShower mMenuShower;
    DialogShower mDialogShower;
};
} // namespace Brevoni::JuceBrevoniLib
