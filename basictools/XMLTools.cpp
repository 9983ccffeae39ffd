#include "XMLTools.h"

#include "CException.h"
#include "XMLBounds.h"
#include "platform/ProcessInfo.h"

#include <rapidxml/rapidxml_print.hpp>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace Brevoni
{
namespace
{
constexpr const char* kRootNodeName = "rootnode";
constexpr std::size_t kMaxErrorContext = 100;

// The text at a syntax error: enough to find the spot, at most up to the end of
// the tag.
std::string ErrorContext(const char* inWhere)
{
    std::string context;
    for (std::size_t i = 0; i < kMaxErrorContext && inWhere[i] != '\0' && inWhere[i] != '\n'; ++i)
    {
        context += inWhere[i];
        if (inWhere[i] == '>')
            break;
    }
    return context;
}

// Reads a "stoi" integer and reports failures with the texts description authors
// see on every platform.
std::int32_t ReadVersionPart(const std::string& inText)
{
    try
    {
        return std::stoi(inText);
    }
    catch (const std::invalid_argument&)
    {
        throw std::invalid_argument("invalid stoi argument");
    }
    catch (const std::out_of_range&)
    {
        throw std::out_of_range("stoi argument out of range");
    }
}

std::string RoundedConstantText(double inValue)
{
    const double rounded = std::round(inValue);
    if (std::fabs(rounded) < 9.0e18)
        return std::to_string(static_cast<long long>(rounded));
    char text[512];
    std::snprintf(text, sizeof(text), "%.0f", rounded);
    return text;
}

std::string TemporaryPathBeside(const std::string& inPath)
{
    static std::atomic<unsigned> sCounter{0};
    return inPath + "." + std::to_string(Platform::GetCurrentThreadId()) + "." + std::to_string(sCounter++) + ".tmp";
}

bool WriteWholeFile(const std::string& inPath, const std::string& inContent)
{
    std::ofstream file(inPath, std::ios::binary | std::ios::trunc);
    if (!file.is_open())
        return false;
    file.write(inContent.data(), static_cast<std::streamsize>(inContent.size()));
    file.flush();
    file.close();
    return !file.fail();
}
} // namespace

bool ReadAndParseXMLFile(const std::string& inPath, XMLDocument& outDocument, std::string& outText, bool inFullParse)
{
    if (!XMLBounds::ReadJoinedLines(inPath, outText) || outText.empty())
        return false;
    try
    {
        XMLBounds::Parse(outDocument, outText, inFullParse);
    }
    catch (const rapidxml::parse_error& error)
    {
        BREVONI_THROW("Failed to parse file: " + inPath + "\nwith message: \"" + error.what() + "\"\nat location: "
                      + ErrorContext(error.where<char>()));
    }
    return true;
}

XMLNode* ParseXMLFileAndGetRootNode(const std::string& inPath, XMLDocument& outDocument, std::string& outText,
                                    bool inFullParse)
{
    if (!ReadAndParseXMLFile(inPath, outDocument, outText, inFullParse))
        return nullptr;
    for (XMLNode* node = outDocument.first_node(kRootNodeName); node != nullptr;
         node = node->next_sibling(kRootNodeName))
    {
        if (node->type() == rapidxml::node_element)
            return node;
    }
    return nullptr;
}

std::string GetRequiredAttribute(const XMLNode* inNode, const std::string& inName)
{
    const XMLAttribute* attribute = inNode != nullptr ? inNode->first_attribute(inName.c_str()) : nullptr;
    if (attribute == nullptr)
        BREVONI_THROW("Attribute (" + inName + ") required not defined");
    return std::string(attribute->value(), attribute->value_size());
}

void ThrowIfAttributeMissing(const XMLAttribute* inAttribute, const char* inFile, int inLine, const std::string& inName,
                             const std::string& inContext)
{
    if (inAttribute != nullptr)
        return;
    const std::string context = inContext.empty() ? std::string() : inContext + ": ";
    throw CException(context + "Attribute (" + inName + ") required not defined", inFile, inLine);
}

void CheckRequiredNode(const XMLNode* inNode, const char* inFile, int inLine, const std::string& inName,
                       const std::string& inContext)
{
    if (inNode != nullptr)
        return;
    const std::string context = inContext.empty() ? std::string() : inContext + ": ";
    throw CException(context + "Node (" + inName + ") required not defined ", inFile, inLine);
}

bool ParseBoolAttribute(const std::string& inValue, const std::string& inNodeName, const std::string& inAttributeName)
{
    if (inValue == "0")
        return false;
    if (inValue == "1")
        return true;
    BREVONI_THROW("Invalid argument for attribute " + inAttributeName + " in node " + inNodeName
                  + ": required 0 or 1 instead of : " + inValue);
}

bool GetBoolAttribute(const XMLAttribute* inAttribute, const std::string& inNodeName)
{
    if (inAttribute == nullptr)
        BREVONI_THROW("Attribute empty for node " + inNodeName);
    return ParseBoolAttribute(std::string(inAttribute->value(), inAttribute->value_size()), inNodeName,
                              std::string(inAttribute->name(), inAttribute->name_size()));
}

bool GetBoolAttributeWithConstants(const XMLAttribute* inAttribute, const std::string& inNodeName,
                                   const std::map<std::string, double>& inConstants)
{
    if (inAttribute == nullptr)
        BREVONI_THROW("Attribute empty for node " + inNodeName);
    std::string value(inAttribute->value(), inAttribute->value_size());
    if (const auto constant = inConstants.find(value); constant != inConstants.end())
        value = RoundedConstantText(constant->second);
    return ParseBoolAttribute(value, inNodeName, std::string(inAttribute->name(), inAttribute->name_size()));
}

bool ReadVersionAttribute(const XMLNode* inNode, std::int32_t& outMajor, std::int32_t& outMinor,
                          std::int32_t& outPatch)
{
    const std::string version = GetRequiredAttribute(inNode, "version");
    const std::size_t firstDot = version.find('.');
    if (firstDot == std::string::npos)
        BREVONI_THROW("Version without . : " + version);
    const std::size_t secondDot = version.find('.', firstDot + 1);
    if (secondDot == std::string::npos)
        BREVONI_THROW("Version without 2 . : " + version);
    outMajor = ReadVersionPart(version.substr(0, firstDot));
    outMinor = ReadVersionPart(version.substr(firstDot + 1, secondDot - firstDot - 1));
    outPatch = ReadVersionPart(version.substr(secondDot + 1));
    return true;
}

std::string GetAttributeNameForId(int inId)
{
    switch (inId)
    {
    case 0:
        return "item";
    case 1:
        return "path";
    case 2:
        return "id";
    case 3:
        return "name";
    default:
        BREVONI_THROW("Attribute name not defined for id " + std::to_string(inId));
    }
}

XMLNode* CreateXMLDocumentRoot(XMLDocument* ioDocument)
{
    if (ioDocument == nullptr)
        return nullptr;
    XMLNode* declaration = ioDocument->allocate_node(rapidxml::node_declaration);
    declaration->append_attribute(ioDocument->allocate_attribute("version", "1.0"));
    declaration->append_attribute(ioDocument->allocate_attribute("encoding", "utf-8"));
    ioDocument->append_node(declaration);
    return AddXMLNode(*ioDocument, kRootNodeName, ioDocument);
}

XMLNode* AddXMLNode(XMLDocument& ioDocument, const std::string& inName, XMLNode* ioParent)
{
    const char* name = ioDocument.allocate_string(inName.c_str(), inName.size() + 1);
    XMLNode* node = ioDocument.allocate_node(rapidxml::node_element, name, nullptr, inName.size());
    if (ioParent != nullptr)
        ioParent->append_node(node);
    return node;
}

void AddXMLAttribute(XMLDocument& ioDocument, XMLNode* ioNode, const std::string& inName, const std::string& inValue)
{
    const char* name = ioDocument.allocate_string(inName.c_str(), inName.size() + 1);
    const char* value = ioDocument.allocate_string(inValue.c_str(), inValue.size() + 1);
    ioNode->append_attribute(ioDocument.allocate_attribute(name, value, inName.size(), inValue.size()));
}

void AddTwoXMLAttributes(XMLDocument& ioDocument, XMLNode* ioNode, const std::string& inFirstName,
                         const std::string& inFirstValue, const std::string& inSecondName,
                         const std::string& inSecondValue)
{
    AddXMLAttribute(ioDocument, ioNode, inFirstName, inFirstValue);
    AddXMLAttribute(ioDocument, ioNode, inSecondName, inSecondValue);
}

XMLNode* AddXMLNodeWithAttributes(XMLDocument& ioDocument, const std::string& inName, XMLNode* ioParent,
                                  const std::string& inFirstName, const std::string& inFirstValue,
                                  const std::string& inSecondName, const std::string& inSecondValue)
{
    XMLNode* node = AddXMLNode(ioDocument, inName, ioParent);
    AddTwoXMLAttributes(ioDocument, node, inFirstName, inFirstValue, inSecondName, inSecondValue);
    return node;
}

bool SaveXMLDocument(const std::string& inPath, const XMLDocument* inDocument)
{
    if (inDocument == nullptr)
        return false;
    std::string content;
    rapidxml::print(std::back_inserter(content), *inDocument);

    const std::string temporary = TemporaryPathBeside(inPath);
    std::error_code error;
    if (!WriteWholeFile(temporary, content))
    {
        std::filesystem::remove(temporary, error);
        return false;
    }
    std::filesystem::rename(temporary, inPath, error);
    if (error)
    {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}
} // namespace Brevoni
