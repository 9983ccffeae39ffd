#pragma once

#include "EditController/IStandaloneHostListener.h"

#include <string>

namespace Brevoni::WrapperLib
{
// The link of the controller and the editor view with the maker's standalone
// application, when that application registered itself; in any other host there is
// none and every request is dropped. Message thread only.
class StandaloneHostNotifier
{
public:
    virtual ~StandaloneHostNotifier() = default;

    // inHost is not owned; it must call ClearHost before it goes.
    virtual void SetHost(IStandaloneHostListener* inHost) { mHost = inHost; }
    void ClearHost() { mHost = nullptr; }
    IStandaloneHostListener* GetHost() const { return mHost; }
    void OpenAudioSettings(int inFirst, int inSecond);
    void OpenAudioSettings(int inRequest, const std::string& inDeviceName);

private:
    IStandaloneHostListener* mHost = nullptr;
};
} // namespace Brevoni::WrapperLib
