#include "EditController/BaseController.h"

#include "Params/InstrumentTable.h"
#include "Preset/ProductIdentity.h"
#include "PresetBrowser/database/DatabaseError.h"
#include "PresetBrowser/browser/PresetBrowserController.h"
#include "SoundStore/SoundStoreController.h"
#include "VST3/DescriptionFiles.h"
#include "ParamActions/PresetManager.h"
#include "ParamActions/SamplesManager.h"
#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/Resources.h"
#include "basictools/StringTools.h"
#include "basictools/XMLTools.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace Brevoni::WrapperLib
{
namespace
{
constexpr const char* kPresetPlayerOldName = "Patchdeck 3";
constexpr const char* kPresetPlayerName = "Patchdeck 4";
constexpr const char* kDatabaseFileName = "db.db3";
constexpr unsigned kMidiControllerRow = 2;

// The module name without its extension (the text from the last dot, unless a
// folder separator follows it), with the preset player's old name replaced.
std::string DescriptionBaseName(const std::string& inModuleName)
{
    std::string name = inModuleName;
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && name.find_first_of("/\\", dot) == std::string::npos)
        name.erase(dot);
    return name == kPresetPlayerOldName ? std::string(kPresetPlayerName) : name;
}

// The found folder followed by the file name; empty when the search misses.
std::string FindResourceFile(const std::string& inFileName, bool inLogMissAsWarning)
{
    std::string folder;
    return Resources::GetInstance()->FindFile(inFileName, folder, inLogMissAsWarning) ? folder + inFileName
                                                                                      : std::string();
}

void AssertFileFound(const std::string& inValueName, const std::string& inFileName, const std::string& inPath)
{
    CLog::GetInstance()->LogAssert("description", "fileStatus", CLog::FileName(__FILE__), __LINE__,
                                   {{"text", "[XML] File not found, unlock and exit."},
                                    {inValueName, inFileName},
                                    {inValueName == "filename" ? "mParamXML" : "mGUIXML", inPath}});
}

bool IsKnownInstrumentName(const std::string& inName)
{
    return JuceBrevoniLib::GetInstrumentIndexFromName(inName) != JuceBrevoniLib::kNoInstrumentIndex ||
           JuceBrevoniLib::GetInstrumentIndexFromFullName(inName) != JuceBrevoniLib::kNoInstrumentIndex;
}

std::vector<std::string> SplitNames(const std::string& inText)
{
    std::vector<std::string> names;
    std::stringstream stream(inText);
    std::string name;
    while (std::getline(stream, name, ','))
        names.push_back(name);
    return names;
}
} // namespace

// ---------------------------------------------------------------- description files

void BaseController::ResolveDescriptionFiles(const std::string& inModuleName)
{
    const std::string baseName = DescriptionBaseName(inModuleName);
    mDescriptionBaseName = baseName;
    mParamXML = FindResourceFile(baseName + ".xml", true);
    if (mParamXML.empty())
        AssertFileFound("filename", baseName + ".xml", mParamXML);

    mActionsXML = FindResourceFile(baseName + "_actions.xml", false);
    if (mActionsXML.empty())
        BREVONI_LOG_PLAIN("description", CLog::kNotice, "There's no parameter actions XML.");

    mControllersMidiXML = DescriptionFiles::FindControllersMidiFile(mParamXML);

    mGUIXML = FindResourceFile(baseName + "_gui.xml", true);
    if (mGUIXML.empty())
        AssertFileFound("filename_gui", baseName + "_gui.xml", mGUIXML);
}

// ---------------------------------------------------------------- preset database and browser

bool BaseController::InitPresetDatabase()
{
    XMLDocument document;
    std::string text;
    XMLNode* root = nullptr;
    try
    {
        root = mGUIXML.empty() ? nullptr : ParseXMLFileAndGetRootNode(mGUIXML, document, text, false);
    }
    catch (const std::exception&)
    {
        root = nullptr;
    }
    if (root == nullptr)
    {
        BREVONI_LOG_PLAIN("init", CLog::kError, "GUI XML file not found for database initialization " << mGUIXML);
        return false;
    }
    std::string databasePath = JuceBrevoniLib::GetPresetsFolder() + "/" + kDatabaseFileName;
    const unsigned product = JuceBrevoniLib::GetCurrentInstrumentIndex();
    const std::string productName(JuceBrevoniLib::GetInstrumentTableEntry(product).mBaseName);
    const bool store = product == JuceBrevoniLib::kPresetPlayerIndex;

    std::vector<std::string> names;
    if (const XMLNode* database = root->first_node("database"))
    {
        if (const XMLAttribute* instruments = database->first_attribute("instruments"))
        {
            names = SplitNames(std::string(instruments->value(), instruments->value_size()));
            for (const std::string& name : names)
                if (!IsKnownInstrumentName(name))
                    BREVONI_THROW("Error: Unknown instrument name '" + name + "' in gui xml. ");
        }
        else if (!productName.empty())
        {
            if (!IsKnownInstrumentName(productName))
                BREVONI_THROW("Error: Unknown default instrument name '" + productName + "' for browser config. ");
            names.push_back(productName);
        }
    }
    else if (!productName.empty())
        names.push_back(productName);
    else
        databasePath.clear();
    CreatePresetBrowserController(databasePath, names, store);
    return true;
}

// The browser decides at once whether the shared database needs its complete
// update, which then runs on a task of its own. A database that cannot be used
// leaves the browser on a scratch copy filled from the preset files; only a
// scratch copy that cannot be made either leaves the preset manager without a
// browser, which every user of it reports.
void BaseController::CreatePresetBrowserController(const std::string& inDatabasePath,
                                                   const std::vector<std::string>& inInstrumentNames, bool inStore)
{
    if (inDatabasePath.empty() || mPresetManager == nullptr)
    {
        BREVONI_LOG("init", CLog::kWarning, "no preset browser: no database for this product, store " << inStore);
        return;
    }
    try
    {
        if (inStore)
            mPresetManager->SetPresetBrowserController(std::make_unique<JuceBrevoniLib::SoundStoreController>(
                inDatabasePath, mPresetManager.get(), inInstrumentNames, true, true));
        else
            mPresetManager->SetPresetBrowserController(std::make_unique<JuceBrevoniLib::PresetBrowserController>(
                inDatabasePath, mPresetManager.get(), inInstrumentNames, true, true));
    }
    catch (const JuceBrevoniLib::DatabaseError& inError)
    {
        BREVONI_LOG("database", CLog::kError, "no preset browser: " << inDatabasePath << ": " << inError.what());
    }
}

// ---------------------------------------------------------------- preferences

bool BaseController::ApplyPreferencesToParameters()
{
    mPreferences.ApplyPreferences();
    return true;
}

bool BaseController::StoreParametersInPreferences(int64_t inParamId)
{
    return mPreferences.SavePreferences(inParamId);
}

bool BaseController::GetPreferenceValue(const std::string& inName, float& outValue)
{
    const std::map<std::string, float>& values = GetPreferences().GetGuiValues();
    const auto found = values.find(inName);
    if (found == values.end())
        return false;
    outValue = found->second;
    return true;
}

// Kept in memory: the preferences file is written when the controller terminates.
void BaseController::SetPreferenceValue(const std::string& inName, float inValue)
{
    GetPreferences().SetGuiValue(inName, inValue);
}

// ---------------------------------------------------------------- hardware controllers

int32_t BaseController::ResolveSlot0Name(const std::string& inName) const
{
    uint32_t index = 0;
    if (!mParamDescProxy.GetDescriptorIndexFromName(0, inName, index))
        return kNoParamId;
    return static_cast<int32_t>(index);
}

void BaseController::SetUpHardwareControllers()
{
    if (mControllersMidiXML.empty())
        return;
    const MidiNameResolver resolver = [this](const std::string& inName) { return ResolveSlot0Name(inName); };
    LoadControllerMIDIConfigs(mControllersMidiXML, resolver);
    mOutputMidi.LoadMIDIControllersFromFile(mControllersMidiXML, resolver);
    std::set<uint32_t> ids;
    for (const MidiControllerDesc& controller : mOutputMidi.GetControllers())
        for (const MidiOutputAction& action : controller.mParamActions)
            if (action.mParamId != MidiOutputAction::kNoParam)
                ids.insert(action.mParamId);
    for (uint32_t id : ids)
    {
        if (BaseParameter* param = FindParam(id))
        {
            param->AddListener(&mOutputMidi);
            mHardwareListenedIds.push_back(id);
        }
    }
    SelectMidiControllerItem();
}

void BaseController::ReleaseHardwareListeners()
{
    for (uint32_t id : mHardwareListenedIds)
        if (BaseParameter* param = FindParam(id))
            param->RemoveListener(&mOutputMidi);
    mHardwareListenedIds.clear();
}

// "MIDI Controller" shows the connected controller, or the default one.
void BaseController::SelectMidiControllerItem()
{
    std::string name = mOutputMidi.DetectConnectedController();
    if (name.empty())
        name = mOutputMidi.GetCurrentControllerName();
    int32_t id = kNoParamId;
    if (!GetHardwareParamId(kMidiControllerRow, &id, 0) || id == kNoParamId)
        return;
    const std::vector<std::string>& items = mParamDescProxy.GetDescriptorFromParamId(static_cast<uint32_t>(id)).mItemNames;
    const auto found = std::find(items.begin(), items.end(), name);
    if (found == items.end())
        return;
    const auto index = static_cast<float>(found - items.begin());
    const float value = items.size() > 1 ? index / static_cast<float>(items.size() - 1) : 0.0f;
    PostParamMessage(kMessageSetAndNotify, kSourceInternal, static_cast<uint32_t>(id), ParamValue(value));
}
} // namespace Brevoni::WrapperLib
