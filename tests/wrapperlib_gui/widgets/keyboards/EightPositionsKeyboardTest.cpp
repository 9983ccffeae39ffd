// The eight-positions keyboard built by the edit controller's UI builder from a
// picture folder written under the test's own resources: the scan of the folder, the
// keys it makes, the picture each key takes from its neighbours, the velocity of a
// press and the notes a drag plays.
#include "BuiltPanelTestSupport.h"
#include "SliderTestSupport.h"

#include "common/SolidPicture.h"
#include "widgets/keyboards/EightPositionsKeyboard.h"
#include "widgets/keyboards/EightPositionsKeyboardKey.h"

#include <gmock/gmock.h>

#include <fstream>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::EightPositionsKeyboard;
using JuceBrevoniLib::EightPositionsKeyboardKey;
using testing::HasSubstr;

Description PicturedInstrument()
{
    Description description;
    for (int note = 60; note < 72; ++note)
        description.mVst += "<param name=\"N" + std::to_string(note) + "\"/>";
    description.mVst += "<param name=\"Stepped\"><item text=\"Up\"/><item text=\"Down\"/></param>";
    return description;
}

bool IsWhite(int inNote)
{
    const int pitch = inNote % 12;
    return pitch == 0 || pitch == 2 || pitch == 4 || pitch == 5 || pitch == 7 || pitch == 9 || pitch == 11;
}

// White keys are 20 x 100 pixels side by side, black keys 12 x 60 over their
// boundaries: the keyboard of notes 60 .. 71 is 140 pixels wide at its natural size.
class EightPositionsKeyboardTest : public BuiltPanelTest
{
protected:
    EightPositionsKeyboardTest() : BuiltPanelTest(PicturedInstrument(), "pictured_gui.xml")
    {
        Folder("kbd");
    }

    void Folder(const std::string& inFolder)
    {
        std::ofstream(Make(inFolder) / "info.txt") << "pictures\n";
        int white = 0;
        for (int note = 60; note < 72; ++note)
        {
            const std::string key = inFolder + "/key_" + std::to_string(note) + "/";
            const bool isWhite = IsWhite(note);
            const int x = isWhite ? white * 20 : white * 20 - 6;
            for (int position = 1; position <= 8; ++position)
            {
                const std::string tail = "pos_" + std::to_string(position) + "_x_" + std::to_string(x) + ".png";
                Picture(key + tail, isWhite ? 20 : 12, isWhite ? 100 : 60);
                if (isWhite)
                    Picture(key + "lower_" + tail, 20, 100);
            }
            white += isWhite ? 1 : 0;
        }
    }

    std::filesystem::path Make(const std::string& inFolder)
    {
        std::filesystem::create_directories(mResources / inFolder);
        return mResources / inFolder;
    }

    void Picture(const std::string& inName, int inWidth, int inHeight)
    {
        ASSERT_TRUE(TestSupport::WriteSolidPng(mResources / inName, inWidth, inHeight, juce::Colours::white));
    }

    std::string Element(const std::string& inAttributes)
    {
        return "<eight-positions-keyboard title=\"Piano\" x=\"0\" y=\"0\" w=\"140\" h=\"100\" " + inAttributes
               + "/>";
    }

    EightPositionsKeyboard& Piano(const std::string& inAttributes = kStandard)
    {
        EXPECT_TRUE(BuildAfresh(Element(inAttributes))) << mBuilder->GetLastError();
        return Get<EightPositionsKeyboard>("Piano");
    }

    std::string Error(const std::string& inAttributes)
    {
        EXPECT_FALSE(BuildAfresh(Element(inAttributes)));
        return mBuilder->GetLastError();
    }

    static EightPositionsKeyboardKey& Upper(EightPositionsKeyboard& ioPiano, int inNote)
    {
        return *ioPiano.GetKeyMap().at(static_cast<unsigned>(inNote)).mUpper;
    }

    float Value(const std::string& inName) { return static_cast<float>(mPanel.getParamNormalized(Id(inName))); }

    PeerMouse& Mouse()
    {
        if (mMouse == nullptr)
            mMouse = std::make_unique<PeerMouse>(mView);
        return *mMouse;
    }

    static inline const std::string kStandard = "img-path=\"kbd\" midi-first=\"60\" nb-keys=\"12\" param=\"N60\"";
    std::unique_ptr<PeerMouse> mMouse;
};
} // namespace

TEST_F(EightPositionsKeyboardTest, TheFolderGivesOneKeyPerNoteWithConsecutiveParameters)
{
    EightPositionsKeyboard& piano = Piano();
    ASSERT_EQ(piano.GetKeyMap().size(), 12u);
    for (const auto& [note, record] : piano.GetKeyMap())
    {
        ASSERT_NE(record.mUpper, nullptr) << note;
        EXPECT_EQ(record.mLower != nullptr, IsWhite(static_cast<int>(note))) << note;
        EXPECT_EQ(record.mUpper->GetCurrentParamId(), Id("N60") + (note - 60)) << note;
        EXPECT_EQ(record.mUpper->GetPositionPaths().size(), 8u) << note;
    }
    EXPECT_EQ(piano.GetKeyMap().at(64).mX[1], 40);
    EXPECT_EQ(piano.GetNaturalWidth(), 140);
    EXPECT_FLOAT_EQ(piano.GetKeysScale(), 1.0f);
}

TEST_F(EightPositionsKeyboardTest, EachKeysPictureFollowsItsOwnAndItsLeftNeighboursStates)
{
    EightPositionsKeyboard& piano = Piano();
    SetFromHost("N61", 0.5f);
    EXPECT_TRUE(Upper(piano, 62).IsLeftBlackPressed());
    EXPECT_EQ(Upper(piano, 62).GetPositionIndex(), 2);
    SetFromHost("N60", 0.5f);
    EXPECT_EQ(Upper(piano, 62).GetPositionIndex(), 6);
    SetFromHost("N62", 0.5f);
    EXPECT_EQ(Upper(piano, 62).GetPositionIndex(), 7);
    SetFromHost("N64", 0.5f);
    EXPECT_TRUE(Upper(piano, 65).IsLeftWhitePressed());
    SetFromHost("N65", 0.5f);
    EXPECT_TRUE(Upper(piano, 67).IsLeftWhitePressed());
    EXPECT_FALSE(Upper(piano, 66).IsLeftWhitePressed());
    SetFromHost("N61", 0.0f);
    EXPECT_EQ(Upper(piano, 62).GetPositionIndex(), 5);
}

TEST_F(EightPositionsKeyboardTest, AClickPlaysAVelocityFromItsHeightAndTheReleaseEndsIt)
{
    EightPositionsKeyboard& piano = Piano();
    EXPECT_EQ(piano.ComputeVelocity(false, false, 0, 100), 1);
    EXPECT_EQ(piano.ComputeVelocity(false, false, 100, 100), 127);
    EXPECT_EQ(piano.ComputeVelocity(false, false, 50, 100), 63);
    mEdits.Take();
    Mouse().Down(30.0f, 90.0f);
    EXPECT_EQ(piano.GetCurrentKey(), 62);
    EXPECT_NEAR(Value("N62"), 114.0f / 127.0f, 1e-5f);
    Mouse().Up(30.0f, 90.0f);
    Mouse().Pause();
    EXPECT_EQ(piano.GetCurrentKey(), -1);
    EXPECT_EQ(Value("N62"), 0.0f);
    const auto edits = mEdits.Take();
    ASSERT_EQ(edits.size(), 6u);
    EXPECT_EQ(edits[0].mKind, "begin");
    EXPECT_EQ(edits[5], (EditCallRecorder::Call{"end", Id("N62")}));
}

TEST_F(EightPositionsKeyboardTest, BlackKeysPlayTheirFullRangeOverTheBlackPartOfTheirHeight)
{
    EXPECT_EQ(Piano().ComputeVelocity(true, false, 36, 60), 76);
    // The black part is 60 of the keyboard's 100 pixels.
    EightPositionsKeyboard& piano = Piano(kStandard + " black-key-height=\"60\"");
    EXPECT_FLOAT_EQ(piano.GetBlackKeyRatio(), 0.6f);
    EXPECT_EQ(piano.ComputeVelocity(true, false, 36, 60), 127);
    EXPECT_EQ(piano.ComputeVelocity(true, true, 36, 60), 76);
    EXPECT_EQ(piano.ComputeVelocity(true, false, 18, 60), 63);
}

TEST_F(EightPositionsKeyboardTest, ADragMovesTheNoteFromKeyToKey)
{
    EightPositionsKeyboard& piano = Piano();
    Mouse().Down(10.0f, 90.0f);
    ASSERT_EQ(piano.GetCurrentKey(), 60);
    Mouse().Drag(20.0f, 90.0f);
    Mouse().Drag(30.0f, 90.0f);
    EXPECT_EQ(piano.GetCurrentKey(), 62);
    EXPECT_EQ(Value("N60"), 0.0f);
    EXPECT_GT(Value("N62"), 0.0f);
    Mouse().Up(30.0f, 90.0f);
    EXPECT_EQ(Value("N62"), 0.0f);
}

TEST_F(EightPositionsKeyboardTest, AKeyboardWithoutKeysHasNoWidthAndIsNotScaled)
{
    std::ofstream(Make("empty") / "info.txt") << "pictures\n";
    EightPositionsKeyboard& piano = Piano("img-path=\"empty\" midi-first=\"60\" nb-keys=\"0\" param=\"N60\"");
    EXPECT_TRUE(piano.GetKeyMap().empty());
    EXPECT_EQ(piano.GetNaturalWidth(), 0);
    EXPECT_FLOAT_EQ(piano.GetKeysScale(), 1.0f);
    piano.setSize(280, 100);
    EXPECT_FLOAT_EQ(piano.GetKeysScale(), 1.0f);
    Mouse().Down(30.0f, 50.0f);
    Mouse().Up(30.0f, 50.0f);
    EXPECT_EQ(piano.GetCurrentKey(), -1);
}

TEST_F(EightPositionsKeyboardTest, BadFoldersAndParametersAreRefused)
{
    // A folder sorted before the keys stops the scan.
    Folder("stops");
    std::filesystem::create_directories(mResources / "stops/images");
    EXPECT_THAT(Error("img-path=\"stops\" midi-first=\"60\" nb-keys=\"12\" param=\"N60\""),
                HasSubstr("Nb keys in xml (12) is different of nb resources files (0)"));

    Folder("badname");
    Picture("badname/key_60/up_2.png", 20, 100);
    EXPECT_THAT(Error("img-path=\"badname\" midi-first=\"60\" nb-keys=\"12\" param=\"N60\""),
                HasSubstr("EightPositionsKeyboard bitmap name not well formed : "
                          "key_up_MIDI_bounds_POSXSTART_POSXEND "
                          + (mResources / "badname/key_60/up_2.png").string()));

    Folder("ninth");
    Picture("ninth/key_61/pos_9_x_14.png", 12, 60);
    EXPECT_THAT(Error("img-path=\"ninth\" midi-first=\"60\" nb-keys=\"12\" param=\"N60\""),
                HasSubstr("bitmap name not well formed"));

    EXPECT_THAT(Error("img-path=\"kbd\" midi-first=\"61\" nb-keys=\"12\" param=\"N60\""),
                HasSubstr("Midi Note found in xml (61) is not in the file (60)"));
    EXPECT_THAT(Error("img-path=\"kbd\" midi-first=\"60\" nb-keys=\"11\" param=\"N60\""),
                HasSubstr("Nb keys in xml (11) is different of nb resources files (12)"));
    EXPECT_THAT(Error("midi-first=\"60\" nb-keys=\"12\" param=\"N60\""),
                HasSubstr("Attribute (img-path) required not defined"));
    EXPECT_THAT(Error("img-path=\"kbd\" midi-first=\"60\" nb-keys=\"12\" param=\"Stepped\""),
                HasSubstr("Do not use a discrete parameter for EightPositionsKeyboard keys"));
}
} // namespace Brevoni::WrapperLib::Testing
