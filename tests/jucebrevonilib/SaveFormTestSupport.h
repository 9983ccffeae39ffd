// The preset save form and its combo boxes, built by the real builder over the small
// preset database of the filter-list tests (with "Warm Pad" added to the user bank
// "My Bank", on disk and in the database) and a real browser controller.
#pragma once

#include "BuilderTestSupport.h"
#include "FilterListFixtureDatabase.h"

#include "common/PreferencesPresetManager.h"
#include "common/RecordingPlaylistController.h"
#include "Preset/ProductIdentity.h"
#include "PresetBrowser/browser/PresetBrowserController.h"
#include "PresetBrowser/toolbar/SavePopupListener.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace SaveFormTest
{
// Sound-design mode is the manager's, and the browser controller's once the toolbar
// told it: both are switched together here.
class SoundDesignManager : public TestSupport::PreferencesPresetManager
{
public:
    bool IsSoundDesignMode() const override { return mSoundDesign; }
    bool mSoundDesign = false;
};

class RecordingOwner : public Brevoni::JuceBrevoniLib::SavePopupListener
{
public:
    void PopupSaveOk(const Brevoni::JuceBrevoniLib::PresetDataId& inId) override { mSaved.push_back(inId); }
    void PopupSaveClosed() override { ++mClosed; }

    std::vector<Brevoni::JuceBrevoniLib::PresetDataId> mSaved;
    int mClosed = 0;
};

// A combo box of 300 x 24: a text box beside a 24-pixel button.
inline std::string Combobox(const std::string& inTitle, const std::string& inPlace, const std::string& inItemType,
                            const std::string& inTextAttributes = "")
{
    return R"(<browsercombobox title=")" + inTitle + R"(" )" + inPlace + R"( w="300" h="24" )" + inItemType + ">" +
           R"(<textbox title=")" + inTitle + R"( text" x="0" y="0" w="270" h="24" editable="1" )" + inTextAttributes +
           "/>" + R"(<button title=")" + inTitle + R"( button" x="276" y="0" w="24" h="24" monostable="1" bg-color="ff404040"/>)" +
           "</browsercombobox>";
}

inline std::string MessagePopupDescription()
{
    std::string text = R"(<message-popup title="MessagePopup" x="300" y="200" w="400" h="200" hide="1">)"
                       R"(<button title="MessagePopup Title" x="0" y="0" w="400" h="30"/>)"
                       R"(<smartcomponent title="MessagePopup Message" x="0" y="40" w="400" h="50"/>)";
    for (const int button : {1, 2, 3})
        text += R"(<button title="MessagePopup Buttons )" + std::to_string(button) + R"(" x=")" +
                std::to_string(button * 100) + R"(" y="160" w="80" h="30" monostable="1" bg-color="ff404040"/>)";
    return text + "</message-popup>";
}

class Fixture : public TestSupport::InterfaceTest
{
protected:
    void SetUp() override
    {
        mFolder = TestSupport::UniqueTempPath("tarsine-saveform-");
        mPresets = mFolder / "presets";
        std::filesystem::create_directories(mPresets);
        mPath = (mFolder / "db.db3").string();
        FilterListFixture::Build(mPath, mPresets);
        AddWarmPad();
        mManager.SetPresetsRoot(mPresets.string());
        mManager.SetPresetBrowserController(std::make_unique<Brevoni::JuceBrevoniLib::PresetBrowserController>(
            mPath, &mManager, std::vector<std::string>{"Tarsine"}, false, false,
            std::make_unique<TestSupport::RecordingPlaylistController>()));
        mController =
            dynamic_cast<Brevoni::JuceBrevoniLib::PresetBrowserController*>(&mManager.GetPresetBrowserController());
        mRoot.setSize(1000, 700);
    }

    void TearDown() override
    {
        mBuilder.reset();
        TestSupport::DeleteChildren(mRoot);
        mManager.SetPresetBrowserController(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }

    void AddWarmPad()
    {
        const std::filesystem::path file = mPresets / "Tarsine Synth3" / "User" / "My Bank" / "Warm Pad";
        std::ofstream(file) << "preset";
        Brevoni::JuceBrevoniLib::PresetBrowserModel model;
        model.InitDatabase(mPath, {"Tarsine"});
        FilterListFixture::Run(*model.GetDatabase(),
                               "INSERT INTO Preset_Id (key_id, name, type, instrument_key, sound_designer, pack, "
                               "comment, file_path, time_last_save) VALUES (40, 'Warm Pad', ?, 7, 1, ?, '', ?, '0')",
                               {FilterListFixture::kPad, FilterListFixture::kMyBank, file.string()});
    }

    void SetSoundDesign(bool inOn)
    {
        mManager.mSoundDesign = inOn;
        mController->SetSoundDesignMode(inOn);
    }

    // Components of the description, inside a 1000 x 700 root, with the message popup.
    bool Build(const std::string& inComponents)
    {
        const std::filesystem::path path = mFolder / "form_gui.xml";
        std::ofstream(path) << R"(<rootnode><components x="0" y="0" w="1000" h="700">)" + inComponents +
                                   MessagePopupDescription() + "</components></rootnode>";
        mBuilder.reset();
        TestSupport::DeleteChildren(mRoot);
        mBuilder = std::make_unique<TestSupport::WiredBuilder>(&mManager, &mMidi, &mRoot, 0);
        return mBuilder->BuildUI(path.string(), "", false);
    }

    template <typename Type>
    Type& Get(const std::string& inTitle) const
    {
        auto* component = dynamic_cast<Type*>(mBuilder->GetComponent(inTitle));
        if (component == nullptr)
            throw std::runtime_error("no component " + inTitle);
        return *component;
    }

    // A user preset of this instrument that the database does not know.
    static Brevoni::JuceBrevoniLib::PresetDataId FreshPreset()
    {
        Brevoni::JuceBrevoniLib::PresetDataId id;
        id.mName = "Fresh";
        id.mPack = "My Bank";
        id.mInstrumentId = static_cast<int32_t>(Brevoni::JuceBrevoniLib::GetCurrentInstrumentIndex());
        id.mSoundDesigner = "Joe";
        id.mType = "Pad";
        id.mComment = "soft";
        return id;
    }

    std::filesystem::path mFolder;
    std::filesystem::path mPresets;
    std::string mPath;
    TestSupport::MidiTableStub mMidi;
    SoundDesignManager mManager;
    Brevoni::JuceBrevoniLib::PresetBrowserController* mController = nullptr;
    TestSupport::WiredComponent mRoot{"View Component", false};
    std::unique_ptr<TestSupport::WiredBuilder> mBuilder;
};
} // namespace SaveFormTest

namespace SaveFormTest
{
// The preset save popup with every child it needs, hidden, at (0, 50).
inline std::string SavePopupDescription()
{
    return R"(<preset-save-popup title="PresetSavePopup" x="0" y="50" w="500" h="420" hide="1">)"
           R"(<button title="Toolbar_Save_Title" x="0" y="0" w="500" h="30" bg-color="ff404040"/>)"
           R"(<textbox title="Save Preset Name Editor" x="10" y="40" w="300" h="24" editable="1"/>)"
           R"(<textbox title="Save Author Name Editor" x="10" y="70" w="300" h="24" editable="1"/>)"
           + Combobox("Save Pack Selector", R"(x="10" y="100")", R"(item-type="Packs")")
           + Combobox("Save Type Selector", R"(x="10" y="130")", R"(item-type="Types")")
           + R"(<textbox title="Save Comment Name Editor" x="10" y="160" w="480" h="24" editable="1"/>)"
             R"(<editablesmartfilledcomponent title="Save Viewer Characteristics" x="10" y="200" w="480" h="20" )"
             R"(item-h="20" elem-by-row="4"/>)"
             R"(<button title="Save Buttons Cancel" x="10" y="380" w="100" h="30" monostable="1" bg-color="ff404040"/>)"
             R"(<button title="Save Buttons Ok" x="390" y="380" w="100" h="30" monostable="1" bg-color="ff404040"/>)"
             R"(</preset-save-popup>)";
}
} // namespace SaveFormTest
