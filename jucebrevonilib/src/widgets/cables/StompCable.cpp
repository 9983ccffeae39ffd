#include "widgets/cables/StompCable.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"

#include "basictools/XMLTools.h"
#include "basictools/description/IntAttribute.h"

namespace Brevoni::JuceBrevoniLib
{
namespace
{
int ReadRequiredInt(const XMLNode& inElement, const char* inKey)
{
    const XMLAttribute* given = inElement.first_attribute(inKey);
    ThrowIfAttributeMissing(given, "jucebrevonilib/src/widgets/Stomps", __LINE__, inKey, "");
    return ParseIntAttribute(*given, inElement.name());
}
} // namespace

void StompCable::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("stomp-cable", [](DeclarativeUI::ComponentCreation& ioCreation) -> DeclarativeUI::SmartComponent* {
        return new StompCable(ioCreation.mTitle, ReadRequiredInt(ioCreation.mElement, "from-slot"),
                              ReadRequiredInt(ioCreation.mElement, "to-slot"));
    });
}

StompCable::StompCable(const std::string& inName, int inFromSlot, int inToSlot)
    : SmartComponent(inName), mFromSlot(inFromSlot), mToSlot(inToSlot)
{
}
} // namespace Brevoni::JuceBrevoniLib
