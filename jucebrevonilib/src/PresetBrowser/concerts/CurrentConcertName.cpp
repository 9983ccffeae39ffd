#include "PresetBrowser/concerts/CurrentConcertName.h"

#include "basictools/CLog.h"
#include "basictools/XMLTools.h"

#include <exception>

namespace Brevoni::JuceBrevoniLib
{
std::string ReadCurrentConcertName(const std::string& inPath)
{
    try
    {
        XMLDocument document;
        std::string text;
        if (!ReadAndParseXMLFile(inPath, document, text, false))
            return {};
        const XMLNode* root = document.first_node("rootnode");
        const XMLNode* current = root != nullptr ? root->first_node("current") : nullptr;
        const XMLAttribute* name = current != nullptr ? current->first_attribute("name") : nullptr;
        return name != nullptr ? std::string(name->value(), name->value_size()) : std::string();
    }
    catch (const std::exception&)
    {
        BREVONI_LOG("internal", CLog::kError, "Cannot parse project_info.xml file. File is corupted.");
        return {};
    }
}
} // namespace Brevoni::JuceBrevoniLib
