// The user's own files damaged between two sessions (cut short by a crash or a full
// disk, or overwritten with something else), played by a real VST3 host
// (tarsine_test_host) on a display of its own: each is kept aside byte for byte before
// the plug-in may write it again, what can be read of it is used, the rest of the
// user's data stays as it was, and the panel says what happened and where the copy is.
// The display is 1280 x 800, so the editor opens at the 100% size.
#include "FileBytes.h"
#include "BundleCopy.h"
#include "ProcessRunner.h"
#include "ShotPixels.h"
#include "common/TempFolder.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace TarsineTest
{
namespace
{
namespace fs = std::filesystem;

void WriteBytes(const fs::path& inPath, const std::string& inBytes)
{
    fs::create_directories(inPath.parent_path());
    std::ofstream(inPath, std::ios::binary) << inBytes;
}

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// Twenty learnt controllers, as the plug-in writes them.
std::string MidiAssignments()
{
    std::string text = kDeclaration + "<rootnode>\n  <defaultmidiconfig name=\"Mine\"/>\n  <midiconfig name=\"Mine\">\n";
    for (int controller = 0; controller < 20; ++controller)
        text += "    <assignment controller=\"" + std::to_string(controller) + "\" channel=\"0\" paramid=\"" +
                std::to_string(100 + controller) + "\" min=\"0.000000\" max=\"1.000000\" isrelative=\"0\"/>\n";
    return text + "  </midiconfig>\n</rootnode>\n\n";
}

// A user file of each kind the plug-in reads at start and writes again later, under
// the data folder of the product.
struct UserFile
{
    const char* mKind;
    const char* mPath;
    std::string mWhole;
    // What the musician reads first.
    const char* mSubject;
};

const std::vector<UserFile>& UserFiles()
{
    static const std::vector<UserFile> files{
        {"MIDI assignments", "tmp/plugin.prefmidi.xml", MidiAssignments(), "Your MIDI assignments"},
        {"preferences", "tmp/plugin.pref.xml",
         kDeclaration + "<rootnode>\n  <param name=\"MIDITakeOverMode\" value=\"0.500000\" item=\"Pick Up\"/>\n"
                        "  <gui name=\"StartTutoOnLaunch\" value=\"0.000000\"/>\n</rootnode>\n\n",
         "Your preferences"},
        {"playlists", "User/Playlist/plugin.concert.xml",
         kDeclaration + "<rootnode>\n  <playlist index=\"0\" name=\"Gig\"/>\n  <playlist index=\"1\" name=\"Rehearsal\"/>\n"
                        "</rootnode>\n\n",
         "Your playlists"},
        {"concerts", "projects/project_info.xml",
         kDeclaration + "<rootnode>\n  <current name=\"Tour\"/>\n  <project name=\"Tour\" date=\"1767000000\"/>\n"
                        "  <project name=\"Club\" date=\"1767000100\"/>\n</rootnode>\n\n",
         "Your list of concerts"},
    };
    return files;
}

class DamagedUserFiles : public testing::Test
{
protected:
    DamagedUserFiles() : mBundle(TARSINE_BUNDLE_DIR, BundleCopy::Resources::kKept) {}

    fs::path ProductFolder() const { return mBundle.GetDataHome() / "Brevoni" / "tarsine_vst3"; }

    // Plays the script once the editor shows, on a display of inScreen pixels; "shot
    // NAME" writes NAME.png beside the test's files.
    ProcessResult Play(const std::vector<std::string>& inScript, const std::string& inScreen = "1280x800") const
    {
        const fs::path script = mFolder.GetPath() / "events.txt";
        std::ofstream file(script);
        for (const std::string& line : inScript)
            file << (line.rfind("shot ", 0) == 0 ? "shot " + (mFolder.GetPath() / (line.substr(5) + ".png")).string()
                                                 : line)
                 << "\n";
        file.close();
        const char* options = std::getenv("ASAN_OPTIONS");
        return RunCommand(mBundle.Environment() + "ASAN_OPTIONS=" +
                          Quoted(std::string(options != nullptr ? options : "") + ":detect_leaks=0") +
                          " xvfb-run -a -n " + std::to_string(200 + getpid() % 700) +
                          " -s '-screen 0 " + inScreen + "x24 -nolisten tcp' " + Quoted(TARSINE_TEST_HOST) + " --bundle " +
                          Quoted(mBundle.GetBundlePath().string()) + " --editor 1 --events " +
                          Quoted(script.string()));
    }

    // Damages every kind at once: each says so on a line of its own, the four lines
    // along the bottom of the panel (24 pixels each, the newest at 736 ... 759).
    void ExpectKeptAsideAndTold(const std::string& inShot, const std::vector<std::string>& inDamaged)
    {
        const fs::path untouched = ProductFolder() / "tmp" / "notes.txt";
        WriteBytes(untouched, "the user's own notes\n");
        for (std::size_t index = 0; index < UserFiles().size(); ++index)
            WriteBytes(ProductFolder() / UserFiles()[index].mPath, inDamaged[index]);

        std::vector<std::string> script{"until 4 750 ff6a4410"};
        for (int line = 0; line < static_cast<int>(UserFiles().size()); ++line)
            script.push_back("untiltext 8 " + std::to_string(738 - 24 * line) + " 1150 20");
        script.push_back("shot " + inShot);
        const ProcessResult result = Play(script);
        ASSERT_EQ(result.mExitCode, 0) << result.mOutput;

        // What the panel said is in the log too.
        const std::string log = ReadBytes(ProductFolder() / "log" / "tarsine.log");
        for (std::size_t index = 0; index < UserFiles().size(); ++index)
        {
            SCOPED_TRACE(UserFiles()[index].mKind);
            const fs::path path = ProductFolder() / UserFiles()[index].mPath;
            EXPECT_EQ(ReadBytes(path.string() + ".damaged"), inDamaged[index]);
            EXPECT_FALSE(fs::exists(path.string() + ".damaged-1"));
            EXPECT_NE(log.find(std::string(UserFiles()[index].mSubject) +
                               " could not be read in full: what could be read is in use. The old file is kept as " +
                               path.filename().string() + ".damaged."),
                      std::string::npos)
                << log;
            EXPECT_NE(log.find("A copy of the damaged file " + path.string() + " is kept beside it as " +
                               path.filename().string() + ".damaged ("),
                      std::string::npos)
                << log;
        }
        EXPECT_EQ(ReadBytes(untouched), "the user's own notes\n");
        EXPECT_TRUE(fs::exists(mFolder.GetPath() / (inShot + ".png")));
        mShots.push_back(mFolder.GetPath() / (inShot + ".png"));
    }

    ~DamagedUserFiles() override
    {
        // The shots stay for a human to look at when asked.
        if (const char* keep = std::getenv("TARSINE_KEEP_SHOTS"))
            for (const fs::path& shot : mShots)
                fs::copy_file(shot, fs::path(keep) / shot.filename(), fs::copy_options::overwrite_existing);
    }

    BundleCopy mBundle;
    TestSupport::ScopedTempFolder mFolder{"tarsine-damaged-files-"};
    std::vector<fs::path> mShots;
};
} // namespace

TEST_F(DamagedUserFiles, TruncatedFilesAreKeptAsideTheirReadablePartIsUsedAndThePanelSaysSo)
{
    std::vector<std::string> truncated;
    for (const UserFile& file : UserFiles())
        truncated.push_back(file.mWhole.substr(0, file.mWhole.rfind("</rootnode>")));
    // Cut inside the eleventh assignment: ten survive.
    truncated[0] = UserFiles()[0].mWhole.substr(0, UserFiles()[0].mWhole.find("paramid=\"110\""));
    ExpectKeptAsideAndTold("truncated", truncated);

    // The next session's file holds what could be read, written back at the end.
    const std::string midi = ReadBytes(ProductFolder() / UserFiles()[0].mPath);
    EXPECT_EQ(Count(midi, "<assignment "), 10u) << midi;
    EXPECT_NE(ReadBytes(ProductFolder() / UserFiles()[1].mPath).find("MIDITakeOverMode"), std::string::npos);
}

TEST_F(DamagedUserFiles, InvalidFilesAreKeptAsideAndThePanelSaysSo)
{
    const std::vector<std::string> invalid{std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "<rootnode><param name=",
                                           "{\"playlists\": []}", std::string(300, '\0')};
    ExpectKeptAsideAndTold("invalid", invalid);
}

// Nested 100,000 levels deep, damaged or made to harm: the parser's descent would
// overflow the stack of the host's thread at every start, the host's scan included.
TEST_F(DamagedUserFiles, FilesNestedFarTooDeepAreKeptAsideAndThePanelSaysSo)
{
    std::string nested;
    for (int level = 0; level < 100000; ++level)
        nested += "<a>";
    for (int level = 0; level < 100000; ++level)
        nested += "</a>";
    const std::vector<std::string> deep(UserFiles().size(), kDeclaration + "<rootnode>" + nested + "</rootnode>\n");
    ExpectKeptAsideAndTold("nested", deep);
}

// The pixels of a notice's sentence in a shot: the strip up from the editor's bottom
// edge as far as its colour goes, less the cross at its right end.
int NoticeSentencePixels(const juce::Image& inShot)
{
    int top = inShot.getHeight();
    while (top > 0 && IsNear(inShot.getPixelAt(2, top - 1), 0xff6a4410))
        --top;
    return CountNear(inShot, {0, top, inShot.getWidth() - 40, inShot.getHeight() - top}, 0xfff4e8d0, 12);
}

// At the smallest size (75 %, 900 x 570, which a 1280 x 570 display opens at) a notice
// reads as it does at 100 %: its letters as large and all of them shown, wrapped if
// need be, never shrunk with the panel nor cut.
TEST_F(DamagedUserFiles, ANoticeAtTheSmallestSizeReadsAsAtTheFullSize)
{
    const fs::path midi = ProductFolder() / UserFiles()[0].mPath;
    const auto shoot = [&](const std::string& inShot, const std::string& inScreen, int inWidth, int inHeight)
    {
        fs::remove(midi.string() + ".damaged");
        WriteBytes(midi, "<rootnode><param name=");
        const ProcessResult result =
            Play({"until 4 " + std::to_string(inHeight - 10) + " ff6a4410",
                  "untiltext 8 " + std::to_string(inHeight - 22) + " " + std::to_string(inWidth - 50) + " 20",
                  "shot " + inShot},
                 inScreen);
        EXPECT_EQ(result.mExitCode, 0) << result.mOutput;
        EXPECT_EQ(result.Value("editor size"), std::to_string(inWidth) + "x" + std::to_string(inHeight));
        mShots.push_back(mFolder.GetPath() / (inShot + ".png"));
        return juce::ImageFileFormat::loadFrom(juce::File((mFolder.GetPath() / (inShot + ".png")).string()));
    };
    const int full = NoticeSentencePixels(shoot("notice-100", "1280x800", 1200, 760));
    const int smallest = NoticeSentencePixels(shoot("notice-75", "1280x570", 900, 570));
    EXPECT_GT(full, 500) << "the sentence at 100 %";
    // Scaled with the panel its letters would keep about 56 % of their pixels.
    EXPECT_NEAR(smallest, full, full / 10);
}
} // namespace TarsineTest
