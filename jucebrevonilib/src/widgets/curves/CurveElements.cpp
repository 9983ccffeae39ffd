#include "widgets/curves/CurveElements.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "widgets/curves/BasicCurveEditor.h"
#include "widgets/curves/CurveEditor.h"
#include "widgets/curves/CurveSmallView.h"
#include "widgets/curves/Histogram.h"
#include "widgets/curves/ModulationCurve.h"
#include "widgets/curves/NoteCurveEditor.h"
#include "widgets/curves/StepSequencer.h"
#include "widgets/curves/VelocityCurveEditor.h"

namespace Brevoni::JuceBrevoniLib
{
void RegisterCurveElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("curve-small-view", CurveSmallView::Create);
    ioRegistry.Register("curve-editor", CurveEditor::Create);
    ioRegistry.Register("modulation-curve", [](DeclarativeUI::ComponentCreation& inCreation) -> DeclarativeUI::SmartComponent* {
        return ModulationCurve::Create(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder);
    });
    BasicCurveEditor::RegisterElements(ioRegistry);
    VelocityCurveEditor::RegisterElements(ioRegistry);
    NoteCurveEditor::RegisterElements(ioRegistry);
    StepSequencer::RegisterElements(ioRegistry);
    Histogram::RegisterElements(ioRegistry);
}
} // namespace Brevoni::JuceBrevoniLib
