#include "ParamActions/ProjectManager.h"

#include "Preset/PresetData.h"
#include "basictools/CLog.h"
#include "basictools/UserXMLFile.h"
#include "basictools/XMLTools.h"

#include <algorithm>

namespace Brevoni::WrapperLib
{
namespace fs = std::filesystem;

namespace
{
std::string AttributeText(const XMLNode* inNode, const char* inName)
{
    const XMLAttribute* attribute = inNode != nullptr ? inNode->first_attribute(inName) : nullptr;
    return attribute != nullptr ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

// Every "project" element of the index in order, whatever it holds. A missing index
// is an empty list; a damaged one is copied aside and gives the entries that can
// still be read, which the next write of the index keeps.
std::vector<ProjectManager::ProjectInfoEntry> ReadAllEntries(const fs::path& inFile)
{
    std::vector<ProjectManager::ProjectInfoEntry> entries;
    try
    {
        UserXMLFile file(inFile.string());
        const XMLNode* root = file.Open();
        for (const XMLNode* node = root != nullptr ? root->first_node("project") : nullptr; node != nullptr;
             node = node->next_sibling("project"))
            entries.push_back({AttributeText(node, "name"), AttributeText(node, "date")});
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG_PLAIN("internal", CLog::kError, "Cannot parse project_info.xml file: " << inError.what());
        entries.clear();
    }
    return entries;
}

std::string Now()
{
    return std::to_string(JuceBrevoniLib::GetCurrentTimeInSeconds());
}
} // namespace

fs::path ProjectManager::GetInfoFilePath() const
{
    return GetProjectsFolder() / kInfoFileName;
}

bool ProjectManager::ReadProjectInfo()
{
    const fs::path file = GetInfoFilePath();
    if (!Exists(file))
        return false;
    try
    {
        UserXMLFile index(file.string());
        const XMLNode* root = index.Open();
        if (index.IsDamaged())
            BREVONI_LOG_PLAIN("internal", CLog::kError, "Cannot parse project_info.xml file. File is corupted.");
        if (root == nullptr)
            return false;
        const std::string current = AttributeText(root->first_node("current"), "name");
        if (!current.empty())
        {
            mCurrentName = current;
            EmitName(current);
        }
        const std::string date = AttributeText(root->first_node("date"), "value");
        if (!date.empty())
            mCurrentDate = date;
        return !index.IsDamaged();
    }
    catch (const std::exception&)
    {
        BREVONI_LOG_PLAIN("internal", CLog::kError, "Cannot parse project_info.xml file. File is corupted.");
        return false;
    }
}

std::vector<ProjectManager::ProjectInfoEntry> ProjectManager::ReadProjectInfoList() const
{
    std::vector<ProjectInfoEntry> list;
    for (ProjectInfoEntry& entry : ReadAllEntries(GetInfoFilePath()))
        if (!entry.mName.empty() && !entry.mDate.empty())
            list.push_back(std::move(entry));
    return list;
}

void ProjectManager::UpdateProjectInfo(bool inTouch)
{
    std::vector<ProjectInfoEntry> list;
    bool found = false;
    for (ProjectInfoEntry& entry : ReadAllEntries(GetInfoFilePath()))
    {
        const bool current = entry.mName == mCurrentName;
        found = found || current;
        if (entry.mName.empty() || entry.mDate.empty())
            continue;
        if (inTouch && current)
            entry.mDate = Now();
        list.push_back(std::move(entry));
    }
    if (!found)
        list.push_back({mCurrentName, Now()});
    WriteProjectInfo(list);
}

void ProjectManager::AddProjectToInfo(const std::string& inName)
{
    std::vector<ProjectInfoEntry> list = ReadProjectInfoList();
    list.push_back({inName, Now()});
    WriteProjectInfo(list);
}

bool ProjectManager::RemoveProjectFromInfo(const std::string& inName)
{
    std::vector<ProjectInfoEntry> list = ReadProjectInfoList();
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&inName](const ProjectInfoEntry& inEntry) { return inEntry.mName == inName; });
    if (found == list.end())
        return false;
    list.erase(found);
    return WriteProjectInfo(list);
}

bool ProjectManager::WriteProjectInfo(const std::vector<ProjectInfoEntry>& inList) const
{
    XMLDocument document;
    XMLNode* root = CreateXMLDocumentRoot(&document);
    for (const ProjectInfoEntry& entry : inList)
        AddXMLNodeWithAttributes(document, "project", root, "name", entry.mName, "date", entry.mDate);
    AddXMLAttribute(document, AddXMLNode(document, "current", root), "name", mCurrentName);
    std::error_code ignored;
    fs::create_directories(GetProjectsFolder(), ignored);
    return SaveXMLDocument(GetInfoFilePath().string(), &document);
}
} // namespace Brevoni::WrapperLib
