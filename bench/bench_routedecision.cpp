// What the route's own decisions cost, without the network: reading a request's address (on a
// worker), listing the policy files of its target and deciding over them (on the UI thread),
// for a normal game path, for the longest target the route takes (64 KiB) and for an address
// of 2 MB (the longest the engine sends, refused as it is read), each the median of many
// rounds; and checking that a 15 MB movie is whole (on a worker).
//
// Run after building: build/bench/vesk-bench-routedecision

#include "flash/crossdomainpolicy.h"
#include "flash/displaycontent.h"
#include "flash/flashaccessrules.h"
#include "flash/routerequest.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double MedianMs(int rounds, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Parse, list and decide, as the route does for a POST to a host of another site.
void Decide(const QUrl& address)
{
    const flash::RouteParse parsed = flash::ParseRouteRequest(address);
    if (!parsed.request)
        return;
    const QList<QUrl> files = flash::PolicyFilesFor(parsed.request->target);
    const flash::FetchedPolicy master{
        files.value(0), "text/x-cross-domain-policy",
        flash::ParseCrossDomainPolicy("<cross-domain-policy><site-control "
                                      "permitted-cross-domain-policies=\"all\"/>"
                                      "<allow-access-from domain=\"*.game.com\"/>"
                                      "</cross-domain-policy>")};
    QList<flash::FetchedPolicy> others;
    for (const QUrl& file : files.mid(1))
        others.append({file, "text/x-cross-domain-policy", std::nullopt});
    flash::DecideDataAccess({QUrl(QStringLiteral("http://www.game.com/"))},
                            parsed.request->target, master, others, {});
}

QUrl RouteAddressFor(const QString& target)
{
    return QUrl(QStringLiteral("vesk-flash-net:/fetch?method=POST&url=") +
                QString::fromLatin1(QUrl::toPercentEncoding(target)) + QStringLiteral("&body=AAEC"));
}

QByteArray CompressedMovie(qsizetype size)
{
    QByteArray body(size, '\0');
    for (qsizetype at = 0; at < size; at += 4)
        qToLittleEndian(QRandomGenerator::global()->bounded(64u), body.data() + at);
    QByteArray header("CWS\x0a", 4);
    QByteArray length(4, '\0');
    qToLittleEndian(quint32(8 + size), length.data());
    return header + length + qCompress(body).mid(4);
}

} // namespace

int main()
{
    const QUrl normal = RouteAddressFor(QStringLiteral("http://api.game.com/s12/save/post.php"));
    const auto deepTarget = [](qsizetype size) {
        QString deep = QStringLiteral("http://api.game.com/");
        while (deep.size() + 2 <= size)
            deep += QStringLiteral("a/");
        return deep;
    };
    const QUrl longest = RouteAddressFor(deepTarget(flash::kMaxTargetChars));
    const QUrl huge = RouteAddressFor(deepTarget(2 * 1024 * 1024 - 64));
    std::printf("decision, normal path     median %8.3f ms\n", MedianMs(200, [&] { Decide(normal); }));
    std::printf("decision, 64 KiB target   median %8.3f ms\n", MedianMs(50, [&] { Decide(longest); }));
    std::printf("2 MB address, refused     median %8.3f ms (worker thread)\n",
                MedianMs(20, [&] { flash::ParseRouteRequest(huge); }));
    const QByteArray movie = CompressedMovie(15 * 1024 * 1024);
    std::printf("whole-movie check, 15 MB  median %8.3f ms (worker thread)\n",
                MedianMs(5, [&] { flash::IsWellFormedMovie(movie); }));
    return 0;
}
