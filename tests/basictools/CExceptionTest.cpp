#include "basictools/CException.h"
#include "basictools/CSingleton.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

using namespace Brevoni;

TEST(CException, TextCarriesMessageFileAndLine)
{
    EXPECT_STREQ(CException("Potard Mapping not found x", "src/Mapping.cpp", 270).what(),
                 "Potard Mapping not found x(src/Mapping.cpp::Line 270)");
    EXPECT_STREQ(CException("m", "f", -3).what(), "m(f::Line -3)");
    try
    {
        BREVONI_THROW("thrown");
    }
    catch (const std::exception& error)
    {
        EXPECT_EQ(std::string(error.what()).rfind("thrown(", 0), 0u);
    }
}

namespace
{
struct Counted : CSingleton<Counted>
{
    Counted() { ++sCreated; }
    static inline std::atomic<int> sCreated{0};
};
} // namespace

TEST(CSingleton, CreatesOnceUnderConcurrencyAndAgainAfterDestroy)
{
    std::vector<std::thread> threads;
    std::vector<Counted*> seen(16);
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = Counted::GetInstance(); });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(std::set<Counted*>(seen.begin(), seen.end()).size(), 1u);
    EXPECT_EQ(Counted::sCreated, 1);

    Counted::DestroyInstance();
    Counted::DestroyInstance();
    Counted::GetInstance();
    EXPECT_EQ(Counted::sCreated, 2);
    Counted::DestroyInstance();
}
