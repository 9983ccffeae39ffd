#include "Preset/PresetData.h"
#include "Preset/ProductIdentity.h"
#include "PresetBrowser/browser/PresetBrowserController.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace Brevoni::JuceBrevoniLib;
using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
constexpr int32_t kTarsine = 7;
constexpr int32_t kPresetPlayer = 1;
const std::string kLabelStart = "Tarsine Synth3/Factory/Bank/";

// A preset that passes every information check: only the field under test differs.
PresetData ConformingPreset(const std::string& inName)
{
    PresetData preset;
    preset.mId.mName = inName;
    preset.mId.mPack = "Bank";
    preset.mId.mInstrumentId = kTarsine;
    preset.mId.mType = "Lead";
    preset.mId.mIsFactory = true;
    preset.mId.mCharacteristics = {"Bright"};
    preset.mId.mComment = "A lead.";
    return preset;
}

struct Report
{
    std::vector<std::string> mFailures;
    std::vector<std::string> mWarnings;
    bool mModified = false;
};

Report Check(PresetData& ioPreset, const std::vector<std::string>& inBanks = {"Bank"})
{
    Report report;
    PresetBrowserController::CheckPresetInfo(report.mFailures, report.mWarnings, ioPreset, report.mModified,
                                             {"Lead", "Pad"}, {"Bright", "Dark"}, inBanks);
    return report;
}

std::vector<std::string> Warnings(const PresetData& inPreset)
{
    std::vector<std::string> warnings;
    PresetBrowserController::CheckModWheelRule(warnings, inPreset);
    PresetBrowserController::CheckPresetPlayerRules(warnings, inPreset);
    return warnings;
}

std::string Int32Bytes(int32_t inValue)
{
    const auto value = static_cast<uint32_t>(inValue);
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
            static_cast<char>((value >> 16) & 0xFF), static_cast<char>((value >> 24) & 0xFF)};
}

TEST(BankChecksTest, APresetNameIsReportedAndCorrectedStepByStep)
{
    PresetData preset = ConformingPreset("big_bass ( dark)");
    const Report report = Check(preset);
    const std::string label = kLabelStart + "big_bass ( dark)";
    EXPECT_THAT(report.mFailures,
                ElementsAre("[Preset] invalid [( ] instead of [(] in " + label,
                            "[Preset] Preset name should not contain _ in " + label,
                            "[Preset] All preset word should start with a capital letter in " + label,
                            "[Preset] All preset word should start with a capital letter in " + label,
                            "[Preset] All preset word should start with a capital letter in " + label));
    EXPECT_EQ(preset.mId.mName, "Big Bass (dark)");
    EXPECT_TRUE(report.mModified);
}

TEST(BankChecksTest, PresetNameWordsThatNeedNoCapital)
{
    for (const std::string name : {"Pad  with   Strings", "Or d'Or '80s (Live) (2) wBass m7 bpm", "Bell"})
    {
        PresetData preset = ConformingPreset(name);
        const Report report = Check(preset);
        EXPECT_THAT(report.mFailures, IsEmpty()) << name;
        EXPECT_THAT(report.mWarnings, IsEmpty()) << name;
        EXPECT_EQ(preset.mId.mName, name);
        EXPECT_FALSE(report.mModified) << name;
    }
}

TEST(BankChecksTest, BankNamesAreCheckedForCapitalsUnderscoresAndLength)
{
    struct Case
    {
        std::string mBank;
        std::vector<std::string> mFailures;
    };
    const std::string length = "Pack name length should be 22characters max";
    const std::vector<Case> cases{
        {"Abcdefghij Klmnopqrstu", {}},
        {"Abcdefghij Klmnopqrstuv", {length}},
        {"my bank",
         {"All pack word should start with a capital letter in my bank",
          "All pack word should start with a capital letter in my bank"}},
        {"Bank of 80s", {}},
        {"Gold d'Or (Live)",
         {"All pack word should start with a capital letter in Gold d'Or (Live)",
          "All pack word should start with a capital letter in Gold d'Or (Live)"}},
        {"Big_Bank", {"Pack name should not contain _ in Big_Bank"}},
    };
    for (const Case& c : cases)
    {
        PresetData preset = ConformingPreset("Lead");
        preset.mId.mPack = c.mBank;
        EXPECT_EQ(Check(preset, {c.mBank}).mFailures, c.mFailures) << c.mBank;
    }
}

TEST(BankChecksTest, IdentityFieldsAreCheckedInOrder)
{
    PresetData preset = ConformingPreset("Lead");
    preset.mId.mIsFactory = false;
    preset.mId.mIsFavorite = true;
    preset.mId.mType = "";
    preset.mId.mCharacteristics = {"Dark", "Shiny", "Odd"};
    const std::string label = "Tarsine Synth3/User/Bank/Lead";
    EXPECT_THAT(Check(preset, {"Other"}).mFailures,
                ElementsAre("Invalid Factory for file " + label, "Invalid Favorite for file " + label,
                            "Invalid Type  for file " + label, "Invalid Pack Bank for file " + label,
                            "Invalid Styles Shiny for file " + label, "Invalid Styles Odd for file " + label));
}

TEST(BankChecksTest, ModeAndCategoryBanksDependOnTheInstrument)
{
    struct Case
    {
        int32_t mInstrument;
        int32_t mMode;
        std::string mBank;
        bool mModeFails;
        bool mBankFails;
    };
    const std::vector<Case> cases{
        {kPresetPlayer, 0, "Bank", true, false}, {kPresetPlayer, 1, "Bank", false, false},
        {26, 0, "BELLS", false, false},          {26, 1, "BELLS", false, true},
        {kTarsine, 0, "BELLS", false, true},
    };
    for (const Case& c : cases)
    {
        PresetData preset = ConformingPreset("Lead");
        preset.mId.mInstrumentId = c.mInstrument;
        preset.mId.mMode = c.mMode;
        preset.mId.mPack = c.mBank;
        const std::string label =
            GetInstrumentFullName(static_cast<unsigned>(c.mInstrument)) + "/Factory/" + c.mBank + "/Lead";
        std::vector<std::string> expected;
        if (c.mModeFails)
            expected.push_back("Invalid Mode for Patchdeck preset file " + label);
        if (c.mBankFails)
            expected.push_back("Invalid Pack " + c.mBank + " for file " + label);
        EXPECT_EQ(Check(preset).mFailures, expected) << c.mInstrument << " " << c.mMode << " " << c.mBank;
    }
}

TEST(BankChecksTest, CommentWarnings)
{
    const std::string label = kLabelStart + "Lead";
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
        {"", {"No comments in " + label}},
        {"x", {"No comments in " + label}},
        {"nice sound",
         {"Comment shoud finish with . in " + label, "Comment shoud start with a capital letter in " + label}},
        {"Nice sound.", {}},
    };
    for (const auto& [comment, warnings] : cases)
    {
        PresetData preset = ConformingPreset("Lead");
        preset.mId.mComment = comment;
        const Report report = Check(preset);
        EXPECT_EQ(report.mWarnings, warnings) << comment;
        EXPECT_THAT(report.mFailures, IsEmpty()) << comment;
    }
}

TEST(BankChecksTest, PresetsOfReplacedInstrumentsAreSkipped)
{
    for (const int32_t instrument : {16, 18})
    {
        PresetData preset = ConformingPreset("bad_name");
        preset.mId.mInstrumentId = instrument;
        preset.mId.mIsFactory = false;
        const Report report = Check(preset);
        EXPECT_THAT(report.mFailures, IsEmpty());
        EXPECT_THAT(report.mWarnings, IsEmpty());
        EXPECT_FALSE(report.mModified);
        EXPECT_EQ(preset.mId.mName, "bad_name");
    }
}

TEST(BankChecksTest, ReportLinesNameTheInstrumentAndThePreset)
{
    PresetDataId id;
    id.mName = "Lead";
    id.mInstrumentId = kTarsine;
    std::vector<std::string> lines;
    PresetBrowserController::ReportCheckWarning(lines, id, "Look at this");
    PresetBrowserController::ReportCheckFailure(lines, id, "Broken", true);
    PresetBrowserController::ReportCheckFailure(lines, id, "Only logged", false);
    id.mInstrumentId = 45;
    PresetBrowserController::ReportCheckWarning(lines, id, "Unknown");
    EXPECT_THAT(lines, ElementsAre("[Tarsine] Lead - Look at this.", "[Tarsine] Lead (failed). Broken.",
                                   "[] Lead - Unknown."));
}

TEST(BankChecksTest, TheModWheelRuleWarnsAboutAWheelLeftUp)
{
    PresetData preset = ConformingPreset("Lead");
    preset.mParams["VST3_CtrlModWheel"] = 0.25f;
    EXPECT_THAT(Warnings(preset), ElementsAre("[Tarsine] Lead - Mod Wheel activated 0.250000."));
    preset.mId.mType = "Template";
    EXPECT_THAT(Warnings(preset), IsEmpty());
    preset.mId.mType = "Lead";
    preset.mId.mInstrumentId = 10;
    EXPECT_THAT(Warnings(preset), IsEmpty());
    preset.mId.mInstrumentId = kTarsine;
    preset.mParams.clear();
    EXPECT_THAT(Warnings(preset), IsEmpty());
}

TEST(BankChecksTest, ThePresetPlayerRulesWarnAboutSendsAndHalfDefinedMacros)
{
    const std::string sendWarning = "[Patchdeck] Multi - All Patchdeck Factory presets should have PrePost to Post.";
    const std::string unmapped = std::string(Int32Bytes(-1));
    struct Case
    {
        std::map<std::string, float> mParams;
        std::map<std::string, std::string> mTexts;
        std::vector<std::string> mWarnings;
    };
    const std::map<std::string, float> sendsAfter{
        {"SLOT1_SEND1_PREPOST", 1.0f}, {"SLOT1_SEND2_PREPOST", 1.0f}, {"SLOT2_SEND1_PREPOST", 1.0f}};
    std::map<std::string, float> oneBefore = sendsAfter;
    oneBefore["SLOT1_SEND2_PREPOST"] = 0.0f;
    std::map<std::string, float> oneMissing = sendsAfter;
    oneMissing.erase("SLOT2_SEND1_PREPOST");
    const std::string emptyName = "[Patchdeck] Multi - Macro 2 has an empty name but has defined assigned paramaters.";
    const std::string namedOnly = "[Patchdeck] Multi - Macro 3 has a defined name but no assigned paramaters.";
    const std::vector<Case> cases{
        {sendsAfter, {}, {}},
        {oneBefore, {}, {sendWarning}},
        {oneMissing, {}, {sendWarning}},
        {{}, {}, {sendWarning}},
        {sendsAfter, {{"Macro2_Name", ""}, {"Macro2_Mapped3", Int32Bytes(12)}}, {emptyName}},
        {sendsAfter, {{"Macro2_Name", std::string("\0Cutoff", 7)}, {"Macro2_Mapped1", "ab"}}, {emptyName}},
        {sendsAfter,
         {{"Macro2_Mapped1", unmapped}, {"Macro2_Mapped2", unmapped}, {"Macro2_Mapped3", unmapped},
          {"Macro2_Mapped4", unmapped}},
         {}},
        {sendsAfter, {{"Macro3_Name", std::string("Cutoff\0junk", 11)}, {"Macro3_Mapped1", unmapped}}, {namedOnly}},
        {sendsAfter, {{"Macro3_Name", "Cutoff"}, {"Macro3_Mapped4", Int32Bytes(0)}}, {}},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        PresetData preset;
        preset.mId.mName = "Multi";
        preset.mId.mInstrumentId = kPresetPlayer;
        preset.mId.mMode = 1;
        preset.mParams = cases[i].mParams;
        preset.mStringParams = cases[i].mTexts;
        EXPECT_EQ(Warnings(preset), cases[i].mWarnings) << i;
    }
}

TEST(BankChecksTest, TextValuesEndAtTheirFirstNul)
{
    PresetData preset;
    preset.mStringParams = {{"plain", "Cutoff"}, {"cut", std::string("Cut\0off", 7)}, {"nul", std::string("\0x", 2)}};
    EXPECT_EQ(PresetBrowserController::GetPresetTextValue(preset, "plain"), "Cutoff");
    EXPECT_EQ(PresetBrowserController::GetPresetTextValue(preset, "cut"), "Cut");
    EXPECT_EQ(PresetBrowserController::GetPresetTextValue(preset, "nul"), "");
    EXPECT_EQ(PresetBrowserController::GetPresetTextValue(preset, "missing"), "");
}
} // namespace
