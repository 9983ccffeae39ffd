#include "DeclarativeUI/builder/UIBuilder.h"

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/CTiming.h"
#include "basictools/Resources.h"
#include "basictools/StringTools.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
namespace
{
// Depth first, each element before its children: the first element carrying the title.
XMLNode* FindElementByTitle(XMLNode* inParent, const std::string& inTitle)
{
    for (XMLNode* child = inParent->first_node(); child != nullptr; child = child->next_sibling())
    {
        const XMLAttribute* title = child->first_attribute("title");
        if (title != nullptr && inTitle == std::string(title->value(), title->value_size()))
            return child;
        if (XMLNode* found = FindElementByTitle(child, inTitle))
            return found;
    }
    return nullptr;
}

// Only a coordinate the description already gives is rewritten; one it leaves to
// a layout stays absent.
void RewriteCoordinate(XMLDocument& ioDocument, XMLNode* ioElement, const char* inName, double inValue)
{
    XMLAttribute* attribute = ioElement->first_attribute(inName);
    if (attribute == nullptr)
        return;
    const std::string text = std::to_string(static_cast<long long>(std::trunc(inValue)));
    attribute->value(ioDocument.allocate_string(text.c_str()));
}
} // namespace

void CollectIncludedFiles(XMLNode* inElement, std::vector<std::string>& outPaths)
{
    for (XMLNode* child = inElement->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (std::string(child->name()) != "xmlfile_component")
        {
            CollectIncludedFiles(child, outPaths);
            continue;
        }
        const XMLAttribute* fileName = child->first_attribute("filename");
        ThrowIfAttributeMissing(fileName, __FILE__, __LINE__, "filename", "");
        const std::string name(fileName->value(), fileName->value_size());
        std::string folder;
        if (Resources::GetInstance()->FindFile(name, folder, false))
            outPaths.push_back(folder + name);
        else
            BREVONI_LOG_PLAIN("gui", CLog::kError, "Could not get xml file: " << name);
    }
}

bool UIBuilder::SaveComponentBoundsInFile(SmartComponent* inComponent, const std::string& inPath)
{
    std::set<std::string> visited;
    return SaveBoundsInFile(inComponent, inPath, visited);
}

// The visited files stop a file that includes itself from recursing forever: the
// build refuses such a file, but the save reads the files again as they are now.
bool UIBuilder::SaveBoundsInFile(SmartComponent* inComponent, const std::string& inPath,
                                 std::set<std::string>& ioVisited)
{
    if (inComponent == nullptr
        || !ioVisited.insert(std::filesystem::weakly_canonical(inPath).string()).second)
        return false;
    XMLDocument document;
    std::string text;
    const bool read = ReadAndParseXMLFile(inPath, document, text, true);
    XMLNode* rootNode = read ? document.first_node("rootnode") : nullptr;
    if (rootNode == nullptr)
    {
        BREVONI_LOG("gui", CLog::kError, " Error on opening XML document " << inPath);
        BREVONI_THROW("Node (rootnode) required not defined ");
    }
    CTiming timing("BuildComponentsNode", CLog::kNotice, true);
    XMLNode* components = rootNode->first_node("components");
    if (components == nullptr)
        BREVONI_THROW("Node (components) required not defined ");
    if (XMLNode* element = FindElementByTitle(components, inComponent->getName().toStdString()))
    {
        const double factor = double(GetRootDisplayScale()) / double(mContext.mScale);
        RewriteCoordinate(document, element, "x", inComponent->getX() * factor);
        RewriteCoordinate(document, element, "y", inComponent->getY() * factor);
        if (!SaveXMLDocument(inPath, &document))
            BREVONI_THROW("Could not write the description file " + inPath);
        return true;
    }
    std::vector<std::string> included;
    CollectIncludedFiles(components, included);
    for (const std::string& path : included)
        if (SaveBoundsInFile(inComponent, path, ioVisited))
            return true;
    return false;
}

// A record for description authors: opening or writing it may fail silently.
void UIBuilder::RecordUsedComponents()
{
    if (!mContext.mRecordUsedNames)
        return;
    const std::string base = std::filesystem::path(mDescriptionPath).stem().string();
    const std::string file = GetParentFolder(mDescriptionPath) + "/" + "usedcomponents_" + base + ".csv";
    BREVONI_LOG("description", CLog::kNotice, "Record all used components on file " << file);
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    for (const std::string& name : mContext.mUsedNames)
        stream << name << ",";
}

void UIBuilder::SetListenerForAllComponents(ISmartComponentListener* inListener)
{
    if (inListener == mGlobalListener)
        return;
    if (mGlobalListener != nullptr)
        for (auto& [title, component] : mContext.mNamedComponents)
            component->RemoveListener(mGlobalListener);
    mGlobalListener = inListener;
    if (mGlobalListener != nullptr)
        for (auto& [title, component] : mContext.mNamedComponents)
            component->AddListener(mGlobalListener);
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
