#include "widgets/keyboards/Keyboard.h"

#include "look/BrevoniImageManager.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "look/ResourceFiles.h"
#include "widgets/keyboards/KeyboardKey.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/StringTools.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>
#include <tuple>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kSizeMarker = "__SIZE__";

std::vector<std::string> SplitName(const std::string& inStem)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t end = inStem.find('_', start);
        parts.push_back(inStem.substr(start, end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

// The folder as the element names it: constants first, then the size folder.
std::string ImagePath(const XMLNode& inElement, const std::string& inTitle, const UIBuildContext& inContext)
{
    const std::string path = GetStringAttribute("img-path", &inElement, nullptr, inContext.mStringConstants, inTitle);
    return ExpandConstants(path, {{kSizeMarker, BrevoniImageManager::GetInstance()->GetSizeFolder()}});
}

KeyboardAttributes ReadAttributes(const XMLNode& inElement, const std::string& inTitle, UIBuildContext& ioContext)
{
    const XMLNode* style = GetPredefinedStyleNode(GetAttributeNode("predefined-style", &inElement, nullptr),
                                                  ioContext.mPredefinedStyles, ioContext.mStringConstants);
    KeyboardAttributes attributes;
    attributes.mMidiFirst = GetBoundedIntAttribute("midi-first", &inElement, ioContext, inTitle, INT_MAX);
    attributes.mNbKeys = GetBoundedIntAttribute("nb-keys", &inElement, ioContext, inTitle, INT_MAX);
    attributes.mScaleKeysPosX
        = static_cast<float>(GetDoubleAttribute("scale-keys-pos-x", &inElement, style, 1.0, ioContext, 1e9));
    attributes.mTransparency = GetIntAttribute("transparency", &inElement, style, 0, ioContext, INT_MAX) >= 1;
    attributes.mAdjustSpacing = GetIntAttribute("adjust-spacing", &inElement, style, 0, ioContext, INT_MAX) >= 1;
    attributes.mMinimalSpacing = GetIntAttribute("minimal-spacing", &inElement, style, 0, ioContext, INT_MAX);
    return attributes;
}

// Semitones down to the white key before each white pitch class; 0 for black keys.
constexpr std::int32_t kPreviousWhite[12] = {1, 0, 2, 0, 2, 1, 0, 2, 0, 2, 0, 2};
} // namespace

DeclarativeUI::SmartComponent* Keyboard::Create(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle, context);
    const std::string imagePath = ImagePath(ioCreation.mElement, ioCreation.mTitle, context);
    const KeyboardAttributes attributes = ReadAttributes(ioCreation.mElement, ioCreation.mTitle, context);
    auto keyboard = std::make_unique<Keyboard>(ioCreation.mTitle, &ioCreation.mBuilder, parameters.mId, attributes);
    // The keys are the keyboard's own children: whatever the element holds is not built.
    ioCreation.mBuildChildren = false;

    std::string folder;
    const bool found = FindResourceFolder(imagePath + "/info.txt", folder, true);
    keyboard->ScanKeyImages(found ? folder + imagePath : std::string(), imagePath);
    const auto keyCount = static_cast<std::int32_t>(keyboard->GetKeys().size());
    if (keyCount != attributes.mNbKeys)
        BREVONI_THROW("Nb keys in xml (" + std::to_string(attributes.mNbKeys) + ") is different of nb resources files ("
                      + std::to_string(keyCount) + ")");
    return keyboard.release();
}

void Keyboard::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("keyboard", Create);
}

Keyboard::Keyboard(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                   std::uint32_t inFirstParamId, const KeyboardAttributes& inAttributes)
    : SmartComponent(inName)
    , ISmartComponentListener(inName + "_Listener")
    , mGenerator(inGenerator)
    , mFirstParamId(inFirstParamId)
    , mAttributes(inAttributes)
{
}

Keyboard::~Keyboard()
{
    for (auto& [note, info] : mKeys)
        if (info.mKey != nullptr)
            info.mKey->RemoveListener(this);
}

// ---- Pictures ----

void Keyboard::ScanKeyImages(const std::string& inFolder, const std::string& inImagePath)
{
    mKeys.clear();
    const std::int64_t first = mAttributes.mMidiFirst;
    const std::int64_t end = first + mAttributes.mNbKeys;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(inFolder))
    {
        if (entry.is_directory())
            continue;
        const std::string name = entry.path().filename().string();
        const std::size_t dot = name.rfind('.');
        const std::vector<std::string> parts = SplitName(dot == std::string::npos ? name : name.substr(0, dot));
        if (parts[0] == "info")
            continue;
        if (parts.size() < 5 || parts[0] != "key" || parts[3] != "bounds" || (parts[1] != "up" && parts[1] != "down"))
        {
            mKeys.clear();
            BREVONI_THROW("Keyboard bitmap name not well formed : key_up_MIDI_bounds_POSXSTART_POSXEND "
                          + entry.path().string());
        }
        const std::int32_t note = std::stoi(parts[2]);
        if (note < first || note >= end)
            continue;
        const auto x = static_cast<std::int32_t>(static_cast<float>(std::stoi(parts[4])) * mAttributes.mScaleKeysPosX);
        KeyInfo& info = mKeys[static_cast<std::uint32_t>(note)];
        const std::string image = inImagePath + "/" + name;
        if (parts[1] == "up")
        {
            info.mUpImage = image;
            info.mUpX = x;
        }
        else
        {
            info.mDownImage = image;
            info.mDownX = x;
        }
    }
}

void Keyboard::LoadKeysImages()
{
    // The keys become children only once placed: until then a failure takes them back.
    std::vector<std::unique_ptr<KeyboardKey>> keys;
    for (auto& [note, info] : mKeys)
    {
        const auto number = static_cast<std::int32_t>(note);
        const auto paramId = mFirstParamId + static_cast<std::uint32_t>(number - mAttributes.mMidiFirst);
        keys.push_back(std::make_unique<KeyboardKey>(getName().toStdString() + "_" + std::to_string(number),
                                                     mGenerator, paramId, number));
        KeyboardKey& key = *keys.back();
        for (const auto& [imageKey, path, required] :
             {std::tuple{"img-on", info.mDownImage, true}, std::tuple{"img-hover-on", info.mDownImage, false},
              std::tuple{"img-off", info.mUpImage, true}, std::tuple{"img-hover-off", info.mUpImage, false}})
            if (!key.AddImage(imageKey, path, true) && required)
                throw CException("Can't find image " + path + " for keyboard " + getName().toStdString(),
                                 "Brevoni::JuceBrevoniLib::Keyboard::LoadKeysImages", __LINE__);
    }
    auto key = keys.begin();
    for (auto& [note, info] : mKeys)
        info.mKey = (key++)->release();
}

// ---- Building and layout ----

void Keyboard::InitAsynchronouslyAtTheEnd()
{
    RemoveKeys();
    LoadKeysImages();
    if (mKeys.empty())
        return;
    const KeyInfo& lowest = mKeys.begin()->second;
    mXOffset = std::min(lowest.mDownX, lowest.mUpX);
    PlaceKeys();
    LayoutKeys();
}

void Keyboard::RemoveKeys()
{
    for (auto& [note, info] : mKeys)
    {
        if (info.mKey == nullptr)
            continue;
        info.mKey->RemoveListener(this);
        delete RemoveChild(info.mKey->getName().toStdString());
        info.mKey = nullptr;
    }
    mCurrentKey = -1;
}

void Keyboard::PlaceKeys()
{
    const std::size_t half = mKeys.size() / 2;
    std::size_t index = 0;
    for (auto& [note, info] : mKeys)
    {
        info.mDownX -= mXOffset;
        info.mUpX -= mXOffset;
        KeyboardKey& key = *info.mKey;
        // Showing the parameter's state before listening: the bounds of a state come
        // from the layout below.
        key.UpdateAfterChildrenLoading();
        key.AddListener(this);
        const bool inFront = mAttributes.mTransparency && index < half;
        addAndMakeVisible(key, inFront ? -1 : 0);
        std::int32_t width = 0;
        std::int32_t height = 0;
        key.LoadImageSize("img-off", width, height);
        key.setBounds(info.mUpX, 0, width, height);
        AddChild(&key);
        ++index;
    }
}

void Keyboard::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    LayoutKeys();
}

// Every picture is scaled to the keyboard's height, its x kept from the placement.
void Keyboard::LayoutKeys()
{
    const float height = static_cast<float>(getHeight());
    for (auto& [note, info] : mKeys)
    {
        KeyboardKey* key = info.mKey;
        if (key == nullptr || key->getWidth() <= 0)
            continue;
        info.mPressedX = info.mReleasedX = key->getX();
        const auto scaled = [&](const char* inImage, std::int32_t& outWidth, std::int32_t& outHeight) {
            std::int32_t width = 0;
            std::int32_t pictureHeight = 0;
            key->LoadImageSize(inImage, width, pictureHeight);
            const float scale = pictureHeight > 0 ? height / static_cast<float>(pictureHeight) : 0.0f;
            outWidth = static_cast<std::int32_t>(static_cast<float>(width) * scale);
            outHeight = static_cast<std::int32_t>(static_cast<float>(pictureHeight) * scale);
        };
        scaled("img-on", info.mPressedWidth, info.mPressedHeight);
        scaled("img-off", info.mReleasedWidth, info.mReleasedHeight);
        ApplyKeyState(info, key->GetToggleState());
    }
    if (mAttributes.mAdjustSpacing)
        AdjustSpacing();
}

// The white keys close up to one even gap: the smallest found, or the minimal spacing
// when that is larger.
void Keyboard::AdjustSpacing()
{
    const auto previousOf = [this](std::uint32_t inNote) -> KeyInfo* {
        const std::int32_t distance = kPreviousWhite[inNote % 12];
        if (distance == 0 || inNote < static_cast<std::uint32_t>(distance))
            return nullptr;
        const auto found = mKeys.find(inNote - static_cast<std::uint32_t>(distance));
        return found != mKeys.end() && found->second.mKey != nullptr ? &found->second : nullptr;
    };
    const auto gapOf = [](const KeyInfo& inKey, const KeyInfo& inPrevious) {
        return inKey.mPressedX - inPrevious.mPressedWidth - inPrevious.mPressedX;
    };
    std::int32_t smallest = 1000;
    for (auto& [note, info] : mKeys)
        if (const KeyInfo* previous = previousOf(note))
            smallest = std::min(smallest, gapOf(info, *previous));
    const std::int32_t target = std::max(smallest, mAttributes.mMinimalSpacing);
    for (auto& [note, info] : mKeys)
    {
        KeyInfo* previous = previousOf(note);
        if (previous == nullptr)
            continue;
        const std::int32_t excess = gapOf(info, *previous) - target;
        if (excess == 0)
            continue;
        previous->mPressedWidth += excess;
        previous->mReleasedWidth += excess;
        ApplyKeyState(*previous, previous->mKey->GetToggleState());
    }
}

void Keyboard::ApplyKeyState(KeyInfo& ioInfo, bool inPressed)
{
    if (inPressed)
        ioInfo.mKey->setBounds(ioInfo.mPressedX, 0, ioInfo.mPressedWidth, ioInfo.mPressedHeight);
    else
        ioInfo.mKey->setBounds(ioInfo.mReleasedX, 0, ioInfo.mReleasedWidth, ioInfo.mReleasedHeight);
}

Keyboard::KeyInfo* Keyboard::FindKey(const DeclarativeUI::SmartComponent* inComponent)
{
    const auto* key = dynamic_cast<const KeyboardKey*>(inComponent);
    if (key == nullptr)
        return nullptr;
    const auto found = mKeys.find(static_cast<std::uint32_t>(key->GetNote()));
    return found != mKeys.end() && found->second.mKey == key ? &found->second : nullptr;
}

// ---- Notes ----

std::int32_t Keyboard::ComputeVelocity(bool inBlackKey, bool inPlain, std::int32_t inY, std::int32_t inHeight)
{
    const float ratio = Ratio(inY, inHeight);
    return VelocityFromRatio(inBlackKey && !inPlain ? ratio * 2.0f : ratio);
}

void Keyboard::NoteOnMouse(std::int32_t inKeyNum, std::int32_t inVelocity)
{
    const auto found = inKeyNum < 0 ? mKeys.end() : mKeys.find(static_cast<std::uint32_t>(inKeyNum));
    if (found == mKeys.end() || found->second.mKey == nullptr)
    {
        BREVONI_LOG("midi", CLog::kError,
                    "Midi Note sent not enabled on Keyboard" << BREVONI_NAMED_VALUE(inKeyNum)
                                                             << BREVONI_NAMED_VALUE(mCurrentKey));
        return;
    }
    mCurrentKey = inKeyNum;
    found->second.mKey->SetVelocity(inVelocity);
}

void Keyboard::NoteOffMouse()
{
    const auto found = mCurrentKey < 0 ? mKeys.end() : mKeys.find(static_cast<std::uint32_t>(mCurrentKey));
    if (found == mKeys.end() || found->second.mKey == nullptr)
    {
        BREVONI_LOG("midi", CLog::kError, "Midi Note sent not enabled on Keyboard" << BREVONI_NAMED_VALUE(mCurrentKey));
        return;
    }
    found->second.mKey->SetVelocity(0);
    mCurrentKey = -1;
}

// ---- The keys' mouse and state ----

void Keyboard::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    const KeyInfo* info = FindKey(inComponent);
    if (info == nullptr)
        return;
    const std::int32_t note = info->mKey->GetNote();
    NoteOnMouse(note, ComputeVelocity(IsBlackNote(note), false, inEvent.y, info->mKey->getHeight()));
}

void Keyboard::OnComponentMouseUp(DeclarativeUI::SmartComponent* /*inComponent*/, const juce::MouseEvent& /*inEvent*/)
{
    NoteOffMouse();
}

void Keyboard::OnComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    const KeyInfo* pressed = FindKey(inComponent);
    if (pressed == nullptr)
        return;
    const juce::Point<int> point(inEvent.x + inComponent->getX(), inComponent->getY() + inEvent.y);
    const KeyInfo* entered = FindKey(dynamic_cast<DeclarativeUI::SmartComponent*>(getComponentAt(point)));
    if (entered == nullptr || entered->mKey->GetNote() == mCurrentKey)
        return;
    BREVONI_LOG("gui_event", CLog::kNotice, "Drag kbd - release note " << mCurrentKey);
    NoteOffMouse();
    const std::int32_t note = entered->mKey->GetNote();
    const std::int32_t velocity = VelocityFromRatio(Ratio(inEvent.y, entered->mKey->getHeight()));
    BREVONI_LOG("gui_event", CLog::kNotice,
                "Drag event from " << pressed->mKey->GetNote() << " to " << note << "(velo:" << velocity << ")");
    NoteOnMouse(note, velocity);
}

void Keyboard::OnButtonStateChanged(DeclarativeUI::SmartComponent* inComponent)
{
    if (KeyInfo* info = FindKey(inComponent))
        ApplyKeyState(*info, info->mKey->GetToggleState());
}
} // namespace Brevoni::JuceBrevoniLib
