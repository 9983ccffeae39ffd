#include "BuilderTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Brevoni::JuceBrevoniLib::DeclarativeUI;

namespace
{
class StylesTest : public TestSupport::BuilderTest
{
protected:
    static std::string Description(const std::string& inStyles, const std::string& inComponents)
    {
        return R"(<rootnode><constants><string name="N" value=""/><double name="BASE" value="10"/></constants>
                  <predefined-styles>)"
               + inStyles + R"(</predefined-styles><components x="0" y="0" w="PW" h="PH">)" + inComponents
               + "</components></rootnode>";
    }

    int Width(const std::string& inTitle) const { return Component<SmartComponent>(inTitle)->getWidth(); }
};
} // namespace

TEST_F(StylesTest, LoopsAndArraysDefineAStylePerPass)
{
    ASSERT_TRUE(BuildText(Description(R"(
        <for src="Q" from="1" to="3"><predefined-style title="loop_Q" w="Q * BASE"/></for>
        <array><replace src="N" from="4" to="5"/>
          <predefined-styles><predefined-style title="array_N" w="N"/></predefined-styles></array>
        <for src="J" from="1" to="2"><for src="K" from="1" to="2"><predefined-style title="nested_J_K" w="J*K"/></for></for>
        <predef-xml-file filename="gui_xml/styles-more.xml"/>
        <predef-xml-file filename="gui_xml/absent.xml"/>)",
                                      R"(<wired title="a" predefined-style="loop_1" x="0" y="0" h="1"/>
        <wired title="b" predefined-style="loop_3" x="0" y="0" h="1"/>
        <wired title="c" predefined-style="array_5" x="0" y="0" h="1"/>
        <wired title="d" predefined-style="nested_2_2" x="0" y="0" h="1"/>
        <wired title="e" predefined-style="from-file" x="0" y="0" w="1"/>)")))
        << mBuilder->GetLastError();
    EXPECT_EQ(Width("a"), 10);
    EXPECT_EQ(Width("b"), 30);
    EXPECT_EQ(Width("c"), 5);
    EXPECT_EQ(Width("d"), 4);
    EXPECT_EQ(Component<SmartComponent>("e")->getHeight(), 12);
}

TEST_F(StylesTest, StyleFailures)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"(<predefined-style title="x"/><predefined-style title="x"/>)",
         "Style    x already found    in predefined styles"},
        {R"(<predefined-style title="from-file"/><predef-xml-file filename="gui_xml/styles-more.xml"/>)",
         "Style    from-file already found    in predefined styles"},
        {R"(<array><replace src="N" from="1" to="2"/><style/></array>)",
         "Node (predefined-styles) required not defined "},
        {R"(<predefined-style/>)", "Attribute (title) required not defined"},
        {R"(<style title="x"/>)", "predefined-styles    - Node not existing    style"},
    };
    for (const auto& [styles, message] : cases)
    {
        EXPECT_FALSE(BuildText(Description(styles, ""))) << styles;
        EXPECT_EQ(Failure(), message) << styles;
    }
}

TEST_F(StylesTest, ASlotViewBuildsTheComponentsOfALibraryFileButNotItsActions)
{
    const std::string description = Description(
        "", R"(<wired title="holder" x="0" y="0" w="100" h="50">
                 <xmlfile_component title="toolbar" filename="gui_xml/gui-toolbar-generated.xml"/>
               </wired>)");
    ASSERT_TRUE(BuildText(description, 1)) << mBuilder->GetLastError();
    EXPECT_EQ(Width("Toolbar_Button"), 30);
    EXPECT_EQ(mBuilder->GetContext().mNamedActions.count("Toolbar_Counter"), 0u);
    // A placeholder named after the title, owned by the parent but neither shown nor registered.
    SmartComponent* placeholder = Component<SmartComponent>("holder")->GetChild("toolbar", false);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->getParentComponent(), nullptr);
    EXPECT_EQ(mBuilder->GetComponent("toolbar"), nullptr);

    ASSERT_TRUE(BuildText(description, 0)) << mBuilder->GetLastError();
    EXPECT_NE(Action<TestSupport::WiredAction>("Toolbar_Counter"), nullptr);
}
