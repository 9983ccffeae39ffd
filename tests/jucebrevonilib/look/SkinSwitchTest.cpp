#include "look/AColour.h"
#include "look/BrevoniImageManager.h"
#include "GuiTestSupport.h"
#include "look/JuceGuiLifetime.h"
#include "look/SkinSwitch.h"
#include "common/DescriptionTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Brevoni;
using namespace Brevoni::JuceBrevoniLib;
using TestSupport::LogCapture;

namespace
{
class SkinSwitching : public TestSupport::InterfaceTest
{
protected:
    SkinSwitching()
    {
        mText = "<skin name=\"day\"><style name=\"title\" color=\"white\"/></skin>";
        mDocument.parse<0>(mText.data());
        AColour::GetInstance()->LoadSkin(mDocument.first_node(), mContext);
        BrevoniImageManager::GetInstance()->SetSkin("day");
    }

    // What a component does when the skin changes: its text takes the skin's colour.
    void ApplySkin()
    {
        mApplied.push_back(
            AColour::GetInstance()->GetSkinColour(BrevoniImageManager::GetInstance()->GetSkin(), "title"));
    }

    std::string mText;
    XMLDocument mDocument;
    Brevoni::UIBuildContext mContext;
    std::vector<juce::Colour> mApplied;
};

TEST_F(SkinSwitching, AnUnknownSkinIsLoggedAndTheCurrentOneKept)
{
    LogCapture log;
    EXPECT_FALSE(SwitchSkin("night", [this] { ApplySkin(); }));
    EXPECT_EQ(BrevoniImageManager::GetInstance()->GetSkin(), "day");
    ASSERT_EQ(mApplied.size(), 1u);
    EXPECT_EQ(mApplied[0], juce::Colours::white);
    ASSERT_EQ(log.mEntries.size(), 1u);
    EXPECT_EQ(log.mEntries[0].mLevel, "error");
    EXPECT_NE(log.mEntries[0].mMessage.find("Skin night not applied, keeping skin day: This skin doesn't exist"),
              std::string::npos)
        << log.mEntries[0].mMessage;

    EXPECT_TRUE(SwitchSkin("day", [this] { ApplySkin(); }));
    EXPECT_EQ(mApplied.size(), 2u);
}

TEST_F(SkinSwitching, TheLastInterfaceUserDeletesTheInterfaceSingletons)
{
    LogCapture log;
    int first = 0;
    int second = 0;
    InitialiseJuceGui(&first);
    InitialiseJuceGui(&second);
    EXPECT_EQ(GetJuceGuiUserCount(), 2);
    ASSERT_TRUE(OpenJuceDesktop());
    EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), ALookAndFeel::GetInstance());
    AColour::GetInstance()->SetColour("window-bg", juce::Colours::red);
    ShutdownJuceGui(&first);
    EXPECT_EQ(AColour::GetInstance()->GetColour("window-bg"), juce::Colours::red);
    ShutdownJuceGui(&second);
    // Made afresh on their next use: the default colours and no skin.
    EXPECT_EQ(AColour::GetInstance()->GetColour("window-bg").getARGB(), 0xFF27272Du);
    EXPECT_EQ(BrevoniImageManager::GetInstance()->GetSkin(), "");
    EXPECT_TRUE(log.Has("gui", "notice", "JUCE INITIALIZE GUI"));
    EXPECT_TRUE(log.Has("gui", "error", "JUCE already initialized, 1 running."));
    EXPECT_TRUE(log.Has("gui", "error", "JUCE shutdowned asked, still 1 running."));
    EXPECT_TRUE(log.Has("gui", "notice", "JUCE SHUTDOWN GUI 0 instance"));
    EXPECT_EQ(log.mEntries.size(), 4u);
    // One shutdown too many changes nothing.
    ShutdownJuceGui(&first);
    EXPECT_EQ(GetJuceGuiUserCount(), 0);
}
} // namespace
