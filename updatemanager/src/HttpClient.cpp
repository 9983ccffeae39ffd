#include "updatemanager/src/HttpClient.h"

#include "basictools/CLog.h"
#include "updatemanager/src/Urls.h"

#include <Poco/Exception.h>
#include <Poco/Net/HTTPBasicCredentials.h>
#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/HTTPSClientSession.h>
#include <Poco/Net/SSLManager.h>
#include <Poco/Timespan.h>
#include <Poco/URI.h>

#include <boost/algorithm/string/predicate.hpp>
#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <cctype>
#include <limits>
#include <sstream>

namespace Brevoni::UpdateManager
{
namespace
{
const char* const kChannel = "web";
const Poco::Timespan kTimeout(10, 0);

// An error reply's body goes into one log line; a hostile or broken server must
// not be able to make that line (or the reply read into memory) unbounded.
constexpr std::size_t kMaxLoggedBody = 16 * 1024;
constexpr std::size_t kMaxJsonBody = 16 * 1024 * 1024;

bool IsSuccess(int inStatus)
{
    return inStatus == 200 || inStatus == 201 || inStatus == 202 || inStatus == 206;
}

bool IsRedirect(int inStatus)
{
    return inStatus == 301 || inStatus == 302 || inStatus == 303 || inStatus == 307 || inStatus == 308;
}

std::string ExtensionOf(const std::string& inName)
{
    const std::size_t dot = inName.rfind('.');
    if (dot == std::string::npos || inName == "." || inName == "..")
        return {};
    return inName.substr(dot);
}

std::string ExtensionOfLastPiece(const std::string& inPath)
{
    const std::size_t end = inPath.find_last_not_of('/');
    if (end == std::string::npos)
        return {};
    const std::size_t slash = inPath.rfind('/', end);
    const std::size_t begin = slash == std::string::npos ? 0 : slash + 1;
    return ExtensionOf(inPath.substr(begin, end + 1 - begin));
}

// Percent-encodes every byte outside the unreserved set and inKeep. ";" and "," are
// never kept, so the identifier lists of resource requests arrive encoded.
std::string PercentEncode(const std::string& inText, const std::string& inKeep)
{
    static const char* const kHex = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : inText)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '-' || c == '.' || c == '_' || c == '~' ||
            inKeep.find(c) != std::string::npos)
        {
            encoded += c;
        }
        else
        {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

std::string RequestTarget(const Poco::URI& inUri)
{
    // The path is held decoded and is encoded once here; the query is kept as given
    // (it may carry signatures whose escapes must survive) apart from what is not
    // allowed in a target.
    std::string target = PercentEncode(inUri.getPath(), "/:@!$&'()*+=");
    if (!inUri.getRawQuery().empty())
        target += "?" + PercentEncode(inUri.getRawQuery(), "/?:@!$&'()*+=%");
    return target.empty() ? "/" : target;
}

// Reads the unsigned decimal number that starts at inPosition after optional
// blanks; false when there is no digit or it does not fit a signed 64-bit value.
bool ReadDecimal(const std::string& inText, std::size_t inPosition, std::int64_t& outValue)
{
    std::size_t i = inText.find_first_not_of(' ', inPosition);
    if (i == std::string::npos || std::isdigit(static_cast<unsigned char>(inText[i])) == 0)
        return false;
    std::int64_t value = 0;
    for (; i < inText.size() && std::isdigit(static_cast<unsigned char>(inText[i])) != 0; ++i)
    {
        const int digit = inText[i] - '0';
        if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    outValue = value;
    return true;
}

std::string HeadText(const Poco::Net::HTTPResponse& inResponse)
{
    std::ostringstream text;
    inResponse.write(text);
    return text.str();
}
} // namespace

std::unique_ptr<Poco::Net::HTTPClientSession> CreateHttpSession(bool inSecure, const std::string& inHost,
                                                                std::uint16_t inPort)
{
    std::unique_ptr<Poco::Net::HTTPClientSession> session;
    if (inSecure)
        session = std::make_unique<Poco::Net::HTTPSClientSession>(
            inHost, inPort, Poco::Net::SSLManager::instance().defaultClientContext());
    else
        session = std::make_unique<Poco::Net::HTTPClientSession>(inHost, inPort);
    session->setTimeout(kTimeout);
    session->setKeepAlive(false);
    return session;
}

HttpClient::HttpClient()
    : mSession(CreateHttpSession(false, "", 0))
    , mResponse(std::make_unique<Poco::Net::HTTPResponse>())
{
}

HttpClient::~HttpClient() = default;

void HttpClient::SetResumeOffset(std::int64_t inOffset)
{
    mResumeOffset.store(inOffset);
}

void HttpClient::Reset()
{
    mStatus = TransferStatus::UnderWay;
    mProgress.store(0.0);
    mBytesRead = 0;
    mBytesInFile.store(mResumeOffset.load());
    mOk = false;
    mContentLength.store(-1);
    mExtension.clear();
    mResponseStream = nullptr;
    mTarget.clear();
    mSecure = false;
}

void HttpClient::SendRequest(const std::string& inUrl, const Headers& inHeaders)
{
    Reset();
    const std::string url = WithDefaultScheme(inUrl);
    if (!IsHttpUrl(url))
    {
        BREVONI_LOG(kChannel, CLog::kError, "Unsupported address: " << UrlForLog(url));
        mStatus = TransferStatus::ConnectionFailed;
        return;
    }

    Poco::URI uri(url);
    try
    {
        if (!Exchange(uri, inHeaders))
            return;
        for (int redirects = 0; IsRedirect(mResponse->getStatus()); ++redirects)
        {
            if (redirects == kMaxRedirects || !FollowRedirect(uri))
            {
                mOk = false;
                mStatus = TransferStatus::RequestFailed;
                CloseConnection();
                return;
            }
            if (!Exchange(uri, inHeaders))
                return;
        }
        EvaluateResponse();
    }
    catch (const std::exception& exception)
    {
        const auto* pocoException = dynamic_cast<const Poco::Exception*>(&exception);
        const std::string text = pocoException != nullptr ? pocoException->displayText() : exception.what();
        BREVONI_LOG(kChannel, CLog::kError, "Error connecting to " << UrlForLog(inUrl) << ": " << text);
        mOk = false;
        CloseConnection();
        mStatus = TransferStatus::ConnectionFailed;
    }
}

bool HttpClient::Exchange(const Poco::URI& inUri, const Headers& inHeaders)
{
    mResponseStream = nullptr;
    mSecure = inUri.getScheme() == "https";
    mExtension = ExtensionOfLastPiece(inUri.getPath());
    UseSession(mSecure, inUri.getHost(), inUri.getPort());

    mTarget = RequestTarget(inUri);
    BREVONI_LOG(kChannel, CLog::kInfo, "Request URI: " << TargetForLog(mTarget));

    Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_GET, mTarget, Poco::Net::HTTPMessage::HTTP_1_1);
    const std::string& userInfo = inUri.getUserInfo();
    if (!userInfo.empty())
    {
        // Basic credentials are as good as clear text: they only travel over TLS.
        if (mSecure)
        {
            const std::size_t colon = userInfo.find(':');
            Poco::Net::HTTPBasicCredentials(userInfo.substr(0, colon),
                                            colon == std::string::npos ? "" : userInfo.substr(colon + 1))
                .authenticate(request);
        }
        else
        {
            BREVONI_LOG(kChannel, CLog::kWarning, "Credentials are not sent without TLS.");
        }
    }
    for (const auto& [name, value] : inHeaders)
        request.set(name, value);
    if (const std::int64_t offset = mResumeOffset.load(); offset > 0)
        request.set("Range", "bytes=" + std::to_string(offset) + "-");

    // Every request goes out on a connection of its own.
    mSession->reset();
    mSession->sendRequest(request);
    *mResponse = Poco::Net::HTTPResponse();
    std::istream& stream = mSession->receiveResponse(*mResponse);
    if (stream.fail())
    {
        mOk = false;
        CloseConnection();
        mStatus = TransferStatus::ConnectionFailed;
        BREVONI_LOG(kChannel, CLog::kError, "Connection failed.");
        return false;
    }
    mResponseStream = &stream;
    BREVONI_LOG(kChannel, CLog::kDebug, "Response Header: " << HeadText(*mResponse));
    return true;
}

bool HttpClient::FollowRedirect(Poco::URI& ioUri)
{
    const std::string location = mResponse->get("Location", "");
    Poco::URI next(ioUri);
    if (!location.empty())
        next.resolve(location);
    // A redirect may not lead away from TLS: the reply would no longer be the one
    // the certificate vouches for.
    if (location.empty() || next.getScheme() != "https")
    {
        BREVONI_LOG(kChannel, CLog::kError,
                    "Request " << TargetForLog(mTarget) << " failed, refused redirect to '"
                               << UrlForLog(location.empty() ? location : next.toString()) << "'");
        return false;
    }
    BREVONI_LOG(kChannel, CLog::kInfo, "Redirected to " << UrlForLog(next.toString()));
    ioUri = next;
    return true;
}

void HttpClient::UseSession(bool inSecure, const std::string& inHost, std::uint16_t inPort)
{
    if (mSessionSecure == inSecure && mSession->getHost() == inHost && mSession->getPort() == inPort)
        return;
    mSession = CreateHttpSession(inSecure, inHost, inPort);
    mSessionSecure = inSecure;
}

void HttpClient::EvaluateResponse()
{
    const int status = mResponse->getStatus();
    mContentLength.store(mResponse->getContentLength64());
    mOk = IsSuccess(status);

    if (status == Poco::Net::HTTPResponse::HTTP_PARTIAL_CONTENT)
        CheckContentRange();
    else if (status == Poco::Net::HTTPResponse::HTTP_OK && mResumeOffset.load() > 0)
        mResumeOffset.store(0); // the server sent the whole resource: the caller starts over at byte 0
    else if (status == Poco::Net::HTTPResponse::HTTP_REQUESTED_RANGE_NOT_SATISFIABLE)
        AcceptRangeNotSatisfiable();

    if (!mOk)
    {
        LogFailedResponse();
        return;
    }
    ReadExtensionFromDisposition();
    mBytesInFile.store(mResumeOffset.load());
    UpdateProgress();
}

void HttpClient::CheckContentRange()
{
    // A partial answer must start where the caller's file ends, or the bytes would
    // be stored at the wrong place.
    const std::string range = mResponse->get("Content-Range", "");
    std::int64_t first = -1;
    if (boost::algorithm::istarts_with(range, "bytes") && ReadDecimal(range, 5, first) && first == mResumeOffset.load())
        return;
    BREVONI_LOG(kChannel, CLog::kError, "Bad response header: Content-Range: " << range);
    mOk = false;
}

void HttpClient::AcceptRangeNotSatisfiable()
{
    const std::string range = mResponse->get("Content-Range", "");
    const std::size_t slash = range.rfind('/');
    if (slash == std::string::npos)
        return;
    std::int64_t total = 0;
    if (!ReadDecimal(range, slash + 1, total))
    {
        BREVONI_LOG(kChannel, CLog::kError, "Bad response header: Content-Range: " << range);
        mStatus = TransferStatus::RequestFailed;
        return;
    }
    // The caller already holds every byte when the resource ends at its offset.
    mContentLength.store(total - mResumeOffset.load());
    mOk = mContentLength.load() == 0;
}

void HttpClient::LogFailedResponse()
{
    std::string text = HeadText(*mResponse);
    std::string body;
    while (mResponseStream != nullptr && body.size() < kMaxLoggedBody && mResponseStream->good())
    {
        mResponseStream->read(mBuffer.data(), static_cast<std::streamsize>(mBuffer.size()));
        body.append(mBuffer.data(), static_cast<std::size_t>(mResponseStream->gcount()));
    }
    if (body.size() > kMaxLoggedBody)
        body.resize(kMaxLoggedBody);
    CloseConnection();
    mStatus = TransferStatus::RequestFailed;
    BREVONI_LOG(kChannel, CLog::kError,
                "Request " << TargetForLog(mTarget) << " failed,\n  response:\n"
                           << text << body);
}

void HttpClient::ReadExtensionFromDisposition()
{
    const std::string disposition = mResponse->get("Content-Disposition", "");
    std::size_t begin = 0;
    while (begin <= disposition.size() && !disposition.empty())
    {
        const std::size_t end = std::min(disposition.find_first_of("; ", begin), disposition.size());
        const std::string piece = disposition.substr(begin, end - begin);
        if (piece.compare(0, 9, "filename=") == 0)
        {
            const std::size_t first = piece.find_first_not_of('"', 9);
            const std::size_t last = piece.find_last_not_of('"');
            const std::string name =
                first == std::string::npos || last < first ? "" : piece.substr(first, last + 1 - first);
            if (name.find('.') != std::string::npos)
                mExtension = name.substr(name.rfind('.'));
            return;
        }
        begin = end + 1;
    }
}

void HttpClient::UpdateProgress()
{
    const std::int64_t length = mContentLength.load();
    const std::int64_t total = mResumeOffset.load() + length;
    if (length >= 0 && total > 0)
        mProgress.store(static_cast<double>(mBytesInFile.load()) / static_cast<double>(total));
}

void HttpClient::CloseConnection()
{
    mResponseStream = nullptr;
    mSession->reset();
}

void HttpClient::EndBody(TransferStatus inStatus)
{
    mStatus = inStatus;
    mResponseStream = nullptr;
}

bool HttpClient::HasMoreData()
{
    if (mResponseStream == nullptr)
        return false;

    const std::int64_t length = mContentLength.load();
    const bool lengthKnown = length >= 0;
    if (lengthKnown && mBytesRead >= length)
    {
        EndBody(TransferStatus::Complete);
        return false;
    }
    if (mResponseStream->eof())
    {
        // Without a length the end of the stream is the end of the body; with one,
        // an early end is a connection that was cut.
        if (!lengthKnown)
        {
            EndBody(TransferStatus::Complete);
            return false;
        }
    }
    else if (mResponseStream->good())
    {
        return true;
    }
    const bool filePresent = lengthKnown && mBytesInFile.load() >= mResumeOffset.load() + length;
    CloseConnection();
    mStatus = filePresent ? TransferStatus::RequestFailed : TransferStatus::Interrupted;
    return false;
}

std::int64_t HttpClient::ReadChunk(std::ostream& outStream)
{
    if (mResponseStream == nullptr)
        return 0;
    mResponseStream->read(mBuffer.data(), static_cast<std::streamsize>(mBuffer.size()));
    const std::int64_t count = mResponseStream->gcount();
    if (count > 0)
    {
        outStream.write(mBuffer.data(), static_cast<std::streamsize>(count));
        mBytesInFile.store(outStream.fail() ? -1 : static_cast<std::int64_t>(outStream.tellp()));
        UpdateProgress();
        mBytesRead += count;
    }
    if (mResponseStream->bad())
        mSession->reset();
    return count;
}

bool HttpClient::GetJson(const std::string& inUrl, boost::property_tree::ptree& outTree, const Headers& inHeaders)
{
    // The reply names the installer and its checksum: only a verified TLS peer may
    // give it.
    if (!IsSecureUrl(inUrl))
    {
        Reset();
        mStatus = TransferStatus::RequestFailed;
        BREVONI_LOG(kChannel, CLog::kError, "Refused to ask " << UrlForLog(inUrl) << " without TLS.");
        return false;
    }
    try
    {
        SendRequest(inUrl, inHeaders);
    }
    catch (const std::exception& exception)
    {
        mStatus = TransferStatus::ConnectionFailed;
        BREVONI_LOG(kChannel, CLog::kError, "Error connecting to " << UrlForLog(inUrl) << ": " << exception.what());
        return false;
    }
    if (!mOk)
        return false;

    std::string body;
    if (!ReadJsonBody(body))
        return false;

    switch (mStatus)
    {
    case TransferStatus::Complete:
        break;
    case TransferStatus::Interrupted:
        BREVONI_LOG(kChannel, CLog::kError, "Failed to get resources, connection interrupted.");
        return false;
    case TransferStatus::ConnectionFailed:
        BREVONI_LOG(kChannel, CLog::kError, "Failed to get resources, connection failed.");
        return false;
    default:
        BREVONI_LOG(kChannel, CLog::kError, "Failed to get resources. Unknown error.");
        return false;
    }

    try
    {
        std::istringstream stream(body);
        boost::property_tree::ptree tree;
        boost::property_tree::read_json(stream, tree);
        outTree.swap(tree);
        return true;
    }
    catch (const boost::property_tree::json_parser_error& error)
    {
        BREVONI_LOG(kChannel, CLog::kError, "Invalid json format Response: " << error.message());
    }
    catch (const std::exception&)
    {
        BREVONI_LOG(kChannel, CLog::kError, "Fatal error reading json response.");
    }
    BREVONI_LOG(kChannel, CLog::kDebug, "Received:\n" << body);
    return false;
}

bool HttpClient::ReadJsonBody(std::string& outBody)
{
    std::ostringstream body;
    while (HasMoreData())
    {
        ReadChunk(body);
        if (mBytesRead > static_cast<std::int64_t>(kMaxJsonBody))
        {
            CloseConnection();
            mStatus = TransferStatus::RequestFailed;
            BREVONI_LOG(kChannel, CLog::kError, "Failed to get resources, the reply is too large.");
            return false;
        }
    }
    outBody = body.str();
    return true;
}
} // namespace Brevoni::UpdateManager
