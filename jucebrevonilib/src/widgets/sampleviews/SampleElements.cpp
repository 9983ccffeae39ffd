#include "widgets/samples/SampleElements.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "widgets/samples/SampleLoader.h"
#include "widgets/samples/SampleMarker.h"
#include "widgets/samples/SampleMissingPopup.h"
#include "widgets/samples/SampleWaveformViewer.h"

namespace Brevoni::JuceBrevoniLib
{
void RegisterSampleElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    SampleMissingPopup::RegisterElements(ioRegistry);
    SampleWaveformViewer::RegisterElements(ioRegistry);
    SampleMarker::RegisterElements(ioRegistry);
    SampleLoader::RegisterElements(ioRegistry);
}
} // namespace Brevoni::JuceBrevoniLib
