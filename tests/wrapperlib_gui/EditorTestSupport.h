#pragma once

// A stand-in for the editor view that hosts the panel's root, and a UI builder that
// hands its widgets a mapping manager, as the edit controller's builders do.

#include "GUI/IParamMappingMgrProvider.h"
#include "GUI/IVozedBaseView.h"
#include "MidiAssignment/IMidiAssignmentManager.h"
#include "Params/IParamManager.h"
#include "Params/InstrumentParamDescProxy.h"
#include "Params/ParamMappingMgr.h"
#include "Params/IParametersModifier.h"

#include "common/MidiTableStub.h"

#include "look/AColour.h"
#include "look/AFont.h"
#include "look/ALookAndFeel.h"
#include "look/BrevoniImageManager.h"
#include "DeclarativeUI/smart/BaseView.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "Preset/IPresetManager.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
// The interface singletons a test created go with it.
inline void DestroyInterfaceSingletons()
{
    using namespace JuceBrevoniLib;
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    ALookAndFeel::DestroyInstance();
    AColour::DestroyInstance();
    AFont::DestroyInstance();
    BrevoniImageManager::DestroyInstance();
}

class EditorViewStub : public JuceBrevoniLib::DeclarativeUI::BaseView, public IVozedBaseView
{
public:
    EditorViewStub() : BaseView("JUCE_BASE_VIEW") {}

    ParamMappingMgr* GetParamMappingMgr() const override { return mMappingMgr; }
    ProjectManager* GetProjectManager() const override { return mProjects; }
    JuceBrevoniLib::DeclarativeUI::UIBuilder* GetUIBuilder() const override { return mBuilder; }
    bool IsNKSHost() const override { return mNKSHost; }
    void OpenAboutBox() override { ++mAboutBoxes; }
    void OpenAudioSettings() override { ++mAudioSettings; }
    void SetResizingFromContent(bool inResizing) override { mResizingCalls.push_back(inResizing); }

    bool keyPressed(const juce::KeyPress& inKey) override
    {
        mKeys.push_back(inKey);
        return true;
    }
    void UpdateChildrenAfterResolution() override { ++mResolutionUpdates; }

    ParamMappingMgr* mMappingMgr = nullptr;
    ProjectManager* mProjects = nullptr;
    JuceBrevoniLib::DeclarativeUI::UIBuilder* mBuilder = nullptr;
    bool mNKSHost = false;
    int mAboutBoxes = 0;
    int mAudioSettings = 0;
    int mResolutionUpdates = 0;
    std::vector<bool> mResizingCalls;
    std::vector<juce::KeyPress> mKeys;
};

class MappingUIBuilder : public JuceBrevoniLib::DeclarativeUI::UIBuilder, public IParamMappingMgrProvider
{
public:
    MappingUIBuilder(JuceBrevoniLib::IPresetManager* inPresets, IMidiAssignmentManager* inMidi,
                     JuceBrevoniLib::DeclarativeUI::SmartComponent* inRoot, ParamMappingMgr* inMappingMgr)
        : UIBuilder(inPresets, inMidi, inRoot, 0)
        , mMappingMgr(inMappingMgr)
    {
    }
    ParamMappingMgr* GetParamMappingMgr() const override { return mMappingMgr; }
    // Names of the first slot, as the controller's builders resolve them; -1 for none.
    std::int32_t GetParamIdFromName(const std::string&, const std::string& inName, bool&) override
    {
        std::uint32_t index = 0;
        const auto& descriptors = mMappingMgr->GetParamManager().GetParametersModifier().mParamDescProxy;
        return descriptors.GetDescriptorIndexFromName(0, inName, index) ? static_cast<std::int32_t>(index) : -1;
    }

    // Builds the components given as text, from a file of their own in inFolder.
    bool BuildComponents(const std::filesystem::path& inFolder, const std::string& inComponents)
    {
        const std::filesystem::path path = inFolder / "fragment_gui.xml";
        std::ofstream(path) << "<rootnode><components x=\"0\" y=\"0\" w=\"PW\" h=\"PH\">" << inComponents
                            << "</components></rootnode>";
        return BuildUI(path.string(), "", false);
    }

private:
    ParamMappingMgr* mMappingMgr;
};
} // namespace Brevoni::WrapperLib::Testing
