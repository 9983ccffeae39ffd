#pragma once

#include <array>
#include <cstddef>

namespace Brevoni::JuceBrevoniLib
{
// How long each of the 128 MIDI notes still shows after the processor reported it: a
// played note restarts at 20 ticks of its editor's 60 ms timer and fades to 0.
class NoteFades
{
public:
    static constexpr std::size_t kNbNotes = 128;
    static constexpr int kTicks = 20;
    static constexpr int kTimerMs = 60;

    void Start(std::size_t inNote) { mTicks.at(inNote) = kTicks; }
    // Counts every showing note down; false once none shows any more.
    bool Tick();
    int Get(std::size_t inNote) const { return mTicks.at(inNote); }

private:
    std::array<int, kNbNotes> mTicks{};
};
} // namespace Brevoni::JuceBrevoniLib
