// libFuzzer entry: every input goes to the engine state readers through the
// same feeder as the seeded mutation test.
#include "StateInputFeeder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* inData, std::size_t inSize)
{
    // One engine for the whole run, as a host keeps its plug-in.
    static tarsine::test::StateInputFeeder feeder;
    feeder.Feed({inData, inSize});
    return 0;
}
