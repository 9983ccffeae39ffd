#include "actions/tutorial/TutoReader.h"

#include "DeclarativeUI/builder/ParametersAttributes.h"

#include "basictools/description/StructureElements.h"
#include "basictools/description/UIBuilderUtils.h"
#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/StringTools.h"

#include <charconv>
#include <cstring>
#include <map>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
const std::map<std::string, int>& Triggers()
{
    static const std::map<std::string, int> sTriggers = {
        {"mouseClick", kTutoMouseClick}, {"mouseDown", kTutoMouseDown},
        {"mouseUp", kTutoMouseUp},       {"mouseDragged", kTutoMouseDragged},
        {"mouseDrag", kTutoMouseDrag},   {"paramChangedOnly", kTutoParamChangedOnly},
        {"signal", kTutoSignal},         {"next", kTutoNext},
        {"", kTutoNone},
    };
    return sTriggers;
}

std::string Required(const XMLNode& inNode, const char* inName, const std::string& inContext)
{
    const XMLAttribute* attribute = inNode.first_attribute(inName);
    ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, inName, inContext);
    return attribute->value();
}

std::string Optional(const XMLNode& inNode, const char* inName)
{
    const XMLAttribute* attribute = inNode.first_attribute(inName);
    return attribute != nullptr ? attribute->value() : std::string();
}

// The leading digits; 0 without any.
int LeadingDigits(const std::string& inText)
{
    int number = 0;
    const auto [end, error] = std::from_chars(inText.data(), inText.data() + inText.size(), number);
    return error == std::errc() && number >= 0 ? number : 0;
}

float LeadingNumber(const std::string& inText)
{
    float number = 0.0f;
    const auto [end, error] = std::from_chars(inText.data(), inText.data() + inText.size(), number);
    return error == std::errc() ? number : 0.0f;
}

// "SetToMapped:<plain value>" or "<anything>:<normalised value>"; a text without ":"
// names the parameter only.
void AddValue(std::uint32_t inId, const std::string& inText, TutoSet& ioSet)
{
    const std::size_t colon = inText.find(':');
    if (colon == std::string::npos)
        return;
    ioSet.mParams.push_back({inId, LeadingNumber(inText.substr(colon + 1)), inText.substr(0, colon) == "SetToMapped"});
}
} // namespace

TutoReader::TutoReader(const std::string& inTitle, UIBuildContext& ioContext)
    : mTitle(inTitle)
    , mContext(ioContext)
{
}

int TutoReader::TriggerOf(const std::string& inText)
{
    const auto found = Triggers().find(inText);
    if (found == Triggers().end())
        BREVONI_THROW("Unknown tutorial condition " + inText);
    return found->second;
}

std::vector<std::string> TutoReader::ReadPaths(const XMLNode& inElement) const
{
    std::vector<std::string> paths;
    std::string folder = mContext.mResourcesFolder;
    if (folder.empty() || folder.back() != '/')
        folder += "/";
    for (const XMLNode* child = inElement.first_node("tuto"); child != nullptr; child = child->next_sibling("tuto"))
        if (const XMLAttribute* path = child->first_attribute("path"))
            paths.push_back(folder + ExpandConstants(path->value(), mContext.mStringConstants));
    return paths;
}

std::vector<Tuto> TutoReader::ReadTutos(const std::vector<std::string>& inPaths,
                                        std::vector<std::uint32_t>& ioIds) const
{
    std::vector<Tuto> tutos;
    for (const std::string& path : inPaths)
        tutos.push_back(ReadTuto(path, ioIds));
    return tutos;
}

Tuto TutoReader::ReadTuto(const std::string& inPath, std::vector<std::uint32_t>& ioIds) const
{
    Tuto tuto;
    tuto.mPath = inPath;
    XMLDocument document;
    std::string text;
    XMLNode* root = nullptr;
    try
    {
        root = ReadAndParseXMLFile(inPath, document, text, false) ? document.first_node("rootnode") : nullptr;
    }
    catch (const CException& inError)
    {
        // What a tutorial author meets most: a closing tag too many.
        if (std::strstr(inError.what(), "expected element name") != nullptr)
            BREVONI_LOG("gui", CLog::kError,
                        " Error parsing the XML document, you might have too many closing brackets " << inPath);
        throw;
    }
    if (root == nullptr)
    {
        // Later tutorials keep their indexes.
        BREVONI_LOG("gui", CLog::kError, mTitle << ": no tutorial in " << inPath);
        return tuto;
    }
    ReadChildren(*root, tuto, ioIds);
    return tuto;
}

bool TutoReader::IsSkipped(const XMLNode& inScreen) const
{
    const XMLAttribute* skip = inScreen.first_attribute("skip");
    return skip != nullptr && GetBoolAttributeWithConstants(skip, "screen", mContext.mNumericConstants);
}

void TutoReader::ReadChildren(XMLNode& inRoot, Tuto& ioTuto, std::vector<std::uint32_t>& ioIds) const
{
    std::size_t screens = 0;
    for (XMLNode* child = inRoot.first_node(); child != nullptr; child = child->next_sibling())
    {
        const std::string name = child->name();
        if (name == "set_on_close")
        {
            ReadSet(*child, ioTuto.mOnClose.mSet, ioIds);
            continue;
        }
        // What follows the last screen still makes a step of its own.
        if (ioTuto.mSteps.size() < screens + 1)
            ioTuto.mSteps.resize(screens + 1);
        if (name == "loadpreset")
            ioTuto.mLoadPreset = Required(*child, "path", "loadpreset");
        else if (name == "set")
            ReadSet(*child, ioTuto.mSteps[screens].mSet, ioIds);
        else if (name == "screen" && !IsSkipped(*child))
            ReadScreen(*child, ioTuto.mSteps[screens++].mScreen, ioIds);
    }
}

void TutoReader::ReadSet(XMLNode& inNode, TutoSet& outSet, std::vector<std::uint32_t>& ioIds) const
{
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(inNode, mTitle, mContext);
    if (inNode.first_attribute("param") != nullptr)
        ioIds.push_back(parameters.mId);
    ioIds.insert(ioIds.end(), parameters.mIds.begin(), parameters.mIds.end());
    const std::function<void(XMLNode*)> visit = [&](XMLNode* inChild)
    {
        const std::string name = inChild->name();
        if (name == "params")
        {
            ForEachChildNode(*inChild, mContext, "", visit, 0);
            return;
        }
        if (name == "multiple_params")
        {
            const XMLAttribute* param = inChild->first_attribute("param");
            const std::uint32_t id = DeclarativeUI::GetParameterIdFromNode(*inChild, mTitle, param, mContext).mId;
            AddValue(id, ExpandConstants(Optional(*inChild, "title"), mContext.mStringConstants), outSet);
        }
        else if (name == "signal")
            outSet.mSignals.push_back({ExpandConstants(Required(*inChild, "dest", "set"), mContext.mStringConstants),
                                       ExpandConstants(Required(*inChild, "slot", "set"), mContext.mStringConstants),
                                       ExpandConstants(Optional(*inChild, "value"), mContext.mStringConstants)});
        else if (name == "loadpreset")
            outSet.mLoadPreset = Required(*inChild, "path", "loadpreset");
    };
    ForEachChildNode(inNode, mContext, "", visit, 0);
}

void TutoReader::ReadScreen(XMLNode& inNode, TutoScreen& outScreen, std::vector<std::uint32_t>& ioIds) const
{
    outScreen.mTitle = Required(inNode, "title", "screen");
    outScreen.mText = Required(inNode, "text", "screen");
    outScreen.mTrigger = TriggerOf(Optional(inNode, "cond"));
    outScreen.mFocus = Optional(inNode, "focus");
    outScreen.mListeners = Optional(inNode, "listeners");
    if (const XMLAttribute* split = inNode.first_attribute("split-zones"))
        outScreen.mSplitZones = GetBoolAttributeWithConstants(split, "screen", mContext.mNumericConstants);
    if (const XMLAttribute* visible = inNode.first_attribute("forcefocuscompvisible"))
        outScreen.mForceFocusCompVisible = GetBoolAttribute(visible, "screen");
    outScreen.mForceToNext = inNode.first_attribute("force-to-next") != nullptr;
    outScreen.mWaitingTime = LeadingDigits(Optional(inNode, "waiting-time"));
    if (const XMLAttribute* x = inNode.first_attribute("x"))
        outScreen.mX = EvaluateTruncated(x->value(), mContext);
    if (const XMLAttribute* y = inNode.first_attribute("y"))
        outScreen.mY = EvaluateTruncated(y->value(), mContext);
    if (inNode.first_attribute("param") != nullptr)
    {
        const DeclarativeUI::ParametersAttributes parameters
            = DeclarativeUI::GetParametersAttributes(inNode, mTitle, mContext);
        if (parameters.mId != DeclarativeUI::kNoParamId)
        {
            outScreen.mParamId = parameters.mId;
            ioIds.push_back(parameters.mId);
        }
    }
    if (outScreen.mTrigger == kTutoSignal)
    {
        outScreen.mSrc = ExpandConstants(Required(inNode, "src", outScreen.mTitle), mContext.mStringConstants);
        outScreen.mSignal = ExpandConstants(Required(inNode, "signal", outScreen.mTitle), mContext.mStringConstants);
    }
}
} // namespace Brevoni::JuceBrevoniLib
