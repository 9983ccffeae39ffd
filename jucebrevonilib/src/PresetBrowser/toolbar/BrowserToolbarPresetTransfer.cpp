#include "PresetBrowser/toolbar/BrowserToolbarPreset.h"

#include "Preset/archives/PresetBundle.h"
#include "Preset/ProductIdentity.h"
#include "PresetBrowser/playlists/PlaylistController.h"
#include "PresetBrowser/browser/PresetBrowserController.h"
#include "dialogs/MessagePopup.h"

#include "basictools/CLog.h"

#include <set>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kPlaylistExtension = ".pdplaylist";
constexpr const char* kSysexExtension = ".syx";
constexpr int32_t kAnyMode = 2;
constexpr int32_t kAllBanks = 2;
constexpr int32_t kUserBanks = 1;
constexpr int32_t kAnyInstrument = 45;

std::string InstrumentName(int32_t inIndex)
{
    return inIndex < 0 || inIndex >= static_cast<int32_t>(kNbInstruments)
               ? std::string()
               : GetInstrumentFullName(static_cast<unsigned>(inIndex));
}

std::string OriginPath(const PresetDataId& inId)
{
    return inId.mIsFactory ? "Factory" : "User";
}

// A chooser opened on a folder that is not there (the last one used, since removed,
// or a documents folder the desktop names but never made) shows an empty list: it
// opens in the documents folder where there is one, else in the home folder. A file
// proposed for saving keeps its name.
juce::File ExistingStart(const juce::File& inStart, bool inSave)
{
    if ((inSave ? inStart.getParentDirectory() : inStart).isDirectory())
        return inStart;
    const juce::File documents = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
    const juce::File folder =
        documents.isDirectory() ? documents : juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    return inSave ? folder.getChildFile(inStart.getFileName()) : folder;
}

// Paths shown to the user and handed to the playlists always use forward slashes.
std::string NarrowPath(const juce::File& inFile)
{
    return inFile.getFullPathName().replaceCharacter('\\', '/').toStdString();
}
} // namespace

// ---------------------------------------------------------------- choosers and popups

void BrowserToolbarPreset::OpenNativeChooser(const FileRequest& inRequest,
                                             std::function<void(const juce::File&)> inDone)
{
    mNativeChooser = std::make_unique<juce::FileChooser>(juce::String::fromUTF8(inRequest.mTitle.c_str()),
                                                         inRequest.mStart,
                                                         juce::String::fromUTF8(inRequest.mWildcards.c_str()));
    const int flags = inRequest.mSave ? juce::FileBrowserComponent::saveMode
                                            | juce::FileBrowserComponent::canSelectFiles
                                            | juce::FileBrowserComponent::warnAboutOverwriting
                                      : juce::FileBrowserComponent::openMode
                                            | juce::FileBrowserComponent::canSelectFiles;
    mNativeChooser->launchAsync(flags, [done = std::move(inDone)](const juce::FileChooser& inChooser) {
        done(inChooser.getResult());
    });
}

void BrowserToolbarPreset::ChooseFile(const FileRequest& inRequest, std::function<void(const juce::File&)> inOnChosen)
{
    FileRequest request = inRequest;
    if (request.mWildcards.empty())
        request.mWildcards = "*";
    request.mStart = ExistingStart(request.mStart, request.mSave);
    juce::Component::SafePointer<BrowserToolbarPreset> self(this);
    mFileChooser(request, [self, onChosen = std::move(inOnChosen)](const juce::File& inFile) {
        if (self == nullptr)
            return;
        if (inFile == juce::File())
        {
            self->HideMessagePopup();
            return;
        }
        self->Guarded("file chooser", [&] { onChosen(inFile); });
    });
}

void BrowserToolbarPreset::ShowWaitPopup(const std::string& inTitle, const std::string& inMessage)
{
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->Reset();
    mMessagePopup->SetTitle(inTitle);
    mMessagePopup->SetMessage(inMessage);
    mMessagePopup->SetButton(0, "Please wait", [] {}, false);
    mMessagePopup->SwitchToVisible("");
}

void BrowserToolbarPreset::HideMessagePopup()
{
    if (mMessagePopup != nullptr)
        mMessagePopup->SwitchToNotVisible("");
}

// ---------------------------------------------------------------- exports

std::string BrowserToolbarPreset::GetPresetExportName() const
{
    const PresetData& current = mPresetManager.GetCurrentPreset();
    return InstrumentName(current.GetSingleInstrumentId()) + "_Preset_" + current.mId.mName + "_" + GetDateStamp();
}

std::string BrowserToolbarPreset::GetBankExportName(const std::string& inBank)
{
    return InstrumentName(static_cast<int32_t>(GetCurrentInstrumentIndex())) + "_Bank_" + inBank + "_"
           + GetDateStamp();
}

void BrowserToolbarPreset::ExportPreset()
{
    const PresetDataId& id = mPresetManager.GetCurrentPreset().mId;
    const juce::File proposed = mLastFolder.getChildFile(juce::File::createLegalFileName(
        juce::String::fromUTF8(GetPresetExportName().c_str())));
    ShowWaitPopup("Export Preset", "Exporting , please wait . . .");
    ChooseFile({"Export Preset " + OriginPath(id) + "/" + id.mPack + "/" + id.mName, proposed, mPresetWildcard, true},
               [this](const juce::File& inFile) {
                   std::vector<PresetData> presets{mPresetManager.GetCurrentPreset()};
                   mLastFolder = inFile.getParentDirectory();
                   if (mPresetManager.ExportPresets(inFile.getFullPathName().toStdString(), presets, SPlaylists{}))
                       HideMessagePopup();
                   else
                       ShowMessage("Error", "An error occured while exporting the preset(s).");
               });
}

void BrowserToolbarPreset::ExportBank(const std::string& inBank)
{
    const juce::File proposed = mLastFolder.getChildFile(
        juce::File::createLegalFileName(juce::String::fromUTF8(GetBankExportName(inBank).c_str())));
    ShowWaitPopup("Export Bank", "Exporting, please wait . . .");
    const PresetDataId& id = mPresetManager.GetCurrentPreset().mId;
    ChooseFile({"Export Bank " + OriginPath(id) + "/" + inBank, proposed, mPresetWildcard, true},
               [this, inBank](const juce::File& inFile) { ExportBankTo(inBank, inFile); });
}

// A preset whose file cannot be read is left out: exporting it as a default preset
// would hand the user a bank that silently differs from theirs.
void BrowserToolbarPreset::ExportBankTo(const std::string& inBank, const juce::File& inFile)
{
    PresetBrowserController& controller = Controller();
    int32_t instrument = mPresetManager.GetCurrentPreset().mId.mInstrumentId;
    if (instrument == static_cast<int32_t>(kPresetPlayerIndex))
        instrument = kAnyInstrument;
    const std::vector<PresetDataId> ids = controller.GetPresetList(
        kAnyMode, inBank, mPresetManager.IsSoundDesignMode() ? kAllBanks : kUserBanks, "", instrument);
    std::vector<PresetData> presets;
    bool complete = true;
    for (const PresetDataId& id : ids)
    {
        PresetData data;
        const std::string path = controller.GetPresetFilePath(id);
        if (path.empty() || !PresetData::ReadPresetFile(path, data, true, true))
        {
            BREVONI_LOG("preset", CLog::kError, "Bank export leaves out a preset without a readable file: "
                                                    << id.ToString());
            complete = false;
            continue;
        }
        presets.push_back(std::move(data));
    }
    mLastFolder = inFile.getParentDirectory();
    const bool written = mPresetManager.ExportPresets(inFile.getFullPathName().toStdString(), presets, SPlaylists{});
    if (written && complete)
        HideMessagePopup();
    else
        ShowMessage("Error", "An error occured while exporting the bank.");
}

void BrowserToolbarPreset::ExportPlaylists()
{
    ChooseFile({"Export Playlists: ", juce::File(), mPlaylistWildcard, true}, [this](const juce::File& inFile) {
        auto* playlists = dynamic_cast<PlaylistController*>(&Controller().GetPlaylistController());
        if (playlists == nullptr || !playlists->ExportPlaylists(NarrowPath(inFile)))
            ShowMessage("Error", "An error occured while exporting the playlists.");
    });
}

// ---------------------------------------------------------------- import

bool BrowserToolbarPreset::HasSysexConverter()
{
    // The converter answers for no file in particular when asked with none.
    std::vector<PresetData> none;
    return mPresetManager.CanImportSysex("", none, "");
}

std::string BrowserToolbarPreset::GetImportWildcards(const std::string& inPresetWildcard)
{
    std::string wildcards = (inPresetWildcard.empty() ? std::string("*") : inPresetWildcard) + ";*"
                            + kPlaylistExtension;
    if (HasSysexConverter())
        wildcards += std::string(";*") + kSysexExtension;
    return wildcards;
}

void BrowserToolbarPreset::Import(const std::string& inPresetWildcard)
{
    const std::string wildcards = GetImportWildcards(inPresetWildcard);
    ShowWaitPopup("Import", "Importing, please wait . . .");
    ChooseFile({"Import", mLastFolder, wildcards, false}, [this](const juce::File& inFile) { ImportFile(inFile); });
}

void BrowserToolbarPreset::ImportFile(const juce::File& inFile)
{
    mLastFolder = inFile.getParentDirectory();
    const std::string path = NarrowPath(inFile);
    const juce::String extension = inFile.getFileExtension();
    bool success = true;
    if (extension.equalsIgnoreCase(kSysexExtension))
        success = ImportSysexFile(inFile, path);
    else if (extension.equalsIgnoreCase(kPlaylistExtension))
    {
        auto* playlists = dynamic_cast<PlaylistController*>(&Controller().GetPlaylistController());
        if (playlists == nullptr || !playlists->ImportPlaylists(path))
        {
            ShowMessage("Error", "An error occured while importing " + path);
            BREVONI_LOG("playlist", CLog::kError, "An error occured while importing " << path);
            return;
        }
    }
    else
        success = ImportPresetBundle(path);
    if (!success)
        return;
    if (mMessagePopup != nullptr)
    {
        juce::Component::SafePointer<BrowserToolbarPreset> self(this);
        mMessagePopup->Reset();
        mMessagePopup->SetTitle("Import");
        mMessagePopup->SetMessage("Presets imported successfully.");
        mMessagePopup->SetButton(0, "Ok", [self] {
            if (self != nullptr)
                self->mImportSuccessful();
        }, true);
        mMessagePopup->SwitchToVisible("");
    }
    Controller().filterResultList(true, true);
}

bool BrowserToolbarPreset::ImportSysexFile(const juce::File& inFile, const std::string& inPath)
{
    std::vector<PresetData> converted;
    const std::string name = inFile.getFileNameWithoutExtension().toStdString();
    if (inFile.exists() && mPresetManager.CanImportSysex(inPath, converted, name))
        mPresetManager.ImportSysex(inPath, converted, name);
    if (!converted.empty())
        return true;
    ShowMessage("Error", "The Sysex file could not be converted.");
    return false;
}

// Playlists that do not fit leave the presets out too, and nothing arrived.
void BrowserToolbarPreset::AddBundlePlaylists(const std::string& inPath, std::vector<PresetData>& ioPresets,
                                              std::vector<SPlaylistInfo>& ioPlaylists)
{
    auto* playlists = dynamic_cast<PlaylistController*>(&Controller().GetPlaylistController());
    if (playlists == nullptr)
    {
        BREVONI_LOG("playlist", CLog::kError, "No playlists to take the playlists of bundle " << inPath);
        return;
    }
    if (!playlists->AddImportedPlaylists(ioPresets, ioPlaylists))
        BREVONI_LOG("playlist", CLog::kError, "Not all playlists of bundle " << inPath << " could be imported");
    if (ioPresets.empty())
        throw std::runtime_error("the playlists of the bundle do not fit beside the existing ones");
}

// Bundles written by other programs of the family may carry playlists: they arrive
// as playlists of copies of the bundle's presets. Every failure shows the error popup:
// the success popup only follows presets that really arrived.
bool BrowserToolbarPreset::ImportPresetBundle(const std::string& inPath)
{
    try
    {
        std::vector<PresetData> imported;
        SPlaylists playlists;
        const bool read = Brevoni::JuceBrevoniLib::Import(
            inPath, imported, &playlists, [this](PresetData& ioPreset, std::vector<FileToImport>& ioFiles) {
                mPresetManager.AddFilesToImport(ioPreset, ioFiles);
            });
        // Nothing read is no success: the user would look for presets that never came.
        if (!read || imported.empty())
            throw std::runtime_error("the bundle holds no preset that could be read");
        if (!playlists.mPlaylists.empty())
            AddBundlePlaylists(inPath, imported, playlists.mPlaylists);
        mPresetManager.AddPresetsToDataBase(imported, true);
        if (mSelectAfterImport)
        {
            std::set<std::string> packs;
            for (const PresetData& preset : imported)
                packs.insert(preset.mId.mPack);
            Controller().GetPacks().SetSelection(packs, true);
        }
    }
    catch (const std::exception& error)
    {
        ShowMessage("Error", "An error occured while importing " + inPath);
        BREVONI_LOG("preset", CLog::kError, "An error occured while importing " << inPath << " : " << error.what());
        return false;
    }
    return true;
}
} // namespace Brevoni::JuceBrevoniLib
