#include "CLog.h"

#include "CTiming.h"
#include "Resources.h"
#include "StringTools.h"
#include "UserNotices.h"
#include "platform/ProcessInfo.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <stdexcept>

namespace Brevoni
{
namespace
{
constexpr std::int64_t kTicksPerMillisecond = 10000;
constexpr std::int64_t kTicksPerSecond = 10000000;

constexpr std::array<std::string_view, 7> kLevelNames = {"debug",   "info",   "notice", "warning",
                                                         "error",   "except", "assert"};

namespace fs = std::filesystem;

const char* const kConfFileName = "log.conf";
const char* const kLogChannel = "init";

constexpr const char* kDefaultFileName = "tarsine.log";
// Beside a log file that is a link: written through, the link would have every start
// append to whatever it points to.
constexpr const char* kUnlinkedFileName = "tarsine-own.log";
constexpr std::uintmax_t kMaxFileSize = 2 * 1024 * 1024;

// Serialises the configuration of a logger by the components created together.
std::mutex sConfigurationMutex;

// Where log.conf may come from: the resources folder and the other folders found from
// where the module lies (the bundle's own), then the log folder. Never the working
// directory, which any folder a host happens to run in could plant one into, nor the
// rest of the user's data folder.
std::string FindConfFile(const std::string& inLogFolder)
{
    Resources* resources = Resources::GetInstance();
    std::vector<std::string> folders;
    if (resources->HasResourcesFolder())
        folders.push_back(resources->GetResourcesFolder());
    const std::string product = resources->GetProductFolder();
    for (const std::string& folder : resources->GetSearchList())
    {
        if (folder.rfind(product, 0) != 0)
            folders.push_back(folder);
    }
    if (!inLogFolder.empty())
        folders.push_back(inLogFolder);
    for (const std::string& folder : folders)
    {
        std::error_code error;
        if (!fs::path(folder).is_absolute())
            continue;
        const std::string path = (fs::path(folder) / kConfFileName).string();
        if (fs::is_regular_file(path, error))
            return path;
    }
    return {};
}

// Whether inPath, once its links are followed, lies below inFolder.
bool IsInside(const fs::path& inFolder, const fs::path& inPath)
{
    std::error_code error;
    const fs::path folder = fs::weakly_canonical(inFolder, error);
    if (error)
        return false;
    const fs::path path = fs::weakly_canonical(inPath, error);
    if (error)
        return false;
    const fs::path relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != ".." && *relative.begin() != ".";
}

void AppendPadded(std::string& ioLine, std::string_view inField, std::size_t inWidth)
{
    ioLine += inField;
    if (inField.size() < inWidth)
        ioLine.append(inWidth - inField.size(), ' ');
}

// A level name of log.conf; unknown names are reported and give "error".
int ParseLevelName(const std::string& inName, std::string& ioReport)
{
    for (std::size_t level = 0; level < kLevelNames.size(); ++level)
    {
        if (kLevelNames[level] == inName)
            return static_cast<int>(level);
    }
    ioReport += "Log level " + inName + " not existing.\n";
    return CLog::kError;
}

// The leading decimal number of the text; text without one, or beyond 32 bits, gives 0.
int ParseDebugAll(const std::string& inText)
{
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(inText.c_str(), &end, 10);
    if (end == inText.c_str() || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return 0;
    return static_cast<int>(value);
}

// Where the keyword "operator" starts an operator's name, npos when there is none.
std::size_t FindOperatorName(const std::string& inSignature)
{
    for (std::size_t found = inSignature.find("operator"); found != std::string::npos;
         found = inSignature.find("operator", found + 1))
    {
        if (found == 0 || inSignature[found - 1] == ':' || inSignature[found - 1] == ' ')
            return found;
    }
    return std::string::npos;
}

bool IsBlankLine(const std::string& inLine)
{
    return inLine.find_first_not_of(" \t") == std::string::npos;
}

// The user data folder's log folder, ending with "/"; empty without a data folder.
std::string LogFolder()
{
    Resources* resources = Resources::GetInstance();
    if (resources->GetProgramDataPath().empty())
        return {};
    return resources->GetProductFolder() + "log/";
}

bool IsLink(const fs::path& inPath)
{
    std::error_code error;
    return fs::is_symlink(fs::symlink_status(inPath, error));
}

// A name that leads out of the log folder (an absolute path elsewhere, "..", a link)
// gives the default file instead, and outRefused; a link there gives the file beside it.
std::string ResolveOutputPath(const std::string& inFolder, const std::string& inPath, bool& outRefused)
{
    const fs::path named = fs::path(inPath);
    const fs::path path = named.is_absolute() ? named : fs::path(inFolder) / named;
    std::error_code error;
    outRefused = !IsInside(inFolder, path) || fs::is_directory(path, error) || IsLink(path);
    if (!outRefused)
        return path.lexically_normal().string();
    const fs::path fallback = fs::path(inFolder) / kDefaultFileName;
    return (IsLink(fallback) ? fs::path(inFolder) / kUnlinkedFileName : fallback).string();
}

// The user's own folder in the temporary folder, for a log that the data folder
// cannot take (unreadable, read-only, full). Made private; a folder of that name that
// is a link or that another user owns (its permissions cannot be set) is not used.
std::string FallbackLogFolder()
{
    std::error_code error;
    fs::path base = fs::temp_directory_path(error);
    if (error)
        base = "/tmp";
    const fs::path folder = base / ("tarsine-log-" + std::to_string(Platform::GetUserId()));
    fs::create_directory(folder, error);
    if (IsLink(folder) || !fs::is_directory(folder, error))
        return {};
    fs::permissions(folder, fs::perms::owner_all, error);
    return error ? std::string() : folder.string() + "/";
}

// Opens the file for appending, first moving it to ".1" (replacing the previous one)
// when it is full; outSize is what it holds then.
bool OpenForAppending(std::ofstream& ioFile, const std::string& inPath, std::uintmax_t& outSize)
{
    std::error_code error;
    const std::uintmax_t size = fs::file_size(inPath, error);
    if (!error && size >= kMaxFileSize)
        fs::rename(inPath, inPath + ".1", error);
    ioFile.open(inPath, std::ios::out | std::ios::app);
    if (!ioFile.is_open())
        return false;
    outSize = fs::file_size(inPath, error);
    if (error)
        outSize = 0;
    return true;
}

// Keeps the delivery of one line free of recursion when a sink logs from its Write.
thread_local bool tDelivering = false;

struct DeliveryGuard
{
    DeliveryGuard() { tDelivering = true; }
    ~DeliveryGuard() { tDelivering = false; }
};
} // namespace

CLog::OutputSlot& CLog::OutputSlot::operator=(Output* inOutput)
{
    std::lock_guard<std::recursive_mutex> lock(mDeliveryMutex);
    mOutput.store(inOutput, std::memory_order_release);
    return *this;
}

CLog::CLog()
    : mStartTicks(CTiming::GetSystemTicks())
{
}

CLog::~CLog()
{
    std::lock_guard<std::recursive_mutex> lock(mOutput.mDeliveryMutex);
    CloseFile();
}

bool CLog::IsEnabled(std::string_view inChannel, int inLevel)
{
    int threshold = mThresholds.Find(inChannel);
    if (threshold == LogChannelTable::kUnset)
        threshold = mThresholds.FindOrInsert(inChannel, kWarning);
    return inLevel >= threshold;
}

std::string CLog::FormatLine(std::string_view inChannel, int inLevel, std::string_view inMessage) const
{
    const std::int64_t elapsed = (CTiming::GetSystemTicks() - mStartTicks) / kTicksPerMillisecond;
    std::string line;
    line.reserve(48 + inChannel.size() + inMessage.size());
    line += "[LOG] ";
    AppendPadded(line, std::to_string(elapsed), 6);
    line += " | ";
    AppendPadded(line, std::to_string(Platform::GetCurrentThreadId()), 5);
    line += " | ";
    AppendPadded(line, inChannel, 15);
    line += " | ";
    AppendPadded(line, GetLevelName(inLevel), 6);
    line += " | ";
    line += inMessage;
    line += '\n';
    return line;
}

void CLog::Log(std::string_view inChannel, int inLevel, std::string_view inMessage)
{
    Deliver(FormatLine(inChannel, inLevel, inMessage));
}

void CLog::LogText(std::string_view inChannel, int inLevel, std::string_view inText)
{
    if (IsEnabled(inChannel, inLevel))
        Log(inChannel, inLevel, inText);
}

void CLog::LogTextAndString(std::string_view inChannel, int inLevel, std::string_view inPrefix,
                            std::string_view inString)
{
    if (IsEnabled(inChannel, inLevel))
        Log(inChannel, inLevel, std::string(inPrefix).append(inString));
}

void CLog::LogInfo(std::string_view inChannel, std::string_view inMessage)
{
    LogText(inChannel, kNotice, inMessage);
}

void CLog::LogWarning(std::string_view inChannel, std::string_view inMessage)
{
    LogText(inChannel, kWarning, inMessage);
}

void CLog::LogError(std::string_view inChannel, std::string_view inMessage)
{
    LogText(inChannel, kError, inMessage);
}

void CLog::LogErrorMessage(std::string_view inChannel, std::string_view inMessage)
{
    LogError(inChannel, inMessage);
}

void CLog::LogXmlParseError(std::string_view inPath)
{
    LogTextAndString("description", kError, "[XML] Error on parse file ", inPath);
}

void CLog::LogXmlParseErrorWithReason(std::string_view inPath, std::string_view inReason)
{
    if (IsEnabled("description", kError))
        Log("description", kError,
            std::string("[XML] Error on parse file ").append(inPath).append(" : ").append(inReason));
}

void CLog::LogReadPresetFailed(std::string_view inReason, std::string_view inInitPresetPath, std::string_view inPath)
{
    if (IsEnabled("init", kError))
        Log("init", kError,
            std::string("Read preset failed : ").append(inReason).append(" ") +
                NamedValue("initPresetPath", inInitPresetPath) + NamedValue("path", inPath));
}

void CLog::LogLoadPresetFileNotFound(std::string_view inInitPresetPath, std::string_view inPath)
{
    if (IsEnabled("init", kError))
        Log("init", kError,
            "Load preset failed [File not found] " + NamedValue("initPresetPath", inInitPresetPath) +
                NamedValue("path", inPath));
}

void CLog::LogTiming(int inLevel, std::string_view inLabel, std::int32_t inElapsed, std::string_view inUnitName)
{
    if (IsEnabled("timing", inLevel))
        Log("timing", inLevel,
            std::string(inLabel).append(" : ").append(std::to_string(inElapsed)).append(" ").append(inUnitName));
}

void CLog::LogAssert(std::string_view inChannel, std::string_view inExpression, std::string_view inFile, int inLine,
                     const NamedValues& inNamedValues)
{
    if (!IsEnabled(inChannel, kError))
        return;
    std::string message = std::string("assert fail  => ").append(inExpression).append("\nat file : ");
    message.append(inFile).append(" +").append(std::to_string(inLine)).append("\n");
    for (const auto& [name, value] : inNamedValues)
        message += NamedValue(name, value);
    Log(inChannel, kError, message);
}

void CLog::AssertFailed(std::string_view inExpression, int inLine, std::string_view inFile,
                        std::string_view inChannel)
{
    LogAssert(inChannel, inExpression, inFile, inLine);
    if (IsEnabled(inChannel, kExcept))
        throw std::logic_error(std::string(inExpression));
}

void CLog::LogLoaderAssert(std::string_view inExpression, std::string_view inFile, int inLine,
                           std::string_view inPath)
{
    LogAssert("description", inExpression, inFile, inLine, {{"inPath", std::string(inPath)}});
}

void CLog::InitFromConfFile()
{
    std::lock_guard<std::mutex> lock(sConfigurationMutex);
    if (mConfigured)
        return;
    mConfigured = true;
    const std::string conf = FindConfFile(LogFolder());
    if (conf.empty())
        SetOutputFile(kDefaultFileName, false);
    else
        Configure(conf, std::string());
}

void CLog::Configure(const std::string& inConfPath, const std::string& inOutputFileName)
{
    mThresholds.Clear();
    if (inConfPath.empty())
    {
        PrintToStandardOutput("#### Log conf file empty.\n");
    }
    else if (std::ifstream(inConfPath).is_open())
    {
        ParseConfFile(inConfPath);
    }
    else
    {
        PrintToStandardOutput("Conf file " + inConfPath + " not found.\n");
    }
    if (!inOutputFileName.empty())
        mOutputFileName = inOutputFileName;
    if (mOutputFileName.empty())
        SetOutputFile(kDefaultFileName, false);
    else
        SetOutputFile(mOutputFileName, mExtendedFileName);
}

void CLog::ParseConfFile(const std::string& inConfPath)
{
    std::ifstream file(inConfPath);
    int debugAll = 0;
    // Whole lines, however long: a fixed-size read would stop at the first long line
    // and lose every line after it.
    std::string line;
    while (std::getline(file, line))
        ParseConfLine(line, debugAll);
}

void CLog::ParseConfLine(const std::string& inLine, int& ioDebugAll)
{
    std::string line = inLine;
    std::erase_if(line, [](char inCharacter) { return inCharacter == '\n' || inCharacter == '\r'; });
    if (IsBlankLine(line) || line.rfind("//", 0) == 0)
        return;

    const std::vector<std::string> tokens = SplitString(line, " \t", false);
    if (tokens.size() != 2)
    {
        PrintToStandardOutput("## WARNING : this line is ignored as not well-formed " + line + "\n");
        return;
    }
    const std::string& key = tokens[0];
    const std::string& value = tokens[1];
    if (key == "OutputFile")
    {
        PrintToStandardOutput("## OutputFile : " + value + "\n");
        mOutputFileName = value;
    }
    else if (key == "ExtendedFilename")
    {
        PrintToStandardOutput("## ExtendedFilename : " + value + "\n");
        mExtendedFileName = std::strtol(value.c_str(), nullptr, 10) > 0;
    }
    else if (key == "DebugAllFlag")
    {
        PrintToStandardOutput("## DebugAllFlag : " + value + "\n");
        ioDebugAll = ParseDebugAll(value);
    }
    else
    {
        std::string report;
        const int threshold = ioDebugAll > 0 ? kDebug : ParseLevelName(value, report);
        if (!report.empty())
            PrintToStandardOutput(report);
        if (mThresholds.InsertIfAbsent(key, threshold) == LogChannelTable::InsertResult::TableFull)
            PrintToStandardOutput("## WARNING : too many log channels, this line is ignored " + line + "\n");
    }
}

void CLog::SetOutputFile(const std::string& inPath, bool inExtended)
{
    const std::string folder = LogFolder();
    if (inPath.empty() || folder.empty())
        return;
    bool refused = false;
    std::string path = ResolveOutputPath(folder, inPath, refused);
    if (inExtended && !refused)
        path += "_" + FormatFileTimeStamp(mStartTicks / kTicksPerSecond);
    std::error_code error;
    fs::create_directories(folder, error);
    // Only a log folder that cannot take the log at all sends it elsewhere, not a name
    // of log.conf's that cannot be opened.
    const bool folderUnusable = error || path == folder + kDefaultFileName;
    std::string fallback;
    {
        std::lock_guard<std::recursive_mutex> lock(mOutput.mDeliveryMutex);
        CloseFile();
        if (!OpenForAppending(mFile, path, mFileSize))
        {
            if (!folderUnusable)
                return;
            fallback = FallbackLogFolder();
            if (fallback.empty() || IsLink(fallback + kDefaultFileName) ||
                !OpenForAppending(mFile, fallback + kDefaultFileName, mFileSize))
                return;
            path = fallback + kDefaultFileName;
        }
        mOutputFilePath = path;
        WriteToFile("#### Logging to file " + path + "\n");
    }
    // Said in the file it goes to instead.
    if (refused)
        LogWarning(kLogChannel, "the log file " + inPath + " is a link or not inside the log folder " + folder +
                                    ": logging to " + fs::path(path).filename().string() + " there instead");
    if (!fallback.empty())
        UserNotices::GetInstance()->Post("log-folder",
                                         "The diagnostic log is kept in a temporary folder: the data folder cannot take it.",
                                         "The log folder " + folder + " cannot be written: logging to " + path + ".");
}

std::string CLog::GetOutputFilePath() const
{
    std::lock_guard<std::recursive_mutex> lock(mOutput.mDeliveryMutex);
    return mOutputFilePath;
}

void CLog::Deliver(const std::string& inLine)
{
    if (tDelivering)
        return;
    std::lock_guard<std::recursive_mutex> lock(mOutput.mDeliveryMutex);
    const DeliveryGuard guard;
    if (mFile.is_open())
        WriteToFile(inLine);
    if (Output* output = mOutput.Get())
    {
        // A faulty sink must not take the logging caller down with it.
        try
        {
            output->Write(inLine);
        }
        catch (...)
        {
        }
    }
}

void CLog::PrintToStandardOutput(std::string_view inText)
{
    std::lock_guard<std::recursive_mutex> lock(mOutput.mDeliveryMutex);
    std::cout << inText << std::flush;
}

void CLog::CloseFile()
{
    mFile.close();
    mOutputFilePath.clear();
}

// A file that cannot be opened again after its rotation ends logging to a file.
void CLog::WriteToFile(const std::string& inText)
{
    mFile << inText << std::flush;
    mFileSize += inText.size();
    if (mFileSize < kMaxFileSize)
        return;
    mFile.close();
    if (!OpenForAppending(mFile, mOutputFilePath, mFileSize))
        mOutputFilePath.clear();
}

std::string_view CLog::GetLevelName(int inLevel)
{
    if (inLevel < 0 || inLevel >= static_cast<int>(kLevelNames.size()))
        return "?";
    return kLevelNames[static_cast<std::size_t>(inLevel)];
}

std::string CLog::QualifiedFunctionName(std::string_view inPrettyFunction)
{
    std::string signature(inPrettyFunction);
    // Template arguments are listed after the signature; they are not part of the name.
    if (const std::size_t with = signature.find(" [with "); with != std::string::npos)
        signature.erase(with);
    ReplaceAll(signature, "(anonymous namespace)", "{anonymous}");

    // The parameter list starts at the first "(" that is not the call operator's name.
    const std::size_t operatorName = FindOperatorName(signature);
    std::size_t open = signature.find('(');
    if (operatorName != std::string::npos && signature.compare(operatorName, 11, "operator()(") == 0)
        open = operatorName + 10;
    if (open != std::string::npos)
        signature.erase(open);

    // The return type ends at the last blank outside template brackets, before any
    // operator name (which may itself hold blanks or brackets).
    const std::size_t nameEnd = std::min(operatorName, signature.size());
    std::size_t start = 0;
    int depth = 0;
    for (std::size_t index = 0; index < nameEnd; ++index)
    {
        const char character = signature[index];
        if (character == '<')
            ++depth;
        else if (character == '>' && depth > 0)
            --depth;
        else if (character == ' ' && depth == 0)
            start = index + 1;
    }
    return signature.substr(start);
}

std::string CLog::SourcePrefix(std::string_view inFile, int inLine, std::string_view inPrettyFunction)
{
    return std::string(FileName(inFile))
        .append(":")
        .append(std::to_string(inLine))
        .append(" [ ")
        .append(QualifiedFunctionName(inPrettyFunction))
        .append(" ] ");
}

std::string CLog::NamedValue(std::string_view inName, std::string_view inValue)
{
    return std::string("\n[LOG] ## ").append(inName).append(" = ").append(inValue);
}

std::string CLog::FormatFileTimeStamp(std::int64_t inSecondsSince1970)
{
    static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const auto seconds = static_cast<std::time_t>(inSecondsSince1970);
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[64];
    std::snprintf(stamp, sizeof(stamp), "%d_%s_%2d_%02d-%02d-%02d", local.tm_year + 1900,
                  kMonths[static_cast<std::size_t>(local.tm_mon) % kMonths.size()], local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec);
    std::string text(stamp);
    ReplaceAll(text, " ", "_");
    return text;
}
} // namespace Brevoni
