// Widgets that draw through OpenGL, in the plug-in's editor opened by the test host,
// read from the X server's screen as a user sees them: a knob over the panel's opaque
// fill at three sizes of the panel, pages that slide blurred between two tabs, an
// oscilloscope that shows the tone an engine plays, and a sample's waveform with its
// markers, one dragged along.
#include "BundleCopy.h"
#include "PluginBundle.h"
#include "ProcessRunner.h"
#include "ShotPixels.h"
#include "common/TempFolder.h"
#include "Preset/archives/PresetArchive.h"
#include "Preset/PresetData.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace TarsineTest
{
namespace
{
constexpr juce::uint32 kPanelFill = 0xff1e2a38u;
constexpr juce::uint32 kDisc = 0xffe03010u;
constexpr juce::uint32 kTrack = 0xff252525u;
constexpr juce::uint32 kPageA = 0xff3264c8u;
constexpr juce::uint32 kPageB = 0xfff0e8d0u;

std::string Hex(juce::uint32 inArgb)
{
    return juce::String::toHexString(static_cast<int>(inArgb)).paddedLeft('0', 8).toStdString();
}

// The test's own folder for its script and shots.
class Folder
{
public:
    Folder() : mPath(TestSupport::UniqueTempPath("tarsine-opengl-shot-")) { std::filesystem::create_directories(mPath); }
    ~Folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    std::filesystem::path File(const std::string& inName) const { return mPath / inName; }
    juce::Image Shot(const std::string& inName) const
    {
        return juce::ImageFileFormat::loadFrom(juce::File(File(inName + ".png").string()));
    }

private:
    std::filesystem::path mPath;
};

// A copy of the built bundle whose panel is the named fixture; the test's host plays a
// script in its editor.
class HostedPanel : public testing::Test
{
protected:
    explicit HostedPanel(const char* inPanel) : mBundle(TARSINE_BUNDLE_DIR, BundleCopy::Resources::kKept)
    {
        std::filesystem::copy_file(std::filesystem::path(TARSINE_TEST_FIXTURES) / "panels" / inPanel,
                                   mBundle.GetResourcesPath() / "tarsine_vst3_gui.xml",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // Plays the script in the editor on a screen of inScreen pixels, where the editor
    // opens at the largest size it fits; "shot NAME" writes NAME.png in the folder.
    ProcessResult Play(const std::vector<std::string>& inScript, const std::string& inScreen,
                       const std::string& inHostOptions = {}) const
    {
        const std::filesystem::path script = mFolder.File("events.txt");
        std::ofstream file(script);
        for (const std::string& line : inScript)
            file << (line.rfind("shot ", 0) == 0 ? "shot " + mFolder.File(line.substr(5) + ".png").string() : line)
                 << "\n";
        file.close();
        const char* options = std::getenv("ASAN_OPTIONS");
        const std::string sanitizer =
            "ASAN_OPTIONS=" + Quoted(std::string(options != nullptr ? options : "") + ":detect_leaks=0") + " ";
        const std::string display = "xvfb-run -a -n " + std::to_string(200 + getpid() % 700) + " -s '-screen 0 " +
                                    inScreen + "x24 -nolisten tcp' ";
        return RunCommand(mBundle.Environment() + sanitizer + display + Quoted(TARSINE_TEST_HOST) + " --bundle " +
                          Quoted(mBundle.GetBundlePath().string()) + " --editor 1 --events " +
                          Quoted(script.string()) + inHostOptions);
    }

    BundleCopy mBundle;
    Folder mFolder;
};

// The real instrument with a panel of a knob at (40, 40, 128, 128) and sliding pages
// at (300, 40, 400, 200) with their tabs below at y 260, at the 100% size.
class OpenGLPanel : public HostedPanel
{
protected:
    OpenGLPanel() : HostedPanel("opengl_gui.xml") {}
};

// The instrument's engine gives the plug-in no feedback channel, so here a probe engine
// stands in for it: it plays a 440 Hz sine at a quarter of full scale while a key is
// held, and gives the same samples to its one feedback channel. The plug-in publishes
// that channel through the stream parameter "ScopeTap", as it does any engine's, and
// the panel's OpenGL oscilloscope at (40, 40, 480, 240) reads it.
class ScopePanel : public HostedPanel
{
protected:
    ScopePanel() : HostedPanel("scope_gui.xml")
    {
        const std::filesystem::path resources = mBundle.GetResourcesPath();
        std::filesystem::remove(resources / "tarsine_vst3_actions.xml");
        std::ofstream(resources / "tarsine_vst3.xml") << ProbeDescription(
            {}, "<param name=\"ScopeTap\" processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\" datasize=\"8\" "
                "stream=\"0\" transmittedtoprocessor=\"0\" savedinstate=\"0\" savedinpreset=\"0\"/>"
                "<param name=\"ScopeFrequencies\" processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\" datasize=\"16\" "
                "transmittedtoprocessor=\"0\" savedinstate=\"0\" savedinpreset=\"0\"/>");
        std::filesystem::copy_file(TARSINE_PROBE_TAP,
                                   mBundle.GetModulePath().parent_path() / "libprobeengine.so",
                                   std::filesystem::copy_options::overwrite_existing);
    }
};

// The probe instrument with a sample path, a 260-byte data parameter as the samples
// manager keeps for the engine, and the four marker positions; the panel's viewer and
// markers at (40, 240, 560, 120). The instrument saves the path in its state: a host
// that reopens a project in which the user had loaded a sample gives it back, and
// that is how the test hands the viewer its file.
class SamplePanel : public HostedPanel
{
protected:
    SamplePanel() : HostedPanel("sample_gui.xml")
    {
        const std::filesystem::path resources = mBundle.GetResourcesPath();
        std::filesystem::remove(resources / "tarsine_vst3_actions.xml");
        std::string markers;
        for (const auto& [name, value] : {std::pair{"SampleStart", "0.1"}, std::pair{"SampleEnd", "0.9"},
                                          std::pair{"LoopStart", "0.3"}, std::pair{"LoopEnd", "0.7"}})
            markers += std::string("<param name=\"") + name +
                       "\" processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\" defaultvalnorm=\"" + value + "\"/>";
        std::ofstream(resources / "tarsine_vst3.xml") << ProbeDescription(
            {}, "<param name=\"SamplePath\" processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\" datasize=\"260\" "
                "transmittedtoprocessor=\"0\"/>" + markers);
        std::filesystem::copy_file(TARSINE_PROBE_ENGINE,
                                   mBundle.GetModulePath().parent_path() / "libprobeengine.so",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // A host's saved state (JUCE's: both components' states in an XML document) in
    // which the controller's holds inSample as the sample path.
    void WriteStateWithSample(const std::filesystem::path& inSaved, const std::filesystem::path& inSample,
                              const std::filesystem::path& outState) const
    {
        juce::MemoryBlock saved;
        ASSERT_TRUE(juce::File(inSaved.string()).loadFileAsData(saved));
        // JUCE's binary form: a magic word, the text's size, the text.
        ASSERT_GT(saved.getSize(), 8u);
        const std::unique_ptr<juce::XmlElement> state = juce::parseXML(
            juce::String::fromUTF8(static_cast<const char*>(saved.getData()) + 8, int(saved.getSize()) - 8));
        ASSERT_NE(state, nullptr);
        juce::XmlElement* controller = state->getChildByName("IEditController");
        ASSERT_NE(controller, nullptr);
        juce::MemoryBlock archive;
        ASSERT_TRUE(archive.fromBase64Encoding(controller->getAllSubText().trim()));
        Brevoni::JuceBrevoniLib::PresetData preset;
        std::istringstream in(std::string(static_cast<const char*>(archive.getData()), archive.getSize()));
        Brevoni::JuceBrevoniLib::ReadPresetDataFromStream(preset, in);
        std::string path = inSample.string();
        ASSERT_LT(path.size(), 260u);
        path.resize(260, '\0');
        ASSERT_EQ(preset.mStringParams.count("SamplePath"), 1u);
        preset.mStringParams["SamplePath"] = path;
        std::ostringstream out;
        Brevoni::JuceBrevoniLib::WritePresetDataToStream(out, preset);
        const std::string written = out.str();
        controller->deleteAllTextElements();
        controller->addTextElement(juce::MemoryBlock(written.data(), written.size()).toBase64Encoding());
        const std::string text = state->toString(juce::XmlElement::TextFormat().singleLine()).toStdString();
        juce::MemoryOutputStream restored;
        restored.write(saved.getData(), 4);
        restored.writeInt(int(text.size()) + 1);
        restored.write(text.c_str(), text.size() + 1);
        ASSERT_TRUE(juce::File(outState.string()).replaceWithData(restored.getData(), restored.getDataSize()));
    }
};

// A point of the knob in its own frame (y upwards, in fractions of its width) on the
// editor's screen at a scale of the 100% size.
juce::Point<int> KnobPoint(float inScale, float inX, float inY)
{
    const float size = 128.0f * inScale;
    return {int(40.0f * inScale + std::floor(inX * size)), int(40.0f * inScale + size - 1.0f - std::floor(inY * size))};
}

juce::Point<int> RingPoint(float inScale, float inAngle, float inRadius)
{
    return KnobPoint(inScale, 0.5f + inRadius * std::cos(inAngle), 0.53515625f + inRadius * std::sin(inAngle));
}

float PointerAngle(float inValue)
{
    const float pi = juce::MathConstants<float>::pi;
    return 2.0f * pi / 3.0f + inValue * 5.0f * pi / 3.0f + 0.12566371f * (0.5f - inValue);
}

std::string Until(juce::Point<int> inPoint, juce::uint32 inArgb)
{
    return "until " + std::to_string(inPoint.x) + " " + std::to_string(inPoint.y) + " " + Hex(inArgb);
}

// The largest step in brightness between pixels three apart along a row of the pages,
// clear of the group's own edges, and where it lies: a page's edge between its halves,
// sharp or blurred.
struct Edge
{
    float mStep = 0.0f;
    int mX = 0;
};

Edge SharpestEdge(const juce::Image& inShot, float inScale)
{
    const int y = int(140.0f * inScale);
    Edge sharpest;
    for (int x = int(306.0f * inScale); x + 3 < int(694.0f * inScale); ++x)
    {
        const float step = std::abs(inShot.getPixelAt(x + 3, y).getPerceivedBrightness() -
                                    inShot.getPixelAt(x, y).getPerceivedBrightness());
        if (step > sharpest.mStep)
            sharpest = {step, x};
    }
    return sharpest;
}
} // namespace

// The knob's pointer and value arc differ from the panel's fill and move with its
// value; where the other value's pointer would be, the track shows, and the panel
// shows through the ring's hole. The host sets the value, as its automation does.
TEST_F(OpenGLPanel, TheOpenGLKnobShowsItsValueOnTheScreenAtEachSize)
{
    const std::pair<const char*, float> sizes[] = {{"700x450", 0.75f}, {"1024x768", 1.0f}, {"1920x1200", 2.0f}};
    const float pi = juce::MathConstants<float>::pi;
    for (const auto& [screen, scale] : sizes)
    {
        SCOPED_TRACE(screen);
        std::vector<std::string> script;
        for (const float value : {0.25f, 0.75f})
        {
            const std::string name = value < 0.5f ? "low" : "high";
            script.push_back("automate " + std::to_string(value) + " Upper LPF Cutoff");
            script.push_back(Until(RingPoint(scale, PointerAngle(value), 0.28f), kDisc));
            script.push_back(Until(RingPoint(scale, PointerAngle(1.0f - value), 0.28f), kTrack));
            script.push_back("shot " + name);
        }
        const ProcessResult result = Play(script, screen);
        ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
        for (const float value : {0.25f, 0.75f})
        {
            const juce::Image shot = mFolder.Shot(value < 0.5f ? "low" : "high");
            ASSERT_TRUE(shot.isValid()) << value;
            const float arcAngle = 2.0f * pi / 3.0f + value * 5.0f * pi / 3.0f - 0.3f;
            const std::pair<juce::Point<int>, juce::uint32> expected[] = {
                {RingPoint(scale, PointerAngle(value), 0.28f), kDisc},
                {RingPoint(scale, PointerAngle(1.0f - value), 0.28f), kTrack},
                {RingPoint(scale, arcAngle, 0.345f), kDisc},
                {KnobPoint(scale, 0.5f, 0.53515625f), kPanelFill}};
            for (const auto& [point, colour] : expected)
                EXPECT_TRUE(IsNear(shot.getPixelAt(point.x, point.y), colour))
                    << value << " at " << point.toString() << ": " << shot.getPixelAt(point.x, point.y).toString();
        }
    }
}

// The panel opens on the second page (the oscillator's default waveform); a click on
// the first tab slides the pages sideways in 400 ms, eight steps of an eighth of the
// way. The pages cover the group in every shot. A page blurs by how far it moved in a
// step, so a shot taken while the pages move, their edge away from the middle where it
// rests, shows it less than half as steep as at rest; once the slide is over the first
// page is sharp. The first blurred picture of a slide can come a frame after the pages
// set off, so not every moving shot is blurred.
TEST_F(OpenGLPanel, PagesSlideBlurredAndComeToRestSharp)
{
    const juce::Point<int> leftHalf(400, 140);
    std::vector<std::string> script{Until(leftHalf, kPageB), "wait 500", "shot rest", "click 330 275"};
    const std::vector<std::string> shots{"slide1", "slide2", "slide3", "slide4",
                                         "slide5", "slide6", "slide7", "slide8"};
    for (const std::string& name : shots)
        script.insert(script.end(), {"shot " + name, "wait 25"});
    script.insert(script.end(), {Until(leftHalf, kPageA), "wait 1500", "shot after"});
    const ProcessResult result = Play(script, "1024x768");
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;
    const juce::Image rest = mFolder.Shot("rest");
    ASSERT_TRUE(rest.isValid());
    const Edge atRest = SharpestEdge(rest, 1.0f);
    ASSERT_GT(atRest.mStep, 0.3f) << "the page's edge at rest";
    ASSERT_NEAR(atRest.mX, 497, 4) << "the page's edge at rest lies between its halves";
    int moving = 0;
    int blurred = 0;
    for (const std::string& name : shots)
    {
        const juce::Image shot = mFolder.Shot(name);
        ASSERT_TRUE(shot.isValid()) << name;
        int panelShowing = 0;
        for (int x = 306; x < 694; ++x)
            panelShowing += IsNear(shot.getPixelAt(x, 140), kPanelFill) ? 1 : 0;
        EXPECT_EQ(panelShowing, 0) << name << ": the pages show all along the group";
        const Edge edge = SharpestEdge(shot, 1.0f);
        if (edge.mStep < 0.1f || std::abs(edge.mX - atRest.mX) < 20)
            continue;
        ++moving;
        blurred += edge.mStep < atRest.mStep / 2.0f ? 1 : 0;
    }
    EXPECT_GE(moving, 1) << "no shot caught the pages moving";
    EXPECT_GE(blurred, 1) << "none of the " << moving << " shots of the moving pages shows them blurred";
    const juce::Image after = mFolder.Shot("after");
    ASSERT_TRUE(after.isValid());
    EXPECT_NEAR(SharpestEdge(after, 1.0f).mStep, atRest.mStep, 0.05f) << "the new page at rest";
    EXPECT_TRUE(IsNear(after.getPixelAt(400, 140), kPageA)) << after.getPixelAt(400, 140).toString();
}
// No frequencies reach the scope, so its window keeps the length it starts with, 882
// samples (20 ms at its first rate, 44.1 kHz), on 480 columns: the host's 48 kHz
// 440 Hz tone shows 8.1 cycles, from a rising crossing of zero on the left, at three
// quarters of the half height (zoom 3). Along every column the
// brightest pixel is the trace's core, bright green over the dark fill; together they
// climb and fall about the middle line as the tone does. Before the key the tap
// carries silence, which the scope draws as a flat line.
TEST_F(ScopePanel, TheOpenGLOscilloscopeShowsTheTraceOfTheToneItsTapCarries)
{
    const int left = 40;
    const int top = 40;
    const int width = 480;
    const int height = 240;
    const int middle = top + height / 2;
    // A quarter of a cycle in: the tone's first crest.
    const juce::Point<int> crest(left + 14, middle - 90);
    const std::vector<std::string> script{"until 10 10 " + Hex(kPanelFill),
                                          "untilnot " + std::to_string(left + width / 2) + " " +
                                              std::to_string(middle) + " " + Hex(kPanelFill),
                                          "shot silent",
                                          "note 69 0 100",
                                          "untilnot " + std::to_string(crest.x) + " " + std::to_string(crest.y) +
                                              " " + Hex(kPanelFill),
                                          "wait 200",
                                          "shot tone",
                                          "note 69 0 0"};
    const ProcessResult result = Play(script, "1024x768", " --live-audio 1");
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;

    // Per column, the row of its brightest pixel and whether that pixel is the trace's.
    struct Column
    {
        int mY = 0;
        bool mTrace = false;
    };
    const auto columns = [&](const juce::Image& inShot) {
        std::vector<Column> found;
        for (int x = left + 4; x < left + width - 4; ++x)
        {
            Column column;
            float brightest = -1.0f;
            for (int y = top; y < top + height; ++y)
            {
                const juce::Colour pixel = inShot.getPixelAt(x, y);
                if (pixel.getPerceivedBrightness() > brightest)
                {
                    brightest = pixel.getPerceivedBrightness();
                    column = {y, pixel.getGreen() > 180 && pixel.getRed() < 160};
                }
            }
            found.push_back(column);
        }
        return found;
    };

    const juce::Image silent = mFolder.Shot("silent");
    ASSERT_TRUE(silent.isValid());
    for (const Column& column : columns(silent))
        ASSERT_TRUE(column.mTrace && std::abs(column.mY - middle) <= 3) << "silence is a flat line: " << column.mY;

    const juce::Image tone = mFolder.Shot("tone");
    ASSERT_TRUE(tone.isValid());
    const std::vector<Column> traced = columns(tone);
    int onTrace = 0;
    int lowest = middle;
    int highest = middle;
    int crossings = 0;
    int side = 0;
    for (const Column& column : traced)
    {
        onTrace += column.mTrace ? 1 : 0;
        lowest = std::max(lowest, column.mY);
        highest = std::min(highest, column.mY);
        const int offset = column.mY - middle;
        if (std::abs(offset) > 6)
        {
            const int now = offset < 0 ? 1 : -1;
            crossings += side != 0 && now != side ? 1 : 0;
            side = now;
        }
    }
    EXPECT_GE(onTrace, int(traced.size()) * 95 / 100) << "columns whose brightest pixel is the trace";
    EXPECT_NEAR(middle - highest, 90, 12) << "the crests";
    EXPECT_NEAR(lowest - middle, 90, 12) << "the troughs";
    // 8.1 cycles cross the middle 16 times.
    EXPECT_NEAR(crossings, 16, 2);
}
// A second of a 1 kHz sine, loud (0.8) in its first half and soft (0.3) in its second,
// as a 16-bit mono WAV file.
void WriteTwoLevelWave(const std::filesystem::path& inPath)
{
    constexpr std::uint32_t kRate = 48000;
    std::vector<std::int16_t> samples(kRate);
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        const double level = i < samples.size() / 2 ? 0.8 : 0.3;
        samples[i] = std::int16_t(std::lround(32767.0 * level * std::sin(2.0 * 3.141592653589793 * 1000.0 * double(i) / kRate)));
    }
    const auto bytes = std::uint32_t(samples.size() * sizeof(std::int16_t));
    std::ofstream file(inPath, std::ios::binary);
    const auto put = [&file](auto inValue) { file.write(reinterpret_cast<const char*>(&inValue), sizeof(inValue)); };
    file.write("RIFF", 4);
    put(std::uint32_t(36 + bytes));
    file.write("WAVEfmt ", 8);
    put(std::uint32_t(16));
    put(std::uint16_t(1));
    put(std::uint16_t(1));
    put(kRate);
    put(std::uint32_t(kRate * 2));
    put(std::uint16_t(2));
    put(std::uint16_t(16));
    file.write("data", 4);
    put(bytes);
    file.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

// The viewer draws the sample of the restored path: each column a stroke between the
// extremes of its frames, 0.4 of the height per full scale, so the loud half reaches
// 38 pixels above the middle row (300) and the soft half 14. The sample start's line
// lies where its value (0.1) puts it, x 96; a drag of its handle to x 150 takes it
// there and leaves nothing of it behind. The stored loop stays where it was.
TEST_F(SamplePanel, TheSampleWaveformAndAMarkerDraggedAlongShowOnTheScreen)
{
    const std::filesystem::path sample = mFolder.File("two levels.wav");
    WriteTwoLevelWave(sample);
    const ProcessResult saved = RunCommand(mBundle.Environment() + Quoted(TARSINE_TEST_HOST) + " --bundle " +
                                           Quoted(mBundle.GetBundlePath().string()) + " --save-state " +
                                           Quoted(mFolder.File("saved.state").string()));
    ASSERT_EQ(saved.mExitCode, 0) << saved.mOutput;
    WriteStateWithSample(mFolder.File("saved.state"), sample, mFolder.File("sample.state"));

    const int middle = 300;
    const std::vector<std::string> script{"until 10 10 " + Hex(kPanelFill),
                                          "untilnot 180 266 " + Hex(kPanelFill),
                                          "shot loaded",
                                          "drag 100 249 150 249 10",
                                          "untilnot 150 350 " + Hex(kPanelFill),
                                          "shot dragged"};
    const ProcessResult result =
        Play(script, "1024x768", " --state " + Quoted(mFolder.File("sample.state").string()));
    ASSERT_EQ(result.mExitCode, 0) << result.mOutput;

    const auto isCurve = [](juce::Colour inPixel) { return inPixel.getGreen() > 180 && inPixel.getRed() < 140; };
    // Columns around inX, on a row clear of the waveform and the handles, that show a
    // marker's cyan: neither the fill nor the grey shading outside the sample has it.
    const auto markerAt = [](const juce::Image& inShot, int inX) {
        int columns = 0;
        for (int x = inX - 3; x <= inX + 3; ++x)
            columns += inShot.getPixelAt(x, 350).getGreen() - inShot.getPixelAt(x, 350).getRed() > 80 ? 1 : 0;
        return columns;
    };
    const juce::Image loaded = mFolder.Shot("loaded");
    ASSERT_TRUE(loaded.isValid());
    for (const int x : {120, 180, 260})
    {
        EXPECT_TRUE(isCurve(loaded.getPixelAt(x, middle - 30))) << x << ": " << loaded.getPixelAt(x, middle - 30).toString();
        EXPECT_TRUE(isCurve(loaded.getPixelAt(x, middle + 30))) << x << ": " << loaded.getPixelAt(x, middle + 30).toString();
    }
    for (const int x : {380, 460, 520})
    {
        EXPECT_TRUE(isCurve(loaded.getPixelAt(x, middle - 10))) << x << ": " << loaded.getPixelAt(x, middle - 10).toString();
        EXPECT_TRUE(IsNear(loaded.getPixelAt(x, middle - 30), kPanelFill, 12))
            << "the soft half stays low at " << x << ": " << loaded.getPixelAt(x, middle - 30).toString();
    }
    EXPECT_GE(markerAt(loaded, 96), 1) << "the sample start at 0.1";
    EXPECT_EQ(markerAt(loaded, 150), 0);
    // The stored loop, 0.3 to 0.7, stays where it was put: the sample's start and end
    // lie outside it and push nothing. Its lines are the loop's violet, faint while the
    // loop is off.
    const auto loopAt = [&loaded](int inX) {
        int columns = 0;
        for (int x = inX - 3; x <= inX + 3; ++x)
            columns += loaded.getPixelAt(x, 350).getBlue() - loaded.getPixelAt(x, 350).getGreen() > 30 ? 1 : 0;
        return columns;
    };
    EXPECT_GE(loopAt(208), 1) << "the loop start at 0.3";
    EXPECT_GE(loopAt(432), 1) << "the loop end at 0.7";
    EXPECT_EQ(loopAt(96), 0) << "the loop start pushed to the sample start";

    const juce::Image dragged = mFolder.Shot("dragged");
    ASSERT_TRUE(dragged.isValid());
    EXPECT_GE(markerAt(dragged, 150), 1) << "the dragged line";
    EXPECT_EQ(markerAt(dragged, 96), 0) << "nothing of it left where it was";
}
} // namespace TarsineTest
