#pragma once

#include "basictools/description/UIBuildContext.h"

#include <atomic>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
class IViewControlled;
class SmartComponent;
struct ParametersAttributes;

// The parameter help a bound widget registers with while it is built. The help
// displays come in a room built after many of the widgets, so that room installs
// the registration here; until it does, widgets get no help.
class BoundWidgetHelp
{
public:
    using Registration = void (*)(UIBuildContext& ioContext, SmartComponent& inComponent,
                                  IViewControlled& ioBinding, const ParametersAttributes& inRecord);

    static void Install(Registration inRegistration);
    // Registers the widget with the build's help, when there is one and the element
    // asks for parameter help.
    static void RegisterBoundWidget(UIBuildContext& ioContext, SmartComponent& inComponent,
                                    IViewControlled& ioBinding, const ParametersAttributes& inRecord);

private:
    static std::atomic<Registration> sRegistration;
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
