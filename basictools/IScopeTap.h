#pragma once

#include <cstdint>

namespace Brevoni
{
// A stream of samples that a display reads while another thread writes it: the
// engine's feedback channels feed oscilloscopes through it. Read takes the tap's
// reader lock for the time of one copy.
class IScopeTap
{
public:
    virtual ~IScopeTap() = default;
    virtual float GetSampleRate() const = 0;
    // Copies up to inCount of the waiting samples, oldest first; answers how many.
    virtual std::uint64_t Read(float* outSamples, std::uint64_t inCount) = 0;
    // How many samples the tap holds at most.
    virtual std::uint64_t GetSampleCapacity() const = 0;
};
} // namespace Brevoni
