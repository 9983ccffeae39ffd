#include "widgets/sampleviews/SampleElements.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "widgets/sampleviews/SampleLoader.h"
#include "widgets/sampleviews/SampleMarker.h"
#include "widgets/sampleviews/SampleMissingPopup.h"
#include "widgets/sampleviews/SampleWaveformViewer.h"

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
