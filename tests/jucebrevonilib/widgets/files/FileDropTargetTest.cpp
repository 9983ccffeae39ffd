// The file drop area built from a description, asked about drags of real files,
// folders, a pipe, a socket and a device, and given drops.
#include "BuilderTestSupport.h"

#include "widgets/files/FileDropTarget.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace
{
using Brevoni::JuceBrevoniLib::FileDropTarget;
using Brevoni::JuceBrevoniLib::FileDropTargetAttributes;
using Brevoni::JuceBrevoniLib::DeclarativeUI::SignalSlotEntry;
using testing::ElementsAre;
using testing::HasSubstr;

// A socket bound to a path in the folder, closed with the test.
class BoundSocket
{
public:
    explicit BoundSocket(const std::string& inPath) : mDescriptor(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, inPath.c_str(), sizeof(address.sun_path) - 1);
        mBound = inPath.size() < sizeof(address.sun_path)
                 && ::bind(mDescriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~BoundSocket() { ::close(mDescriptor); }
    bool IsBound() const { return mBound; }

private:
    int mDescriptor;
    bool mBound = false;
};

class FileDropTargetTest : public TestSupport::BuilderTest
{
protected:
    bool BuildTarget(const std::string& inAttributes)
    {
        return BuildText(R"(<rootnode><components x="0" y="0" w="400" h="300">)"
                         R"(<filedroptarget title="Drop" x="10" y="10" w="200" h="100" text="Drop here" )"
                         R"(bg-color="0xFF101010" fg-color="0xFF202020" )"
                         + inAttributes + "/></components></rootnode>");
    }

    FileDropTarget& Target() const { return *Component<FileDropTarget>("Drop"); }

    juce::StringArray Paths(const std::vector<std::string>& inNames) const
    {
        juce::StringArray paths;
        for (const std::string& name : inNames)
            paths.add(name.front() == '/' ? name : Path(name));
        return paths;
    }

    std::string Path(const std::string& inName) const { return (mFolder / inName).string(); }

    void WriteFile(const std::string& inName) const
    {
        std::filesystem::create_directories((mFolder / inName).parent_path());
        std::ofstream(mFolder / inName) << "bytes";
    }

    // Short, so that a socket's path fits its address.
    const std::filesystem::path mFolder = TestSupport::UniqueTempPath("tarsine-drop-");

public:
    ~FileDropTargetTest() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
};
} // namespace

TEST_F(FileDropTargetTest, AWildcardBecomesAnAlternationWithEveryOtherSpecialCharacterLiteral)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"*.wav;*.aif", R"(.*\.wav|.*\.aif)"},
        {"kick?.WAV", R"(kick.\.WAV)"},
        {"a(b)[c]+^$/\\", R"(a\(b\)\[c\]\+\^\$\/\\)"},
        {"plain", "plain"},
    };
    for (const auto& [wildcard, regex] : cases)
        EXPECT_EQ(FileDropTargetAttributes::WildcardToRegex(wildcard), regex) << wildcard;
}

TEST_F(FileDropTargetTest, ADragIsAcceptedOnlyWhenEveryItemPasses)
{
    for (const char* file : {"kick.wav", "kick.wav.bak", "snare.aif", "Drums/inside.wav"})
        WriteFile(file);
    ASSERT_EQ(::mkfifo(Path("pipe.wav").c_str(), 0600), 0);
    const BoundSocket socket(Path("sock.wav"));
    ASSERT_TRUE(socket.IsBound());

    struct Case
    {
        std::string mAttributes;
        std::vector<std::string> mItems;
        bool mAccepted;
    };
    const std::vector<Case> cases{
        {R"(wildcard="*.WAV")", {"kick.wav"}, true},
        {R"(wildcard="*.WAV")", {"kick.wav.bak"}, false},
        {R"(wildcard="*.wav;*.aif")", {"snare.aif"}, true},
        {R"(wildcard="*.wav;*.aif")", {"kick.wav", "snare.aif"}, false},
        {R"(wildcard="*.wav;*.aif" accept-multiple="1")", {"kick.wav", "snare.aif"}, true},
        {R"(wildcard="*.wav" accept-multiple="1")", {"kick.wav", "snare.aif"}, false},
        {R"(regex=".*/KICK\.wav")", {"kick.wav"}, true},
        {R"(regex="kick\.wav")", {"kick.wav"}, false},
        {"", {"Drums"}, false},
        {R"(accept-folder="1" accept-file="0" wildcard="*.wav")", {"Drums"}, true},
        {R"(accept-folder="1" accept-file="0")", {"kick.wav"}, false},
        {R"(accept-folder="1" accept-multiple="1")", {"Drums", "kick.wav.bak"}, true},
        {R"(accept-file="0")", {"kick.wav"}, false},
        {"", {"missing.wav"}, false},
        {"", {"pipe.wav"}, false},
        {"", {"sock.wav"}, false},
        {"", {"/dev/null"}, false},
        {R"(accept-folder="1")", {"pipe.wav"}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mAttributes + " " + c.mItems.front());
        ASSERT_TRUE(BuildTarget(c.mAttributes)) << mBuilder->GetLastError();
        EXPECT_EQ(Target().isInterestedInFileDrag(Paths(c.mItems)), c.mAccepted);
    }
}

TEST_F(FileDropTargetTest, TheDragLookLastsFromEnterToExitOrDrop)
{
    for (const bool background : {false, true})
    {
        SCOPED_TRACE(background);
        ASSERT_TRUE(BuildTarget(std::string(R"(fg-color-drag="0xFF00FF00" drag-text="Release" use-bg-color=")")
                                + (background ? "1" : "0") + "\""))
            << mBuilder->GetLastError();
        FileDropTarget& target = Target();
        const auto shown = [&] {
            return std::make_tuple(target.GetBackgroundColour().getARGB(), target.GetForegroundColour().getARGB(),
                                   target.GetText());
        };
        const auto before = shown();
        const auto dragged = background ? std::make_tuple(0xFF00FF00u, 0xFF202020u, std::string("Release"))
                                        : std::make_tuple(0xFF101010u, 0xFF00FF00u, std::string("Release"));
        const juce::StringArray files = Paths({"a.wav"});

        target.fileDragEnter(files, 5, 5);
        EXPECT_EQ(shown(), dragged);
        target.fileDragExit(files);
        EXPECT_EQ(shown(), before);
        EXPECT_EQ(std::get<2>(before), "Drop here");

        target.fileDragEnter(files, 5, 5);
        target.filesDropped(files, 5, 5);
        EXPECT_EQ(shown(), before);
    }
}

TEST_F(FileDropTargetTest, ADropAnnouncesEachPathThenTheDropThenAllPaths)
{
    ASSERT_TRUE(BuildTarget(R"(accept-multiple="1")")) << mBuilder->GetLastError();
    FileDropTarget& target = Target();
    std::vector<std::string> told;
    const auto watch = [&](const std::string& inName, auto* inSignal, auto inSlot) {
        SignalSlotEntry entry;
        ASSERT_TRUE(target.GetSignal(inName, entry)) << inName;
        boost::any_cast<decltype(inSignal)>(entry.mValue)->connect(inSlot);
    };
    watch("FileDropped", static_cast<boost::signals2::signal<void(const std::string&)>*>(nullptr),
          [&](const std::string& inPath) { told.push_back("file " + inPath); });
    watch("FileDroppedCoords", static_cast<boost::signals2::signal<void(const std::string&, int, int)>*>(nullptr),
          [&](const std::string& inPath, int inX, int inY) {
              told.push_back("at " + inPath + " " + std::to_string(inX) + "," + std::to_string(inY));
          });
    watch("FileDroppedVoid", static_cast<boost::signals2::signal<void()>*>(nullptr),
          [&] { told.push_back("dropped"); });
    watch("MultipleFilesDropped", static_cast<boost::signals2::signal<void(const std::string&)>*>(nullptr),
          [&](const std::string& inPaths) { told.push_back("all " + inPaths); });

    target.filesDropped(juce::StringArray({"/a/1.wav", "/a/2.wav", "/a/3.wav"}), 12, 34);
    EXPECT_THAT(told, ElementsAre("file /a/1.wav", "at /a/1.wav 12,34", "file /a/2.wav", "at /a/2.wav 12,34",
                                  "file /a/3.wav", "at /a/3.wav 12,34", "dropped",
                                  "all /a/1.wav;/a/2.wav;/a/3.wav"));
}

TEST_F(FileDropTargetTest, ConflictingOrBrokenPatternsStopTheBuild)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {R"(wildcard="*.wav" regex=".*")", "filedroptarget: pattern and regex are mutually exclusive."},
        {R"(regex="([")", "Bad regex in filedroptarget: \"([\" : "},
    };
    for (const auto& [attributes, error] : cases)
    {
        EXPECT_FALSE(BuildTarget(attributes)) << attributes;
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(error)) << attributes;
    }
}
