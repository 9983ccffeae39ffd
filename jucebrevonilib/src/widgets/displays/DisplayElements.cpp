#include "widgets/displays/DisplayElements.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "widgets/displays/CpuMeter.h"
#include "widgets/displays/DistortionScreen.h"
#include "widgets/displays/FeedbackTracer.h"
#include "widgets/displays/GraduationComponent.h"
#include "widgets/displays/LiveClock.h"
#include "widgets/displays/OpenGLOscilloscope.h"
#include "widgets/displays/Oscilloscope.h"
#include "widgets/displays/ReverbScreen.h"
#include "widgets/displays/Spinner.h"
#include "widgets/displays/SyncedTimeRuler.h"
#include "widgets/displays/TimeRuler.h"
#include "widgets/displays/VellicoWaveDrawer.h"
#include "widgets/displays/VoiceModulator.h"
#include "widgets/displays/VuMeter.h"
#include "widgets/displays/VuMeterPeakDisplay.h"
#include "widgets/displays/WaveformDisplay.h"

namespace Brevoni::JuceBrevoniLib
{
void RegisterDisplayElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("cpumeter", [](DeclarativeUI::ComponentCreation& inCreation) -> DeclarativeUI::SmartComponent* {
        const DeclarativeUI::ParametersAttributes parameters = DeclarativeUI::GetParametersAttributes(
            inCreation.mElement, inCreation.mTitle, inCreation.mBuilder.GetContext());
        return new CpuMeter(inCreation.mTitle, &inCreation.mBuilder, parameters.mId);
    });
    ioRegistry.Register("timeruler", [](DeclarativeUI::ComponentCreation& inCreation) -> DeclarativeUI::SmartComponent* {
        return TimeRuler::Create(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder.GetContext());
    });
    ioRegistry.Register("waveformdisplay", WaveformDisplay::Create);
    VuMeter::RegisterElements(ioRegistry);
    VellicoWaveDrawer::RegisterElements(ioRegistry);
    SyncedTimeRuler::RegisterElements(ioRegistry);
    GraduationComponent::RegisterElements(ioRegistry);
    VuMeterPeakDisplay::RegisterElements(ioRegistry);
    LiveClock::RegisterElements(ioRegistry);
    ReverbScreen::RegisterElements(ioRegistry);
    VoiceModulator::RegisterElements(ioRegistry);
    DistortionScreen::RegisterElements(ioRegistry);
    FeedbackTracer::RegisterElements(ioRegistry);
    Spinner::RegisterElements(ioRegistry);
    Oscilloscope::RegisterElements(ioRegistry);
    OpenGLOscilloscope::RegisterElements(ioRegistry);
}
} // namespace Brevoni::JuceBrevoniLib
