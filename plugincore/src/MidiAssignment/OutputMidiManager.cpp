#include "OutputMidiManager.h"

#include "JuceMidiOutputDevices.h"
#include "MidiOutputActionHandlers.h"
#include "SystemOutputMidiClock.h"

#include "Params/ParamInterface.h"
#include "Params/ParamValue.h"
#include "basictools/CException.h"
#include "basictools/CLog.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Brevoni::WrapperLib
{
namespace
{
constexpr const char* kLogChannel = "midi";

constexpr const char* kControllerElement = "controller";
constexpr const char* kDefaultControllerElement = "defaultcontroller";
constexpr const char* kActionElement = "action";
constexpr const char* kActionGroupElement = "actions";
constexpr const char* kFlagsElement = "flags";
constexpr const char* kItemElement = "item";
constexpr const char* kInitName = "init";
constexpr const char* kParamName = "param";
constexpr const char* kItemIdName = "itemid";
constexpr const char* kAllItemsOffName = "all_items_off";

// A change that came from the controller is not echoed for this long: the controller
// shows it already, and an echo would fight the user's hand on the knob.
constexpr int64_t kEchoGuardNanoseconds = 50'000'000;
constexpr std::chrono::milliseconds kPauseAfterAction{1};

std::string Text(const XMLAttribute* inAttribute)
{
    return std::string(inAttribute->value(), inAttribute->value_size());
}

const XMLAttribute* FindAttribute(const XMLNode* inNode, const char* inName)
{
    return inNode->first_attribute(inName);
}

std::string ElementName(const XMLNode* inNode)
{
    return std::string(inNode->name(), inNode->name_size());
}

std::string RequiredAttribute(const XMLNode* inNode, const char* inName)
{
    const XMLAttribute* attribute = FindAttribute(inNode, inName);
    ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, inName, std::string());
    return Text(attribute);
}

// Every value of an attribute that may be repeated, in document order.
std::vector<std::string> AllValues(const XMLNode* inNode, const char* inName)
{
    std::vector<std::string> values;
    for (const XMLAttribute* attribute = inNode->first_attribute(inName); attribute != nullptr;
         attribute = attribute->next_attribute(inName))
        values.push_back(Text(attribute));
    return values;
}

[[noreturn]] void Fail(const MidiControllerDesc& inDesc, const std::string& inMessage)
{
    BREVONI_THROW(inDesc.mName + inMessage);
}

bool IsItemKind(MidiOutputActionKind inKind)
{
    return inKind == MidiOutputActionKind::kSetValue || inKind == MidiOutputActionKind::kSetLed
           || inKind == MidiOutputActionKind::kSetLedColor;
}

bool IsTextKind(MidiOutputActionKind inKind)
{
    return inKind == MidiOutputActionKind::kLcd || inKind == MidiOutputActionKind::kSendCurrentValues;
}

// Decimal, "0x" hexadecimal or leading-0 octal, as the standard conversion reads them.
bool ToInteger(const std::string& inText, int inBase, int32_t& outValue)
{
    try
    {
        outValue = std::stoi(inText, nullptr, inBase);
        return true;
    }
    catch (const std::logic_error&)
    {
        return false;
    }
}

bool ToUnsigned(const std::string& inText, unsigned long& outValue)
{
    try
    {
        outValue = std::stoul(inText, nullptr, 10);
        return true;
    }
    catch (const std::logic_error&)
    {
        return false;
    }
}
} // namespace

OutputMidiManager::OutputMidiManager(ParamObjectLookup inParamLookup, std::unique_ptr<IMidiOutputDevices> inDevices,
                                     std::unique_ptr<IOutputMidiClock> inClock)
    : mParamLookup(std::move(inParamLookup)), mDevices(std::move(inDevices)), mClock(std::move(inClock))
{
    mDefaultDesc.mOpenOutput = false;
    if (mDevices == nullptr)
        mDevices = std::make_unique<JuceMidiOutputDevices>();
    if (mClock == nullptr)
        mClock = std::make_unique<SystemOutputMidiClock>();
}

OutputMidiManager::~OutputMidiManager() = default;

void OutputMidiManager::Reset()
{
    mControllers.clear();
    mOutput.reset();
    mCurrentControllerName.clear();
}

bool OutputMidiManager::LoadMIDIControllersFromFile(const std::string& inPath, const MidiNameResolver& inResolver)
{
    try
    {
        XMLDocument document;
        std::string text;
        const XMLNode* root = ParseXMLFileAndGetRootNode(inPath, document, text, false);
        return LoadMIDIControllers(root, inPath, inResolver);
    }
    catch (const std::exception& error)
    {
        // Whatever failed, nothing of a half-read file stays behind.
        BREVONI_LOG(kLogChannel, CLog::kError, "Error when parsing xml file: " << error.what());
        LoadMIDIControllers(nullptr, inPath, inResolver);
        throw;
    }
}

bool OutputMidiManager::LoadMIDIControllers(const XMLNode* inRoot, const std::string& inPath,
                                            const MidiNameResolver& inResolver)
{
    Reset();
    if (inRoot == nullptr)
    {
        BREVONI_LOG(kLogChannel, CLog::kError, " Error on opening XML file : " << inPath);
        return false;
    }
    if (inRoot->first_node(kControllerElement) == nullptr)
    {
        BREVONI_LOG(kLogChannel, CLog::kInfo, inPath << ": no output midi config.");
        return false;
    }
    const XMLNode* defaultNode = inRoot->first_node(kDefaultControllerElement);
    CheckRequiredNode(defaultNode, __FILE__, __LINE__, kDefaultControllerElement, std::string());
    const std::string defaultName = RequiredAttribute(defaultNode, "name");

    for (const XMLNode* node = inRoot->first_node(kControllerElement); node != nullptr;
         node = node->next_sibling(kControllerElement))
    {
        const std::string name = RequiredAttribute(node, "name");
        ThrowIfAttributeMissing(FindAttribute(node, "midiname"), __FILE__, __LINE__, "midiname", std::string());
        std::vector<std::string> outputNames = AllValues(node, "midiname");
        std::vector<std::string> inputNames = AllValues(node, "inputname");
        if (inputNames.empty())
            inputNames = outputNames;
        if (inputNames.size() != outputNames.size())
            BREVONI_THROW(inPath + ": " + name
                          + " : there must be as much midi input names as output names.(or don't give any input "
                            "name to use the same as output).");
        const XMLAttribute* openOutput = FindAttribute(node, "openoutput");

        MidiControllerDesc& desc = mControllers.emplace_back();
        desc.mName = name;
        desc.mMidiOutputNames = std::move(outputNames);
        desc.mMidiInputNames = std::move(inputNames);
        desc.mOpenOutput = openOutput == nullptr || GetBoolAttribute(openOutput, ElementName(node));
        ParseControllerActions(desc, node, inResolver);
    }

    const bool described = std::any_of(mControllers.begin(), mControllers.end(),
                                       [&](const MidiControllerDesc& inDesc) { return inDesc.mName == defaultName; });
    if (!described)
    {
        MidiControllerDesc& desc = mControllers.emplace_back();
        desc.mName = defaultName;
        desc.mOpenOutput = false;
    }
    SelectController(FindController(defaultName), -1);
    return true;
}

std::vector<std::string> OutputMidiManager::ParseControllerNames(const std::string& inPath)
{
    XMLDocument document;
    std::string text;
    const XMLNode* root = ParseXMLFileAndGetRootNode(inPath, document, text, false);
    if (root == nullptr)
    {
        BREVONI_LOG(kLogChannel, CLog::kError, " Error on opening XML file : " << inPath);
        return {};
    }
    if (root->first_node(kControllerElement) == nullptr)
    {
        BREVONI_LOG(kLogChannel, CLog::kInfo, inPath << ": no MIDI controller.");
        return {};
    }
    const XMLNode* defaultNode = root->first_node(kDefaultControllerElement);
    CheckRequiredNode(defaultNode, __FILE__, __LINE__, kDefaultControllerElement, std::string());
    std::vector<std::string> names{RequiredAttribute(defaultNode, "name")};
    for (const XMLNode* node = root->first_node(kControllerElement); node != nullptr;
         node = node->next_sibling(kControllerElement))
        names.push_back(RequiredAttribute(node, "name"));
    return names;
}

void OutputMidiManager::ParseControllerActions(MidiControllerDesc& ioDesc, const XMLNode* inNode,
                                               const MidiNameResolver& inResolver)
{
    for (const XMLNode* node = inNode->first_node(kActionElement); node != nullptr;
         node = node->next_sibling(kActionElement))
        ParseSingleAction(ioDesc, node, inResolver);
    for (const XMLNode* node = inNode->first_node(kActionGroupElement); node != nullptr;
         node = node->next_sibling(kActionGroupElement))
        ParseActionGroup(ioDesc, node, inResolver);
    for (const XMLNode* node = inNode->first_node(kFlagsElement); node != nullptr;
         node = node->next_sibling(kFlagsElement))
    {
        const XMLAttribute* displayValues = FindAttribute(node, "display_values");
        if (displayValues == nullptr)
            continue;
        if (GetBoolAttribute(displayValues, ElementName(node)))
            ioDesc.mFlags |= MidiControllerDesc::kDisplayValuesFlag;
        else
            ioDesc.mFlags &= ~MidiControllerDesc::kDisplayValuesFlag;
    }
}

void OutputMidiManager::ParseSingleAction(MidiControllerDesc& ioDesc, const XMLNode* inNode,
                                          const MidiNameResolver& inResolver)
{
    MidiOutputAction action;
    std::string typeText;
    action.mKind = ParseActionKind(ioDesc, inNode, typeText);
    action.mVersion = action.mKind == MidiOutputActionKind::kSendCurrentValues
                          ? 1
                          : ParseActionVersion(ioDesc, inNode, action.mKind, typeText);

    if (FindAttribute(inNode, kInitName) != nullptr)
    {
        if (action.mKind == MidiOutputActionKind::kLcd)
            Fail(ioDesc, ": lcd action can't be done at init.");
        ParseActionAttributes(ioDesc, inNode, typeText, std::string(), action);
        ioDesc.mInitActions.push_back(std::move(action));
    }
    else if (FindAttribute(inNode, kParamName) != nullptr)
    {
        std::string paramName;
        action.mParamId = ParseActionParam(ioDesc, inNode, inResolver, paramName);
        ParseActionAttributes(ioDesc, inNode, typeText, paramName, action);
        ioDesc.mParamActions.push_back(std::move(action));
    }
    else
    {
        BREVONI_THROW("  " + ioDesc.mName
                      + ": single action node requires \"init\" or \"param\" attribute.\n  Did you mean \"actions\" "
                        "instead of \"action\" ?\n");
    }
}

void OutputMidiManager::ParseActionGroup(MidiControllerDesc& ioDesc, const XMLNode* inNode,
                                         const MidiNameResolver& inResolver)
{
    std::string typeText;
    const MidiOutputActionKind kind = ParseActionKind(ioDesc, inNode, typeText);
    const uint32_t version = ParseActionVersion(ioDesc, inNode, kind, typeText);
    if (FindAttribute(inNode, kInitName) != nullptr || FindAttribute(inNode, kParamName) != nullptr)
        BREVONI_THROW("  " + ioDesc.mName
                      + ": actions node can't have \"init\" or \"param\" attribute (must be child nodes).\n  Did you "
                        "mean \"action\" instead of \"actions\" ?\n");

    for (const XMLNode* node = inNode->first_node(kParamName); node != nullptr; node = node->next_sibling(kParamName))
    {
        MidiOutputAction action;
        action.mKind = kind;
        action.mVersion = version;
        std::string paramName;
        action.mParamId = ParseActionParam(ioDesc, node, inResolver, paramName);
        ParseActionAttributes(ioDesc, node, typeText, paramName, action);
        ioDesc.mParamActions.push_back(std::move(action));
    }
    for (const XMLNode* node = inNode->first_node(kInitName); node != nullptr; node = node->next_sibling(kInitName))
    {
        if (kind == MidiOutputActionKind::kLcd)
            Fail(ioDesc, ": lcd or display_value action can't be done at init.");
        MidiOutputAction action;
        action.mKind = kind;
        action.mVersion = version;
        ParseActionAttributes(ioDesc, node, typeText, std::string(), action);
        ioDesc.mInitActions.push_back(std::move(action));
    }
}

MidiOutputActionKind OutputMidiManager::ParseActionKind(const MidiControllerDesc& inDesc, const XMLNode* inNode,
                                                        std::string& outTypeText) const
{
    outTypeText = RequiredAttribute(inNode, "type");
    const std::optional<MidiOutputActionKind> kind = MidiOutputAction::KindFromName(outTypeText);
    if (!kind)
        Fail(inDesc, ": Unknown midi message type '" + outTypeText + "'");
    return *kind;
}

uint32_t OutputMidiManager::ParseActionVersion(const MidiControllerDesc& inDesc, const XMLNode* inNode,
                                               MidiOutputActionKind inKind, const std::string& inTypeText) const
{
    const std::string text = RequiredAttribute(inNode, "version");
    unsigned long version = 0;
    if (!ToUnsigned(text, version))
        Fail(inDesc, ": Bad version for action node: '" + text + "'");
    if (version < 1 || version > MidiOutputActionHandlers::kMaxVersion)
        Fail(inDesc, ": Bad version for action node: '" + text + "'. Max version is "
                         + std::to_string(MidiOutputActionHandlers::kMaxVersion));
    const auto checked = static_cast<uint32_t>(version);
    if (MidiOutputActionHandlers::Find(inKind, checked) == nullptr)
        Fail(inDesc, ": Action '" + inTypeText + "' not supported by protocol version " + std::to_string(checked));
    return checked;
}

uint32_t OutputMidiManager::ParseActionParam(const MidiControllerDesc& inDesc, const XMLNode* inNode,
                                             const MidiNameResolver& inResolver, std::string& outParamName) const
{
    outParamName = RequiredAttribute(inNode, kParamName);
    const int32_t id = inResolver ? inResolver(outParamName) : -1;
    if (id == -1)
        Fail(inDesc, ": bad parameter name: " + outParamName);
    return static_cast<uint32_t>(id);
}

void OutputMidiManager::ParseActionAttributes(const MidiControllerDesc& inDesc, const XMLNode* inNode,
                                              const std::string& inTypeText, const std::string& inParamName,
                                              MidiOutputAction& ioAction) const
{
    const bool isParamAction = ioAction.mParamId != MidiOutputAction::kNoParam;
    const std::string label = isParamAction ? ": action on param " + inParamName : std::string(": action on init ");

    if (const XMLAttribute* onValue = FindAttribute(inNode, "onvalue"))
    {
        if (IsTextKind(ioAction.mKind))
            Fail(inDesc, ": " + inTypeText + ": can't have 'onvalue' attribute.");
        int32_t value = 0;
        if (!ToInteger(Text(onValue), 0, value))
            Fail(inDesc, ": Bad onvalue: " + Text(onValue));
        if (value < 0 || value > 127)
            Fail(inDesc, ": onvalue must be between 0 and 127.");
        ioAction.mOnValue = value;
    }

    const XMLAttribute* transmitFromCC = FindAttribute(inNode, "transmitfromcc");
    const XMLAttribute* onlyFromCC = FindAttribute(inNode, "onlyfromcc");
    if (transmitFromCC != nullptr && onlyFromCC != nullptr)
        Fail(inDesc, ": can't have both transmitfromcc and onlyfromcc.");
    if (transmitFromCC != nullptr)
        ioAction.mTransmitMode = GetBoolAttribute(transmitFromCC, ElementName(inNode)) ? TransmitMode::kTransmitFromCC
                                                                                       : TransmitMode::kNormal;
    if (onlyFromCC != nullptr)
        ioAction.mTransmitMode =
            GetBoolAttribute(onlyFromCC, ElementName(inNode)) ? TransmitMode::kOnlyFromCC : TransmitMode::kNormal;

    const bool hasItems = FindAttribute(inNode, kItemIdName) != nullptr || inNode->first_node(kItemElement) != nullptr;
    if (IsItemKind(ioAction.mKind))
        ParseActionItems(inDesc, inNode, label, ioAction);
    else if (IsTextKind(ioAction.mKind) && hasItems)
        Fail(inDesc, ": " + inTypeText + " action can't have an itemid attribute or a list of items.'");
}

void OutputMidiManager::ParseActionItems(const MidiControllerDesc& inDesc, const XMLNode* inNode,
                                         const std::string& inLabel, MidiOutputAction& ioAction) const
{
    const XMLAttribute* itemId = FindAttribute(inNode, kItemIdName);
    const XMLNode* firstItem = inNode->first_node(kItemElement);
    if (itemId != nullptr && firstItem != nullptr)
        Fail(inDesc, inLabel + ": can't have an itemid attribute and a list of items'");
    if (itemId != nullptr)
    {
        int32_t value = 0;
        if (!ToInteger(Text(itemId), 10, value))
            Fail(inDesc, ": Bad itemid: " + Text(itemId));
        ioAction.mItemId = static_cast<uint32_t>(value);
        return;
    }
    if (firstItem == nullptr)
        Fail(inDesc, inLabel + ": must have either an itemid attribute or a list of items'");

    for (const XMLNode* item = firstItem; item != nullptr; item = item->next_sibling(kItemElement))
    {
        const XMLAttribute* id = FindAttribute(item, kItemIdName);
        const XMLAttribute* allOff = FindAttribute(item, kAllItemsOffName);
        if ((id == nullptr) == (allOff == nullptr))
            Fail(inDesc, ": must have EITHER an itemid=Item HW or all_items_off='1' (all others items are off)");
        if (id != nullptr)
        {
            int32_t value = 0;
            if (!ToInteger(Text(id), 10, value))
                Fail(inDesc, ": Bad itemid: " + Text(id));
            if (value == 0)
                Fail(inDesc, ": cannot have itemid=0. You must use all_items_off='1' (all others items are off)");
            ioAction.mItemList.push_back(static_cast<uint32_t>(value));
        }
        else
        {
            if (Text(allOff) != "1")
                Fail(inDesc, ": noitem=1 is the only syntax enabled with attribute all_items_off");
            ioAction.mItemList.push_back(0);
        }
    }
    CheckItemCount(inDesc, ioAction);
}

void OutputMidiManager::CheckItemCount(const MidiControllerDesc& inDesc, const MidiOutputAction& inAction) const
{
    if (inAction.mParamId == MidiOutputAction::kNoParam || !mParamLookup)
        return;
    const ParamInterface* param = mParamLookup(inAction.mParamId);
    // Without the parameter object there is no count to hold the list against.
    if (param == nullptr || param->GetType() == 0)
        return;
    if (inAction.mItemList.size() != param->GetNbItems())
        Fail(inDesc, ": nb items (" + std::to_string(inAction.mItemList.size()) + ") MUST BE EQUAL to param nb items ("
                         + std::to_string(param->GetNbItems()) + ")");
}

const MidiControllerDesc& OutputMidiManager::FindController(const std::string& inName) const
{
    const auto found = std::find_if(mControllers.begin(), mControllers.end(),
                                    [&](const MidiControllerDesc& inDesc) { return inDesc.mName == inName; });
    return found != mControllers.end() ? *found : mDefaultDesc;
}

MidiControllerDesc& OutputMidiManager::FindController(const std::string& inName)
{
    return const_cast<MidiControllerDesc&>(std::as_const(*this).FindController(inName));
}

void OutputMidiManager::SelectController(MidiControllerDesc& ioDesc, int32_t inNameIndex)
{
    mCurrentControllerName = ioDesc.mName;
    mOutput.reset();
    if (!ioDesc.mOpenOutput || ioDesc.mMidiOutputNames.empty())
        return;
    // The edit controller passes an index when the input in use changed; it selects
    // again with -1 right after, which opens the output.
    if (inNameIndex >= 0)
        return;

    const std::vector<std::string> devices = mDevices->GetDeviceNames();
    for (std::size_t nameIndex = 0; nameIndex < ioDesc.mMidiOutputNames.size(); ++nameIndex)
    {
        const auto device = std::find(devices.begin(), devices.end(), ioDesc.mMidiOutputNames[nameIndex]);
        if (device == devices.end())
            continue;
        ioDesc.mMatchedNameIndex = static_cast<int32_t>(nameIndex);
        mOutput = mDevices->OpenDevice(static_cast<int>(device - devices.begin()));
        if (mOutput == nullptr)
        {
            BREVONI_LOG(kLogChannel, CLog::kError, " Could not open MIDI output " << *device);
            return;
        }
        const ParamValue initValue(1.0f);
        for (const MidiOutputAction& action : ioDesc.mInitActions)
            RunAction(action, initValue);
        return;
    }
}

std::string OutputMidiManager::DetectConnectedController()
{
    const std::vector<std::string> devices = mDevices->GetDeviceNames();
    for (const std::string& device : devices)
        BREVONI_LOG(kLogChannel, CLog::kNotice, "Device found : " << device);
    for (const MidiControllerDesc& desc : mControllers)
    {
        for (const std::string& outputName : desc.mMidiOutputNames)
        {
            if (std::find(devices.begin(), devices.end(), outputName) != devices.end())
                return desc.mName;
        }
    }
    return std::string();
}

std::string OutputMidiManager::GetCurrentControllerDesc() const
{
    const MidiControllerDesc& desc = FindController(mCurrentControllerName);
    if (desc.mMidiInputNames.empty())
        return std::string();
    const int32_t index = desc.mMatchedNameIndex;
    if (index < 0 || static_cast<std::size_t>(index) >= desc.mMidiInputNames.size())
        return desc.mMidiInputNames.front();
    return desc.mMidiInputNames[static_cast<std::size_t>(index)];
}

void OutputMidiManager::ParamChangedNotification(uint32_t inParamId, const ParamValue* inValue, int32_t inChangeSource)
{
    // Host automation and controller values that are only shown, not applied, never go
    // back to the hardware.
    if (inChangeSource == kSourceHost || inChangeSource == kSourceMidiShown || mOutput == nullptr
        || inValue == nullptr)
        return;
    for (MidiOutputAction& action : FindController(mCurrentControllerName).mParamActions)
    {
        if (action.mParamId != inParamId)
            continue;
        const int64_t now = mClock->NowNanoseconds();
        if (inChangeSource == kSourceMidiApplied)
        {
            if (action.mTransmitMode == TransmitMode::kNormal)
            {
                action.mLastControllerInput = now;
                continue;
            }
        }
        else if (action.mTransmitMode == TransmitMode::kOnlyFromCC)
        {
            continue;
        }
        // Held back, not queued: the controller already shows where the hand left it.
        if (now - action.mLastControllerInput <= kEchoGuardNanoseconds)
            continue;
        RunAction(action, *inValue);
        mClock->Pause(kPauseAfterAction);
    }
}

void OutputMidiManager::RunAction(const MidiOutputAction& inAction, const ParamValue& inValue)
{
    if (mOutput == nullptr)
        return;
    if (inAction.mVersion < 1 || inAction.mVersion > MidiOutputActionHandlers::kMaxVersion)
    {
        BREVONI_LOG(kLogChannel, CLog::kError,
                    "OutputMidiManager: Unknown protocol version '" << inAction.mVersion << "'");
        return;
    }
    const std::string kindName = MidiOutputAction::NameOf(inAction.mKind);
    if (kindName.empty())
    {
        BREVONI_LOG(kLogChannel, CLog::kError, "OutputMidiManager: Unknown action");
        return;
    }
    if (inAction.mKind == MidiOutputActionKind::kSendCurrentValues)
    {
        SendAllCurrentValues();
        return;
    }
    const MidiOutputActionHandlers::Handler handler = MidiOutputActionHandlers::Find(inAction.mKind, inAction.mVersion);
    if (handler == nullptr)
    {
        BREVONI_LOG(kLogChannel, CLog::kError,
                    "OutputMidiManager: No action " << kindName << " for protocol version " << inAction.mVersion);
        return;
    }
    handler(*mOutput, inAction, inValue);
}

void OutputMidiManager::SendAllCurrentValues()
{
    if (mOutput == nullptr || !mParamLookup)
        return;
    for (const MidiOutputAction& action : FindController(mCurrentControllerName).mParamActions)
    {
        if (action.mKind != MidiOutputActionKind::kSetValue && action.mKind != MidiOutputActionKind::kSetLed)
            continue;
        ParamInterface* param = mParamLookup(action.mParamId);
        const ParamValue* value = param != nullptr ? param->GetValue() : nullptr;
        if (value == nullptr)
            continue;
        RunAction(action, *value);
        mClock->Pause(kPauseAfterAction);
    }
}
} // namespace Brevoni::WrapperLib
