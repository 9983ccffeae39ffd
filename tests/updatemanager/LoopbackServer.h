#pragma once

#include "TestCertificates.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Poco
{
class ThreadPool;
}

namespace Poco::Net
{
class HTTPServer;
}

namespace Brevoni::UpdateManager::Testing
{
// A small HTTP(S) server on 127.0.0.1 and an ephemeral port, answering the routes
// a test gives it and recording what it was asked. It runs at most kLifetime and
// stops by itself after that even when a test hangs.
class LoopbackServer
{
public:
    // How one path is answered. By default: 200 and the body, a Range request
    // answered with 206 and Content-Range (416 past the end).
    struct Route
    {
        Route() = default;
        Route(int inStatus, std::string inBody)
            : mStatus(inStatus)
            , mBody(std::move(inBody))
        {
        }

        int mStatus = 200;
        std::string mBody;
        bool mHonourRange = true;
        bool mChunked = false;
        // No Content-Length: the body ends when the connection closes.
        bool mWithoutLength = false;
        // The body stops after this many bytes for the first mCutTimes answers.
        std::int64_t mCutAfter = -1;
        int mCutTimes = 1;
        // The body pauses after this many bytes, so that a client can be stopped
        // in the middle of a transfer.
        std::int64_t mStallAfter = -1;
        int mStallMilliseconds = 0;
        std::map<std::string, std::string> mHeaders;
    };

    struct Request
    {
        std::string mUri;
        std::map<std::string, std::string> mHeaders;
    };

    static constexpr int kLifetimeSeconds = 120;

    // Without a certificate the server speaks plain HTTP.
    explicit LoopbackServer(std::optional<TestCertificates::Leaf> inCertificate = TestCertificates::Leaf::Localhost);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void Serve(const std::string& inPath, Route inRoute);

    // The address of a path, naming the host "localhost".
    std::string Url(const std::string& inPath) const;
    std::uint16_t Port() const { return mPort; }

    std::vector<Request> Requests() const;

    // Answers one request; called on the server's threads.
    struct Answer;
    Answer Respond(const Request& inRequest);

private:
    void StopAfterLifetime();

    bool mSecure;
    std::uint16_t mPort = 0;
    mutable std::mutex mMutex;
    std::map<std::string, Route> mRoutes;
    std::vector<Request> mRequests;
    std::unique_ptr<Poco::ThreadPool> mThreads;
    std::unique_ptr<Poco::Net::HTTPServer> mServer;
    std::condition_variable mStopSignal;
    bool mStopping = false;
    std::thread mWatchdog;
};

struct LoopbackServer::Answer
{
    Route mRoute;
    std::string mBody;
    int mStatus = 200;
    std::int64_t mBytesToSend = 0;
    std::map<std::string, std::string> mHeaders;
};
} // namespace Brevoni::UpdateManager::Testing
