#pragma once

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <map>
#include <string>

namespace Brevoni
{
using XMLDocument = rapidxml::xml_document<char>;
using XMLNode = rapidxml::xml_node<char>;
using XMLAttribute = rapidxml::xml_attribute<char>;

// Every configuration file is XML whose document element is "rootnode". These
// helpers read such files into a rapidxml document, check and convert attributes
// with the texts description authors know, and build and save documents.
//
// Parsing is in place: the document points into the text it was parsed from, so
// that text must live as long as the document.

// Reads the file into outText (appended, newlines dropped) and parses it.
// inFullParse keeps declarations, comments and processing instructions as nodes
// and checks closing tag names; otherwise they are skipped. Answers false when
// the file cannot be read or is empty; throws CException on a syntax error.
bool ReadAndParseXMLFile(const std::string& inPath, XMLDocument& outDocument, std::string& outText, bool inFullParse);

// ReadAndParseXMLFile, then the "rootnode" element; null when the file could not
// be read, was empty or has no such element.
XMLNode* ParseXMLFileAndGetRootNode(const std::string& inPath, XMLDocument& outDocument, std::string& outText,
                                    bool inFullParse);

// The checks and getters below throw CException with exact texts; the Check and
// ThrowIf forms carry the caller's file and line.
std::string GetRequiredAttribute(const XMLNode* inNode, const std::string& inName);
void ThrowIfAttributeMissing(const XMLAttribute* inAttribute, const char* inFile, int inLine, const std::string& inName,
                             const std::string& inContext);
void CheckRequiredNode(const XMLNode* inNode, const char* inFile, int inLine, const std::string& inName,
                       const std::string& inContext);

// Exactly "0" or "1".
bool ParseBoolAttribute(const std::string& inValue, const std::string& inNodeName, const std::string& inAttributeName);
bool GetBoolAttribute(const XMLAttribute* inAttribute, const std::string& inNodeName);
// Also accepts the name of a number constant whose value rounds to 0 or 1.
bool GetBoolAttributeWithConstants(const XMLAttribute* inAttribute, const std::string& inNodeName,
                                   const std::map<std::string, double>& inConstants);

// The "version" attribute "major.minor.patch"; further dotted parts are ignored.
bool ReadVersionAttribute(const XMLNode* inNode, std::int32_t& outMajor, std::int32_t& outMinor,
                          std::int32_t& outPatch);

// The attribute that names an entry of a list: 0 "item", 1 "path", 2 "id", 3 "name".
std::string GetAttributeNameForId(int inId);

// Appends the declaration (version 1.0, utf-8) and the "rootnode" element to the
// document and returns that element; null without a document.
XMLNode* CreateXMLDocumentRoot(XMLDocument* ioDocument);
// Names and values are copied into the document's pool.
XMLNode* AddXMLNode(XMLDocument& ioDocument, const std::string& inName, XMLNode* ioParent);
void AddXMLAttribute(XMLDocument& ioDocument, XMLNode* ioNode, const std::string& inName, const std::string& inValue);
// Appends the two attributes in this order.
void AddTwoXMLAttributes(XMLDocument& ioDocument, XMLNode* ioNode, const std::string& inFirstName,
                         const std::string& inFirstValue, const std::string& inSecondName,
                         const std::string& inSecondValue);
// A new element under ioParent carrying two attributes; returns the element.
XMLNode* AddXMLNodeWithAttributes(XMLDocument& ioDocument, const std::string& inName, XMLNode* ioParent,
                                  const std::string& inFirstName, const std::string& inFirstValue,
                                  const std::string& inSecondName, const std::string& inSecondValue);

// Prints the document, indented, into a file beside inPath and renames it over
// inPath once complete, so a failed save never leaves a truncated file behind.
// False without a document or when the file cannot be written.
bool SaveXMLDocument(const std::string& inPath, const XMLDocument* inDocument);
} // namespace Brevoni
