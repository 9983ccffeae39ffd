#include "BuilderTestSupport.h"

#include "DeclarativeUI/layouts/Layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

using namespace Brevoni::JuceBrevoniLib::DeclarativeUI;

namespace
{
// A component whose view scale the test chooses.
class ScaledComponent : public SmartComponent
{
public:
    using SmartComponent::SmartComponent;
    double GetScale() const override { return mScale; }
    double mScale = 1.0;
};

class LayoutTest : public TestSupport::InterfaceTest
{
protected:
    ScaledComponent& AddItem(const std::string& inName, int inWidth, int inHeight)
    {
        auto* item = new ScaledComponent(inName);
        mBox.addAndMakeVisible(item);
        mBox.AddChild(item);
        item->SetBoundsAndRemember({0, 0, inWidth, inHeight});
        return *item;
    }

    LayoutItem Item(ScaledComponent& inComponent, float inLength) const
    {
        LayoutItem item;
        item.mComponent = &inComponent;
        item.mLength = inLength;
        return item;
    }

    std::unique_ptr<Layout> MakeLayout(std::vector<LayoutItem> inItems, bool inHorizontal = false)
    {
        LayoutAttributes attributes;
        attributes.mLayoutComponent = &mBox;
        attributes.mItems = std::move(inItems);
        attributes.mHorizontal = inHorizontal;
        return std::make_unique<Layout>("layout", std::move(attributes));
    }

    void ClearBox()
    {
        while (!mBox.GetChildren().empty())
            delete mBox.RemoveChild(mBox.GetChildren().front().mName);
    }

    // "y:height" of every item of the box, in order.
    std::string Column() const
    {
        std::string column;
        for (const SmartComponent::ChildEntry& entry : mBox.GetChildren())
            column += std::to_string(entry.mChild->getY()) + ":" + std::to_string(entry.mChild->getHeight()) + " ";
        return column;
    }

    ScaledComponent mBox{"box"};

public:
    ~LayoutTest() override { ClearBox(); }
};
} // namespace

TEST_F(LayoutTest, FlexibleItemsShareTheLengthWithTheRoundingErrorCarriedOn)
{
    struct Case
    {
        int mBoxHeight;
        std::vector<float> mLengths;
        std::string mColumn;
    };
    const Case cases[] = {
        {300, {100.0f, 50.0f}, "0:200 200:100 "},
        {100, {33.4f, 33.4f, 33.4f}, "0:33 33:34 67:33 "},
        {90, {30.0f, 60.0f}, "0:30 30:60 "},
    };
    for (const Case& testCase : cases)
    {
        ClearBox();
        mBox.setSize(80, testCase.mBoxHeight);
        std::vector<LayoutItem> items;
        for (std::size_t index = 0; index < testCase.mLengths.size(); ++index)
            items.push_back(Item(AddItem("item" + std::to_string(index), 10, 10), testCase.mLengths[index]));
        auto layout = MakeLayout(std::move(items));
        layout->PlaceItems(true);
        EXPECT_EQ(Column(), testCase.mColumn) << testCase.mBoxHeight;
        // Stretched across.
        EXPECT_EQ(mBox.GetChildren().front().mChild->getWidth(), 80);
    }
}

TEST_F(LayoutTest, FixedMinimumAndHiddenItemsAreKeptOutOfTheSharing)
{
    mBox.setSize(80, 200);
    ScaledComponent& fixed = AddItem("fixed", 10, 20);
    ScaledComponent& bounded = AddItem("bounded", 10, 10);
    ScaledComponent& hidden = AddItem("hidden", 10, 10);
    ScaledComponent& rest = AddItem("rest", 10, 10);
    fixed.mScale = 1.5;
    bounded.mScale = 1.5;
    LayoutItem fixedItem = Item(fixed, 20.0f);
    fixedItem.mFixed = true;
    LayoutItem boundedItem = Item(bounded, 10.0f);
    boundedItem.mMinimum = 40;
    hidden.setVisible(false);
    auto layout = MakeLayout({fixedItem, boundedItem, Item(hidden, 50.0f), Item(rest, 90.0f)});
    layout->PlaceItems(true);
    // The fixed item keeps 1.5 x its described 20; the bounded one is raised to 1.5 x
    // 40 and the carry takes the excess from the next items; the hidden one is placed
    // but takes no room.
    EXPECT_EQ(Column(), "0:30 30:60 90:48 90:120 ");
}

TEST_F(LayoutTest, KeepRatioItemsFollowTheCrossSize)
{
    mBox.setSize(100, 400);
    ScaledComponent& square = AddItem("square", 50, 100);
    auto layout = MakeLayout({[&] {
        LayoutItem item = Item(square, 100.0f);
        item.mKeepRatio = true;
        return item;
    }()});
    layout->PlaceItems(true);
    EXPECT_EQ(square.getHeight(), 200);
    EXPECT_EQ(square.getWidth(), 100);
}

TEST_F(LayoutTest, WithAFixedWidthAWiderItemTakesFromTheOthersInProportion)
{
    mBox.setSize(300, 40);
    ScaledComponent& first = AddItem("first", 100, 40);
    ScaledComponent& second = AddItem("second", 50, 40);
    ScaledComponent& third = AddItem("third", 150, 40);
    LayoutAttributes attributes;
    attributes.mLayoutComponent = &mBox;
    attributes.mItems = {Item(first, 100.0f), Item(second, 50.0f), Item(third, 150.0f)};
    attributes.mHorizontal = true;
    attributes.mFixedWidth = 300;
    Layout layout("row", std::move(attributes));
    first.setSize(120, 40);
    EXPECT_EQ(second.getX(), 120);
    EXPECT_EQ(second.getWidth(), 45);
    EXPECT_EQ(third.getWidth(), 135);
    EXPECT_EQ(mBox.getWidth(), 300);
}

// The others' share was divided by their total length: with nothing to give, the
// lengths became NaN and the items were placed at undefined positions.
TEST_F(LayoutTest, AWiderItemBesideEmptyItemsKeepsTheLayoutSound)
{
    mBox.setSize(300, 40);
    ScaledComponent& first = AddItem("first", 100, 40);
    ScaledComponent& empty = AddItem("empty", 0, 40);
    LayoutAttributes attributes;
    attributes.mLayoutComponent = &mBox;
    attributes.mItems = {Item(first, 100.0f), Item(empty, 0.0f)};
    attributes.mHorizontal = true;
    attributes.mFixedWidth = 300;
    Layout layout("row", std::move(attributes));
    first.setSize(150, 40);
    for (const LayoutItem& item : layout.GetItems())
        EXPECT_TRUE(std::isfinite(item.mLength)) << item.mComponent->getName();
    EXPECT_EQ(empty.getWidth(), 0);
    EXPECT_EQ(empty.getX(), first.getWidth());
}

TEST_F(LayoutTest, ShowingAndHidingRestacksAndResizeEndChecksItsIndex)
{
    mBox.setSize(50, 10);
    ScaledComponent& top = AddItem("top", 50, 30);
    ScaledComponent& bottom = AddItem("bottom", 50, 20);
    auto layout = MakeLayout({Item(top, 30.0f), Item(bottom, 20.0f)});
    layout->InitAfterAllGUILoaded();
    EXPECT_EQ(mBox.getHeight(), 50);
    EXPECT_EQ(bottom.getY(), 30);
    top.setVisible(false);
    EXPECT_EQ(mBox.getHeight(), 20);
    EXPECT_EQ(bottom.getY(), 0);

    SignalSlotEntry resizeEnd;
    ASSERT_TRUE(layout->GetSlot("resize-end", resizeEnd));
    const auto& slot = boost::any_cast<const std::function<void(int)>&>(resizeEnd.mValue);
    top.setVisible(true);
    for (const int index : {-1, 2, 1})
        slot(index);
    EXPECT_EQ(mBox.getHeight(), 50);
}

TEST_F(LayoutTest, ADeletedItemEmptiesTheLayoutForGood)
{
    mBox.setSize(50, 50);
    ScaledComponent& top = AddItem("top", 50, 30);
    ScaledComponent& bottom = AddItem("bottom", 50, 20);
    auto layout = MakeLayout({Item(top, 30.0f), Item(bottom, 20.0f)});
    delete mBox.RemoveChild("top");
    EXPECT_TRUE(layout->GetItems().empty());
    layout->ResizeLayout(&mBox);
    layout.reset();
    // The layout stopped listening to the survivors before it went.
    bottom.setSize(50, 25);
    mBox.setSize(50, 60);
}

namespace
{
class LayoutDescriptionTest : public TestSupport::BuilderTest
{
protected:
    static std::string Description(const std::string& inLayout)
    {
        return R"(<rootnode><constants><double name="ONE" value="1"/></constants>
                  <components x="0" y="0" w="PW" h="PH">
                    <wired title="box" x="0" y="0" w="100" h="300">
                      <wired title="a" x="0" y="0" w="100" h="100"/>
                      <wired title="b" x="0" y="0" w="100" h="50"><wired title="deep" x="0" y="0" w="5" h="5"/></wired>
                    </wired>
                  </components><actions>)"
               + inLayout + "</actions></rootnode>";
    }
};
} // namespace

TEST_F(LayoutDescriptionTest, AColumnWithAFixedHeightSharesIt)
{
    ASSERT_TRUE(BuildText(Description(R"(<layout title="column" component="box" fixed-height="ONE">
        <smartcomponent title="a"/><smartcomponent title="b"/></layout>)")))
        << mBuilder->GetLastError();
    EXPECT_EQ(Component<SmartComponent>("a")->getHeight(), 200);
    EXPECT_EQ(Component<SmartComponent>("b")->getBounds(), juce::Rectangle<int>(0, 200, 100, 100));
    EXPECT_EQ(Component<SmartComponent>("box")->getHeight(), 300);
}

TEST_F(LayoutDescriptionTest, AHostedBuildIgnoresTheLayoutWhenAsked)
{
    mRoot.setSize(400, 300);
    const std::string layout = R"(<layout title="column" component="box" ignore-if-hosted="1">
        <smartcomponent title="a"/><smartcomponent title="b"/></layout>)";
    ASSERT_TRUE(BuildText(Description(layout))) << mBuilder->GetLastError();
    EXPECT_EQ(Component<SmartComponent>("box")->getHeight(), 150);

    mBuilder = std::make_unique<TestSupport::WiredBuilder>(&mPresets, &mMidi, &mRoot, 0);
    Brevoni::XMLDocument document;
    std::string text = "<layout title=\"l\" ignore-if-hosted=\"1\"><smartcomponent title=\"nobody\"/></layout>";
    document.parse<0>(text.data());
    mBuilder->GetContext().mHosted = true;
    const LayoutAttributes attributes = Layout::GetLayoutAttribute(document.first_node(), mBuilder->GetContext());
    EXPECT_EQ(attributes.mLayoutComponent, nullptr);
    EXPECT_TRUE(attributes.mItems.empty());
    Layout ignored("l", attributes);
    SignalSlotEntry resize;
    ASSERT_TRUE(ignored.GetSlot("resizelayout", resize));
    boost::any_cast<const std::function<void()>&>(resize.mValue)();
}

TEST_F(LayoutDescriptionTest, BadLayoutElementsAreRefused)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"(<layout title="l" component="nobody"/>)", "The layout component nobody has not been found."},
        {R"(<layout title="l" tabbed-group="nobody"/>)", "The layout component nobody has not been found."},
        {R"(<layout title="l" component="box"><smartcomponent/></layout>)", "Attribute (title) required not defined"},
        {R"(<layout title="l" component="box"><smartcomponent title="deep"/></layout>)",
         "The layout child component deep has not been found. Must be a DIRECT child of layout component box"},
        {R"(<layout title="l" component="box"><smartcomponent title="a" fixed-width="1"/></layout>)",
         "Can't have items with fixed-width in a vertical layout. Prefer to use fixed-length instead of "
         "fixed-width or fixed-height."},
        {R"(<layout title="l" component="box" horizontal="1"><smartcomponent title="a" min-height="4"/></layout>)",
         "Can't have items with min-height in an horizontal layout. Prefer to use min-length instead of "
         "min-width or min-height."},
        {R"(<layout title="l" component="box"><smartcomponent title="a" keep-ratio="1" min-length="2"/></layout>)",
         "Layout item  a: can't have both \"keep-ratio\" and (\"fixed-length\" or \"min-length\")"},
        {R"(<layout title="l" component="box"><item title="a"/></layout>)", "[LAYOUT] Unknown node item"},
    };
    for (const auto& [layout, message] : cases)
    {
        EXPECT_FALSE(BuildText(Description(layout))) << layout;
        EXPECT_EQ(Failure(), message) << layout;
    }
    ASSERT_TRUE(BuildText(Description(R"(<layout title="l" component="box" horizontal="1">
        <smartcomponent title="a" fixed-length="1"/><smartcomponent title="b" min-width="2"/></layout>)")))
        << mBuilder->GetLastError();
}
