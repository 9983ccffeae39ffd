// The logger lives as long as some component does; the components of a later
// instance must find it writing to the log file again.
#include "VST3/LiveComponentCount.h"

#include "common/TempFolder.h"
#include "basictools/CLog.h"
#include "basictools/Resources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace Brevoni::WrapperLib
{
TEST(LiveComponentCount, AnInstanceMadeAfterTheLastOneWentStillLogsToTheLogFile)
{
    const TestSupport::ScopedDataRoot dataRoot;
    Resources::DestroyInstance();
    CLog::DestroyInstance();
    const std::string logFile = Resources::GetInstance()->GetProductFolder() + "log/tarsine.log";
    for (int instance = 0; instance < 3; ++instance)
    {
        const LiveComponentCount processor;
        const LiveComponentCount controller;
        BREVONI_LOG_PLAIN("gui", CLog::kError, "line of instance " << instance);
    }
    std::ifstream file(logFile, std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    for (int instance = 0; instance < 3; ++instance)
        EXPECT_NE(written.find("line of instance " + std::to_string(instance)), std::string::npos) << written;
    Resources::DestroyInstance();
}
} // namespace Brevoni::WrapperLib
