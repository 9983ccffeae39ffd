#pragma once

#include "XMLTools.h"

#include <memory>
#include <string>

namespace Brevoni
{
// A configuration file read into memory with its "rootnode" element. A missing
// file or one without "rootnode" leaves the reader not ok and is logged; a syntax
// error throws CException to the creator.
class XMLReader
{
public:
    explicit XMLReader(const std::string& inPath);
    virtual ~XMLReader() = default;

    // The document points into the reader's own text: neither may be copied apart.
    XMLReader(const XMLReader&) = delete;
    XMLReader& operator=(const XMLReader&) = delete;

    bool IsOk() const { return mOk; }
    XMLNode* GetRootNode() const { return mRootNode; }
    XMLDocument* GetDocument() const { return mDocument.get(); }

private:
    bool mOk = false;
    // Declared before the document, so that the document goes first.
    std::string mText;
    std::unique_ptr<XMLDocument> mDocument;
    XMLNode* mRootNode = nullptr;
};
} // namespace Brevoni
