#pragma once

#include "VST3/IStandaloneHostListener.h"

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
    void SetHost(IStandaloneHostListener* inHost) { mHost = inHost; }
    void ClearHost() { mHost = nullptr; }
    IStandaloneHostListener* GetHost() const { return mHost; }
    void OpenAudioSettings(int inFirst, int inSecond);

private:
    IStandaloneHostListener* mHost = nullptr;
};
} // namespace Brevoni::WrapperLib
