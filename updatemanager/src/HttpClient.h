#pragma once

#include "updatemanager/src/TransferStatus.h"

#include <boost/property_tree/ptree_fwd.hpp>

#include <array>
#include <atomic>
#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <string>

namespace Poco::Net
{
class HTTPClientSession;
class HTTPResponse;
} // namespace Poco::Net

namespace Poco
{
class URI;
} // namespace Poco

namespace Brevoni::UpdateManager
{
// Opens a session the caller owns: HTTPS sessions use the process's default client
// TLS context (SSLContextInitializer), which verifies the certificate chain and the
// host name.
std::unique_ptr<Poco::Net::HTTPClientSession> CreateHttpSession(bool inSecure, const std::string& inHost,
                                                                std::uint16_t inPort);

// A GET-only client carrying one request at a time. The outcome of a request is
// left in its fields; a body is then read block by block with HasMoreData and
// ReadChunk, straight from the connection into the caller's stream. Network
// failures are reported through the status, never thrown.
class HttpClient
{
public:
    using Headers = std::map<std::string, std::string>;

    static constexpr std::size_t kBufferSize = 8192;
    static constexpr int kMaxRedirects = 5;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void SetResumeOffset(std::int64_t inOffset);

    // Sends one GET and reads the response head. Redirects are followed to https
    // addresses only. A server that answers a range with the whole resource leaves
    // the resume offset at 0: the body starts at the first byte. An address that is
    // not a URI throws (std::exception).
    void SendRequest(const std::string& inUrl, const Headers& inHeaders);

    bool HasMoreData();

    // Reads one block of at most kBufferSize bytes into outStream; the count read.
    std::int64_t ReadChunk(std::ostream& outStream);

    // One GET over https whose whole body is parsed as JSON into outTree.
    bool GetJson(const std::string& inUrl, boost::property_tree::ptree& outTree, const Headers& inHeaders);

    bool IsOk() const { return mOk; }
    TransferStatus GetStatus() const { return mStatus; }
    double GetProgress() const { return mProgress.load(); }
    std::int64_t GetBytesInFile() const { return mBytesInFile.load(); }
    std::int64_t GetContentLength() const { return mContentLength.load(); }
    std::int64_t GetResumeOffset() const { return mResumeOffset.load(); }
    const std::string& GetExtension() const { return mExtension; }
    // Whether the last response came over TLS (after any redirect).
    bool IsSecure() const { return mSecure; }

private:
    void Reset();
    bool Exchange(const Poco::URI& inUri, const Headers& inHeaders);
    bool FollowRedirect(Poco::URI& ioUri);
    void UseSession(bool inSecure, const std::string& inHost, std::uint16_t inPort);
    void EvaluateResponse();
    void CheckContentRange();
    void AcceptRangeNotSatisfiable();
    void ReadExtensionFromDisposition();
    void LogFailedResponse();
    void UpdateProgress();
    void CloseConnection();
    void EndBody(TransferStatus inStatus);
    bool ReadJsonBody(std::string& outBody);

    std::unique_ptr<Poco::Net::HTTPClientSession> mSession;
    bool mSessionSecure = false;
    std::unique_ptr<Poco::Net::HTTPResponse> mResponse;
    std::istream* mResponseStream = nullptr;
    std::array<char, kBufferSize> mBuffer{};
    std::int64_t mBytesRead = 0;
    std::atomic<double> mProgress{0.0};
    std::atomic<std::int64_t> mBytesInFile{0};
    TransferStatus mStatus = TransferStatus::UnderWay;
    bool mOk = false;
    std::atomic<std::int64_t> mContentLength{0};
    std::atomic<std::int64_t> mResumeOffset{0};
    std::string mExtension;
    std::string mTarget;
    bool mSecure = false;
};
} // namespace Brevoni::UpdateManager
