#include "widgets/envelopes/EnvelopeElements.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "widgets/envelopes/ADSREnvelope.h"
#include "widgets/envelopes/BasicMultiPointEnvelopEditor.h"
#include "widgets/envelopes/EnvelopeEditor.h"
#include "widgets/envelopes/EnvelopeMixer.h"
#include "widgets/envelopes/LoopableMultiPointEnvelopEditor.h"
#include "widgets/envelopes/MsegPresetBrowser.h"
#include "widgets/envelopes/MsegShapeDrawer.h"
#include "widgets/envelopes/MsegShapeTool.h"

namespace Brevoni::JuceBrevoniLib
{
void RegisterEnvelopeElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("envelopeeditor", [](DeclarativeUI::ComponentCreation& inCreation) -> DeclarativeUI::SmartComponent* {
        return EnvelopeEditor::Create(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder);
    });
    ioRegistry.Register("envelopemixer", [](DeclarativeUI::ComponentCreation& inCreation) -> DeclarativeUI::SmartComponent* {
        return EnvelopeMixer::Create(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder);
    });
    ioRegistry.Register("adsrenvelope", ADSREnvelope::Create);
    ioRegistry.Register("multisegment", BasicMultiPointEnvelopEditor::Create);
    ioRegistry.Register("loopablemultisegment", LoopableMultipointEnvelopEditor::Create);
    MsegShapeDrawer::RegisterElements(ioRegistry);
    MsegShapeTool::RegisterElements(ioRegistry);
    MsegPresetBrowser::RegisterElements(ioRegistry);
}
} // namespace Brevoni::JuceBrevoniLib
