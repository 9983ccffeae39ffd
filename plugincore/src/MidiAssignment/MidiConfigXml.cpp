#include "MidiConfigXml.h"

#include "MidiTakeoverMode.h"

#include "basictools/CLog.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace Brevoni::WrapperLib
{
namespace
{
constexpr const char* kLogChannel = "midi";
constexpr const char* kConfigElement = "midiconfig";
constexpr const char* kAssignmentElement = "assignment";

constexpr std::array<std::string_view, 6> kTakeoverWords = {"none", "hook", "scale", "legacy_relative", "knob",
                                                             "global"};

struct ReadAssignment
{
    int32_t mController = -1;
    int32_t mChannel = -1;
    MidiCCAssignment mCell{};
};

const XMLAttribute* FindAttribute(const XMLNode* inNode, const char* inName)
{
    return inNode->first_attribute(inName);
}

std::string ValueOf(const XMLAttribute* inAttribute)
{
    return std::string(inAttribute->value(), inAttribute->value_size());
}

// Plain text-to-number reading: leading digits count, anything else reads as 0.
// Numbers beyond 32 bits are held at the nearest end rather than wrapped, so that a
// huge controller number cannot come back as a small one.
int32_t IntegerAttribute(const XMLNode* inNode, const char* inName, int32_t inDefault)
{
    const XMLAttribute* attribute = FindAttribute(inNode, inName);
    if (attribute == nullptr)
        return inDefault;
    const long long value = std::strtoll(ValueOf(attribute).c_str(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// Identifiers are 32-bit patterns: one with bit 31 set may be written either way.
int32_t ParamIdText(const std::string& inText)
{
    return static_cast<int32_t>(static_cast<uint32_t>(std::strtoll(inText.c_str(), nullptr, 10)));
}

float RealAttribute(const XMLNode* inNode, const char* inName, float inDefault)
{
    const XMLAttribute* attribute = FindAttribute(inNode, inName);
    if (attribute == nullptr)
        return inDefault;
    return static_cast<float>(std::strtod(ValueOf(attribute).c_str(), nullptr));
}

std::optional<int32_t> TakeoverModeOf(const std::string& inWord)
{
    for (std::size_t mode = 0; mode < kTakeoverWords.size(); ++mode)
    {
        if (kTakeoverWords[mode] == inWord)
            return static_cast<int32_t>(mode);
    }
    return std::nullopt;
}

// The parameter an assignment binds, or the reason it cannot be read.
std::optional<int32_t> ParamIdOf(const XMLNode* inNode, const MidiNameResolver& inResolver, std::string& outProblem)
{
    const XMLAttribute* idAttribute = FindAttribute(inNode, "paramid");
    const XMLAttribute* nameAttribute = FindAttribute(inNode, "param");
    if (idAttribute != nullptr && nameAttribute != nullptr)
    {
        outProblem = " Can't have both 'param' and 'paramid' attributes.";
        return std::nullopt;
    }
    if (idAttribute != nullptr)
        return ParamIdText(ValueOf(idAttribute));
    if (nameAttribute == nullptr)
        return -1;
    if (!inResolver)
    {
        outProblem = "Can't use a param name in that context. Please use paramid instead.";
        return std::nullopt;
    }
    const std::string name = ValueOf(nameAttribute);
    const int32_t id = inResolver(name);
    if (id == -1)
    {
        outProblem = "Can't load param name " + name;
        return std::nullopt;
    }
    return id;
}

std::optional<ReadAssignment> ReadAssignmentNode(const XMLNode* inNode, const MidiNameResolver& inResolver,
                                                 std::string& outProblem)
{
    ReadAssignment assignment;
    const float min = std::max(RealAttribute(inNode, "min", 0.0f), 0.0f);
    const float max = std::min(RealAttribute(inNode, "max", 1.0f), 1.0f);
    assignment.mController = IntegerAttribute(inNode, "controller", -1);
    assignment.mChannel = IntegerAttribute(inNode, "channel", -1);

    const std::optional<int32_t> paramId = ParamIdOf(inNode, inResolver, outProblem);
    if (!paramId)
        return std::nullopt;

    const int32_t relative = IntegerAttribute(inNode, "isrelative", 0);
    int32_t takeover = kMidiTakeoverNone;
    if (const XMLAttribute* attribute = FindAttribute(inNode, "takeover"))
    {
        const std::optional<int32_t> mode = TakeoverModeOf(ValueOf(attribute));
        if (!mode)
        {
            outProblem = " Unknown takeover mode : " + ValueOf(attribute);
            return std::nullopt;
        }
        takeover = *mode;
    }

    // Files come from users: a pair outside the table names no cell at all.
    if (assignment.mController < 0 || assignment.mController >= MidiAssignmentConfig::kNbControllersPerChannel
        || assignment.mChannel < 0 || assignment.mChannel >= MidiAssignmentConfig::kNbChannels)
    {
        outProblem = " Assignment without a valid controller and channel skipped : controller = "
                     + std::to_string(assignment.mController) + ", channel = " + std::to_string(assignment.mChannel);
        return std::nullopt;
    }

    assignment.mCell.mAssigned = true;
    assignment.mCell.mParamId = *paramId;
    assignment.mCell.mRelative = relative == 1 ? 1 : 0;
    assignment.mCell.mMin = MidiCCAssignment::NormalisedToRangeByte(min);
    assignment.mCell.mMax = MidiCCAssignment::NormalisedToRangeByte(max);
    assignment.mCell.mTakeover = takeover;
    return assignment;
}

std::string RangeText(uint8_t inByte)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%f", static_cast<double>(MidiCCAssignment::RangeByteToNormalised(inByte)));
    return text;
}

void AddAssignment(XMLDocument& ioDocument, XMLNode* ioConfigNode, int32_t inMidiCC, int32_t inChannel,
                   const MidiCCAssignment& inCell)
{
    XMLNode* node = AddXMLNode(ioDocument, kAssignmentElement, ioConfigNode);
    AddXMLAttribute(ioDocument, node, "controller", std::to_string(inMidiCC));
    AddXMLAttribute(ioDocument, node, "channel", std::to_string(inChannel));
    AddXMLAttribute(ioDocument, node, "paramid", std::to_string(inCell.mParamId));
    AddXMLAttribute(ioDocument, node, "min", RangeText(inCell.mMin));
    AddXMLAttribute(ioDocument, node, "max", RangeText(inCell.mMax));
    AddXMLAttribute(ioDocument, node, "isrelative", inCell.mRelative == 1 ? "1" : "0");
}
} // namespace

void MidiAssignmentConfigToXml(XMLDocument& ioDocument, XMLNode* ioParent, const MidiAssignmentConfig& inConfig)
{
    XMLNode* configNode = AddXMLNode(ioDocument, kConfigElement, ioParent);
    AddXMLAttribute(ioDocument, configNode, "name", inConfig.GetName());
    for (int32_t channel = 0; channel < MidiAssignmentConfig::kNbChannels; ++channel)
    {
        for (int32_t controller = 0; controller < MidiAssignmentConfig::kNbControllersPerChannel; ++controller)
        {
            const MidiCCAssignment& cell =
                inConfig.GetCell(channel * MidiAssignmentConfig::kNbControllersPerChannel + controller);
            if (cell.HoldsParam())
                AddAssignment(ioDocument, configNode, controller, channel, cell);
        }
    }
}

void GetMidiConfigsFromXmlDocument(std::vector<MidiAssignmentConfig>& outConfigs, const XMLNode* inElement,
                                   const MidiNameResolver& inResolver)
{
    for (const XMLNode* configNode = inElement->first_node(kConfigElement); configNode != nullptr;
         configNode = configNode->next_sibling(kConfigElement))
    {
        const XMLAttribute* name = FindAttribute(configNode, "name");
        if (name == nullptr)
            continue;
        // Tables are large: built in place at the end of the output.
        MidiAssignmentConfig& config = outConfigs.emplace_back(ValueOf(name));
        for (const XMLNode* node = configNode->first_node(kAssignmentElement); node != nullptr;
             node = node->next_sibling(kAssignmentElement))
        {
            std::string problem;
            const std::optional<ReadAssignment> assignment = ReadAssignmentNode(node, inResolver, problem);
            if (!assignment)
            {
                BREVONI_LOG(kLogChannel, CLog::kError, problem);
                continue;
            }
            config.GetCell(assignment->mChannel * MidiAssignmentConfig::kNbControllersPerChannel
                           + assignment->mController) = assignment->mCell;
        }
    }
}
} // namespace Brevoni::WrapperLib
