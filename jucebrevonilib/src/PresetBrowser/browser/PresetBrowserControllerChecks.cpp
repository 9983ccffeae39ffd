#include "PresetBrowser/browser/PresetBrowserController.h"

#include "Preset/ProductIdentity.h"
#include "Preset/PresetVocabulary.h"
#include "basictools/CLog.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <set>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kReportChannel = "common";
constexpr size_t kMaxBankNameLength = 22;
// Presets of the two instruments that newer ones replaced are no longer checked.
const std::set<int32_t> kUncheckedInstruments{16, 18};
constexpr int32_t kOldMultiInstrument = 26;
constexpr int kNbMacros = 8;
constexpr int kNbMacroMappings = 4;

// Small words that stay in lower case inside bank and preset names.
const std::set<std::string>& LowerCaseWords()
{
    static const std::set<std::string> sWords{
        "and", "to", "in", "of",  "is", "as", "at",  "a",  "an", "it", "or",  "on",  "the", "&",   "n",  "for",
        "into", "w", "with", "m7", "m9", "bpm", "la", "du", "le", "un", "les", "des", "ne",  "de", "it)"};
    return sWords;
}

bool IsUpper(char inCharacter)
{
    return inCharacter >= 'A' && inCharacter <= 'Z';
}

bool IsLower(char inCharacter)
{
    return inCharacter >= 'a' && inCharacter <= 'z';
}

bool IsDigit(char inCharacter)
{
    return inCharacter >= '0' && inCharacter <= '9';
}

bool Contains(const std::vector<std::string>& inList, const std::string& inValue)
{
    return std::find(inList.begin(), inList.end(), inValue) != inList.end();
}

// Runs of spaces make no empty words.
std::vector<std::string> SplitWords(const std::string& inText)
{
    std::vector<std::string> words;
    size_t start = 0;
    while ((start = inText.find_first_not_of(' ', start)) != std::string::npos)
    {
        const size_t end = std::min(inText.find(' ', start), inText.size());
        words.push_back(inText.substr(start, end - start));
        start = end;
    }
    return words;
}

// The search resumes after each replacement, as a text editor's "replace all" does.
bool ReplaceAll(std::string& ioText, const std::string& inFind, const std::string& inReplacement)
{
    bool replaced = false;
    for (size_t at = ioText.find(inFind); at != std::string::npos;
         at = ioText.find(inFind, at + inReplacement.size()))
    {
        ioText.replace(at, inFind.size(), inReplacement);
        replaced = true;
    }
    return replaced;
}

bool IsCapitalisedOrExempt(const std::string& inWord)
{
    return LowerCaseWords().count(inWord) != 0 || IsDigit(inWord.front()) || IsUpper(inWord.front());
}

// Preset names also let through wBass, d'Or, '80s, (Live) and (2).
bool IsExemptPresetWord(const std::string& inWord)
{
    if (IsCapitalisedOrExempt(inWord))
        return true;
    if (inWord.size() < 2)
        return false;
    const char first = inWord[0];
    const char second = inWord[1];
    return (first == 'w' && IsUpper(second)) || (first == 'd' && second == '\'') ||
           (first == '\'' && IsDigit(second)) || (first == '(' && (IsUpper(second) || IsDigit(second)));
}

std::string BaseName(int32_t inInstrument)
{
    return std::string(GetInstrumentTableEntry(static_cast<unsigned>(inInstrument)).mBaseName);
}

// The instrument's folder and the preset's path below it, as the name was read.
std::string FileLabel(const PresetDataId& inId)
{
    return GetInstrumentFullName(static_cast<unsigned>(inId.mInstrumentId)) + "/" + inId.GetPresetPath("");
}

void CheckIdentityFlags(std::vector<std::string>& ioFailures, const PresetDataId& inId, const std::string& inLabel,
                        const std::vector<std::string>& inAllowedTypes, const std::vector<std::string>& inAllowedBanks)
{
    if (!inId.mIsFactory)
        ioFailures.push_back("Invalid Factory for file " + inLabel);
    if (inId.mIsFavorite)
        ioFailures.push_back("Invalid Favorite for file " + inLabel);
    // The preset player only plays multi presets.
    if (inId.mInstrumentId == static_cast<int32_t>(kPresetPlayerIndex) && inId.mMode == 0)
        ioFailures.push_back("Invalid Mode for Patchdeck preset file " + inLabel);
    if (!Contains(inAllowedTypes, inId.mType))
        ioFailures.push_back("Invalid Type " + inId.mType + " for file " + inLabel);
    // Single presets of the old multi-instrument lie in banks named after their sound category.
    const bool inCategoryBank = inId.mInstrumentId == kOldMultiInstrument && inId.mMode == 0 &&
                                SoundCategoryNames.count(inId.mPack) != 0;
    if (!inCategoryBank && !Contains(inAllowedBanks, inId.mPack))
        ioFailures.push_back("Invalid Pack " + inId.mPack + " for file " + inLabel);
}

void CheckCharacteristicsAndComment(std::vector<std::string>& ioFailures, std::vector<std::string>& ioWarnings,
                                    const PresetDataId& inId, const std::string& inLabel,
                                    const std::vector<std::string>& inAllowedCharacteristics)
{
    for (const std::string& characteristic : inId.mCharacteristics)
        if (!Contains(inAllowedCharacteristics, characteristic))
            ioFailures.push_back("Invalid Styles " + characteristic + " for file " + inLabel);
    const std::string& comment = inId.mComment;
    if (comment.size() < 2)
    {
        ioWarnings.push_back("No comments in " + inLabel);
        return;
    }
    if (comment.back() != '.')
        ioWarnings.push_back("Comment shoud finish with . in " + inLabel);
    if (!IsUpper(comment.front()))
        ioWarnings.push_back("Comment shoud start with a capital letter in " + inLabel);
}

void CheckBankName(std::vector<std::string>& ioFailures, const std::string& inBank)
{
    for (const std::string& word : SplitWords(inBank))
        if (!IsCapitalisedOrExempt(word))
            ioFailures.push_back("All pack word should start with a capital letter in " + inBank);
    if (inBank.find('_') != std::string::npos)
        ioFailures.push_back("Pack name should not contain _ in " + inBank);
    if (inBank.size() > kMaxBankNameLength)
        ioFailures.push_back("Pack name length should be " + std::to_string(kMaxBankNameLength) + "characters max");
}

void CheckPresetName(std::vector<std::string>& ioFailures, std::string& ioName, bool& ioModified,
                     const std::string& inLabel)
{
    if (ioName.find("( ") != std::string::npos)
    {
        ioFailures.push_back("[Preset] invalid [( ] instead of [(] in " + inLabel);
        ReplaceAll(ioName, "( ", "(");
        ioModified = true;
    }
    if (ioName.find('_') != std::string::npos)
    {
        ioFailures.push_back("[Preset] Preset name should not contain _ in " + inLabel);
        ReplaceAll(ioName, "_", " ");
        ioModified = true;
    }
    std::vector<std::string> words = SplitWords(ioName);
    bool capitalised = false;
    for (std::string& word : words)
    {
        if (IsExemptPresetWord(word))
            continue;
        ioFailures.push_back("[Preset] All preset word should start with a capital letter in " + inLabel);
        if (IsLower(word.front()))
        {
            word.front() = static_cast<char>(word.front() - 'a' + 'A');
            capitalised = true;
        }
    }
    // Only a corrected name is rejoined: an untouched one keeps its spacing.
    if (!capitalised)
        return;
    ioName.clear();
    for (const std::string& word : words)
        ioName += (ioName.empty() ? "" : " ") + word;
    ioModified = true;
}

// A value shorter than an int32 counts as mapped; a missing one as unmapped.
bool IsMacroMapped(const PresetData& inPreset, int inMacro)
{
    for (int mapping = 1; mapping <= kNbMacroMappings; ++mapping)
    {
        const auto found = inPreset.mStringParams.find("Macro" + std::to_string(inMacro) + "_Mapped" +
                                                       std::to_string(mapping));
        if (found == inPreset.mStringParams.end())
            continue;
        const std::string& value = found->second;
        if (value.size() < 4)
            return true;
        const auto byte = [&value](size_t inIndex)
        { return static_cast<uint32_t>(static_cast<uint8_t>(value[inIndex])); };
        const uint32_t target = byte(0) | (byte(1) << 8) | (byte(2) << 16) | (byte(3) << 24);
        if (static_cast<int32_t>(target) != -1)
            return true;
    }
    return false;
}

float ParameterValue(const PresetData& inPreset, const std::string& inName)
{
    const auto found = inPreset.mParams.find(inName);
    return found != inPreset.mParams.end() ? found->second : 0.0f;
}
} // namespace

void PresetBrowserController::CheckPresetInfo(std::vector<std::string>& ioFailures,
                                              std::vector<std::string>& ioWarnings, PresetData& ioPreset,
                                              bool& ioModified, const std::vector<std::string>& inAllowedTypes,
                                              const std::vector<std::string>& inAllowedCharacteristics,
                                              const std::vector<std::string>& inAllowedBanks)
{
    PresetDataId& id = ioPreset.mId;
    if (kUncheckedInstruments.count(id.mInstrumentId) != 0)
        return;
    const std::string label = FileLabel(id);
    CheckIdentityFlags(ioFailures, id, label, inAllowedTypes, inAllowedBanks);
    CheckCharacteristicsAndComment(ioFailures, ioWarnings, id, label, inAllowedCharacteristics);
    CheckBankName(ioFailures, id.mPack);
    CheckPresetName(ioFailures, id.mName, ioModified, label);
}

void PresetBrowserController::ReportCheckWarning(std::vector<std::string>& ioList, const PresetDataId& inId,
                                                 const std::string& inText)
{
    const std::string line = "[" + BaseName(inId.mInstrumentId) + "] " + inId.mName + " - " + inText + ".";
    BREVONI_LOG_PLAIN(kReportChannel, CLog::kWarning, line);
    ioList.push_back(line);
}

void PresetBrowserController::ReportCheckFailure(std::vector<std::string>& ioList, const PresetDataId& inId,
                                                 const std::string& inText, bool inAddToList)
{
    const std::string line = "[" + BaseName(inId.mInstrumentId) + "] " + inId.mName + " (failed). " + inText + ".";
    BREVONI_LOG_PLAIN(kReportChannel, CLog::kWarning, line);
    if (inAddToList)
        ioList.push_back(line);
}

// Text values may hold binary data; a name ends at its first NUL.
std::string PresetBrowserController::GetPresetTextValue(const PresetData& inPreset, const std::string& inName)
{
    const auto found = inPreset.mStringParams.find(inName);
    if (found == inPreset.mStringParams.end())
        return {};
    return found->second.substr(0, found->second.find('\0'));
}

void PresetBrowserController::CheckModWheelRule(std::vector<std::string>& ioWarnings, const PresetData& inPreset)
{
    if (inPreset.mId.mInstrumentId != static_cast<int32_t>(GetCurrentInstrumentIndex()) ||
        inPreset.mId.mType == "Template")
        return;
    const float modWheel = ParameterValue(inPreset, "VST3_CtrlModWheel");
    if (modWheel == 0.0f)
        return;
    char value[64];
    std::snprintf(value, sizeof(value), "%f", static_cast<double>(modWheel));
    ReportCheckWarning(ioWarnings, inPreset.mId, std::string("Mod Wheel activated ") + value);
}

void PresetBrowserController::CheckPresetPlayerRules(std::vector<std::string>& ioWarnings, const PresetData& inPreset)
{
    if (inPreset.mId.mInstrumentId != static_cast<int32_t>(kPresetPlayerIndex))
        return;
    const std::array<const char*, 3> sends{"SLOT1_SEND1_PREPOST", "SLOT1_SEND2_PREPOST", "SLOT2_SEND1_PREPOST"};
    if (std::any_of(sends.begin(), sends.end(),
                    [&inPreset](const char* inName) { return ParameterValue(inPreset, inName) == 0.0f; }))
        ReportCheckWarning(ioWarnings, inPreset.mId, "All Patchdeck Factory presets should have PrePost to Post");
    for (int macro = 1; macro <= kNbMacros; ++macro)
    {
        const bool named = !GetPresetTextValue(inPreset, "Macro" + std::to_string(macro) + "_Name").empty();
        const bool mapped = IsMacroMapped(inPreset, macro);
        if (named && !mapped)
            ReportCheckWarning(ioWarnings, inPreset.mId,
                               "Macro " + std::to_string(macro) + " has a defined name but no assigned paramaters");
        else if (!named && mapped)
            ReportCheckWarning(ioWarnings, inPreset.mId,
                               "Macro " + std::to_string(macro) +
                                   " has an empty name but has defined assigned paramaters");
    }
}
} // namespace Brevoni::JuceBrevoniLib
