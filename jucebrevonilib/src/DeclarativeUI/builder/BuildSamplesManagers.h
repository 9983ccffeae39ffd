#pragma once

namespace Brevoni::JuceBrevoniLib
{
class ISamplesManager;
}

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
class UIBuilder;

// The samples manager of the instrument slot whose view a builder builds: whoever
// builds a view sets it before the build (tests set a fake), and the sample widgets
// take it while they are created. A builder's entry goes with the builder, so that a
// later builder at the same address starts without one. Message thread only.
class BuildSamplesManagers
{
public:
    static void Set(const UIBuilder& inBuilder, ISamplesManager* inManager);
    // Null when none was set for the builder.
    static ISamplesManager* Get(const UIBuilder& inBuilder);
    static void Forget(const UIBuilder& inBuilder);
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
