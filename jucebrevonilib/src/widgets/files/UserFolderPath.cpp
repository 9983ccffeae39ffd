#include "widgets/files/UserFolderPath.h"

namespace Brevoni::JuceBrevoniLib
{
std::wstring GetUserFolderPath()
{
    return L"User";
}
} // namespace Brevoni::JuceBrevoniLib
