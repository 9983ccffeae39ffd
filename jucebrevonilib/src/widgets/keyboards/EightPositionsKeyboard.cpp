#include "widgets/keyboards/EightPositionsKeyboard.h"

#include "look/BrevoniImageManager.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "widgets/keyboards/EightPositionsKeyboardKey.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/Resources.h"
#include "basictools/StringTools.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kSizeMarker = "__SIZE__";
constexpr const char* kBadName
    = "EightPositionsKeyboard bitmap name not well formed : key_up_MIDI_bounds_POSXSTART_POSXEND ";
constexpr int kFirstScannedRow = 10;

std::vector<std::string> SplitAt(const std::string& inText, char inSeparator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t end = inText.find(inSeparator, start);
        parts.push_back(inText.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

// Listings are sorted by name so that the scan, and where it stops, do not depend on
// the file system's order.
std::vector<std::filesystem::directory_entry> SortedEntries(const std::filesystem::path& inFolder)
{
    const std::filesystem::directory_iterator first(inFolder);
    std::vector<std::filesystem::directory_entry> entries(first, std::filesystem::directory_iterator());
    std::sort(entries.begin(), entries.end(),
              [](const auto& inA, const auto& inB) { return inA.path().filename() < inB.path().filename(); });
    return entries;
}

// The leading integer of a picture name's part; a part without one makes the name
// badly formed.
bool LeadingInt(const std::string& inPart, int& outValue)
{
    try
    {
        outValue = std::stoi(inPart);
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

std::string RequiredText(const XMLNode& inElement, const char* inKey)
{
    const XMLAttribute* attribute = inElement.first_attribute(inKey);
    if (attribute == nullptr)
        throw CException(std::string("Attribute (") + inKey + ") required not defined",
                         "jucebrevonilib/src/widgets/EightPositionsKeyboard", __LINE__);
    return {attribute->value(), attribute->value_size()};
}

bool IsWhiteNote(unsigned inNote)
{
    return !IKeyboard::IsBlackNote(static_cast<int>(inNote & 0xFFu));
}
} // namespace

DeclarativeUI::SmartComponent* EightPositionsKeyboard::Create(DeclarativeUI::ComponentCreation& ioCreation)
{
    XMLNode& element = ioCreation.mElement;
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const std::string folder = ExpandConstants(RequiredText(element, "img-path"), context.mStringConstants);
    const int midiFirst = EvaluateTruncated(RequiredText(element, "midi-first"), context);
    const int nbKeys = EvaluateTruncated(RequiredText(element, "nb-keys"), context);
    const auto xScale = static_cast<float>(GetDoubleAttribute("scale-keys-pos-x", &element, nullptr, 1.0, context, 1.0e6));
    const bool transparency = GetIntAttribute("transparency", &element, nullptr, 0, context, std::numeric_limits<std::int32_t>::max()) > 0;
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(element, ioCreation.mTitle, context);
    auto keyboard = std::make_unique<EightPositionsKeyboard>(ioCreation.mTitle, folder, parameters.mId, midiFirst,
                                                             nbKeys, &ioCreation.mBuilder, xScale, transparency);
    if (element.first_attribute("black-key-height") != nullptr)
        keyboard->SetBlackKeyHeight(GetIntAttribute("black-key-height", &element, nullptr, 0, context, std::numeric_limits<std::int32_t>::max()));
    return keyboard.release();
}

void EightPositionsKeyboard::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("eight-positions-keyboard", Create);
}

EightPositionsKeyboard::EightPositionsKeyboard(const std::string& inName, const std::string& inFolder,
                                               std::uint32_t inFirstParamId, int inMidiFirst, int inNbKeys,
                                               DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                               float inKeysXScale, bool inTransparency)
    : SmartComponent(inName), ISmartComponentListener(inName + "_Listener"), mGenerator(inGenerator),
      mFolder(inFolder), mFirstParamId(inFirstParamId), mMidiFirst(inMidiFirst), mNbKeys(inNbKeys),
      mTransparency(inTransparency), mKeysXScale(inKeysXScale),
      mTransformed(std::make_unique<SmartComponent>(inName + "_Transformed"))
{
    FillMapKeysInfos(inFolder);
    if (static_cast<int>(mKeys.size()) != mNbKeys)
        BREVONI_THROW("Nb keys in xml (" + std::to_string(mNbKeys) + ") is different of nb resources files ("
                      + std::to_string(mKeys.size()) + ")");
    if (!mKeys.empty() && static_cast<int>(mKeys.begin()->first) != mMidiFirst)
        BREVONI_THROW("Midi Note found in xml (" + std::to_string(mMidiFirst) + ") is not in the file ("
                      + std::to_string(mKeys.begin()->first) + ")");
}

EightPositionsKeyboard::~EightPositionsKeyboard()
{
    for (auto& [note, record] : mKeys)
        for (EightPositionsKeyboardKey* key : {record.mLower, record.mUpper})
            if (key != nullptr)
                key->RemoveListener(this);
}

std::string EightPositionsKeyboard::Marked(const std::string& inPath) const
{
    const std::string& size = BrevoniImageManager::GetInstance()->GetSizeFolder();
    return size.empty() ? inPath : ExpandConstants(inPath, {{size, kSizeMarker}});
}

void EightPositionsKeyboard::FillMapKeysInfos(const std::string& inFolder)
{
    std::string found;
    std::filesystem::path folder;
    if (Resources::GetInstance()->FindFile(inFolder + "/info.txt", found, true))
        folder = std::filesystem::path(found + inFolder + "/info.txt").parent_path();
    for (const std::filesystem::directory_entry& entry : SortedEntries(folder))
    {
        if (!entry.is_directory())
            continue;
        const std::string name = entry.path().filename().string();
        const std::vector<std::string> parts = SplitAt(name, '_');
        if (parts.front() != "key")
        {
            BREVONI_LOG("gui", CLog::kError,
                        "Brevoni::JuceBrevoniLib::EightPositionsKeyboard::FillMapKeysInfos Folder found in "
                        "EightPositionsKeyboard path is not a key : "
                            << name);
            return;
        }
        const int note = std::stoi(parts.at(1));
        // Every key folder counts; only the keyboard's own notes have their pictures read.
        KeyRecord& record = mKeys[static_cast<unsigned>(note)];
        if (note >= mMidiFirst && note < mMidiFirst + mNbKeys)
            ReadKeyFolder(entry.path().string(), Marked(inFolder + "/" + name), record);
    }
}

void EightPositionsKeyboard::ReadKeyFolder(const std::string& inFolder, const std::string& inRelative,
                                           KeyRecord& ioRecord)
{
    for (const std::filesystem::directory_entry& file : SortedEntries(inFolder))
    {
        if (file.is_directory())
            continue;
        const std::vector<std::string> parts = SplitAt(file.path().stem().string(), '_');
        int position = 0;
        int x = 0;
        bool lower = false;
        bool formed = false;
        if (parts.size() >= 5 && parts[1] == "pos" && parts[3] == "x")
        {
            lower = parts[0] == "lower";
            formed = LeadingInt(parts[2], position) && LeadingInt(parts[4], x);
        }
        else if (parts.size() >= 4 && parts[0] == "pos" && parts[2] == "x")
            formed = LeadingInt(parts[1], position) && LeadingInt(parts[3], x);
        // The record holds positions 1 to 8 only.
        if (!formed || position < 1 || position > kPositions)
        {
            mKeys.clear();
            BREVONI_THROW(kBadName + file.path().string());
        }
        const auto index = static_cast<std::size_t>(position - 1);
        const std::string path = inRelative + "/" + file.path().filename().string();
        (lower ? ioRecord.mLowerPaths : ioRecord.mUpperPaths)[index] = path;
        ioRecord.mX[index] = x;
    }
}

void EightPositionsKeyboard::SetBlackKeyHeight(int inHeight)
{
    mBlackKeyHeight = inHeight;
    mBlackKeyRatioKnown = true;
}

void EightPositionsKeyboard::UpdateAfterChildrenLoading()
{
    if (mBlackKeyRatioKnown && getHeight() > 0)
        mBlackKeyRatio = static_cast<float>(mBlackKeyHeight) / static_cast<float>(getHeight());
}

// Keys ---------------------------------------------------------------------------------

void EightPositionsKeyboard::CreateKeys()
{
    std::vector<std::string> described;
    for (const ChildEntry& entry : GetChildren())
        described.push_back(entry.mName);
    for (const std::string& name : described)
        delete RemoveChild(name);

    BrevoniImageManager& images = *BrevoniImageManager::GetInstance();
    const std::string name = getName().toStdString();
    std::uint32_t rank = 0;
    mNaturalWidth = 0;
    for (auto& [note, record] : mKeys)
    {
        const std::uint32_t id = mFirstParamId + rank++;
        const bool white = IsWhiteNote(note);
        if (white && !record.mLowerPaths[0].empty())
            record.mLower = new EightPositionsKeyboardKey(name + "_" + std::to_string(note) + "_Lower", mGenerator, id,
                                                          static_cast<int>(note));
        record.mUpper = new EightPositionsKeyboardKey(name + "_" + std::to_string(note) + "_Upper", mGenerator, id,
                                                      static_cast<int>(note));
        for (std::size_t position = 0; position < kPositions && !record.mUpperPaths[position].empty(); ++position)
        {
            record.mUpper->AddPositionPath(record.mUpperPaths[position]);
            images.ReadImageSize(record.mUpper->GetKeyPositionImagePath(static_cast<int>(position)),
                                 record.mWidth[position], record.mUpperHeight[position]);
            mNaturalWidth = std::max(mNaturalWidth, record.mX[position] + record.mWidth[position]);
            if (record.mLower != nullptr && !record.mLowerPaths[position].empty())
            {
                record.mLower->AddPositionPath(record.mLowerPaths[position]);
                std::int32_t width = 0;
                images.ReadImageSize(record.mLower->GetKeyPositionImagePath(static_cast<int>(position)), width,
                                     record.mLowerHeight[position]);
            }
        }
    }
}

void EightPositionsKeyboard::InitAsynchronouslyAtTheEnd()
{
    CreateKeys();
    addAndMakeVisible(*mTransformed);
    const std::size_t count = mKeys.size();
    std::size_t rank = 0;
    for (auto& [note, record] : mKeys)
    {
        const int z = mTransparency && rank < count / 2 ? -1 : 0;
        ++rank;
        for (EightPositionsKeyboardKey* key : {record.mLower, record.mUpper})
        {
            if (key == nullptr)
                continue;
            key->AddListener(this);
            key->SetPositionMode(DeclarativeUI::kPositionFixed);
            mTransformed->addAndMakeVisible(*key, z);
        }
        PlaceKey(note);
        for (EightPositionsKeyboardKey* key : {record.mLower, record.mUpper})
            if (key != nullptr)
                mTransformed->AddChild(key);
    }
    mTransformed->setBounds(0, 0, mNaturalWidth, getHeight());
    Refresh();
    StackKeys();
}

void EightPositionsKeyboard::BringToFront(int inNote, bool inUpper)
{
    if (KeyRecord* record = Find(inNote))
        if (EightPositionsKeyboardKey* key = inUpper ? record->mUpper : record->mLower)
            key->toFront(false);
}

// Neighbouring pictures overlap: the keys are stacked from both ends toward the middle.
void EightPositionsKeyboard::StackKeys()
{
    const int n = static_cast<int>(mKeys.size());
    const int f = mMidiFirst;
    const auto white = [](int inNote) { return IsWhiteNote(static_cast<unsigned>(inNote)); };
    for (int i = 0; i < n / 2; ++i)
    {
        BringToFront(f + i + 1, true);
        BringToFront(f + n - i - 2, true);
        BringToFront(f + i, false);
        BringToFront(f + n - i - 1, false);
        if (white(f + i) && white(f + i + 1))
            BringToFront(f + i + 1, true);
        if (white(f + n - i - 1) && white(f + n - i - 2))
            BringToFront(f + n - i - 2, true);
    }
    if (white(f + n / 2))
        BringToFront(f + n / 2, false);
}

EightPositionsKeyboard::KeyRecord* EightPositionsKeyboard::Find(int inNote)
{
    if (inNote < 0)
        return nullptr;
    const auto found = mKeys.find(static_cast<unsigned>(inNote));
    return found != mKeys.end() ? &found->second : nullptr;
}

void EightPositionsKeyboard::PlaceKey(unsigned inNote)
{
    KeyRecord* record = Find(static_cast<int>(inNote));
    if (record == nullptr || record->mUpper == nullptr)
        return;
    record->mUpper->UpdatePositionImage();
    if (record->mLower != nullptr)
        record->mLower->UpdatePositionImage();
    const auto j = static_cast<std::size_t>(std::clamp(record->mUpper->GetPositionIndex(), 0, kPositions - 1));
    record->mUpper->setBounds(record->mX[j], 0, record->mWidth[j], record->mUpperHeight[j]);
    if (record->mLower != nullptr)
        record->mLower->setBounds(record->mX[j], 0, record->mWidth[j], record->mLowerHeight[j]);
}

void EightPositionsKeyboard::Refresh()
{
    for (auto& [note, record] : mKeys)
    {
        PlaceKey(note);
        for (EightPositionsKeyboardKey* key : {record.mLower, record.mUpper})
            if (key != nullptr)
                key->ReloadPicture();
    }
    // A keyboard without keys has nothing to scale.
    mScale = mNaturalWidth > 0 ? static_cast<float>(getWidth()) / static_cast<float>(mNaturalWidth) : 1.0f;
    mTransformed->setTransform(juce::AffineTransform::scale(mScale * mKeysXScale));
    mTransformed->repaint();
    repaint();
}

void EightPositionsKeyboard::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    Refresh();
}

void EightPositionsKeyboard::UpdateChildrenAfterResolution()
{
    SmartComponent::UpdateChildrenAfterResolution();
    Refresh();
}

// Playing -------------------------------------------------------------------------------

void EightPositionsKeyboard::OnButtonStateChanged(SmartComponent* inComponent)
{
    auto* key = dynamic_cast<EightPositionsKeyboardKey*>(inComponent);
    if (key == nullptr)
        return;
    const int note = key->GetNote();
    const bool down = key->GetToggleState();
    key->UpdatePositionImage();
    PlaceKey(static_cast<unsigned>(note));
    int neighbour = note + 1;
    const bool black = IKeyboard::IsBlackNote(note);
    if (!black && !IsWhiteNote(static_cast<unsigned>(note + 1)))
        neighbour = note + 2;
    if (!black && Find(note + 1) == nullptr)
        return;
    KeyRecord* record = Find(neighbour);
    if (record == nullptr)
        return;
    for (EightPositionsKeyboardKey* next : {record->mUpper, record->mLower})
        if (next != nullptr)
        {
            if (black)
                next->SetLeftBlackPressed(down);
            else
                next->SetLeftWhitePressed(down);
        }
    PlaceKey(static_cast<unsigned>(neighbour));
}

void EightPositionsKeyboard::MeasureBlackKeyRatio(const EightPositionsKeyboardKey& inKey)
{
    const juce::Image& picture = inKey.GetPicture();
    mBlackKeyRatioKnown = true;
    mBlackKeyRatio = 1.0f;
    if (!picture.isValid() || picture.getHeight() <= 0)
        return;
    bool seenInk = false;
    for (int row = kFirstScannedRow; row < picture.getHeight(); ++row)
    {
        bool clear = true;
        for (int column = 0; column < picture.getWidth() && clear; ++column)
            clear = picture.getPixelAt(column, row).getAlpha() == 0;
        if (clear && seenInk)
        {
            mBlackKeyRatio = static_cast<float>(row) / static_cast<float>(picture.getHeight());
            return;
        }
        seenInk = seenInk || !clear;
    }
}

std::int32_t EightPositionsKeyboard::ComputeVelocity(bool inBlackKey, bool inPlain, std::int32_t inY,
                                                     std::int32_t inHeight)
{
    float ratio = Ratio(inY, inHeight);
    if (inBlackKey && !inPlain && mBlackKeyRatio > 0.0f)
        ratio /= mBlackKeyRatio;
    return VelocityFromRatio(ratio);
}

void EightPositionsKeyboard::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    auto* key = dynamic_cast<EightPositionsKeyboardKey*>(inComponent);
    if (key == nullptr)
        return;
    const bool black = IKeyboard::IsBlackNote(key->GetNote());
    if (black && !mBlackKeyRatioKnown)
        MeasureBlackKeyRatio(*key);
    const juce::MouseEvent event = inEvent.getEventRelativeTo(key);
    NoteOnMouse(key->GetNote(), ComputeVelocity(black, false, static_cast<int>(event.position.y), key->getHeight()));
    mLastSwitchX = key->getX() + static_cast<int>(event.position.x);
    mLastSwitchY = key->getY() + static_cast<int>(event.position.y);
}

void EightPositionsKeyboard::OnComponentMouseUp(SmartComponent* inComponent, const juce::MouseEvent& /*inEvent*/)
{
    if (dynamic_cast<EightPositionsKeyboardKey*>(inComponent) != nullptr)
        NoteOffMouse();
}

void EightPositionsKeyboard::OnComponentMouseDrag(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    auto* pressed = dynamic_cast<EightPositionsKeyboardKey*>(inComponent);
    if (pressed == nullptr)
        return;
    const juce::MouseEvent event = inEvent.getEventRelativeTo(pressed);
    const int x = pressed->getX() + static_cast<int>(event.position.x);
    const int y = pressed->getY() + static_cast<int>(event.position.y);
    const float scale = mScale * mKeysXScale;
    const juce::Point<int> point(static_cast<int>(static_cast<float>(x) * scale),
                                 static_cast<int>(static_cast<float>(y) * scale));
    auto* hovered = dynamic_cast<EightPositionsKeyboardKey*>(getComponentAt(point));
    if (hovered == nullptr)
        return;
    const int target = hovered->GetNote();
    const int current = mCurrentKey;
    const int inKeyY = y - hovered->getY();
    bool change = (target > current && x > mLastSwitchX) || (target < current && x < mLastSwitchX);
    if (!change)
    {
        const bool fromBlack = IKeyboard::IsBlackNote(current);
        const bool toBlack = IKeyboard::IsBlackNote(target);
        change = (fromBlack && !toBlack && y > mLastSwitchY) || (!fromBlack && toBlack && y < mLastSwitchY);
    }
    if (!change || current < 0)
        return;
    mLastSwitchX = x;
    mLastSwitchY = y;
    BREVONI_LOG("gui_event", CLog::kNotice, "Drag kbd - release note " << current);
    NoteOffMouse();
    const bool black = IKeyboard::IsBlackNote(target);
    const std::int32_t velocity = ComputeVelocity(black, false, inKeyY, hovered->getHeight());
    BREVONI_LOG("gui_event", CLog::kNotice,
                "Drag event from " << pressed->GetNote() << " to " << target << "(velo:" << velocity << ")");
    NoteOnMouse(target, velocity);
}

void EightPositionsKeyboard::NoteOnMouse(int inNote, int inVelocity)
{
    KeyRecord* record = Find(inNote);
    if (record == nullptr || record->mUpper == nullptr)
    {
        BREVONI_LOG("midi", CLog::kError,
                    "Brevoni::JuceBrevoniLib::EightPositionsKeyboard::NoteOnMouse Midi Note sent not enabled on "
                    "EightPositionsKeyboard\n[LOG] ## inKeyNum = "
                        << inNote << "\n[LOG] ## mCurrentKey = " << mCurrentKey);
        return;
    }
    mCurrentKey = inNote;
    record->mUpper->ApplyVelocity(inVelocity);
}

void EightPositionsKeyboard::NoteOffMouse()
{
    KeyRecord* record = Find(mCurrentKey);
    if (record == nullptr || record->mUpper == nullptr)
    {
        BREVONI_LOG("midi", CLog::kError,
                    "Brevoni::JuceBrevoniLib::EightPositionsKeyboard::NoteOffMouse Midi Note sent not enabled on "
                    "EightPositionsKeyboard\n[LOG] ## mCurrentKey = "
                        << mCurrentKey);
        return;
    }
    record->mUpper->ApplyVelocity(0);
    mCurrentKey = -1;
}
} // namespace Brevoni::JuceBrevoniLib
