#include "landingpage.h"

#include "gameservers.h"
#include "pagetemplate.h"

#include <QUrl>

namespace {

QString LoadClass(ServerLoad load)
{
    switch (load) {
    case ServerLoad::Smooth:
        return "load-smooth";
    case ServerLoad::Busy:
        return "load-busy";
    case ServerLoad::Full:
        return "load-full";
    }
    return QString();
}

QString LoadLabel(ServerLoad load)
{
    switch (load) {
    case ServerLoad::Smooth:
        return "流畅";
    case ServerLoad::Busy:
        return "繁忙";
    case ServerLoad::Full:
        return "火爆";
    }
    return QString();
}

QString ServerItem(const GameServer& server)
{
    return QString("<li><a class=\"server%1\" href=\"%2\"><span class=\"server-name\">%3</span>"
                   "<span class=\"load %4\">%5</span></a></li>\n")
        .arg(server.recommended ? " server-recommended" : "", Html(GameLink(server.id)),
             Html(server.name), LoadClass(server.load), LoadLabel(server.load));
}

const GameServer& RecommendedServer()
{
    for (const GameServer& server : GameServers()) {
        if (server.recommended)
            return server;
    }
    return GameServers().constFirst();
}

QString LoginForm(LoginError error)
{
    const QString message = error == LoginError::BadAccount
                                ? "<p class=\"form-error\">请输入1-32个字符的账号。</p>"
                                : QString();
    return FillTemplate("login_form.html", {{"error", message}});
}

// The first character, kept whole when it is a surrogate pair.
QString Initial(const QString& player)
{
    return player.left(player.front().isHighSurrogate() ? 2 : 1);
}

QString Greeting(const QString& player)
{
    const GameServer& recommended = RecommendedServer();
    return FillTemplate("login_greeting.html",
                        {
                            {"initial", Html(Initial(player))},
                            {"player", Html(player)},
                            {"player_query", QString::fromLatin1(QUrl::toPercentEncoding(player))},
                            {"recommended_link", Html(GameLink(recommended.id))},
                            {"recommended_name", Html(recommended.name)},
                        });
}

} // namespace

QString GameLink(const QString& serverId)
{
    return "/game.php?serverid=" + serverId + "&uid=5";
}

QByteArray LandingPage(const QString& player, LoginError error)
{
    QString servers;
    for (const GameServer& server : GameServers())
        servers += ServerItem(server);
    const TemplateFields fields = {
        {"login_box", player.isEmpty() ? LoginForm(error) : Greeting(player)},
        {"server_count", QString::number(GameServers().size())},
        {"servers", servers},
    };
    return RenderPage("KivoOrvane - 玄穹游戏", Section::Lobby,
                      FillTemplate("landing.html", fields));
}
