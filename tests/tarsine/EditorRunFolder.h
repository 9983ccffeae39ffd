#pragma once
// The folder of one run of the shipped panel in the test host: its script, its shots
// and its user folders, that run's alone.
#include "ProcessRunner.h"
#include "common/TempFolder.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace TarsineTest
{
class EditorRunFolder
{
public:
    explicit EditorRunFolder(const std::string& inPrefix) : mFolder(inPrefix) {}

    std::filesystem::path File(const std::string& inName) const { return mFolder.GetPath() / inName; }

    std::string Environment() const
    {
        const std::filesystem::path& path = mFolder.GetPath();
        return "env -u TARSINE_DATA_ROOT HOME=" + Quoted(path.string()) + " XDG_DATA_HOME=" +
               Quoted((path / "data").string()) + " ";
    }

    juce::Image Shot(const std::string& inName) const
    {
        return juce::ImageFileFormat::loadFrom(juce::File(File(inName + ".png").string()));
    }

    // Plays the script to the editor on an X server of the run's own with that screen;
    // "shot NAME" writes NAME.png in the folder. inHostOptions go to the host as they are
    // ("--live-audio 1" for a script that plays MIDI).
    ProcessResult Play(const std::vector<std::string>& inScript, const std::string& inScreen,
                       const std::string& inHostOptions = "") const
    {
        std::ofstream script(File("events.txt"));
        for (const std::string& line : inScript)
            script << (line.rfind("shot ", 0) == 0 ? "shot " + File(line.substr(5) + ".png").string() : line) << "\n";
        script.close();
        const char* options = std::getenv("ASAN_OPTIONS");
        // The host unloads the module before it exits; its singletons would read as leaks.
        const std::string asan =
            "ASAN_OPTIONS=" + Quoted(std::string(options != nullptr ? options : "") + ":detect_leaks=0") + " ";
        const std::string display = "xvfb-run -a -n " + std::to_string(200 + getpid() % 700) + " -s '-screen 0 " +
                                    inScreen + "x24 -nolisten tcp' ";
        return RunCommand(Environment() + asan + display + Quoted(TARSINE_TEST_HOST) + " --bundle " +
                          Quoted(TARSINE_BUNDLE_DIR) + " --editor 1 --events " + Quoted(File("events.txt").string()) + " " +
                          inHostOptions);
    }

private:
    TestSupport::ScopedTempFolder mFolder;
};
} // namespace TarsineTest
