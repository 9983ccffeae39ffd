#include "SoundStore/SoundStoreElements.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "SoundStore/PackInfoViewer.h"
#include "SoundStore/PurchasablePacksFilter.h"
#include "SoundStore/SoundStore.h"
#include "SoundStore/StoreResultList.h"
#include "SoundStore/StoreResultListHeader.h"

namespace Brevoni::JuceBrevoniLib
{
void RegisterSoundStoreElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    StoreResultList::RegisterElements(ioRegistry);
    StoreResultListHeader::RegisterElements(ioRegistry);
    PurchasablePacksFilter::RegisterElements(ioRegistry);
    PackInfoViewer::RegisterElements(ioRegistry);
    SoundStore::RegisterElements(ioRegistry);
}
} // namespace Brevoni::JuceBrevoniLib
