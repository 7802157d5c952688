#include "Platform/Net/HttpClient.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace tessaroy::platform {

namespace {

using Kind = NetError::Kind;

bool isSendableUrl(const QUrl& url)
{
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

// Qt flags 4xx and 5xx answers as errors (400 as an invalid operation); for us they are
// responses. A transport error after the status line (a connection lost mid-body) is not.
bool isHttpStatusError(QNetworkReply::NetworkError code)
{
    return (code >= QNetworkReply::ContentAccessDenied && code <= QNetworkReply::UnknownContentError)
        || (code >= QNetworkReply::InternalServerError && code <= QNetworkReply::UnknownServerError)
        || code == QNetworkReply::ProtocolInvalidOperationError
        || code == QNetworkReply::ProxyAuthenticationRequiredError;
}

Kind kindOf(QNetworkReply::NetworkError code)
{
    switch (code) {
    case QNetworkReply::TimeoutError:
        return Kind::TimedOut;
    case QNetworkReply::ConnectionRefusedError:
        return Kind::CannotConnectToHost;
    case QNetworkReply::HostNotFoundError:
        return Kind::HostNotFound;
    case QNetworkReply::RemoteHostClosedError:
        return Kind::ConnectionLost;
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
        return Kind::NotConnectedToInternet;
    case QNetworkReply::SslHandshakeFailedError:
        return Kind::SecureConnectionFailed;
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::ProtocolInvalidOperationError:
        return Kind::BadServerResponse;
    case QNetworkReply::OperationCanceledError:
        return Kind::Cancelled;
    case QNetworkReply::ProtocolUnknownError:
        return Kind::BadUrl;
    default:
        return Kind::Other;
    }
}

struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

} // namespace

HttpClient::HttpClient()
    : m_manager(std::make_unique<QNetworkAccessManager>())
{
    m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    m_manager->setAutoDeleteReplies(false);
}

HttpClient::~HttpClient()
{
    // Wakes every send still waiting, before the manager takes its replies down with it.
    const auto replies = m_manager->findChildren<QNetworkReply*>();
    for (QNetworkReply* reply : replies)
        reply->abort();
}

QCoro::Task<std::expected<HttpResponse, NetError>> HttpClient::send(HttpRequest request)
{
    if (!isSendableUrl(request.url))
        co_return std::unexpected(NetError::of(Kind::BadUrl));

    QNetworkRequest qtRequest(request.url);
    for (const auto& [name, value] : request.headers.fields())
        qtRequest.setRawHeader(name, value);

    const std::unique_ptr<QNetworkReply, ReplyDeleter> reply {
        m_manager->sendCustomRequest(qtRequest, request.method, request.body)};

    // Our own idle timer rather than Qt's transfer time-out, which ends as a plain
    // cancellation and could not be told apart from one.
    bool timedOut = false;
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(std::max(request.timeoutMs, 1));
    QObject::connect(&idle, &QTimer::timeout, reply.get(), [&timedOut, &reply] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &idle, [&idle] { idle.start(); });
    QObject::connect(reply.get(), &QNetworkReply::uploadProgress, &idle, [&idle] { idle.start(); });
    idle.start();

    // Nothing below may touch `this`: a destroyed client resumes us from its destructor.
    co_await reply.get();
    idle.stop();

    if (timedOut)
        co_return std::unexpected(NetError::of(Kind::TimedOut, static_cast<int>(reply->error())));
    const auto code = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (code != QNetworkReply::NoError && !(status.isValid() && isHttpStatusError(code)))
        co_return std::unexpected(NetError::of(kindOf(code), static_cast<int>(code)));

    HttpResponse response;
    response.statusCode = status.toInt();
    for (const auto& [name, value] : reply->rawHeaderPairs())
        response.headers.append(name, value);
    response.body = reply->readAll();
    co_return response;
}

} // namespace tessaroy::platform
