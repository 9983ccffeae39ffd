#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "Midi/MidiElements.h"
#include "PresetBrowser/PresetBrowserElements.h"
#include "SoundStore/SoundStoreElements.h"
#include "actions/ActionElements.h"
#include "dialogs/DialogElements.h"
#include "widgets/buttons/ButtonElements.h"
#include "widgets/cables/CableElements.h"
#include "widgets/curves/CurveElements.h"
#include "widgets/displays/DisplayElements.h"
#include "widgets/envelopes/EnvelopeElements.h"
#include "widgets/eq/EqElements.h"
#include "widgets/files/FileElements.h"
#include "widgets/help/HelpElements.h"
#include "widgets/highlights/HighlightElements.h"
#include "widgets/keyboards/KeyboardElements.h"
#include "widgets/keysone/KeysOneElements.h"
#include "widgets/lists/ListElements.h"
#include "widgets/opengl/OpenGLElements.h"
#include "widgets/sampleviews/SampleElements.h"
#include "widgets/selectors/SelectorElements.h"
#include "widgets/sliders/SliderElements.h"
#include "widgets/status/StatusElements.h"
#include "widgets/tabs/TabElements.h"
#include "widgets/text/TextElements.h"
#include "widgets/windows/WindowElements.h"

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
// Each room answers to its own element names; they are called in the order of building, so that
// a room built later may take over a name an earlier one answers to.
void RegisterInterfaceElements(ComponentRegistry& ioRegistry)
{
    RegisterSliderElements(ioRegistry);
    RegisterButtonElements(ioRegistry);
    RegisterTextElements(ioRegistry);
    RegisterListElements(ioRegistry);
    RegisterTabElements(ioRegistry);
    RegisterHelpElements(ioRegistry);
    RegisterKeyboardElements(ioRegistry);
    RegisterWindowElements(ioRegistry);
    RegisterFileElements(ioRegistry);
    RegisterOpenGLElements(ioRegistry);
    RegisterStatusElements(ioRegistry);
    RegisterDialogElements(ioRegistry);
    RegisterPresetBrowserElements(ioRegistry);
    RegisterMidiElements(ioRegistry);
    RegisterActionElements(ioRegistry);
    RegisterCurveElements(ioRegistry);
    RegisterEnvelopeElements(ioRegistry);
    RegisterEqElements(ioRegistry);
    RegisterKeysOneElements(ioRegistry);
    RegisterDisplayElements(ioRegistry);
    RegisterSampleElements(ioRegistry);
    RegisterCableElements(ioRegistry);
    RegisterHighlightElements(ioRegistry);
    RegisterSelectorElements(ioRegistry);
    RegisterSoundStoreElements(ioRegistry);
}

void RegisterInterfaceActions(ActionRegistry& ioRegistry)
{
    RegisterSliderActions(ioRegistry);
    RegisterTabActions(ioRegistry);
    RegisterActions(ioRegistry);
    RegisterSelectorActions(ioRegistry);
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
