// The notices the panel shows about the user's data: posted from any thread, said
// once per condition, hidden when dismissed until the condition changes, gone when
// withdrawn; a listener removed is never called again.
#include "basictools/UserNotices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Brevoni::UserNotices;

std::vector<std::string> Texts()
{
    std::vector<std::string> texts;
    for (const UserNotices::Notice& notice : UserNotices::GetInstance()->GetNotices())
        texts.push_back(notice.mText);
    return texts;
}

class UserNoticesTest : public testing::Test
{
protected:
    ~UserNoticesTest() override { UserNotices::DestroyInstance(); }
    UserNotices& mNotices = *UserNotices::GetInstance();
};

TEST_F(UserNoticesTest, AKeyIsSaidOnceDismissedUntilItsTextChangesAndGoneWhenWithdrawn)
{
    int calls = 0;
    const uint64_t token = mNotices.AddListener([&] { ++calls; });
    mNotices.Post("db", "locked");
    mNotices.Post("db", "locked");
    mNotices.Post("prefs", "kept aside");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"locked", "kept aside"}));
    EXPECT_EQ(calls, 2);

    mNotices.Dismiss(mNotices.GetNotices().front().mId);
    mNotices.Post("db", "locked");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"kept aside"}));
    EXPECT_TRUE(mNotices.Has("db"));
    mNotices.Post("db", "cannot be opened");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"kept aside", "cannot be opened"}));

    mNotices.Withdraw("db");
    EXPECT_FALSE(mNotices.Has("db"));
    mNotices.Post("db", "locked");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"kept aside", "locked"}));

    mNotices.RemoveListener(token);
    const int before = calls;
    mNotices.Post("other", "text");
    EXPECT_EQ(calls, before);
}

TEST_F(UserNoticesTest, NoticesPostedFromManyThreadsAllArrive)
{
    std::atomic<int> calls{0};
    const uint64_t token = mNotices.AddListener([&] { ++calls; });
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 8; ++thread)
        threads.emplace_back([&, thread] {
            for (int post = 0; post < 50; ++post)
                mNotices.Post("k" + std::to_string(thread) + "-" + std::to_string(post), "text");
        });
    for (std::thread& thread : threads)
        thread.join();
    mNotices.RemoveListener(token);
    EXPECT_EQ(mNotices.GetNotices().size(), 400u);
    EXPECT_EQ(calls.load(), 400);
}
} // namespace
