#pragma once

// The preset manager as the preset browser reads it: only its preferences, kept in a map.

#include "Preset/IPresetManager.h"

#include <map>
#include <string>

namespace TestSupport
{
class PreferencesPresetManager : public Brevoni::JuceBrevoniLib::IPresetManager
{
public:
    bool GetPreferenceValue(const std::string& inName, float& outValue) override
    {
        const auto found = mPreferences.find(inName);
        if (found == mPreferences.end())
            return false;
        outValue = found->second;
        return true;
    }
    void SetPreferenceValue(const std::string& inName, float inValue) override { mPreferences[inName] = inValue; }

    std::map<std::string, float> mPreferences;
};
} // namespace TestSupport
