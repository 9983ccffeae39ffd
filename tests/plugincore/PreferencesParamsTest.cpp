// The plug-in's own parameters kept in the preferences file from one run to the next.
#include "ParamActionTestSupport.h"
#include "ParamActions/ParamPreferences.h"
#include "LogCapture.h"
#include "common/TempFolder.h"

#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>

namespace Brevoni::WrapperLib::Testing
{
using testing::ElementsAre;
using testing::Pair;

namespace
{
class PreferencesParamsTest : public ParamActionTest
{
protected:
    void SetUp() override
    {
        // The preferences are the user's: they go to the data folder, one of this test's
        // own, read when the resource search is built.
        Resources::DestroyInstance();
        mDataRoot = std::make_unique<TestSupport::ScopedDataRoot>();
        Resources::GetInstance()->SetResourcesFolder((mFolder / "resources").string());
        LoadInstrument("<param name=\"Level\" defaultvalnorm=\"0\"/>"
                       "<param name=\"Theme\" defaultvalnorm=\"0.5\" savedinpreffile=\"1\"/>",
                       "<param name=\"GUI Size\" default_item=\"0\" savedinpreffile=\"1\"><item text=\"100%\"/>"
                       "<item text=\"150%\"/><item text=\"200%\"/></param>"
                       "<param name=\"Lazy\" defaultvalnorm=\"0.5\" savedinpreffile=\"1\" optimizesave=\"1\"/>"
                       "<param name=\"Word\" datasize=\"4\" savedinpreffile=\"1\" transmittedtoprocessor=\"0\"/>"
                       "<param name=\"Path\" datasize=\"10\" savedinpreffile=\"1\" transmittedtoprocessor=\"0\"/>"
                       "<param name=\"Inner\" defaultvalnorm=\"0\"/>");
        mPreferences = std::make_unique<ParamPreferences>(*mController);
    }

    void SetWord(uint32_t inWord)
    {
        mController->SetInternalValue(static_cast<int32_t>(Id("Word")), 4, &inWord, kSourceHost);
    }

    void TearDown() override
    {
        mPreferences.reset();
        Resources::DestroyInstance();
        mDataRoot.reset();
    }

    std::unique_ptr<TestSupport::ScopedDataRoot> mDataRoot;
    std::unique_ptr<ParamPreferences> mPreferences;
};

using Bytes = std::vector<uint8_t>;
} // namespace

// Never beside the resources folder, which may be a read-only bundle.
TEST_F(PreferencesParamsTest, TheFileLivesInTmpOfTheProductsDataFolder)
{
    const std::filesystem::path product =
        mDataRoot->GetPath() / "Brevoni" / Resources::GetInstance()->GetProductName();
    const std::filesystem::path expected = product / "tmp" / "plugin.pref.xml";
    EXPECT_EQ(ParamPreferences::GetDefaultPath(), expected.string());
    EXPECT_FALSE(mPreferences->Open()) << "no file yet";
    EXPECT_TRUE(std::filesystem::is_directory(product / "tmp"));
    EXPECT_FALSE(std::filesystem::exists(mFolder / "tmp"));
    EXPECT_EQ(mPreferences->GetPreferences().GetPath(), expected.string());
}

TEST_F(PreferencesParamsTest, SavingAllStoresThePreferenceParametersOfSlot0)
{
    mPreferences->Open();
    mController->Change("GUI Size", 0.5f);
    mController->Change("Theme", 0.25f);
    mController->Change("Level", 0.75f);
    SetWord(0x04030201u);
    ASSERT_TRUE(mPreferences->SavePreferences(ParamPreferences::kAllParams));

    const Preferences& saved = mPreferences->GetPreferences();
    // Internal parameters first, the reserved ones included, then VST ones. "Lazy" is
    // at its default and saved optimized; "Path" is not 4 bytes long.
    EXPECT_THAT(saved.GetFloatPreferences(),
                ElementsAre(Pair("GUI Size", 0.5f), Pair("ShowLegacy", 0.0f), Pair("Theme", 0.25f)));
    EXPECT_THAT(saved.GetDataPreferences(), ElementsAre(Pair("Word", Bytes{1, 2, 3, 4})));

    mController->Change("Lazy", 0.6f);
    ASSERT_TRUE(mPreferences->SavePreferences(ParamPreferences::kAllParams));
    EXPECT_THAT(saved.GetFloatPreferences(), ElementsAre(Pair("GUI Size", 0.5f), Pair("ShowLegacy", 0.0f),
                                                         Pair("Theme", 0.25f), Pair("Lazy", 0.6f)));
}

TEST_F(PreferencesParamsTest, SavingOneParameterStoresItsCurrentValue)
{
    mPreferences->Open();
    mController->Change("Theme", 0.125f);
    const uint8_t path[] = {'a', 'b', 'c'};
    mController->SetInternalValue(static_cast<int32_t>(Id("Path")), 3, path, kSourceHost);
    ASSERT_TRUE(mPreferences->SavePreferences(Id("Theme")));
    ASSERT_TRUE(mPreferences->SavePreferences(Id("Path")));
    EXPECT_THAT(mPreferences->GetPreferences().GetFloatPreferences(), ElementsAre(Pair("Theme", 0.125f)));
    EXPECT_THAT(mPreferences->GetPreferences().GetDataPreferences(), ElementsAre(Pair("Path", Bytes{'a', 'b', 'c'})));
}

TEST_F(PreferencesParamsTest, ValuesSurviveFromOneRunToTheNext)
{
    mPreferences->Open();
    mController->Change("GUI Size", 1.0f);
    mController->Change("Theme", 0.25f);
    SetWord(7);
    ASSERT_TRUE(mPreferences->SavePreferences(ParamPreferences::kAllParams));
    // A preference of an instrument version that no longer has the parameter.
    mPreferences->GetPreferences().SetFloat("Gone", 1.0f);
    // A named preference of the plug-in's own, such as the tutorial's first-start flag.
    mPreferences->GetPreferences().SetGuiValue("StartTutoOnLaunch", 0.0f);
    ASSERT_TRUE(mPreferences->GetPreferences().Save());

    // The next run: parameters back at their defaults, the file read again.
    mPreferences.reset();
    mController = std::make_unique<FakeController>();
    mPreferences = std::make_unique<ParamPreferences>(*mController);
    EXPECT_EQ(mController->Value("GUI Size"), 0.0f);
    ASSERT_TRUE(mPreferences->Open());
    mPreferences->ApplyPreferences();

    EXPECT_EQ(mController->Value("GUI Size"), 1.0f);
    EXPECT_EQ(mController->Value("Theme"), 0.25f);
    EXPECT_EQ(mPreferences->GetPreferences().GetGuiValues().at("StartTutoOnLaunch"), 0.0f);
    int32_t size = 0;
    const void* data = nullptr;
    mController->GetInternalValue(static_cast<int32_t>(Id("Word")), &size, &data);
    ASSERT_EQ(size, 4);
    EXPECT_EQ(*static_cast<const uint32_t*>(data), 7u);
    ASSERT_EQ(mController->mCalls.size(), 4u) << "\"Gone\" is left alone";
    for (const RecordedCall& call : mController->mCalls)
    {
        EXPECT_EQ(call.mWhat, "post");
        EXPECT_EQ(call.mText, "1") << "handled as a change";
        EXPECT_EQ(call.mSource, 2);
    }
}
} // namespace Brevoni::WrapperLib::Testing

namespace Brevoni::WrapperLib::Testing
{
namespace
{
// The size list as the shipped instrument has it since it offers 75%.
constexpr const char* kGrownSizes =
    "<param name=\"GUI Size\" default_item=\"1\" savedinpreffile=\"1\"><item text=\"75%\"/><item text=\"100%\"/>"
    "<item text=\"125%\"/><item text=\"150%\"/><item text=\"175%\"/><item text=\"200%\"/></param>"
    "<param name=\"Theme\" defaultvalnorm=\"0.5\" savedinpreffile=\"1\"/>";
} // namespace

// A list parameter's preference names its item, so that the item the user chose comes
// back once the list has grown.
TEST_F(PreferencesParamsTest, AListPreferenceNamesItsItemWhichItFindsAgainInAGrownList)
{
    mPreferences->Open();
    mController->Change("GUI Size", 0.5f);
    ASSERT_TRUE(mPreferences->SavePreferences(ParamPreferences::kAllParams));
    EXPECT_EQ(mPreferences->GetPreferences().GetItemName("GUI Size"), "150%");
    EXPECT_EQ(mPreferences->GetPreferences().GetItemName("Theme"), "");

    mPreferences.reset();
    LoadInstrument("", kGrownSizes);
    mPreferences = std::make_unique<ParamPreferences>(*mController);
    ASSERT_TRUE(mPreferences->Open());
    mPreferences->ApplyPreferences();
    EXPECT_FLOAT_EQ(mController->Value("GUI Size"), 0.6f) << "150% is the fourth of six";
}

// A file written before items were named holds the size as a share of the five sizes of
// its day: each comes back as the same size, and other values as they were.
TEST_F(PreferencesParamsTest, AnOlderFilesSizeComesBackAsTheSameSizeInTheGrownList)
{
    mPreferences.reset();
    LoadInstrument("", kGrownSizes);
    const std::pair<float, float> cases[] = {{0.0f, 0.2f}, {0.25f, 0.4f}, {0.5f, 0.6f}, {0.75f, 0.8f}, {1.0f, 1.0f}};
    for (const auto& [older, grown] : cases)
    {
        Preferences file;
        file.SetPath(ParamPreferences::GetDefaultPath());
        std::filesystem::create_directories(std::filesystem::path(file.GetPath()).parent_path());
        file.SetFloat("GUI Size", older);
        file.SetFloat("Theme", 0.25f);
        ASSERT_TRUE(file.Save());

        ParamPreferences preferences(*mController);
        ASSERT_TRUE(preferences.Open());
        preferences.ApplyPreferences();
        EXPECT_FLOAT_EQ(mController->Value("GUI Size"), grown) << older;
        EXPECT_FLOAT_EQ(mController->Value("Theme"), 0.25f) << older;
        // Saved again, the file names the size and reads the same from then on.
        ASSERT_TRUE(preferences.SavePreferences(ParamPreferences::kAllParams));
        Preferences saved;
        saved.SetPath(file.GetPath());
        ASSERT_TRUE(saved.Load());
        EXPECT_EQ(saved.GetItemName("GUI Size"),
                  std::vector<std::string>({"100%", "125%", "150%", "175%", "200%"})[size_t(older * 4)])
            << older;
    }
}
} // namespace Brevoni::WrapperLib::Testing

namespace Brevoni::WrapperLib::Testing
{
// A file edited by hand or damaged: a value out of range is clamped and one that is
// no number ignored, each with a line in the log; the editor never opens at a size
// of its own.
TEST_F(PreferencesParamsTest, ValuesOutOfRangeAreClampedAndNonNumbersIgnored)
{
    Preferences file;
    file.SetPath(ParamPreferences::GetDefaultPath());
    std::filesystem::create_directories(std::filesystem::path(file.GetPath()).parent_path());
    file.SetFloat("GUI Size", 1.0e30f);
    file.SetFloat("Theme", -5.0f);
    file.SetFloat("Lazy", std::nanf(""));
    ASSERT_TRUE(file.Save());

    LogCapture log;
    ASSERT_TRUE(mPreferences->Open());
    mPreferences->ApplyPreferences();
    EXPECT_EQ(mController->Value("GUI Size"), 1.0f);
    EXPECT_EQ(mController->Value("Theme"), 0.0f);
    EXPECT_EQ(mController->Value("Lazy"), 0.5f);
    EXPECT_TRUE(log.Contains(" The preference GUI Size of 1e+30 is out of range: 1 is used"));
    EXPECT_TRUE(log.Contains(" The preference Theme of -5 is out of range: 0 is used"));
    EXPECT_TRUE(log.Contains("The preference Lazy has no usable value"));
}
} // namespace Brevoni::WrapperLib::Testing
