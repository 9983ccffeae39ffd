// Plays presets through the processor library, as the plug-in gives them to the engine,
// and prints how loud each plays one fixed phrase: middle C held for a second, then the
// C major triad (C, E, G) held for a second, every note at velocity 100, then a second
// of release. tools/content/make_factory_bank.py sets and checks the factory bank's
// levels with it.
//
//   tarsine_preset_phrase [LIBRARY] < PRESETS
//
// PRESETS holds one block per preset: a line "preset NAME", one line "KEY<tab>VALUE"
// per value (the preset file's keys and 0 to 1 values; keys the engine does not know
// are passed over), then a line "play". Each preset is loaded into a fresh processor
// between the preset-loading marks, as on a preset load, which then runs silent for a
// random time (up to two cycles of the slowest LFO) so that each play meets the
// free-running modulators where a player in a host would; each play prints one line:
//
//   NAME<tab>LOUDNESS<tab>RMS<tab>PEAK
//
// LOUDNESS: the loudest momentary loudness (K-weighted, 400 ms windows) of the phrase,
// in LUFS; RMS: the root mean square of both channels over the two held seconds, in
// dBFS; PEAK: the largest sample of either channel over the whole phrase, in dBFS. Exit codes: 0
// done, 1 the library or a processor could not be had, 2 unreadable input.

#include "tools/common/MomentaryLoudness.h"
#include "tools/common/ProcessorLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace Brevoni::Processor;

constexpr float kSampleRate = 48000.0f;
constexpr std::int64_t kSecond = 48000;
// Two cycles of the slowest LFO in the bank (about 13 s at an "LFO Rate" of 0.15).
constexpr std::int64_t kFreeRunning = 26 * kSecond;
constexpr std::uint8_t kVelocity = 100;
constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kNoteOff = 0x80;
constexpr std::uint8_t kMiddleC = 60;
constexpr std::uint8_t kChord[] = {60, 64, 67};
constexpr const char* kPresetLoading = "PresetLoading";

using TarsineTools::Processor;
using Values = std::vector<std::pair<std::string, float>>;

struct Level
{
    double mLoudness = 0.0;
    double mRms = 0.0;
    double mPeak = 0.0;
};

double Decibels(double inAmplitude)
{
    return 20.0 * std::log10(std::max(inAmplitude, 1e-12));
}

class PhrasePlayer
{
public:
    explicit PhrasePlayer(IProcessorFactory& inFactory) : mFactory(inFactory), mRandom(std::random_device{}()) {}

    // False when the processor cannot start.
    bool Play(const Values& inValues, Level& outLevel)
    {
        Processor processor(mFactory.CreateProcessor());
        mV4 = processor ? dynamic_cast<IProcessor_V4*>(processor.get()) : nullptr;
        if (mV4 == nullptr || !processor->Init(nullptr, false, 0))
            return false;
        mBlock = mV4->SetupProcessing(kSampleRate);
        float rate = kSampleRate;
        if (mBlock <= 0 || !processor->SetSampleRate(&rate))
            return false;
        mLeft.assign(static_cast<std::size_t>(mBlock), 0.0f);
        mRight.assign(static_cast<std::size_t>(mBlock), 0.0f);
        Load(*processor, inValues);
        // A tenth of a second without a note lets the loaded values reach the engine,
        // which takes them up on its message thread. Then a silence of a length of its
        // own for every play: the LFOs and the effects' sweeps run free from the
        // processor's start, and without it every play would meet them at the same
        // phase, which a player in a host never does.
        const std::int64_t silence = kSecond / 10 + mSilence(mRandom);
        for (std::int64_t done = 0; done < silence; done += mBlock)
            if (!Render(*processor, {}))
                return false;
        return PlayPhrase(*processor, outLevel);
    }

private:
    void Load(IProcessor& ioProcessor, const Values& inValues)
    {
        std::map<std::string, std::int32_t> indices;
        for (std::int32_t index = 0; index < ioProcessor.GetParameterCount(); ++index)
        {
            ParamInfo info;
            std::int32_t id = -1;
            if (ioProcessor.GetParameterInfo(index, &id, &info))
                indices.emplace(info.mName, id);
        }
        const auto loading = indices.find(kPresetLoading);
        ioProcessor.BeginParameterChanges();
        if (loading != indices.end())
            ioProcessor.SetParameter(loading->second, 1.0f);
        for (const auto& [key, value] : inValues)
            if (const auto found = indices.find(key); found != indices.end() && found != loading)
                ioProcessor.SetParameter(found->second, value);
        if (loading != indices.end())
            ioProcessor.SetParameter(loading->second, 0.0f);
        ioProcessor.EndParameterChanges();
    }

    bool PlayPhrase(IProcessor& ioProcessor, Level& outLevel)
    {
        TarsineTools::MomentaryLoudness loudness;
        double sum = 0.0;
        double peak = 0.0;
        std::int64_t held = 0;
        for (std::int64_t done = 0; done < 3 * kSecond; done += mBlock)
        {
            std::vector<MidiPacket> midi;
            if (done == 0)
                midi.push_back(Note(kNoteOn, kMiddleC));
            if (done == kSecond)
            {
                midi.push_back(Note(kNoteOff, kMiddleC));
                for (const std::uint8_t key : kChord)
                    midi.push_back(Note(kNoteOn, key));
            }
            if (done == 2 * kSecond)
                for (const std::uint8_t key : kChord)
                    midi.push_back(Note(kNoteOff, key));
            if (!Render(ioProcessor, midi))
                return false;
            for (std::size_t i = 0; i < mLeft.size(); ++i)
            {
                const double left = mLeft[i];
                const double right = mRight[i];
                peak = std::max({peak, std::fabs(left), std::fabs(right)});
                loudness.Add(left, right);
                if (done < 2 * kSecond)
                {
                    sum += left * left + right * right;
                    held += 2;
                }
            }
        }
        outLevel.mLoudness = loudness.Loudest();
        outLevel.mRms = Decibels(std::sqrt(sum / static_cast<double>(held)));
        outLevel.mPeak = Decibels(peak);
        return true;
    }

    static MidiPacket Note(std::uint8_t inStatus, std::uint8_t inKey)
    {
        MidiPacket packet;
        packet.mStatus = inStatus;
        packet.mData1 = inKey;
        packet.mData2 = inStatus == kNoteOn ? kVelocity : 0;
        return packet;
    }

    bool Render(IProcessor& ioProcessor, const std::vector<MidiPacket>& inMidi)
    {
        ioProcessor.BeginParameterChanges();
        ioProcessor.EndParameterChanges();
        for (const MidiPacket& packet : inMidi)
            ioProcessor.ProcessMidiEvent(&packet);
        float* channels[2] = {mLeft.data(), mRight.data()};
        BrevoniProcessData data;
        data.mOutputs = channels;
        data.mOutputChannelCount = 2;
        data.mSampleCount = mBlock;
        data.mTransportV3.mSampleRate = kSampleRate;
        return mV4->ProcessBlockV4(&data);
    }

    IProcessorFactory& mFactory;
    std::uniform_int_distribution<std::int64_t> mSilence{0, kFreeRunning};
    std::mt19937 mRandom;
    IProcessor_V4* mV4 = nullptr;
    std::int32_t mBlock = 0;
    std::vector<float> mLeft;
    std::vector<float> mRight;
};

// Reads the presets from the input and plays each; the exit code.
int PlayAll(IProcessorFactory& inFactory)
{
    PhrasePlayer player(inFactory);
    std::string name;
    Values values;
    for (std::string line; std::getline(std::cin, line);)
    {
        if (line.rfind("preset ", 0) == 0)
        {
            name = line.substr(7);
            values.clear();
        }
        else if (line == "play")
        {
            Level level;
            if (!player.Play(values, level))
            {
                std::fprintf(stderr, "no working processor for %s\n", name.c_str());
                return 1;
            }
            std::printf("%s\t%.2f\t%.2f\t%.2f\n", name.c_str(), level.mLoudness, level.mRms, level.mPeak);
            std::fflush(stdout);
        }
        else if (const std::size_t tab = line.find('\t'); tab != std::string::npos)
        {
            try
            {
                values.emplace_back(line.substr(0, tab), std::stof(line.substr(tab + 1)));
            }
            catch (const std::exception&)
            {
                std::fprintf(stderr, "no value in line: %s\n", line.c_str());
                return 2;
            }
        }
        else if (!line.empty())
        {
            std::fprintf(stderr, "unreadable line: %s\n", line.c_str());
            return 2;
        }
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    const char* path = argc > 1 ? argv[1] : TARSINE_PROCESSOR_LIBRARY;
    Brevoni::Platform::DynamicLibrary library;
    const TarsineTools::ProcessorFactory factory = TarsineTools::OpenProcessorFactory(library, path);
    if (!factory)
        return 1;
    return PlayAll(*factory);
}
