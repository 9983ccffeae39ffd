#include "DeclarativeUI/builder/BuildSamplesManagers.h"

#include <map>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
namespace
{
std::map<const UIBuilder*, ISamplesManager*>& Entries()
{
    static std::map<const UIBuilder*, ISamplesManager*> sEntries;
    return sEntries;
}
} // namespace

void BuildSamplesManagers::Set(const UIBuilder& inBuilder, ISamplesManager* inManager)
{
    if (inManager == nullptr)
        Forget(inBuilder);
    else
        Entries()[&inBuilder] = inManager;
}

ISamplesManager* BuildSamplesManagers::Get(const UIBuilder& inBuilder)
{
    const auto found = Entries().find(&inBuilder);
    return found != Entries().end() ? found->second : nullptr;
}

void BuildSamplesManagers::Forget(const UIBuilder& inBuilder)
{
    Entries().erase(&inBuilder);
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
