#pragma once

#include "ParamActions/Preferences.h"

#include <cstdint>
#include <string>

namespace Brevoni::WrapperLib
{
class IParamManager;
struct ParamDescriptor;

// The preferences of the plug-in's own parameters (those of slot 0 saved in the
// preferences file) as the edit controller keeps them: the file beside the
// resources folder, its values applied at start and the current ones stored after
// changes.
class ParamPreferences
{
public:
    static constexpr int64_t kAllParams = -1;

    explicit ParamPreferences(IParamManager& inController);

    // "<parent of the resources folder>/tmp/plugin.pref.xml".
    static std::string GetDefaultPath();

    // Sets the default path, creates its folder when missing and loads the file.
    bool Open();
    // Every loaded value whose name is a slot-0 parameter becomes a change of that
    // parameter; other names are left alone.
    void ApplyPreferences();
    // Stores the current value of one parameter, or of every slot-0 parameter saved
    // in the preferences (kAllParams), then saves the file.
    bool SavePreferences(int64_t inParamId);

    Preferences& GetPreferences() { return mPreferences; }

private:
    void ResolveItemNames();
    void StoreParam(uint32_t inParamId);
    void StoreFloat(const ParamDescriptor& inDescriptor, float inValue);
    void StoreAllParams();

    IParamManager& mController;
    Preferences mPreferences;
};
} // namespace Brevoni::WrapperLib
