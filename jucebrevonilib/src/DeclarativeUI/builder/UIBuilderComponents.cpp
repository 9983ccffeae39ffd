#include "DeclarativeUI/builder/UIBuilder.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/ElementNameHash.h"
#include "DeclarativeUI/builder/ISharedElements.h"
#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include "basictools/description/StructureElements.h"
#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/CTiming.h"
#include "basictools/Resources.h"
#include "basictools/StringTools.h"

#include "basictools/description/UIBuilderUtils.h"

#include <chrono>
#include <set>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
namespace
{
const std::set<std::uint64_t> kHostOnlyElements{HashElementName("aboutpanel"), HashElementName("toolbar_midiconfig"),
                                                HashElementName("preset-viewer"), HashElementName("presetbrowser")};

// Elements that the widget containing them reads itself.
const std::set<std::string> kElementsOfTheirParent{"graphics", "multiple_params", "zone", "submenu", "input-submenu",
                                                   "output-submenu"};

std::int32_t MicrosecondsSince(std::chrono::steady_clock::time_point inStart)
{
    return std::int32_t(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - inStart).count());
}
} // namespace

bool UIBuilder::BuildComponentsNode(XMLNode* inElement, SmartComponent* inParent, std::int32_t inDepth)
{
    ForEachChildNodeExpanded(
        *inElement, mContext,
        [this, inParent, inDepth](XMLNode* inChild) {
            const std::string name = inChild->name();
            if (name == "components")
                BuildComponentsNode(inChild, inParent, inDepth);
            else if (name != "params")
                BuildComponentNode(inChild, inParent, inDepth);
        },
        kWalkNumericAliases | kWalkTiming);
    return true;
}

void UIBuilder::BuildComponentNode(XMLNode* inElement, SmartComponent* inParent, std::int32_t inDepth)
{
    const std::string elementName = inElement->name();
    if (mContext.mRecordUsedNames)
        mContext.mUsedNames.insert(elementName);
    if (kElementsOfTheirParent.count(elementName) != 0)
        return;
    if (elementName == "xmlfile_component")
    {
        BuildXMLFileComponentNode(inParent, inDepth, inElement);
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    const XMLAttribute* titleAttribute = inElement->first_attribute("title");
    if (titleAttribute == nullptr)
        BREVONI_THROW(elementName + ": Attribute (title) required not defined. Parent: "
                      + inParent->getName().toStdString());
    const std::string title = ExpandConstants(titleAttribute->value(), mContext.mStringConstants);
    bool buildChildren = true;
    SmartComponent* component = CreateComponent(inElement, elementName, title, buildChildren);
    if (component == nullptr)
        throw CException("[XML] " + std::string(std::size_t(inDepth) * 4, ' ') + "(" + std::to_string(inDepth)
                             + ") Node not existing " + elementName + " title = " + title,
                         "Brevoni::JuceBrevoniLib::DeclarativeUI::UIBuilder::BuildComponentNode", __LINE__);
    AddComponentToParent(inParent, component, inElement);
    std::int32_t& buildTime = mComponentBuildTimes[elementName];
    buildTime += MicrosecondsSince(start);
    if (buildChildren)
        BuildComponentsNode(inElement, component, inDepth + 1);
    const auto afterChildren = std::chrono::steady_clock::now();
    component->UpdateAfterChildrenLoading();
    mComponentBuildTimes[elementName] += MicrosecondsSince(afterChildren);
}

void UIBuilder::AddComponentToParent(SmartComponent* inParent, SmartComponent* inChild, XMLNode* inElement)
{
    inChild->setVisible(true);
    inParent->addAndMakeVisible(inChild);
    try
    {
        inChild->InheritViewImageCache();
        ResetLayoutMacros();
        inChild->GetSmartComponentAttribute(inElement, mContext);
    }
    catch (...)
    {
        // The parent owns its children only from AddChild on.
        inParent->removeChildComponent(inChild);
        delete inChild;
        throw;
    }
    const std::string name = inChild->getName().toStdString();
    inParent->AddChild(inChild);
    SmartComponent* registered = inParent->GetChild(name, false);
    if (!mContext.mNamedComponents.emplace(name, registered).second)
        BREVONI_THROW("Component " + name + " already found.");
    for (const std::unique_ptr<ISharedElements>& part : mSharedElements)
        part->ComponentAdded(*registered);
}

SmartComponent* UIBuilder::CreateComponent(XMLNode* inElement, const std::string& inElementName,
                                           const std::string& inTitle, bool& ioBuildChildren)
{
    if (!inElementName.empty())
    {
        const std::uint64_t hash = HashElementName(inElementName);
        // A view inside a host view leaves the instrument-wide panels to the host.
        if (mContext.mSlotIndex != 0 && kHostOnlyElements.count(hash) != 0)
        {
            ioBuildChildren = false;
            return new SmartComponent(inTitle);
        }
        if (const ComponentCreator creator = ComponentRegistry::GetInstance().Find(hash))
        {
            ComponentCreation creation{*inElement, inTitle, *this, ioBuildChildren};
            return creator(creation);
        }
    }
    return CreateCustomComponent(inElement, inTitle);
}

// An included description builds its constants, styles, components and actions in
// place. Its styles are visible to its own elements only.
void UIBuilder::BuildXMLFileComponentNode(SmartComponent* inParent, std::int32_t inDepth, XMLNode* inElement)
{
    const XMLAttribute* titleAttribute = inElement->first_attribute("title");
    ThrowIfAttributeMissing(titleAttribute, __FILE__, __LINE__, "title", "");
    const std::string title = ExpandConstants(titleAttribute->value(), mContext.mStringConstants);
    constexpr const char* kName = "Brevoni::JuceBrevoniLib::DeclarativeUI::UIBuilder::BuildXMLFileComponentNode";
    if (inElement->first_node() != nullptr)
        throw CException("XML File component " + title + " Should not have children", kName, __LINE__);
    CTiming timing("XML File component " + title, CLog::kInfo, true);
    XMLNode* style = GetPredefinedStyleNode(inElement->first_attribute("predefined-style"), mContext.mPredefinedStyles,
                                            mContext.mStringConstants);
    const XMLAttribute* fileAttribute = GetAttributeNode("filename", inElement, style);
    const std::string fileName
        = fileAttribute != nullptr ? ExpandConstants(fileAttribute->value(), mContext.mStringConstants) : "";
    const std::string path = FindDescriptionFile(fileName);
    if (path.empty())
        throw CException("File not found " + path, kName, __LINE__);
    const FileBeingRead reading(*this, path);
    XMLDocument document;
    std::string text;
    XMLNode* rootNode = ParseXMLFileAndGetRootNode(path, document, text, false);
    CheckRequiredNode(rootNode, __FILE__, __LINE__, "rootnode in file " + path, "");
    // Checked before anything of the file is built, so that a file without
    // components leaves nothing half-included behind.
    XMLNode* components = rootNode->first_node("components");
    CheckRequiredNode(components, __FILE__, __LINE__, "components in file " + path, "");
    if (XMLNode* constants = rootNode->first_node("constants"))
        BuildConstantsAndMacrosNode(constants, false);
    XMLNode* styles = rootNode->first_node("predefined-styles");
    if (styles != nullptr)
        BuildPredefinedStylesNode(styles);
    if (components->first_attribute() != nullptr)
    {
        auto* added = new SmartComponent(title);
        AddComponentToParent(inParent, added, components);
        BuildComponentsNode(components, added, inDepth);
        added->UpdateAfterChildrenLoading();
    }
    else
        BuildComponentsNode(components, inParent, inDepth);
    if (styles != nullptr)
        RemoveIncludedStyles(styles);
    XMLNode* actions = rootNode->first_node("actions");
    if (actions == nullptr)
        return;
    static const std::set<std::string> kLibraryFiles{
        "gui_xml/gui-preset-info-generated.xml",           "gui_xml/gui-about-generated.xml",
        "gui_xml/gui-preset-browser-generated.xml",        "gui_xml/gui-preset-browser-common-generated.xml",
        "gui_xml/gui-preset-browser-with-info-generated.xml", "gui_xml/gui-toolbar-generated.xml",
        "gui_xml/gui-bottom-toolbar-generated.xml",        "gui_xml/gui-preset-browser-common-overriden.xml",
        "gui_xml/gui-preset-browser-with-info-overriden.xml", "gui_xml/gui-preset-info-overriden.xml",
        "gui_xml/SY7-tutorial-generated.xml"};
    if (mContext.mSlotIndex != 0 && kLibraryFiles.count(fileName) != 0)
    {
        inParent->AddChild(new SmartComponent(title));
        return;
    }
    BuildActionsNode(actions);
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
