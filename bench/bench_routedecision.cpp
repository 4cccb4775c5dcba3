// What the route's own decisions cost on the UI thread, without the network: reading a
// request's address, listing the policy files of its target and deciding over them, for a
// normal game path and for an address of 2 MB (the longest the engine sends), each the median
// of many rounds; and checking that a movie is whole, off the UI thread, for 15 MB movies.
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
    QString deep = QStringLiteral("http://api.game.com/");
    while (deep.size() < 2 * 1024 * 1024 - 64)
        deep += QStringLiteral("a/");
    const QUrl huge = RouteAddressFor(deep);
    std::printf("decision, normal path     median %8.3f ms\n", MedianMs(200, [&] { Decide(normal); }));
    std::printf("decision, 2 MB address    median %8.3f ms\n", MedianMs(20, [&] { Decide(huge); }));
    const QByteArray movie = CompressedMovie(15 * 1024 * 1024);
    std::printf("whole-movie check, 15 MB  median %8.3f ms (worker thread)\n",
                MedianMs(5, [&] { flash::IsWellFormedMovie(movie); }));
    return 0;
}
