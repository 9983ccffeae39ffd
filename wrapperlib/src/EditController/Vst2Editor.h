#pragma once

#include "EditController/IVst2Effect.h"

#include <pluginterfaces/base/smartpointer.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

namespace Brevoni::WrapperLib
{
// The edit controller's view in a VST2 host's window. A VST2 host on Linux offers no
// run loop: while the view is open the host's user-interface thread becomes JUCE's
// message thread and the host's idle calls dispatch JUCE's pending messages. Host's
// user-interface thread only.
class Vst2Editor
{
public:
    // inController is not owned and must outlive the editor.
    explicit Vst2Editor(Steinberg::Vst::IEditController& inController);
    ~Vst2Editor();
    Vst2Editor(const Vst2Editor&) = delete;
    Vst2Editor& operator=(const Vst2Editor&) = delete;

    // Writes the address of the view's size at outRect (an ERect**); 0 without a view.
    VstIntPtr GetRect(void* outRect);
    // Embeds the view in the host's X11 window inParent; 0 when it cannot.
    VstIntPtr Open(void* inParent);
    VstIntPtr Close();
    VstIntPtr Idle();
    bool IsOpen() const { return mOpen; }

private:
    bool MakeView();

    Steinberg::Vst::IEditController& mController;
    Steinberg::IPtr<Steinberg::IPlugView> mView;
    ERect mRect{};
    bool mOpen = false;
};
} // namespace Brevoni::WrapperLib
