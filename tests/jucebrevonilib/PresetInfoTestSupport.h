// The preset information panel beside a preset browser panel, built by the real
// builder over real preset files registered in a real preset database, with the
// database's statements captured from the log.
#pragma once

#include "BuilderTestSupport.h"
#include "PresetDatabaseTestSupport.h"
#include "SaveFormTestSupport.h"

#include "common/PreferencesPresetManager.h"
#include "common/RecordingPlaylistController.h"
#include "common/TempFolder.h"
#include "Preset/PresetData.h"
#include "PresetBrowser/browser/PresetBrowserController.h"
#include "PresetBrowser/views/PresetInfoViewer.h"

#include "basictools/CLog.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace PresetInfoTest
{
namespace fs = std::filesystem;

class Manager : public TestSupport::PreferencesPresetManager
{
public:
    bool IsSoundDesignMode() const override { return mSoundDesign; }
    bool mSoundDesign = false;
};

struct Preset
{
    std::string mName;
    std::string mBank = "Mine";
    bool mFactory = false;
    std::vector<std::string> mCharacteristics;
};

inline std::string ViewerDescription(const std::string& inSkipped)
{
    const std::vector<std::pair<std::string, std::string>> children{
        {"Preset Name Editor", R"(<textbox title="Preset Name Editor" x="0" y="0" w="300" h="24" editable="1"/>)"},
        {"Preset Sound Designer Editor",
         R"(<textbox title="Preset Sound Designer Editor" x="0" y="30" w="300" h="24" editable="1"/>)"},
        {"Preset Comments Editor",
         R"(<smartcomponent title="Comments Holder" x="0" y="60" w="300" h="24">)"
         R"(<textbox title="Preset Comments Editor" x="0" y="0" w="300" h="24" editable="1"/>)"
         R"(</smartcomponent>)"},
        {"Preset Type Selector",
         SaveFormTest::Combobox("Preset Type Selector", R"(x="0" y="90")", R"(item-type="Types")")},
        {"Preset Pack Selector",
         SaveFormTest::Combobox("Preset Pack Selector", R"(x="0" y="120")", R"(item-type="Packs")")},
        {"Preset Favorite Selector",
         R"(<button title="Preset Favorite Selector" x="0" y="150" w="24" h="24" bg-color="ff404040"/>)"},
        {"edit save preset view button",
         R"(<button title="edit save preset view button" x="30" y="150" w="80" h="24" monostable="1" bg-color="ff404040"/>)"},
        {"delete cancel preset button",
         R"(<button title="delete cancel preset button" x="120" y="150" w="80" h="24" monostable="1" bg-color="ff404040"/>)"},
        {"preset_viewer_characteristics",
         R"(<smartfilledcomponent title="preset_viewer_characteristics" x="0" y="180" )"
         R"(w="380" h="20" item-h="20" elem-by-row="4"/>)"},
        {"Characteristics Set", R"(<smartfilledcomponent title="Characteristics Set" x="0" y="210" w="380" h="20" )"
                                R"(item-h="20" elem-by-row="4"/>)"},
        {"preset_viewer_tags", R"(<smartfilledcomponent title="preset_viewer_tags" x="0" y="240" w="380" h="20" )"
                               R"(item-h="20" elem-by-row="4"/>)"},
        {"Tags Set",
         R"(<smartfilledcomponent title="Tags Set" x="0" y="270" w="380" h="20" item-h="20" elem-by-row="4"/>)"},
    };
    std::string text = R"(<preset-viewer title="Preset Viewer" x="600" y="0" w="400" h="320">)";
    for (const auto& [name, element] : children)
        if (name != inSkipped)
            text += element;
    return text + "</preset-viewer>";
}

inline std::string BrowserDescription()
{
    const std::string look = R"( bg-color="0xFF101010" text-color="0xFFE0E0E0" title-color="0xFFFF0000" )"
                             R"(header-color="0xFF00FF00" bar-color="0xFF00C000" font="Roboto" fontsize-title="14" )"
                             R"(fontsize="12" scrollbar-width="6" row-height="20" bg-hover-color="0xFF303030" )"
                             R"(bg-active-color="0xFF0000C0" text-hover-color="0xFFFFFF00" )"
                             R"(text-active-color="0xFFFFFFFF" text-color-grey="0xFF808080" padding-x="0.05")";
    return R"(<presetbrowser title="Browser Panel" x="0" y="0" w="600" h="700">)"
           R"(<presetbrowserresultlistheader title="PRL Header" x="0" y="40" w="300" h="40")"
           + look
           + R"(><button title="PRL Header Fav Button" x="270" y="5" w="20" h="20"/></presetbrowserresultlistheader>)"
             R"(<presetbrowserresultlist title="PRL Body" x="0" y="80" w="300" h="400")"
           + look
           + R"(/><smartsearchbarpresetbrowser title="searchbar" x="0" y="0" w="300" h="30"/>)"
             R"(<button title="clear_searchbar_button" x="310" y="0" w="20" h="20"/></presetbrowser>)";
}

// The browser panel's search-result dialog with its five groups.
inline std::string SearchDialogDescription()
{
    std::string text = R"(<search-result-dialog title="SearchResultDialog" x="0" y="500" w="300" h="150">)";
    for (const char* group : {"Instrument", "Type", "Style", "Banks", "SoundStore"})
        text += R"(<smartcomponent title=")" + std::string(group) + R"( Filter Zone" x="0" y="0" w="300" h="30">)"
                + R"(<smartcomponent title=")" + std::string(group)
                + R"( Filter Result" x="0" y="0" w="300" h="30"/></smartcomponent>)";
    return text + "</search-result-dialog>";
}

class Fixture : public TestSupport::InterfaceTest, public Brevoni::CLog::Output
{
protected:
    void SetUp() override
    {
        mFolder = TestSupport::UniqueTempPath("tarsine-presetinfo-");
        fs::create_directories(mFolder);
        mManager.SetPresetsRoot(mFolder.string());
        Brevoni::CLog::GetInstance()->Configure(std::string(TARSINE_TEST_SOURCE_DIR) + "/fixtures/database-log.conf",
                                                "");
        Brevoni::CLog::GetInstance()->mOutput = this;
        mManager.SetPresetBrowserController(std::make_unique<Brevoni::JuceBrevoniLib::PresetBrowserController>(
            (mFolder / "db.db3").string(), &mManager, std::vector<std::string>{"Tarsine"}, false, false,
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
        Brevoni::CLog::GetInstance()->mOutput = nullptr;
        Brevoni::CLog::GetInstance()->Configure("", "");
        std::error_code ignored;
        fs::remove_all(mFolder, ignored);
    }

    void Write(const std::string& inLine) override { mLog.push_back(inLine); }

    size_t CountLines(const std::string& inText) const
    {
        size_t count = 0;
        for (const std::string& line : mLog)
            count += line.find(inText) != std::string::npos ? 1 : 0;
        return count;
    }

    fs::path PresetPath(const Preset& inPreset) const
    {
        return mFolder / "Tarsine Synth3" / (inPreset.mFactory ? "Factory" : "User") / inPreset.mBank / inPreset.mName;
    }

    static Brevoni::JuceBrevoniLib::PresetData MakePreset(const Preset& inPreset)
    {
        Brevoni::JuceBrevoniLib::PresetData preset;
        preset.mId.mName = inPreset.mName;
        preset.mId.mPack = inPreset.mBank;
        preset.mId.mInstrumentId = 7;
        preset.mId.mType = "Bass";
        preset.mId.mSoundDesigner = "Ann";
        preset.mId.mIsFactory = inPreset.mFactory;
        preset.mId.mCharacteristics = inPreset.mCharacteristics;
        preset.mParams["Cutoff"] = 0.5f;
        return preset;
    }

    // Written, registered, and its key kept under its name.
    void AddPresets(const std::vector<Preset>& inPresets)
    {
        using namespace Brevoni::JuceBrevoniLib;
        for (const Preset& entry : inPresets)
        {
            PresetData preset = MakePreset(entry);
            const fs::path path = PresetPath(entry);
            fs::create_directories(path.parent_path());
            EXPECT_TRUE(PresetData::WritePresetFile(path.string(), preset)) << path;
            mController->AddOrUpdatePreset(preset.mId, path.string(), 0, true);
            mKeys[entry.mName] =
                Column("SELECT key_id FROM Preset_Id WHERE file_path = ?", {fs::canonical(path).string()});
        }
        mController->filterResultList(true, false);
    }

    std::string Column(const std::string& inSql, const Brevoni::JuceBrevoniLib::SqlValues& inValues = {})
    {
        const std::vector<std::string> rows =
            PresetDatabaseTestSupport::Rows(*mController->GetDatabase(), inSql, inValues);
        return rows.empty() ? std::string() : rows.back();
    }

    std::vector<std::string> Rows(const std::string& inSql, const Brevoni::JuceBrevoniLib::SqlValues& inValues = {})
    {
        return PresetDatabaseTestSupport::Rows(*mController->GetDatabase(), inSql, inValues);
    }

    // The result row of the preset of that name.
    int32_t RowOf(const std::string& inName)
    {
        const auto& rows = mController->GetModel().GetResultRows();
        for (size_t row = 0; row < rows.size(); ++row)
            if (rows[row].mId.mName == inName)
                return static_cast<int32_t>(row);
        ADD_FAILURE() << "no row " << inName;
        return -1;
    }

    void MakeCurrent(const Preset& inPreset)
    {
        Brevoni::JuceBrevoniLib::PresetData preset;
        ASSERT_TRUE(
            Brevoni::JuceBrevoniLib::PresetData::ReadPresetFile(PresetPath(inPreset).string(), preset, false, false));
        mManager.SetCurrentPreset(preset, 0);
    }

    void SetSoundDesign(bool inOn)
    {
        mManager.mSoundDesign = inOn;
        mController->SetSoundDesignMode(inOn);
    }

    bool Build(const std::string& inSkipped = "")
    {
        const fs::path path = mFolder / "info_gui.xml";
        std::ofstream(path) << R"(<rootnode><components x="0" y="0" w="1000" h="700">)" + BrowserDescription()
                                   + SearchDialogDescription() + ViewerDescription(inSkipped) + SaveFormTest::MessagePopupDescription()
                                   + "</components></rootnode>";
        mBuilder.reset();
        TestSupport::DeleteChildren(mRoot);
        mBuilder = std::make_unique<TestSupport::WiredBuilder>(&mManager, &mMidi, &mRoot, 0);
        if (!mBuilder->BuildUI(path.string(), "", false))
            return false;
        mViewer = dynamic_cast<Brevoni::JuceBrevoniLib::PresetInfoViewer*>(mBuilder->GetComponent("Preset Viewer"));
        return mViewer != nullptr;
    }

    template <typename Type>
    Type& Get(const std::string& inTitle) const
    {
        auto* component = dynamic_cast<Type*>(mBuilder->GetComponent(inTitle));
        if (component == nullptr)
            throw std::runtime_error("no component " + inTitle);
        return *component;
    }

    fs::path mFolder;
    Manager mManager;
    Brevoni::JuceBrevoniLib::PresetBrowserController* mController = nullptr;
    TestSupport::MidiTableStub mMidi;
    TestSupport::WiredComponent mRoot{"View Component", false};
    std::unique_ptr<TestSupport::WiredBuilder> mBuilder;
    Brevoni::JuceBrevoniLib::PresetInfoViewer* mViewer = nullptr;
    std::map<std::string, std::string> mKeys;
    std::vector<std::string> mLog;
};
} // namespace PresetInfoTest
