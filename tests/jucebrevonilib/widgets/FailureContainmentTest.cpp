// What fails under a click or in a description's attribute: the build refuses a bad
// attribute with a message naming it, and a failure at run time is logged once and
// leaves the interface answering the next click. Descriptions are built by the real
// builder and clicked through a window's peer, as the windowing system would.
#include "BuilderTestSupport.h"
#include "InjectedMouse.h"

#include "widgets/buttons/Button.h"
#include "widgets/tabs/TabbedGroup.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/XMLTools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
using namespace Brevoni::JuceBrevoniLib;
using namespace Brevoni::JuceBrevoniLib::DeclarativeUI;

// The lines of failures that a boundary stopped, written while it lives.
class FailureLines : public Brevoni::CLog::Output
{
public:
    FailureLines() { Brevoni::CLog::GetInstance()->mOutput = this; }
    ~FailureLines() override { Brevoni::CLog::GetInstance()->mOutput = nullptr; }
    FailureLines(const FailureLines&) = delete;
    FailureLines& operator=(const FailureLines&) = delete;

    void Write(const std::string& inLine) override
    {
        if (inLine.find(" failed: ") != std::string::npos)
            mLines.push_back(inLine);
        mAll += inLine;
    }

    std::vector<std::string> mLines;
    // Everything, for a failing test to show.
    std::string mAll;
};

// A widget for the test: its first click throws, the later ones are counted.
class ThrowingWidget : public SmartComponent, public ISmartComponentListener
{
public:
    explicit ThrowingWidget(const std::string& inTitle) : SmartComponent(inTitle), ISmartComponentListener(inTitle)
    {
        AddListener(this);
    }
    ~ThrowingWidget() override { RemoveListener(this); }

    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override
    {
        if (mClicks++ == 0)
            BREVONI_THROW("the first click is refused");
        ++mHandled;
    }

    int mClicks = 0;
    int mHandled = 0;
};

class ThrowingBuilder : public TestSupport::WiredBuilder
{
public:
    using WiredBuilder::WiredBuilder;

    SmartComponent* CreateCustomComponent(Brevoni::XMLNode* inElement, const std::string& inTitle) override
    {
        if (std::string(inElement->name()) == "throwing")
            return new ThrowingWidget(inTitle);
        return WiredBuilder::CreateCustomComponent(inElement, inTitle);
    }
};

class FailureContainmentTest : public TestSupport::BuilderTest
{
protected:
    bool BuildWithThrowingWidgets(const std::string& inDescription)
    {
        const std::filesystem::path path = TestSupport::UniqueTempPath("failures-").string() + "_gui.xml";
        std::ofstream(path) << inDescription;
        Reset();
        mBuilder = std::make_unique<ThrowingBuilder>(&mPresets, &mMidi, &mRoot, 0);
        const bool built = mBuilder->BuildUI(path.string(), "", false);
        std::filesystem::remove(path);
        return built;
    }

    // Three tab buttons side by side, 40 x 20 each from (10, 10), over their pages; a
    // button is hit where it paints.
    static std::string Tabs(const std::string& inGroupAttributes)
    {
        return R"(<rootnode><components x="0" y="0" w="400" h="300">
            <toggle title="tab0" x="10" y="10" w="40" h="20" bg-color="ff404858"/>
            <toggle title="tab1" x="60" y="10" w="40" h="20" bg-color="ff404858"/>
            <toggle title="tab2" x="110" y="10" w="40" h="20" bg-color="ff404858"/>
            <wired title="page0" x="10" y="50" w="200" h="100"/>
            <wired title="page1" x="10" y="50" w="200" h="100"/>
            <wired title="page2" x="10" y="50" w="200" h="100"/>
          </components><actions>
            <tabbed_group title="tabs" )"
               + inGroupAttributes + R"(>
              <controller control="tab0" component="page0"/>
              <controller control="tab1" component="page1"/>
              <controller control="tab2" component="page2"/>
            </tabbed_group></actions></rootnode>)";
    }

    std::string VisiblePages() const
    {
        std::string pages;
        for (const char* page : {"page0", "page1", "page2"})
            pages += Component<SmartComponent>(page)->isVisible() ? "1" : "0";
        return pages;
    }
};

TEST_F(FailureContainmentTest, AnAllOffIndexOutsideTheTabsIsRefusedAndOneForcedAtRunTimeOnlyCostsAClick)
{
    for (const char* index : {"5", "3", "-2"})
    {
        EXPECT_FALSE(BuildText(Tabs(std::string("all-off-idx=\"") + index + "\"")));
        EXPECT_EQ(Failure(), std::string("all-off-idx ") + index
                                 + " not valid for tabbed button group tabs: it has 3 tabs");
    }
    // Only a whole number is an index: "3x" is not tab 3, nor "" tab 0.
    for (const char* text : {"3x", "1.5", "", " 2", "one", "99999999999"})
    {
        EXPECT_FALSE(BuildText(Tabs(std::string("all-off-idx=\"") + text + "\""))) << text;
        EXPECT_EQ(Failure(), std::string("all-off-idx '") + text
                                 + "' of tabbed button group tabs is not a whole number");
    }
    ASSERT_TRUE(BuildText(Tabs(R"(all-off-idx="2")"))) << mBuilder->GetLastError();

    // The group's attribute reader, called again, takes the index the build refused.
    Brevoni::XMLDocument document;
    std::string forced = R"(<tabbed_group all-off-idx="5"/>)";
    document.parse<0>(forced.data());
    TabbedGroup& group = *Action<TabbedGroup>("tabs");
    group.ReadAttributes(*document.first_node(), mBuilder->GetContext());

    const FailureLines failures;
    TestSupport::InjectedMouse mouse(mRoot);
    // The active tab's button, clicked: the group hands the forced index on.
    mouse.Click(30, 20);
    ASSERT_EQ(failures.mLines.size(), 1u) << failures.mAll;
    EXPECT_NE(failures.mLines[0].find("Mouse up of tab0 failed: Idx 5 not valid for tabbed button group tabs"),
              std::string::npos)
        << failures.mLines[0];
    EXPECT_EQ(VisiblePages(), "100");
    mouse.Pause();
    mouse.Click(80, 20);
    EXPECT_EQ(VisiblePages(), "010");
    EXPECT_TRUE(Component<Button>("tab1")->GetToggleState());
    EXPECT_EQ(failures.mLines.size(), 1u);
}

TEST_F(FailureContainmentTest, AWidgetWhoseClickThrowsLogsItOnceAndTakesTheNextClick)
{
    ASSERT_TRUE(BuildWithThrowingWidgets(R"(<rootnode><components x="0" y="0" w="400" h="300">
        <throwing title="Thrower" x="100" y="100" w="50" h="50"/></components></rootnode>)"))
        << mBuilder->GetLastError();
    auto& widget = *Component<ThrowingWidget>("Thrower");
    const FailureLines failures;
    TestSupport::InjectedMouse mouse(mRoot);
    mouse.Click(120, 120);
    ASSERT_EQ(failures.mLines.size(), 1u) << failures.mAll;
    EXPECT_NE(failures.mLines[0].find("Mouse up of Thrower failed: the first click is refused"), std::string::npos)
        << failures.mLines[0];
    mouse.Pause();
    mouse.Click(120, 120);
    EXPECT_EQ(widget.mClicks, 2);
    EXPECT_EQ(widget.mHandled, 1);
    EXPECT_EQ(failures.mLines.size(), 1u);
}

// Counts and indexes of the cable, stomp and module widgets are whole numbers; text
// that is none fails the build with the element, the attribute and the text.
TEST_F(FailureContainmentTest, AnIntegerAttributeThatIsNoNumberFailsTheBuildNamingItAndItsText)
{
    const struct
    {
        const char* mElement;
        const char* mAttribute;
    } cases[] = {
        {R"(<cablemanager title="Cables" x="0" y="0" w="400" h="300" nb-inputs="two" nb-outputs="2"
             none-index="0"/>)",
         "nb-inputs"},
        {R"(<cablemanager title="Cables" x="0" y="0" w="400" h="300" nb-inputs="2" nb-outputs="2"
             none-index="two"/>)",
         "none-index"},
        {R"(<cableinput title="In" x="0" y="0" w="20" h="20" bypass-index="two"/>)", "bypass-index"},
        {R"(<stomp-cable title="Wire" x="0" y="0" w="20" h="20" from-slot="two" to-slot="1"/>)", "from-slot"},
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE(BuildText(std::string(R"(<rootnode><components x="0" y="0" w="400" h="300">)") + c.mElement
                               + "</components></rootnode>"));
        const std::string element = std::string(c.mElement).substr(1, std::string(c.mElement).find(' ') - 1);
        EXPECT_EQ(Failure(), "Invalid argument for attribute " + std::string(c.mAttribute) + " in node " + element
                                 + ": required an integer instead of : two")
            << mBuilder->GetLastError();
    }
}
} // namespace
