#include "XMLReader.h"

#include "CLog.h"

#include <fstream>

namespace Brevoni
{
XMLReader::XMLReader(const std::string& inPath)
{
    if (!std::ifstream(inPath).is_open())
    {
        BREVONI_LOG("gui", CLog::kError, " File not found : " << inPath);
        return;
    }
    mDocument = std::make_unique<XMLDocument>();
    mRootNode = ParseXMLFileAndGetRootNode(inPath, *mDocument, mText, false);
    mOk = mRootNode != nullptr;
    if (!mOk)
        BREVONI_LOG("gui", CLog::kError, " Error on opening XML file : " << inPath);
}
} // namespace Brevoni
