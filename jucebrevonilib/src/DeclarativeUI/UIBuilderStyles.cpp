#include "DeclarativeUI/UIBuilder.h"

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
        else
            ThrowUnknownStyleElement(name);
    }
    return true;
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
    std::string folder;
    const bool found = Resources::GetInstance()->FindFile(fileName->value(), folder, false);
    const std::string path = found ? folder + fileName->value() : std::string();
    BREVONI_LOG("gui", CLog::kInfo, "Read xmlfilecomponent " << path);
    if (!found)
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
        else if (!BuildCustomSharedComponent(child))
            BREVONI_THROW("sharedcomponent - Node not existing " + name);
    }
    return true;
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
