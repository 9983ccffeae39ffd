#include "PresetBrowser/toolbar/BrowserToolbarPreset.h"

#include "Preset/archives/PresetFileHeader.h"
#include "Preset/PresetVocabulary.h"
#include "Preset/ProductIdentity.h"
#include "Preset/archives/SafeFileWrite.h"
#include "PresetBrowser/browser/PresetBrowserController.h"

#include "basictools/CLog.h"
#include "basictools/platform/KnownFolders.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <sstream>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
namespace fs = std::filesystem;

constexpr int32_t kAnyMode = 2;
constexpr int32_t kAllBanks = 2;
constexpr int32_t kAnyInstrument = 45;
constexpr int kLastReadableClassVersion = 7;
constexpr const char* kNoBankTitle = "ERROR";
constexpr const char* kValidationSuffix = "_TEST_RESULT_INVALID.txt";
constexpr const char* kConversionSuffix = "_CONVERSION_INVALID.txt";
constexpr const char* kFailuresHeader = "\n## FAILURES #####################################\n\n";
constexpr const char* kWarningsHeader = "\n## WARNINGS #####################################\n\n";

std::string Lower(std::string inText)
{
    std::transform(inText.begin(), inText.end(), inText.begin(),
                   [](unsigned char inChar) { return static_cast<char>(std::tolower(inChar)); });
    return inText;
}

std::string Slug(int32_t inInstrument)
{
    if (inInstrument < 0 || inInstrument >= static_cast<int32_t>(kNbInstruments))
        return {};
    return std::string(GetInstrumentTableEntry(static_cast<unsigned>(inInstrument)).mWebSlug);
}

int32_t Category(int32_t inInstrument)
{
    return inInstrument < 0 || inInstrument >= static_cast<int32_t>(kNbInstruments) ? 0
                                                                                      : GetInstrumentFamily(inInstrument);
}

// The bank name becomes a file name on the Desktop: one that could climb out of it,
// or no Desktop at all, gives no file.
bool DesktopFile(const std::string& inBank, const std::string& inSuffix, fs::path& outPath)
{
    std::string desktop;
    if (!IsPlainPathPart(inBank) || !Platform::GetKnownFolder(Platform::KnownFolder::Desktop, desktop))
    {
        BREVONI_LOG("preset", CLog::kError, "No Desktop file for bank " << inBank << inSuffix);
        return false;
    }
    outPath = fs::path(desktop) / (inBank + inSuffix);
    return true;
}

void WriteDesktopFile(const std::string& inBank, const std::string& inSuffix, const std::string& inText)
{
    fs::path path;
    if (!DesktopFile(inBank, inSuffix, path))
        return;
    try
    {
        WriteFileSafely(path.string(), inText);
    }
    catch (const std::exception& error)
    {
        BREVONI_LOG("preset", CLog::kError, "Cannot write " << path.string() << ": " << error.what());
    }
}

std::string ReportText(const std::vector<std::string>& inFailures, const std::vector<std::string>* inWarnings)
{
    std::string text = kFailuresHeader;
    for (const std::string& line : inFailures)
        text += line + "\n";
    if (inWarnings == nullptr)
        return text;
    text += kWarningsHeader;
    for (const std::string& line : *inWarnings)
        text += line + "\n";
    return text;
}

std::string BankInfoText(const std::string& inBank, const std::vector<PresetDataId>& inPresets)
{
    std::map<std::string, int> types;
    std::map<int32_t, int> instruments;
    for (const PresetDataId& id : inPresets)
    {
        ++types[id.mType];
        ++instruments[id.mInstrumentId];
    }
    std::ostringstream out;
    out << "---\n";
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"product_id", "TBD"}, {"slug", "TBD"}, {"is_inapp", "true"}, {"name", inBank},
             {"baseline", "TBD"}, {"intro_phrase", "TBD"}, {"sound_designer", inPresets.front().mSoundDesigner},
             {"preset_count", std::to_string(inPresets.size())}, {"price", "500"}, {"title_color", "0xFFFF0000"},
             {"bg_color", "0xFF0000FF"}, {"description", "TBD"}})
        out << "  " << key << ": " << value << "\n";
    out << "\n  previewable: \n";
    for (int slot = 0; slot < 5; ++slot)
        out << "    - \n";
    out << "\n  all_presets: \n";
    for (const PresetDataId& id : inPresets)
        out << "    - " << id.mName << "\n";
    out << "\n  sounds_distribution: \n";
    for (const auto& [type, count] : types)
        out << "    - type: " << Lower(type) << "\n      nb: " << count << "\n";
    out << "\n  plugins_distribution: \n";
    for (const auto& [instrument, count] : instruments)
        out << "    - slug: " << Slug(instrument) << "\n      nb: " << count << "\n";
    out << "\n  demo_songs: \n    - title:\n      file:\n";
    return out.str();
}
} // namespace

std::vector<PresetDataId> BrowserToolbarPreset::GetBankPresets(const std::string& inBank)
{
    return Controller().GetPresetList(kAnyMode, inBank, kAllBanks, "", kAnyInstrument);
}

void BrowserToolbarPreset::ExportBankInfo()
{
    const std::string bank = GetSelectedBank();
    if (bank.empty())
    {
        ShowMessage(kNoBankTitle, "NO BANK SELECTED");
        return;
    }
    const std::vector<PresetDataId> presets = GetBankPresets(bank);
    if (presets.empty())
    {
        ShowMessage(kNoBankTitle, "NO PRESETS IN BANK " + bank);
        return;
    }
    WriteDesktopFile(bank, "_info.yml", BankInfoText(bank, presets));
}

void BrowserToolbarPreset::ValidateBank()
{
    PresetBrowserController& controller = Controller();
    std::string bank = GetSelectedBank();
    std::vector<PresetDataId> presets;
    if (bank.empty())
    {
        bank = "Factory";
        for (const PresetResultRow& row : controller.GetModel().GetResultRows())
            presets.push_back(row.mId);
    }
    else
        presets = GetBankPresets(bank);
    if (presets.empty())
    {
        ShowMessage(kNoBankTitle, "NO PRESETS IN BANK " + bank);
        return;
    }
    std::vector<std::string> failures;
    std::vector<std::string> warnings;
    for (const PresetDataId& id : presets)
    {
        const std::string path = controller.GetPresetFilePath(id);
        PresetData data;
        const bool read = PresetData::ReadPresetFile(path, data, true, false);
        if (!read)
            failures.push_back("Invalid Preset Data for file "
                               + GetInstrumentFullName(static_cast<unsigned>(std::max(id.mInstrumentId, 0))) + "/"
                               + id.GetPresetPath(""));
        if (CheckPresetFileHeader(failures, path) > kLastReadableClassVersion)
            failures.push_back("Invalid PresetDataVersion for file " + path
                               + ". It will not be readable by the earlier release of the SY6 bundle generation "
                                 "and of Patchdeck 3: convert the bank with \"Export To SY6 Format\" and validate "
                                 "it again.");
        // An unreadable preset has nothing the rules could judge.
        if (!read)
            continue;
        const int32_t category = Category(data.mId.mInstrumentId);
        bool modified = false;
        PresetBrowserController::CheckPresetInfo(failures, warnings, data, modified, GetPresetTypesOfFamily(category),
                                                 GetCharacteristicsOfFamily(category), {bank});
        PresetBrowserController::CheckModWheelRule(warnings, data);
        PresetBrowserController::CheckPresetPlayerRules(warnings, data);
    }
    const bool valid = failures.empty() && warnings.empty();
    ShowMessage("Pack " + bank + " " + (valid ? "OK" : "INVALID"),
                valid ? std::string("WELL DONE !") : "See Result File //Desktop/" + bank + kValidationSuffix);
    if (!valid)
        WriteDesktopFile(bank, kValidationSuffix, ReportText(failures, &warnings));
}

void BrowserToolbarPreset::ConvertBankToInApp()
{
    const std::string bank = GetSelectedBank();
    if (bank.empty())
    {
        ShowMessage(kNoBankTitle, "NO BANK SELECTED");
        return;
    }
    const std::vector<PresetDataId> presets = GetBankPresets(bank);
    if (presets.empty())
    {
        ShowMessage(kNoBankTitle, "NO PRESETS IN BANK " + bank);
        return;
    }
    std::vector<std::string> failures;
    const bool converted = mPresetManager.ExportInApp(bank, presets, failures);
    ShowMessage("Pack " + bank + " Conversion " + (converted ? "OK" : "INVALID"),
                converted ? std::string("WELL DONE !") : "See Result File //Desktop/" + bank + kConversionSuffix);
    if (!converted)
        WriteDesktopFile(bank, kConversionSuffix, ReportText(failures, nullptr));
}
} // namespace Brevoni::JuceBrevoniLib
