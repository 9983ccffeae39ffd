// Discrete items of parameters and named item lists.
#include "DescriptionLoading.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

namespace
{
class ContentLoaderItems : public DescriptionTest
{
protected:
    // The items of the element, read as a parameter that is (or is not) sent to the engine.
    ParamDescriptor Read(const std::string& inXml, bool inSentToEngine = true)
    {
        const ParsedElement element(inXml);
        ParamDescriptor descriptor;
        descriptor.mName = "P";
        descriptor.mSendToEngine = inSentToEngine;
        mAutomatic = false;
        ContentLoader::ReadDiscreteParamAttributes(element.Get(), mTables, descriptor, false, mAutomatic);
        return descriptor;
    }

    std::string ErrorReading(const std::string& inXml, bool inSentToEngine = true)
    {
        return ErrorOf([&] { Read(inXml, inSentToEngine); });
    }

    // Registers a top-level list the way the loader reads it.
    void AddList(const std::string& inXml)
    {
        const ParsedElement element("<rootnode>" + inXml + "</rootnode>");
        ContentLoader::ReadItemLists(element.Get(), mTables);
    }

    ContentLoader::Tables mTables;
    bool mAutomatic = false;
};
} // namespace

TEST_F(ContentLoaderItems, PlainItemsCountFromZero)
{
    ParamDescriptor descriptor;
    descriptor.mResetValueNorm = 0.3f;
    const ParsedElement element(R"(<param><item text="a"/><item text="b"/><item text="c"/></param>)");
    bool automatic = false;
    ContentLoader::ReadDiscreteParamAttributes(element.Get(), mTables, descriptor, false, automatic);
    EXPECT_TRUE(descriptor.mIsDiscrete);
    EXPECT_THAT(descriptor.mItemNames, ElementsAre("a", "b", "c"));
    EXPECT_THAT(descriptor.mItemProcessorValues, ElementsAre(0, 1, 2));
    EXPECT_TRUE(automatic);
    EXPECT_FLOAT_EQ(descriptor.mDefaultValue.GetFloat(), 0.0f);
    EXPECT_FLOAT_EQ(descriptor.mResetValueNorm, 0.3f) << "the reset value is left alone";
}

TEST_F(ContentLoaderItems, ItemsWithoutValueAfterOneWithAValue)
{
    mLog.Clear();
    EXPECT_THAT(ErrorReading(R"(<param><item text="X" processorvalue="10"/><item text="Y"/></param>)"),
                StartsWith("Attribute (processorvalue) required not defined"));
    EXPECT_TRUE(mLog.Contains("item uses item without specifying the value for the processor"));

    EXPECT_THAT(Read(R"(<param><item text="Y"/><item text="X" processorvalue="10"/></param>)").mItemProcessorValues,
                ElementsAre(0, 10));
    EXPECT_FALSE(mAutomatic);

    mLog.Clear();
    EXPECT_THAT(
        Read(
            R"(<param><item text="X" processorvalue="10"/><item text="Y" processorvalue="20"/><item text="Z"/></param>)",
            false)
            .mItemProcessorValues,
        ElementsAre(10, 20, 2));
    EXPECT_TRUE(mLog.Contains(std::string(104, ' ') + "If you prefer to have automatic values"));
}

TEST_F(ContentLoaderItems, ProcessorValuesMustBeWholeNumbers)
{
    EXPECT_THAT(
        ErrorReading(R"(<param><item text="X" processorvalue="2.5"/></param>)"),
        StartsWith("P uses a non int discrete value, the items should be mapped to int values for the processor"));
    EXPECT_THAT(Read(R"(<param><item text="X" processorvalue="3.0"/></param>)").mItemProcessorValues, ElementsAre(3));
}

TEST_F(ContentLoaderItems, RangesWithTo)
{
    const ParamDescriptor up = Read(R"(<param><item from="1" to="4" text=" voices"/></param>)");
    EXPECT_THAT(up.mItemNames, ElementsAre("1 voices", "2 voices", "3 voices", "4 voices"));
    EXPECT_THAT(up.mItemProcessorValues, ElementsAre(0, 1, 2, 3));
    const ParamDescriptor down = Read(R"(<param><item from="4" to="1" text=" voices"/></param>)");
    EXPECT_THAT(down.mItemNames, ElementsAre("4 voices", "3 voices", "2 voices", "1 voices"));
    EXPECT_THAT(down.mItemProcessorValues, ElementsAre(0, 1, 2, 3));
    EXPECT_THAT(Read(R"(<param><item from="-1" to="1"/></param>)").mItemNames, ElementsAre("-1", "0", "1"));
}

TEST_F(ContentLoaderItems, RangesWithACount)
{
    EXPECT_THAT(Read(R"(<param><item from="0" nb="3" step="0.5"/></param>)").mItemNames, ElementsAre("0", "0.5", "1"));
    EXPECT_THAT(Read(R"(<param><item from="1" nb="2"/></param>)").mItemNames, ElementsAre("1", "2"));
    EXPECT_THAT(Read(R"(<param><item from="0" nb="0"/></param>)").mItemNames, ElementsAre());
}

TEST_F(ContentLoaderItems, ANegativeCountIsRefusedBeforeAnyItemIsMade)
{
    EXPECT_THAT(ErrorReading(R"(<param><item from="0" nb="0-5"/></param>)"),
                StartsWith("P: 'nb' must not be negative: -5"));
}

TEST_F(ContentLoaderItems, RangeAttributesAreChecked)
{
    EXPECT_THAT(ErrorReading(R"(<param><item from="0" to="3" nb="3"/></param>)"),
                StartsWith("P: 'to' and 'nb' are mutually exclusive."));
    EXPECT_THAT(ErrorReading(R"(<param><item from="0"/></param>)"), StartsWith("P: 'from' requires 'to' or 'nb'."));
}

TEST_F(ContentLoaderItems, FirstProcessorValueMovesTheCounter)
{
    EXPECT_THAT(Read(R"(<param><item text="a"/><item text="b"/><item from="1" to="3" first-processor-value="100"/>)"
                     R"(<item text="c"/></param>)")
                    .mItemProcessorValues,
                ElementsAre(0, 1, 100, 101, 102, 103));
}

TEST_F(ContentLoaderItems, DefaultItem)
{
    const std::string five = R"(<item text="a"/><item text="b"/><item text="c"/><item text="d"/><item text="e"/>)";
    const ParamDescriptor middle = Read("<param default_item=\"2\">" + five + "</param>");
    EXPECT_FLOAT_EQ(middle.mDefaultValue.GetFloat(), 0.5f);
    EXPECT_FLOAT_EQ(middle.mResetValueNorm, 0.5f);
    EXPECT_THAT(ErrorReading("<param default_item=\"5\">" + five + "</param>"),
                StartsWith("P: default_item 5 invalid. Parameter has 5 discrete values."));
    EXPECT_FLOAT_EQ(Read(R"(<param default_item="0"><item text="only"/></param>)").mDefaultValue.GetFloat(), 0.0f);
}

TEST_F(ContentLoaderItems, ItemTextsHaveALimit)
{
    EXPECT_NO_THROW(Read("<param><item text=\"" + std::string(256, 'x') + "\"/></param>"));
    EXPECT_THAT(ErrorReading("<param><item text=\"" + std::string(257, 'x') + "\"/></param>"),
                StartsWith("Item too long "));
    EXPECT_THAT(ErrorReading("<param><item/></param>"), StartsWith("Attribute (text) required not defined"));
}

TEST_F(ContentLoaderItems, AutomaticListsContinueTheNumbering)
{
    AddList(R"(<item_list name="L"><item text="x"/><item text="y"/><item text="z"/></item_list>)");
    const ParamDescriptor descriptor = Read(R"(<param><item text="first"/><item_list name="L"/></param>)");
    EXPECT_THAT(descriptor.mItemNames, ElementsAre("first", "x", "y", "z"));
    EXPECT_THAT(descriptor.mItemProcessorValues, ElementsAre(0, 1, 2, 3));
    EXPECT_THAT(ErrorReading(R"(<param><item_list name="Absent"/></param>)"),
                StartsWith("Item List Absent not existing"));
}

TEST_F(ContentLoaderItems, ListsWithStatedValuesMustStandAlone)
{
    AddList(
        R"(<item_list name="V"><item text="x" processorvalue="5"/><item text="y" processorvalue="9"/></item_list>)");
    EXPECT_THAT(Read(R"(<param><item_list name="V"/></param>)").mItemProcessorValues, ElementsAre(5, 9));
    EXPECT_FALSE(mAutomatic);
    EXPECT_THAT(ErrorReading(R"(<param><item text="a"/><item_list name="V"/></param>)"),
                StartsWith("Can't use item_list with processor_value attributes when it's not the only node."));
}

TEST_F(ContentLoaderItems, VersionedListsReplaceTheItems)
{
    AddList(R"(<item_list name="Old"><item text="a"/><item text="b"/></item_list>)"
            R"(<item_list name="New"><item text="a"/><item text="c"/><item text="b"/></item_list>)");
    const ParamDescriptor descriptor =
        Read(R"(<param><item_list name="Old" version="1.0.0"/><item_list name="New" version="2.0.0"/></param>)");
    EXPECT_THAT(descriptor.mItemNames, ElementsAre("a", "c", "b"));
    ASSERT_EQ(descriptor.mVersionedEntries.size(), 2u);
    EXPECT_THAT(descriptor.mVersionedEntries[0].mItemNames, ElementsAre("a", "b"));

    EXPECT_THAT(ErrorReading(
                    R"(<param><item_list name="New" version="2.0.0"/><item_list name="Old" version="1.5.0"/></param>)"),
                StartsWith("Versionned item lists must be ordered by version number"));
    EXPECT_THAT(ErrorReading(R"(<param><item text="z"/><item_list name="Old" version="1.0.0"/></param>)"),
                StartsWith("P: can't have versionned item_list and normal items in the same param."));
    EXPECT_THAT(ErrorReading(R"(<param><item_list name="Old" version="1.0.0"/><item_list name="New" version="2.0.0"/>)"
                             R"(<mapping version="1.0.0" mapping-min="0" mapping-max="1"/></param>)"),
                StartsWith("P: can't have versionned item_list and normal items in the same param."));
}

TEST_F(ContentLoaderItems, TopLevelListsMayUseEarlierListsButNoVersions)
{
    AddList(
        R"(<item_list name="A"><item text="a"/></item_list><item_list name="B"><item_list name="A"/><item text="b"/></item_list>)");
    EXPECT_THAT(mTables.itemLists.at("B").mItemNames, ElementsAre("a", "b"));
    EXPECT_TRUE(mTables.itemLists.at("B").mAutomaticValues);
    EXPECT_THAT(
        ErrorOf(
            [&]
            {
                AddList(
                    R"(<item_list name="A"><item text="a"/></item_list><item_list name="C"><item_list name="A" version="1.0.0"/></item_list>)");
            }),
        StartsWith("C: can't have versionned item_list inside another item_list."));
}
} // namespace Brevoni::WrapperLib::Testing
