#include "DeclarativeUI/builder/UIBuilder.h"

#include "DeclarativeUI/builder/ISharedElements.h"

#include "basictools/description/ArrayConstructs.h"
#include "basictools/description/ForConstant.h"
#include "basictools/description/StructureElements.h"
#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/CTiming.h"
#include "basictools/Resources.h"
#include "basictools/StringTools.h"

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
namespace
{
std::string ExpandedTitle(const XMLNode* inElement, const ConstantMap& inConstants)
{
    const XMLAttribute* title = inElement->first_attribute("title");
    ThrowIfAttributeMissing(title, __FILE__, __LINE__, "title", "");
    return ExpandConstants(title->value(), inConstants);
}

[[noreturn]] void ThrowUnknownStyleElement(const std::string& inName)
{
    BREVONI_THROW("predefined-styles    - Node not existing    " + inName);
}
} // namespace

XMLNode* CloneNodeWithAliases(XMLDocument& ioDocument, const std::string& inName, XMLNode* ioParent,
                              const XMLNode& inSource, const ConstantMap& inConstants)
{
    XMLNode* copy = AddXMLNode(ioDocument, inName, ioParent);
    for (const XMLAttribute* attribute = inSource.first_attribute(); attribute != nullptr;
         attribute = attribute->next_attribute())
        AddXMLAttribute(ioDocument, copy, attribute->name(),
                        inConstants.empty() ? std::string(attribute->value())
                                            : ExpandConstants(attribute->value(), inConstants));
    for (const XMLNode* child = inSource.first_node(); child != nullptr; child = child->next_sibling())
        if (child->type() == rapidxml::node_element)
            CloneNodeWithAliases(ioDocument, child->name(), copy, *child, inConstants);
    return copy;
}

bool UIBuilder::BuildPredefinedStylesNode(XMLNode* inElement)
{
    for (XMLNode* child = inElement != nullptr ? inElement->first_node() : nullptr; child != nullptr;
         child = child->next_sibling())
    {
        const std::string name = child->name();
        if (name == "predef-xml-file")
            IncludeStylesFile(child);
        else if (name == "predefined-style")
            DefinePredefinedStyle(child);
        else if (name == "array")
            BuildStylesArray(child);
        else if (name == "for")
            BuildStylesLoop(child);
        else
            ThrowUnknownStyleElement(name);
    }
    return true;
}

// Each pass builds a copy made with the loop variables expanded, so that the
// styles of every pass have their own titles and values.
void UIBuilder::BuildStylesLoop(XMLNode* inElement)
{
    std::vector<ForConstant> variables = GetForNodeConstants(*inElement, mContext);
    for (;;)
    {
        bool ended = false;
        for (ForConstant& variable : variables)
            ended = !variable.Next(mContext.mStringConstants, &mContext.mNumericConstants) || ended;
        if (ended || variables.empty())
            return;
        const ConstantMap constants = mContext.mStringConstants;
        BuildPredefinedStylesNode(CloneNodeWithAliases(mStyleCopies, inElement->name(), nullptr, *inElement, constants));
    }
}

void UIBuilder::BuildStylesArray(XMLNode* inElement)
{
    for (const AliasedNode& aliased : ReplaceNodeGetListOfAliasMap(*inElement, mContext))
    {
        ApplyAliasConstants(aliased.mAliases, mContext.mStringConstants);
        XMLNode* styles = aliased.mTarget->first_node("predefined-styles");
        CheckRequiredNode(styles, __FILE__, __LINE__, "predefined-styles", "");
        const ConstantMap constants = mContext.mStringConstants;
        BuildPredefinedStylesNode(CloneNodeWithAliases(mStyleCopies, styles->name(), nullptr, *styles, constants));
    }
}

void UIBuilder::DefinePredefinedStyle(XMLNode* inElement)
{
    const std::string name = ExpandedTitle(inElement, mContext.mStringConstants);
    if (!mContext.mPredefinedStyles.emplace(name, inElement).second)
        BREVONI_THROW("Style    " + name + " already found    in predefined styles");
}

void UIBuilder::IncludeStylesFile(XMLNode* inElement)
{
    const XMLAttribute* fileName = inElement->first_attribute("filename");
    ThrowIfAttributeMissing(fileName, __FILE__, __LINE__, "filename", "");
    const std::string path = FindDescriptionFile(fileName->value());
    if (path.empty())
        return;
    const FileBeingRead reading(*this, path);
    // The styles point into this document: it lives until the build ends.
    IncludedDocument& included = ReadIncludedFile(path);
    XMLNode* rootNode = included.mDocument.first_node("rootnode");
    CheckRequiredNode(rootNode, __FILE__, __LINE__, "rootnode in file " + path, "");
    BuildPredefinedStylesNode(rootNode->first_node("predefined-styles"));
}

void UIBuilder::RemoveIncludedStyles(XMLNode* inElement)
{
    ForEachChildNodeExpanded(
        *inElement, mContext,
        [this](XMLNode* inChild) {
            const std::string name = inChild->name();
            if (name == "predefined-style")
                mContext.mPredefinedStyles.erase(ExpandedTitle(inChild, mContext.mStringConstants));
            else if (name != "predef-xml-file")
                ThrowUnknownStyleElement(name);
        },
        0);
}

bool UIBuilder::BuildSharedComponentsNode(XMLNode* inElement)
{
    CTiming timing("Brevoni::JuceBrevoniLib::DeclarativeUI::UIBuilder::BuildSharedComponentsNode", CLog::kNotice,
                   true);
    for (XMLNode* child = inElement != nullptr ? inElement->first_node() : nullptr; child != nullptr;
         child = child->next_sibling())
    {
        const std::string name = child->name();
        if (mContext.mRecordUsedNames)
            mContext.mUsedNames.insert(name);
        if (name == "debugtoolbar")
            mContext.mDebugToolbar = true;
        else if (name == "predefined-style")
            DefinePredefinedStyle(child);
        else if (BuildPartSharedElement(*child))
            continue;
        else if (!BuildCustomSharedComponent(child))
            BREVONI_THROW("sharedcomponent - Node not existing " + name);
    }
    return true;
}

bool UIBuilder::BuildPartSharedElement(XMLNode& inElement)
{
    for (const std::unique_ptr<ISharedElements>& part : mSharedElements)
        if (part->BuildSharedElement(inElement))
            return true;
    return false;
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
