// The description file's top level: the root element, its version, processor
// instances, constants and item lists.
#include "DescriptionLoading.h"

namespace Brevoni::WrapperLib::Testing
{
namespace
{
class ContentLoaderTopLevel : public DescriptionTest
{
protected:
    // A data parameter whose size shows the value of an expression over the constants.
    int64_t SizeOf(const std::string& inConstants, const std::string& inExpression)
    {
        Description description;
        description.mTop = "<constants>" + inConstants + "</constants>";
        description.mInternal =
            "<param name=\"Probe\" transmittedtoprocessor=\"0\" datasize=\"" + inExpression + "\"/>";
        if (Load(description) != ContentLoader::kReadOk)
            return -1;
        return static_cast<int64_t>(Named("Probe").mDefaultValue.GetDataSize());
    }
};
} // namespace

TEST_F(ContentLoaderTopLevel, AValidFileLoadsOnceAndTheSecondLoadReadsNothing)
{
    const std::string path = WriteFile("once.xml", Description{}.Text());
    EXPECT_EQ(LoadPath(path), ContentLoader::kReadOk);
    const size_t nbInternal = Instrument().GetNbInternalParams();
    EXPECT_EQ(nbInternal, 6u + ContentLoader::kNbInternalMandatoryParams);
    EXPECT_EQ(LoadPath(path), MultiThreadLoader::kAlreadyLoaded);
    EXPECT_EQ(Instrument().GetNbInternalParams(), nbInternal) << "nothing was read again";
}

TEST_F(ContentLoaderTopLevel, MissingEmptyOrRootlessFilesFailOnTheRootNode)
{
    const std::string rootError = "Node (rootnode) required not defined ";
    for (const std::string& path :
         {(mFolder / "absent.xml").string(), WriteFile("empty.xml", ""), WriteFile("other.xml", "<other/>")})
    {
        mLog.Clear();
        EXPECT_EQ(LoadPath(path), MultiThreadLoader::kLoadFailed) << path;
        EXPECT_TRUE(mLog.Contains(rootError)) << path;
    }
    mLog.Clear();
    EXPECT_EQ(LoadPath(WriteFile("broken.xml", "<rootnode version=\"1.0.0\"><vst></rootnode>")),
              MultiThreadLoader::kLoadFailed);
    EXPECT_TRUE(mLog.Contains("Failed to parse file: "));
}

TEST_F(ContentLoaderTopLevel, EmptyPathIsRefusedWithoutReading)
{
    ContentLoader loader(0, {});
    EXPECT_EQ(loader.ReadContent(nullptr), MultiThreadLoader::kLoadFailed);
}

TEST_F(ContentLoaderTopLevel, VersionPartsUpTo127AreStored)
{
    Description description;
    description.mVersion = "1.2.127";
    ASSERT_EQ(Load(description), ContentLoader::kReadOk);
    EXPECT_EQ(Instrument().GetVersion().mMajor, 1);
    EXPECT_EQ(Instrument().GetVersion().mMinor, 2);
    EXPECT_EQ(Instrument().GetVersion().mPatch, 127);

    const struct
    {
        const char* mVersion;
        const char* mMessage;
    } cases[] = {{"128.0.0", "Version major should be inferior to 127(Brevoni::WrapperLib::ContentLoader::ReadContent"},
                 {"1.128.0", "Version minor should be inferior to 127"},
                 {"1.0.200", "Version bugfix should be inferior to 127"}};
    for (const auto& c : cases)
    {
        description.mVersion = c.mVersion;
        ExpectFailure(description, c.mMessage);
    }
}

TEST_F(ContentLoaderTopLevel, GeneratedVersionIsKept)
{
    const std::string text = ReplaceAllOccurrences(Description{}.Text(), "version=\"1.0.0\"",
                                                   "version=\"1.0.0\" instrument_version_generated=\"2.4.1b\"");
    ASSERT_EQ(LoadPath(WriteFile("generated.xml", text)), ContentLoader::kReadOk);
    EXPECT_EQ(Instrument().GetGeneratedVersion(), "2.4.1b");
}

TEST_F(ContentLoaderTopLevel, ASingleProcessorIsTheMainOneAndGetsThePlatformLibraryPath)
{
    ASSERT_EQ(Load(Description{}), ContentLoader::kReadOk);
    const ProcessorDescriptors& descriptors = *ProcessorDescriptors::GetInstance();
    ASSERT_EQ(descriptors.GetCount(), 1u);
    const ProcessorDescriptor& main = descriptors.GetDescriptor(0);
    EXPECT_EQ(main.mName, "main");
    EXPECT_EQ(main.mType, "x64/libengine.so");
    EXPECT_TRUE(main.mIsMain);
    EXPECT_EQ(Named("GUI Visible").mProcessorInstanceIndex, 0);
}

TEST_F(ContentLoaderTopLevel, WithoutAMainProcessorTheInternalParametersCannotBeMade)
{
    // Parameters without an instance would fail first: the lists stay empty.
    Description none;
    none.mProcessors.clear();
    none.mMandatory.clear();
    ExpectFailure(none, "No main processor !");
    EXPECT_TRUE(mLog.Contains("ProcessorDescriptors: main processor not found."));
}

TEST_F(ContentLoaderTopLevel, TwoProcessorsNeedOneMarkedMain)
{
    Description two;
    two.mProcessors = Processor("a") + Processor("b");
    two.mMandatory.clear();
    ExpectFailure(two, "No main processor !");
    ASSERT_EQ(ProcessorDescriptors::GetInstance()->GetCount(), 2u);
    EXPECT_FALSE(ProcessorDescriptors::GetInstance()->GetDescriptor(0).mIsMain);
    EXPECT_FALSE(ProcessorDescriptors::GetInstance()->GetDescriptor(1).mIsMain);
}

TEST_F(ContentLoaderTopLevel, TheMarkedProcessorIsTheDefaultInstanceOfEveryParameter)
{
    Description two;
    two.mProcessors = Processor("a", "is_main=\"0\"") + Processor("b", "is_main=\"1\"");
    two.mVst = "<param name=\"Cutoff\"/><param name=\"Other\" processor_instance=\"a\"/>";
    ASSERT_EQ(Load(two), ContentLoader::kReadOk);
    EXPECT_EQ(Named("Cutoff").mProcessorInstanceIndex, 1);
    EXPECT_EQ(Named("Other").mProcessorInstanceIndex, 0);
}

TEST_F(ContentLoaderTopLevel, ProcessorElementsAreCheckedInOrder)
{
    Description description;
    description.mProcessors = Processor("a") + Processor("a");
    ExpectFailure(description, "Duplicate processor name a");

    description.mProcessors = "<processor instance=\"a\" libname=\"engine\" libpath64=\"x64\"/>";
    ExpectFailure(description, "Attribute (libpath) required not defined");

    description.mProcessors = Processor("a", "is_main=\"yes\"");
    ExpectFailure(description, "Invalid argument for attribute is_main in node a");
}

TEST_F(ContentLoaderTopLevel, FurtherSlotsReadNoProcessorElements)
{
    ASSERT_EQ(Load(Description{}), ContentLoader::kReadOk);
    Description slot1;
    slot1.mProcessors = Processor("main");
    EXPECT_EQ(Load(slot1, 1), ContentLoader::kReadOk) << "the instance name would be a duplicate if read again";
    EXPECT_EQ(ProcessorDescriptors::GetInstance()->GetCount(), 1u);
}

TEST_F(ContentLoaderTopLevel, ConstantsAreExpressionsOverTheEarlierOnes)
{
    EXPECT_EQ(SizeOf("<double name=\"Max\" value=\"3\"/><double name=\"Twice\" value=\"Max*2\"/>", "Twice"), 6);
    EXPECT_EQ(SizeOf("<double name=\"A\" value=\"1\"/><double name=\"B\" value=\"2\"/>", "A+B"), 3);
    EXPECT_EQ(SizeOf("<string name=\"Gain\" value=\"x\"/><double name=\"Gain\" value=\"5\"/>", "Gain"), 5)
        << "the two tables are separate";
    EXPECT_EQ(
        SizeOf("<double name=\"Gain\" value=\"5\"/><double name=\"Gain\" value=\"7\" ignore-if-exists=\"1\"/>", "Gain"),
        5);
}

TEST_F(ContentLoaderTopLevel, ConstantNamesMustNotContainEachOther)
{
    Description description;
    description.mTop = "<constants><double name=\"A\" value=\"1\"/><double name=\"AB\" value=\"2\"/></constants>";
    ExpectFailure(description, "Conflict in constant names (one is a substring of the other): AB vs A ");
    description.mTop = "<constants><double name=\"Gain\" value=\"1\"/><double name=\"Gain\" value=\"2\"/></constants>";
    ExpectFailure(description, "Conflict in constant names (one is a substring of the other): Gain vs Gain ");
    description.mTop = "<constants><string name=\"S\" value=\"1\"/><string name=\"XS\" value=\"2\"/></constants>";
    ExpectFailure(description, "XS vs S ");
}

TEST_F(ContentLoaderTopLevel, ConstantNamesAndKindsAreChecked)
{
    Description description;
    description.mTop = "<constants><double name=\"2x\" value=\"1\"/></constants>";
    ExpectFailure(description, "Constants can't begin with a '-' or a number: 2x");
    description.mTop = "<constants><double name=\"-x\" value=\"1\"/></constants>";
    ExpectFailure(description, "Constants can't begin with a '-' or a number: -x");
    description.mTop = "<constants><double name=\"x\"/></constants>";
    ExpectFailure(description, "Attribute (value) required not defined");
    description.mTop = "<constants><int name=\"x\" value=\"1\"/></constants>";
    ExpectFailure(description, "[Param XML] Couldn't parse constants node.");
    EXPECT_TRUE(mLog.Contains("[XML] Constants Node not supported in param xml: int title = x"));
}

TEST_F(ContentLoaderTopLevel, ItemListNamesAreUnique)
{
    Description description;
    description.mTop = "<item_list name=\"L\"><item text=\"a\"/></item_list><item_list name=\"L\"><item text=\"b\"/>"
                       "</item_list>";
    ExpectFailure(description, "Duplicated Item List name L");
}

TEST_F(ContentLoaderTopLevel, ListsMustExistOnce)
{
    const std::string full = Description{}.Text();
    mLog.Clear();
    EXPECT_EQ(LoadPath(WriteFile("novst.xml", ReplaceAllOccurrences(full, "<vst></vst>", ""))),
              MultiThreadLoader::kLoadFailed);
    EXPECT_TRUE(mLog.Contains("Node (vst) required not defined "));
    ResetStores();
    mLog.Clear();
    EXPECT_EQ(LoadPath(WriteFile("twovst.xml", ReplaceAllOccurrences(full, "<vst></vst>", "<vst></vst><vst></vst>"))),
              MultiThreadLoader::kLoadFailed);
    EXPECT_TRUE(mLog.Contains("Only one vst node is allowed"));
    ResetStores();
    mLog.Clear();
    EXPECT_EQ(
        LoadPath(WriteFile("twointernal.xml", ReplaceAllOccurrences(full, "</rootnode>", "<internal/></rootnode>"))),
        MultiThreadLoader::kLoadFailed);
    EXPECT_TRUE(mLog.Contains("Only one internal node is allowed"));
}
} // namespace Brevoni::WrapperLib::Testing
