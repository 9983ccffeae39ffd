#pragma once

#include "Params/ProcessorDescriptor.h"
#include "basictools/CSingleton.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
// The engine instances of the description file, filled once per process while the
// file is read under the loader's mutex and only read afterwards. Failed look-ups
// answer a fallback whose id is -1 and whose name is empty.
class ProcessorDescriptors : public CSingleton<ProcessorDescriptors>
{
public:
    ~ProcessorDescriptors() override = default;

    bool AddDescriptor(const std::string& inType, const std::string& inName, bool inIsMain);
    const ProcessorDescriptor& GetDescriptor(int32_t inIndex) const;
    const ProcessorDescriptor& GetDescriptorByName(const std::string& inName) const;

    size_t GetCount() const { return mDescriptors.size(); }
    std::vector<ProcessorDescriptor>::const_iterator begin() const { return mDescriptors.begin(); }
    std::vector<ProcessorDescriptor>::const_iterator end() const { return mDescriptors.end(); }

    std::string ToString() const;

private:
    friend class CSingleton<ProcessorDescriptors>;
    ProcessorDescriptors() = default;

    std::vector<ProcessorDescriptor> mDescriptors;
    ProcessorDescriptor mFallback;
};
} // namespace Brevoni::WrapperLib
