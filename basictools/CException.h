#pragma once

#include <exception>
#include <string>

namespace Brevoni
{
// The exception configuration and format errors are thrown as. Its text carries
// where it was thrown, so catch sites log what() as it is.
class CException : public std::exception
{
public:
    CException(const std::string& inMessage, const char* inFile, int inLine);
    ~CException() override = default;

    const char* what() const noexcept override;

private:
    std::string mText;
};
} // namespace Brevoni

// Throws a CException carrying the current source file and line.
#define BREVONI_THROW(message) throw ::Brevoni::CException((message), __FILE__, __LINE__)
