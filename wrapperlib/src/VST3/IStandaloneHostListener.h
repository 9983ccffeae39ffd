#pragma once

namespace Brevoni::WrapperLib
{
// What the maker's standalone application offers the plug-in it hosts.
class IStandaloneHostListener
{
public:
    virtual ~IStandaloneHostListener() = default;
    // Opens the application's audio settings; the two numbers are passed on as given.
    virtual void OpenAudioSettingsRequested(int inFirst, int inSecond) = 0;
};
} // namespace Brevoni::WrapperLib
