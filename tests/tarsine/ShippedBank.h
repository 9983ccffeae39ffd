#pragma once
// The shipped factory bank as the preset browser lists it, told apart by each
// preset's fingerprint parameter, and the shipped panel played over a copy of the
// bundle in the test host.
#include "BundleCopy.h"
#include "ProcessRunner.h"

#include "Preset/PresetData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace TarsineTest
{
// A preset of the shipped bank, and the host parameter that tells which one is loaded.
struct BankPreset
{
    std::string mName;
    std::string mType;
    std::string mComment;
    float mVolume = 0.0f;
};

inline constexpr const char* kFingerprint = "Volume";

inline std::string Lowered(std::string inText)
{
    std::transform(inText.begin(), inText.end(), inText.begin(),
                   [](unsigned char inChar) { return static_cast<char>(std::tolower(inChar)); });
    return inText;
}

// The browser's search ignores case and spaces.
inline bool Holds(const std::string& inText, const std::string& inSearch)
{
    std::string text = Lowered(inText);
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text.find(Lowered(inSearch)) != std::string::npos;
}

// The shipped factory presets, the Default among them, in the browser's order.
inline std::vector<BankPreset> ReadShippedBank(const std::filesystem::path& inFactory)
{
    std::vector<BankPreset> bank;
    for (const auto& entry : std::filesystem::directory_iterator(inFactory))
    {
        Brevoni::JuceBrevoniLib::PresetData preset;
        EXPECT_TRUE(Brevoni::JuceBrevoniLib::PresetData::ReadPresetFile(entry.path().string(), preset, false, false))
            << entry.path();
        const auto volume = preset.mParams.find(kFingerprint);
        EXPECT_NE(volume, preset.mParams.end()) << entry.path();
        bank.push_back({preset.mId.mName, preset.mId.mType, preset.mId.mComment,
                        volume != preset.mParams.end() ? volume->second : -1.0f});
    }
    std::sort(bank.begin(), bank.end(),
              [](const BankPreset& inA, const BankPreset& inB) { return Lowered(inA.mName) < Lowered(inB.mName); });
    return bank;
}

inline std::vector<BankPreset> ReadShippedBank(const BundleCopy& inBundle)
{
    return ReadShippedBank(inBundle.GetResourcesPath() / "preset" / "Tarsine Synth3" / "Factory" / "Factory");
}

// Waits until the host sees the preset's fingerprint.
inline std::string UntilLoaded(const BankPreset& inPreset)
{
    std::ostringstream line;
    line << std::fixed << std::setprecision(6) << "untilvalue " << inPreset.mVolume << " " << kFingerprint;
    return line.str();
}

// Plays the script to the bundle's editor on a display of its own whose screen is
// inScreen (the editor opens at the size it fits); "shot NAME" writes NAME.png in
// inFolder. inHost adds options of the host's.
inline ProcessResult PlayInEditor(const BundleCopy& inBundle, const std::filesystem::path& inFolder,
                                  const std::vector<std::string>& inScript, const std::string& inScreen,
                                  const std::string& inHost = "")
{
    const std::filesystem::path script = inFolder / "events.txt";
    std::ofstream file(script);
    for (const std::string& line : inScript)
        file << (line.rfind("shot ", 0) == 0 ? "shot " + (inFolder / (line.substr(5) + ".png")).string() : line)
             << "\n";
    file.close();
    const char* options = std::getenv("ASAN_OPTIONS");
    // The host unloads the module before it exits; its singletons would read as leaks.
    return RunCommand(inBundle.Environment() + "ASAN_OPTIONS=" +
                      Quoted(std::string(options != nullptr ? options : "") + ":detect_leaks=0") + " xvfb-run -a -n " +
                      std::to_string(200 + getpid() % 700) + " -s '-screen 0 " + inScreen +
                      "x24 -nolisten tcp' " + Quoted(TARSINE_TEST_HOST) + " --bundle " +
                      Quoted(inBundle.GetBundlePath().string()) + " --editor 1 --events " + Quoted(script.string()) +
                      inHost);
}
} // namespace TarsineTest
