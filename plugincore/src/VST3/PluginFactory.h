#pragma once

#include <pluginterfaces/base/ipluginbase.h>

#include <atomic>
#include <vector>

namespace Brevoni::WrapperLib
{
// The module's class factory: the factory information and the registered classes
// with their creation functions. Reference counted; the module keeps one per process.
class PluginFactory : public Steinberg::IPluginFactory3
{
public:
    using CreateFunction = Steinberg::FUnknown* (*)(void* inContext);

    explicit PluginFactory(const Steinberg::PFactoryInfo& inInfo);
    virtual ~PluginFactory() = default;
    PluginFactory(const PluginFactory&) = delete;
    PluginFactory& operator=(const PluginFactory&) = delete;

    void RegisterClass(const Steinberg::PClassInfo2& inInfo, CreateFunction inCreate);

    Steinberg::tresult PLUGIN_API getFactoryInfo(Steinberg::PFactoryInfo* outInfo) override;
    Steinberg::int32 PLUGIN_API countClasses() override;
    Steinberg::tresult PLUGIN_API getClassInfo(Steinberg::int32 inIndex, Steinberg::PClassInfo* outInfo) override;
    Steinberg::tresult PLUGIN_API createInstance(Steinberg::FIDString inClassId, Steinberg::FIDString inInterfaceId,
                                                 void** outObject) override;
    Steinberg::tresult PLUGIN_API getClassInfo2(Steinberg::int32 inIndex, Steinberg::PClassInfo2* outInfo) override;
    Steinberg::tresult PLUGIN_API getClassInfoUnicode(Steinberg::int32 inIndex,
                                                      Steinberg::PClassInfoW* outInfo) override;
    Steinberg::tresult PLUGIN_API setHostContext(Steinberg::FUnknown* inContext) override;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID inIid, void** outObject) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

private:
    struct Entry
    {
        Steinberg::PClassInfo2 mInfo;
        CreateFunction mCreate;
    };

    const Entry* Find(Steinberg::int32 inIndex) const;

    Steinberg::PFactoryInfo mInfo;
    std::vector<Entry> mClasses;
    std::atomic<Steinberg::uint32> mRefCount{1};
};

// Copies inText into a fixed text field: truncated to the field, zero-filled behind.
template <size_t Size>
void CopyField(char (&outField)[Size], const char* inText)
{
    size_t i = 0;
    for (; inText != nullptr && inText[i] != 0 && i < Size - 1; ++i)
        outField[i] = inText[i];
    for (; i < Size; ++i)
        outField[i] = 0;
}
} // namespace Brevoni::WrapperLib
