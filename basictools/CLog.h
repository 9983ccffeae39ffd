#pragma once

#include "basictools/CSingleton.h"
#include "basictools/LogChannelTable.h"
#include "basictools/RealtimeLog.h"

#include <atomic>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Brevoni
{
// The module's logger. A message belongs to a channel and has a level (0 debug ...
// 6 assert); it is written when the channel's threshold lets it through, as one line
// to the log file in the data folder's log folder and to the installed sink. A
// "log.conf" of the resources or of that folder sets thresholds and the log file.
class CLog : public CSingleton<CLog>
{
public:
    static constexpr int kDebug = 0;
    static constexpr int kInfo = 1;
    static constexpr int kNotice = 2;
    static constexpr int kWarning = 3;
    static constexpr int kError = 4;
    static constexpr int kExcept = 5;
    static constexpr int kAssert = 6;

    using NamedValues = std::vector<std::pair<std::string, std::string>>;

    // Receives every written line (already ending with a newline), on the thread that
    // logs. Lines are delivered one at a time.
    class Output
    {
    public:
        virtual void Write(const std::string& inLine) = 0;
        virtual ~Output() = default;
    };

    // Where the sink is installed: assign a sink, or null to remove it. Assigning waits
    // for a line being delivered, so an owner that removes its sink before destroying
    // it never gets a late call from another thread.
    class OutputSlot
    {
    public:
        OutputSlot() = default;
        OutputSlot(const OutputSlot&) = delete;
        OutputSlot& operator=(const OutputSlot&) = delete;

        OutputSlot& operator=(Output* inOutput);
        Output* Get() const { return mOutput.load(std::memory_order_acquire); }

    private:
        friend class CLog;

        // Also serialises writes to standard output and the log file.
        mutable std::recursive_mutex mDeliveryMutex;
        std::atomic<Output*> mOutput{nullptr};
    };

    ~CLog() override;

    // Safe from any thread; a known channel costs a lock-free lookup without allocation.
    // A channel seen for the first time gets the "warning" threshold and keeps it.
    bool IsEnabled(std::string_view inChannel, int inLevel);

    std::string FormatLine(std::string_view inChannel, int inLevel, std::string_view inMessage) const;
    // Writes without looking at the threshold: callers test IsEnabled first.
    void Log(std::string_view inChannel, int inLevel, std::string_view inMessage);

    void LogText(std::string_view inChannel, int inLevel, std::string_view inText);
    void LogTextAndString(std::string_view inChannel, int inLevel, std::string_view inPrefix,
                          std::string_view inString);
    void LogInfo(std::string_view inChannel, std::string_view inMessage);
    void LogWarning(std::string_view inChannel, std::string_view inMessage);
    void LogError(std::string_view inChannel, std::string_view inMessage);
    void LogErrorMessage(std::string_view inChannel, std::string_view inMessage);
    void LogXmlParseError(std::string_view inPath);
    void LogXmlParseErrorWithReason(std::string_view inPath, std::string_view inReason);
    void LogReadPresetFailed(std::string_view inReason, std::string_view inInitPresetPath, std::string_view inPath);
    void LogLoadPresetFileNotFound(std::string_view inInitPresetPath, std::string_view inPath);
    void LogTiming(int inLevel, std::string_view inLabel, std::int32_t inElapsed, std::string_view inUnitName);

    void LogAssert(std::string_view inChannel, std::string_view inExpression, std::string_view inFile, int inLine,
                   const NamedValues& inNamedValues = {});
    // Logs the assertion, then throws std::logic_error carrying the expression when the
    // channel lets "except" through (as it does unless log.conf raises it).
    void AssertFailed(std::string_view inExpression, int inLine, std::string_view inFile, std::string_view inChannel);
    // The description loader's assertion, naming the description file.
    void LogLoaderAssert(std::string_view inExpression, std::string_view inFile, int inLine, std::string_view inPath);

    // Reads "log.conf" once per logger; without one, opens the default log file.
    void InitFromConfFile();
    void Configure(const std::string& inConfPath, const std::string& inOutputFileName);
    void ParseConfFile(const std::string& inConfPath);
    // A name inside the log folder (one leading out of it gives the default file),
    // appended to; the extended flag appends the logger's start time to the name.
    void SetOutputFile(const std::string& inPath, bool inExtended);

    // The log file lines are written to; empty while there is none.
    std::string GetOutputFilePath() const;

    static std::string_view GetLevelName(int inLevel);
    // The part of a source path after its last separator.
    static constexpr std::string_view FileName(std::string_view inPath)
    {
        const std::size_t last = inPath.find_last_of("/\\");
        return last == std::string_view::npos ? inPath : inPath.substr(last + 1);
    }
    // "Brevoni::XMLReader::XMLReader" out of a compiler's decorated function signature.
    static std::string QualifiedFunctionName(std::string_view inPrettyFunction);
    // The start of a message written by code: file, ":", line, " [ ", function, " ] ".
    static std::string SourcePrefix(std::string_view inFile, int inLine, std::string_view inPrettyFunction);
    // A value appended to a message: a newline, "[LOG] ## ", the name, " = ", the value.
    static std::string NamedValue(std::string_view inName, std::string_view inValue);
    // Local time as yyyy_Mmm_dd_hh-mm-ss (day padded with "_"), for log file names.
    static std::string FormatFileTimeStamp(std::int64_t inSecondsSince1970);

    OutputSlot mOutput;

private:
    friend class CSingleton<CLog>;
    CLog();

    void Deliver(const std::string& inLine);
    void PrintToStandardOutput(std::string_view inText);
    void ParseConfLine(const std::string& inLine, int& ioDebugAll);
    // Standard output is the host's and never redirected: closing the file is all.
    void CloseFile();
    // Called with the delivery mutex held; a file grown past its size is rotated.
    void WriteToFile(const std::string& inText);

    LogChannelTable mThresholds;
    std::string mOutputFileName;
    bool mExtendedFileName = true;
    std::ofstream mFile;
    std::string mOutputFilePath;
    std::uintmax_t mFileSize = 0;
    // Whether this logger read its configuration: one made again reads it again.
    bool mConfigured = false;
    const std::int64_t mStartTicks;
};
} // namespace Brevoni

// Logs a message built only when the channel is enabled; the message is anything
// that streams:
//   BREVONI_LOG_PLAIN("preset", ::Brevoni::CLog::kNotice, "Loaded " << count << " presets");
#define BREVONI_LOG_PLAIN(channel, level, message)                                                                      \
    BREVONI_LOG_WITH_PREFIX(channel, level, "", message, #message)

// The usual form for code: the message starts with the source file, line and function.
#define BREVONI_LOG(channel, level, message)                                                                            \
    BREVONI_LOG_WITH_PREFIX(channel, level, ::Brevoni::CLog::SourcePrefix(__FILE__, __LINE__, __PRETTY_FUNCTION__),     \
                            message, #message)

// On an audio thread the message is neither built nor written: its call site counts a hit
// that the message thread writes later with the message's source text (see RealtimeLog).
#define BREVONI_LOG_WITH_PREFIX(channel, level, prefix, message, messageText)                                           \
    do                                                                                                                  \
    {                                                                                                                   \
        ::Brevoni::CLog* brevoniLog_ = ::Brevoni::CLog::GetInstance();                                                  \
        const auto& brevoniChannel_ = (channel);                                                                        \
        const int brevoniLevel_ = (level);                                                                              \
        if (brevoniLog_->IsEnabled(brevoniChannel_, brevoniLevel_))                                                     \
        {                                                                                                               \
            if (::Brevoni::RealtimeLog::IsAudioThread())                                                                \
            {                                                                                                           \
                static constinit ::Brevoni::RealtimeLog::Site brevoniSite_{__FILE__, __LINE__, #channel, messageText};  \
                ::Brevoni::RealtimeLog::Record(brevoniSite_, brevoniLevel_);                                            \
            }                                                                                                           \
            else                                                                                                        \
            {                                                                                                           \
                std::ostringstream brevoniStream_;                                                                      \
                brevoniStream_ << prefix << message;                                                                    \
                brevoniLog_->Log(brevoniChannel_, brevoniLevel_, brevoniStream_.str());                                 \
            }                                                                                                           \
        }                                                                                                               \
    } while (false)

// Traces entry into the enclosing function on "init" at "debug".
#define BREVONI_LOG_ENTRY()                                                                                             \
    BREVONI_LOG_PLAIN("init", ::Brevoni::CLog::kDebug,                                                                  \
                      "In : " << ::Brevoni::CLog::SourcePrefix(__FILE__, __LINE__, __PRETTY_FUNCTION__))

// Appends a named value to a streamed message: ... << BREVONI_NAMED_VALUE(path)
#define BREVONI_NAMED_VALUE(expression) "\n[LOG] ## " << #expression << " = " << (expression)

// Logs a failed condition and throws std::logic_error when the channel lets "except"
// through.
#define BREVONI_ASSERT(channel, condition)                                                                          \
    do                                                                                                                  \
    {                                                                                                                   \
        if (!(condition))                                                                                               \
            ::Brevoni::CLog::GetInstance()->AssertFailed(#condition, __LINE__, ::Brevoni::CLog::FileName(__FILE__),     \
                                                         (channel));                                                    \
    } while (false)

// Logs a failed condition and goes on.
#define BREVONI_LOG_ASSERT(channel, condition)                                                                          \
    do                                                                                                                  \
    {                                                                                                                   \
        if (!(condition))                                                                                               \
            ::Brevoni::CLog::GetInstance()->LogAssert((channel), #condition, ::Brevoni::CLog::FileName(__FILE__),       \
                                                      __LINE__);                                                        \
    } while (false)
