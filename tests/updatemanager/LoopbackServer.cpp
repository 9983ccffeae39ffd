#include "LoopbackServer.h"

#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPRequestHandlerFactory.h>
#include <Poco/Net/HTTPServer.h>
#include <Poco/Net/HTTPServerParams.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/SecureServerSocket.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/SocketAddress.h>
#include <Poco/ThreadPool.h>

#include <chrono>
#include <thread>

namespace Brevoni::UpdateManager::Testing
{
namespace
{
class RouteHandler : public Poco::Net::HTTPRequestHandler
{
public:
    explicit RouteHandler(LoopbackServer& inServer)
        : mServer(inServer)
    {
    }

    void handleRequest(Poco::Net::HTTPServerRequest& inRequest, Poco::Net::HTTPServerResponse& outResponse) override
    {
        LoopbackServer::Request request;
        request.mUri = inRequest.getURI();
        for (const auto& [name, value] : inRequest)
            request.mHeaders[name] = value;

        const LoopbackServer::Answer answer = mServer.Respond(request);
        outResponse.setKeepAlive(false);
        outResponse.setStatus(static_cast<Poco::Net::HTTPResponse::HTTPStatus>(answer.mStatus));
        for (const auto& [name, value] : answer.mHeaders)
            outResponse.set(name, value);
        if (answer.mRoute.mChunked)
            outResponse.setChunkedTransferEncoding(true);
        else if (!answer.mRoute.mWithoutLength)
            outResponse.setContentLength64(static_cast<Poco::Int64>(answer.mBody.size()));

        std::ostream& body = outResponse.send();
        std::int64_t sent = 0;
        const std::int64_t stall = answer.mRoute.mStallAfter;
        if (stall >= 0 && stall < answer.mBytesToSend)
        {
            body.write(answer.mBody.data(), static_cast<std::streamsize>(stall));
            body.flush();
            std::this_thread::sleep_for(std::chrono::milliseconds(answer.mRoute.mStallMilliseconds));
            sent = stall;
        }
        body.write(answer.mBody.data() + sent, static_cast<std::streamsize>(answer.mBytesToSend - sent));
        body.flush();
    }

private:
    LoopbackServer& mServer;
};

class RouteHandlerFactory : public Poco::Net::HTTPRequestHandlerFactory
{
public:
    explicit RouteHandlerFactory(LoopbackServer& inServer)
        : mServer(inServer)
    {
    }

    Poco::Net::HTTPRequestHandler* createRequestHandler(const Poco::Net::HTTPServerRequest&) override
    {
        return new RouteHandler(mServer);
    }

private:
    LoopbackServer& mServer;
};

std::string PathOf(const std::string& inUri)
{
    return inUri.substr(0, inUri.find('?'));
}

// The first byte of an open "bytes=N-" range, or -1.
std::int64_t RangeStart(const std::map<std::string, std::string>& inHeaders)
{
    const auto range = inHeaders.find("Range");
    if (range == inHeaders.end() || range->second.rfind("bytes=", 0) != 0)
        return -1;
    return std::stoll(range->second.substr(6));
}
} // namespace

LoopbackServer::LoopbackServer(std::optional<TestCertificates::Leaf> inCertificate)
    : mSecure(inCertificate.has_value())
    , mThreads(std::make_unique<Poco::ThreadPool>(1, 4))
{
    const Poco::Net::SocketAddress address("127.0.0.1", 0);
    Poco::Net::ServerSocket socket;
    if (mSecure)
    {
        TestCertificates& certificates = TestCertificates::Get();
        Poco::Net::Context::Ptr context = new Poco::Net::Context(
            Poco::Net::Context::TLS_SERVER_USE, certificates.KeyFile(*inCertificate).string(),
            certificates.CertificateFile(*inCertificate).string(), "", Poco::Net::Context::VERIFY_NONE);
        socket = Poco::Net::SecureServerSocket(address, 16, context);
    }
    else
    {
        socket = Poco::Net::ServerSocket(address, 16);
    }
    mPort = socket.address().port();

    Poco::Net::HTTPServerParams::Ptr parameters = new Poco::Net::HTTPServerParams;
    parameters->setKeepAlive(false);
    parameters->setMaxThreads(4);
    parameters->setMaxQueued(16);
    parameters->setTimeout(Poco::Timespan(5, 0));
    mServer = std::make_unique<Poco::Net::HTTPServer>(new RouteHandlerFactory(*this), *mThreads, socket, parameters);
    mServer->start();
    mWatchdog = std::thread([this] { StopAfterLifetime(); });
}

LoopbackServer::~LoopbackServer()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStopping = true;
    }
    mStopSignal.notify_all();
    mWatchdog.join();
    mServer->stopAll(true);
    mThreads->joinAll();
}

void LoopbackServer::StopAfterLifetime()
{
    std::unique_lock<std::mutex> lock(mMutex);
    if (!mStopSignal.wait_for(lock, std::chrono::seconds(kLifetimeSeconds), [this] { return mStopping; }))
        mServer->stop();
}

void LoopbackServer::Serve(const std::string& inPath, Route inRoute)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mRoutes[inPath] = std::move(inRoute);
}

std::string LoopbackServer::Url(const std::string& inPath) const
{
    return std::string(mSecure ? "https" : "http") + "://localhost:" + std::to_string(mPort) + inPath;
}

std::vector<LoopbackServer::Request> LoopbackServer::Requests() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mRequests;
}

LoopbackServer::Answer LoopbackServer::Respond(const Request& inRequest)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mRequests.push_back(inRequest);

    Answer answer;
    const auto route = mRoutes.find(PathOf(inRequest.mUri));
    if (route == mRoutes.end())
    {
        answer.mStatus = 404;
        answer.mBody = "no such resource";
        answer.mBytesToSend = static_cast<std::int64_t>(answer.mBody.size());
        return answer;
    }

    Route& served = route->second;
    answer.mRoute = served;
    answer.mStatus = served.mStatus;
    answer.mBody = served.mBody;
    answer.mHeaders = served.mHeaders;

    const std::int64_t start = RangeStart(inRequest.mHeaders);
    const auto size = static_cast<std::int64_t>(served.mBody.size());
    if (served.mStatus == 200 && served.mHonourRange && start >= 0)
    {
        if (start >= size)
        {
            answer.mStatus = 416;
            answer.mBody.clear();
            answer.mHeaders.emplace("Content-Range", "bytes */" + std::to_string(size));
        }
        else
        {
            answer.mStatus = 206;
            answer.mBody = served.mBody.substr(static_cast<std::size_t>(start));
            answer.mHeaders.emplace("Content-Range", "bytes " + std::to_string(start) + "-" + std::to_string(size - 1) +
                                                         "/" + std::to_string(size));
        }
    }

    answer.mBytesToSend = static_cast<std::int64_t>(answer.mBody.size());
    if (served.mCutAfter >= 0 && served.mCutTimes > 0)
    {
        --served.mCutTimes;
        answer.mBytesToSend = std::min(answer.mBytesToSend, served.mCutAfter);
    }
    return answer;
}
} // namespace Brevoni::UpdateManager::Testing
