#include "widgets/keysone/BrowsableVelocityEditor.h"

#include "look/AColour.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "dialogs/OkCancelDialog.h"
#include "widgets/buttons/Button.h"
#include "widgets/keysone/DeprecatedVelocityCurveEditor.h"
#include "widgets/keysone/VelocityCurvePopupItem.h"
#include "widgets/keysone/VelocityCurvePresetMenu.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/DamagedFile.h"
#include "basictools/Resources.h"
#include "basictools/XMLTools.h"
#include "basictools/description/UIBuilderUtils.h"
#include "basictools/CallGuard.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
namespace fs = std::filesystem;

constexpr const char* kPointElement = "velocity-curve-point";
// No file name produces it: nothing counts as loaded before the first load.
const std::string kNothingLoaded(1, char(0xFF));

// Leading blanks skipped and trailing text ignored, whatever the process locale says.
float ReadNumber(const char* inText)
{
    while (*inText != '\0' && std::isspace(static_cast<unsigned char>(*inText)))
        ++inText;
    if (*inText == '+')
        ++inText;
    float value = 0.0f;
    const auto [end, error] = std::from_chars(inText, inText + std::strlen(inText), value);
    if (error == std::errc::result_out_of_range)
        throw std::out_of_range("stof argument out of range");
    if (error != std::errc() || !std::isfinite(value))
        throw std::invalid_argument("invalid stof argument");
    return value;
}

std::string WriteNumber(float inValue)
{
    std::array<char, 64> buffer{};
    const auto [end, error]
        = std::to_chars(buffer.data(), buffer.data() + buffer.size(), inValue, std::chars_format::fixed, 6);
    return error == std::errc() ? std::string(buffer.data(), end) : std::string("0.000000");
}

std::vector<std::string> ListPresets(const fs::path& inFolder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(inFolder, error), end; !error && entry != end; entry.increment(error))
        if (entry->is_regular_file(error) && entry->path().extension() == BrowsableVelocityEditor::kExtension)
            names.push_back(entry->path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// ---- Creation ----

DeclarativeUI::SmartComponent* BrowsableVelocityEditor::Create(DeclarativeUI::ComponentCreation& ioCreation)
{
    const UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const XMLNode& element = ioCreation.mElement;
    const XMLNode* style = GetPredefinedStyleNode(element.first_attribute("predefined-style"),
                                                  context.mPredefinedStyles, context.mStringConstants);
    const auto colour = [&](const char* inName) {
        const XMLAttribute* attribute = GetAttributeNode(inName, &element, style);
        return attribute != nullptr ? GetColourFromAttribute(attribute, context) : juce::Colour();
    };
    return new BrowsableVelocityEditor(ioCreation.mTitle, colour("browser-text-color"), colour("browser-hover-color"));
}

void BrowsableVelocityEditor::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("browsablevelocityeditor", Create);
}

BrowsableVelocityEditor::BrowsableVelocityEditor(const std::string& inName, juce::Colour inTextColour,
                                                 juce::Colour inHoverColour)
    : SmartComponent(inName), ISmartComponentListener(inName), mLoadedName(kNothingLoaded), mTextColour(inTextColour),
      mHoverColour(inHoverColour)
{
}

BrowsableVelocityEditor::~BrowsableVelocityEditor()
{
    if (mListButton != nullptr)
        mListButton->RemoveListener(this);
}

void BrowsableVelocityEditor::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    const std::string name = getName().toStdString();
    mEditor = dynamic_cast<DeprecatedVelocityCurveEditor*>(GetChild(name + " Editor", false));
    mListButton = dynamic_cast<Button*>(GetChild(name + " List Button", false));
    if (mEditor == nullptr || mListButton == nullptr)
        BREVONI_THROW("browsablevelocityeditor " + name + ": needs the children \"" + name + " Editor\" and \"" + name
                      + " List Button\"");
    mListButton->AddListener(this);
    RefreshPresetList();
    mLoadedName = kNothingLoaded;
    mItemHeightFactor = getHeight() > 0 ? float(kReferenceItemHeight) / float(getHeight()) : 1.0f;
}

void BrowsableVelocityEditor::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent,
                                                      const juce::MouseEvent& /*inEvent*/)
{
    if (inComponent == mListButton && mListButton != nullptr)
        OpenPopup();
}

// ---- Preset files ----

// The presets ship inside the resources folder, whatever case the system gives its name.
fs::path BrowsableVelocityEditor::GetPresetRoot()
{
    return fs::path(Resources::GetInstance()->GetResourcesFolder()) / "vel_profiles";
}

fs::path BrowsableVelocityEditor::GetUserFolder()
{
    return fs::path(Resources::GetInstance()->GetProductFolder()) / "vel_profiles" / "User";
}

bool BrowsableVelocityEditor::IsValidPresetName(const std::string& inName)
{
    if (inName.empty() || inName.find("..") != std::string::npos)
        return false;
    return std::none_of(inName.begin(), inName.end(), [](char inCharacter) {
        const auto code = static_cast<unsigned char>(inCharacter);
        return inCharacter == '/' || inCharacter == '\\' || code < 0x20 || code == 0x7F;
    });
}

void BrowsableVelocityEditor::RefreshPresetList()
{
    mPresetNames.clear();
    mIsUser.clear();
    // The user's curves live in the data folder, apart from the shipped ones: they are
    // listed whether or not the resources hold any.
    for (const std::string& name : ListPresets(GetPresetRoot() / "Factory"))
    {
        mPresetNames.push_back(name);
        mIsUser.push_back(false);
    }
    for (const std::string& name : ListPresets(GetUserFolder()))
    {
        mPresetNames.push_back(name);
        mIsUser.push_back(true);
    }
}

// Empty when a point lacks a coordinate: such a file is left alone without a word.
std::vector<std::pair<float, float>> BrowsableVelocityEditor::ReadPoints(const fs::path& inFile)
{
    XMLDocument document;
    std::string text;
    XMLNode* root = nullptr;
    if (ReadAndParseXMLFile(inFile.string(), document, text, false))
        root = document.first_node("rootnode");
    if (root == nullptr)
    {
        BREVONI_LOG("midi", CLog::kError, " Error on opening XML file : filename_plug_prefmidi = " << inFile.string());
        return {};
    }
    std::vector<std::pair<float, float>> points;
    for (XMLNode* point = root->first_node(kPointElement); point != nullptr; point = point->next_sibling(kPointElement))
    {
        const XMLAttribute* x = point->first_attribute("x");
        const XMLAttribute* y = point->first_attribute("y");
        if (x == nullptr || y == nullptr)
            return {};
        points.emplace_back(std::clamp(ReadNumber(x->value()), 0.0f, 1.0f), std::clamp(ReadNumber(y->value()), 0.0f, 1.0f));
    }
    if (points.size() > mEditor->GetMaxNbPoints())
        BREVONI_THROW("Velocity curve editor - Trying to load too many points");
    // The curve always keeps its two ends.
    if (points.size() < 2)
        BREVONI_THROW("Velocity curve editor - A curve needs at least two points");
    return points;
}

bool BrowsableVelocityEditor::LoadProfile(const std::string& inName, bool inIsUser, int inIndex)
{
    const fs::path file = (inIsUser ? GetUserFolder() : GetPresetRoot() / "Factory") / (inName + kExtension);
    std::error_code error;
    if (mEditor == nullptr || !fs::is_regular_file(file, error))
        return false;
    std::vector<std::pair<float, float>> points;
    try
    {
        points = ReadPoints(file);
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("description", CLog::kError,
                    "[XML] Error on parse midi config file " << file.string() << " : " << inError.what());
        // The user's own curve is copied aside before a save under its name can
        // replace it; a shipped one is the bundle's.
        if (inIsUser)
            DamagedFile::KeepCopy(file.string(), "the curve cannot be read");
        mLoadedName.clear();
        mLoadedIndex = -1;
        return false;
    }
    if (points.empty())
        return false;
    mEditor->ReplacePoints(points);
    // The curve is the instrument's: the engine and the saved state follow the preset.
    mEditor->CommitCurve();
    mEditor->SetModified(false);
    mLoadedName = inName;
    mLoadedIndex = inIndex;
    return true;
}

bool BrowsableVelocityEditor::SaveVelocityCurveFile(BrevoniDialog& inDialog)
{
    // The dialog keeps what was typed only once it closes; Ok is handled before.
    for (std::size_t index = 0; index < inDialog.GetTextEditorCount(); ++index)
        if (inDialog.GetTextEditor(index).getName() == kNameField)
            return SaveCurve(inDialog.GetTextEditor(index).getText().toStdString());
    return SaveCurve(inDialog.GetAttributeValue(kNameField));
}

bool BrowsableVelocityEditor::SaveCurve(const std::string& inName)
{
    // The name becomes a file name: it must stay a plain file of the user folder.
    if (mEditor == nullptr || !IsValidPresetName(inName))
        return false;
    const fs::path folder = GetUserFolder();
    const fs::path file = folder / (inName + kExtension);
    try
    {
        std::error_code error;
        fs::create_directories(folder, error);
        XMLDocument document;
        XMLNode* root = CreateXMLDocumentRoot(&document);
        if (root == nullptr)
        {
            BREVONI_LOG("midi", CLog::kError, " Error on opening XML document.");
            return false;
        }
        for (const auto& [x, level] : mEditor->GetPoints())
        {
            XMLNode* point = AddXMLNode(document, kPointElement, root);
            AddXMLAttribute(document, point, "x", WriteNumber(x));
            AddXMLAttribute(document, point, "y", WriteNumber(level));
        }
        if (SaveXMLDocument(file.string(), &document))
            return true;
        BREVONI_LOG("midi", CLog::kError, " Failed to save midi config pref on file " << file.string());
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("description", CLog::kError,
                    "[XML] Error on write midi config file " << file.string() << " : " << inError.what());
    }
    return false;
}

// Exactly the file listed, never one found elsewhere on the search paths.
bool BrowsableVelocityEditor::DeleteUserPreset(std::size_t inIndex)
{
    if (inIndex >= mPresetNames.size() || !mIsUser[inIndex])
        return false;
    std::error_code error;
    return fs::remove(GetUserFolder() / (mPresetNames[inIndex] + kExtension), error);
}

// ---- Popup ----

std::unique_ptr<VelocityCurvePresetMenu> BrowsableVelocityEditor::BuildMenu()
{
    VelocityCurvePresetMenu::Look look;
    look.mFont = mListButton->GetScaledFont();
    look.mTextColour = mListButton->GetTextColour();
    look.mHighlightTextColour = mTextColour;
    look.mHoverColour = mHoverColour;
    look.mItemWidth = std::max(getWidth(), 1);
    look.mItemHeight = std::max(int(float(getHeight()) * mItemHeightFactor), 1);
    auto menu = std::make_unique<VelocityCurvePresetMenu>(look);
    const bool unchanged = !mEditor->IsModified();
    for (std::size_t index = 0; index < mPresetNames.size(); ++index)
        menu->AddPresetItem(int(index) + 1, mPresetNames[index], mIsUser[index],
                            unchanged && int(index) == mLoadedIndex);
    menu->Rebuild();
    return menu;
}

void BrowsableVelocityEditor::OpenPopup()
{
    RefreshPresetList();
    mMenu = BuildMenu();
    ShowMenu();
}

void BrowsableVelocityEditor::ShowMenu()
{
    juce::Component::SafePointer<BrowsableVelocityEditor> self(this);
    auto chosen = CallGuard::Wrap(getName().toStdString(), "Menu choice", [self](int inId) {
        if (self != nullptr)
            self->HandleMenuResult(inId);
    });
    if (mMenuShower)
        mMenuShower(*mMenu, chosen);
    else
        mMenu->showMenuAsync(juce::PopupMenu::Options().withTargetComponent(mListButton), chosen);
}

// A delete mark pressed on a user preset deletes it and shows the rest again; a
// request that meets no user preset is dropped.
void BrowsableVelocityEditor::HandleMenuResult(int inId)
{
    if (mMenu == nullptr)
        return;
    const int items = int(mMenu->GetItemCount());
    if (mMenu->IsDeleteRequested())
    {
        mMenu->ClearDeleteRequest();
        if (inId >= 1 && inId <= items && mMenu->GetItem(std::size_t(inId - 1)).IsUser())
        {
            if (DeleteUserPreset(std::size_t(inId - 1)))
                mMenu->RemovePresetItem(std::size_t(inId - 1));
            RefreshPresetList();
            mMenu->Rebuild();
            ShowMenu();
            return;
        }
    }
    RefreshPresetList();
    if (inId >= 1 && inId <= items && std::size_t(inId) <= mPresetNames.size())
        LoadProfile(mPresetNames[std::size_t(inId - 1)], mIsUser[std::size_t(inId - 1)], inId - 1);
    else if (inId == items + 1)
        OpenSaveDialog();
}

void BrowsableVelocityEditor::OpenSaveDialog()
{
    mDialog = std::make_unique<OkCancelDialog>(
        kTitle, "Please choose a new name \nfor this velocity curve",
        [this](BrevoniDialog& inDialog) { return SaveVelocityCurveFile(inDialog); }, "", "", nullptr, "");
    mDialog->SetWindowTitle(kTitle);
    mDialog->setSize(300, 130);
    mDialog->SetDescription("Please choose a new name \nfor this velocity curve", 50);
    mDialog->AddTextField(kNameField, "", mLoadedName == kNothingLoaded ? std::string() : mLoadedName, nullptr);
    if (mDialogShower)
    {
        mDialogShower(*mDialog);
        return;
    }
    juce::Component::SafePointer<BrowsableVelocityEditor> self(this);
    mDialog->ShowModal([self](int) {
        // Not from inside the dialog's own callback.
        juce::MessageManager::callAsync([self] {
            if (self != nullptr)
                self->mDialog.reset();
        });
    });
}
} // namespace Brevoni::JuceBrevoniLib
