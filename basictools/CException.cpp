#include "CException.h"

namespace Brevoni
{
CException::CException(const std::string& inMessage, const char* inFile, int inLine)
    : mText(inMessage + "(" + (inFile != nullptr ? inFile : "") + "::Line " + std::to_string(inLine) + ")")
{
}

const char* CException::what() const noexcept
{
    return mText.c_str();
}
} // namespace Brevoni
