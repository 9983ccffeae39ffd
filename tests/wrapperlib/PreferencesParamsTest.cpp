// The plug-in's own parameters kept in the preferences file from one run to the next.
#include "ParamActionTestSupport.h"
#include "actions/ParamPreferences.h"
#include "common/TempFolder.h"

#include <gmock/gmock.h>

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
        mController->SetInternalValue(static_cast<int32_t>(Id("Word")), 4, &inWord, 0);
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
    mController->SetInternalValue(static_cast<int32_t>(Id("Path")), 3, path, 0);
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
