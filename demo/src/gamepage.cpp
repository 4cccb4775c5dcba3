#include "gamepage.h"

#include "gameservers.h"
#include "pagetemplate.h"

namespace {

const QString StandardExitPrompt = "您确定要离开游戏吗？角色将在30秒后下线。";

ExitPrompt ChooseExitPrompt(const GameServer* server, const QString& flag)
{
    if (flag == "number")
        return ExitPrompt::Number;
    if (flag == "hang")
        return ExitPrompt::Hang;
    if (flag == "html")
        return ExitPrompt::Html;
    if (flag == "huge")
        return ExitPrompt::Huge;
    if (flag == "alertloop")
        return ExitPrompt::AlertLoop;
    return server ? server->exitPrompt : ExitPrompt::Standard;
}

QString LogoutScript(ExitPrompt prompt)
{
    QString body;
    switch (prompt) {
    case ExitPrompt::Missing:
        return QString();
    case ExitPrompt::Standard:
        body = "return \"" + StandardExitPrompt + "\";";
        break;
    case ExitPrompt::Empty:
        body = "return \"\";";
        break;
    case ExitPrompt::Number:
        body = "return 42;";
        break;
    case ExitPrompt::Hang:
        body = "while (true) {}";
        break;
    case ExitPrompt::Html:
        body = "return '<b>再见</b><img src=\"/x.png\">';";
        break;
    case ExitPrompt::Huge:
        body = "return 'x'.repeat(10 * 1024 * 1024);";
        break;
    case ExitPrompt::AlertLoop:
        body = "while (true) { alert('别走！'); }";
        break;
    }
    return "<script>\nfunction logout() { " + body + " }\n</script>";
}

QString ServerName(const GameServer* server, const QString& serverId)
{
    if (server)
        return server->name;
    return serverId.isEmpty() ? "未选择服务器" : serverId;
}

// The page's own full-screen switch, on request only: it covers the corner of the page.
QString FullScreenSwitch(const QString& flag)
{
    return flag == "button" ? FillTemplate("game_fullscreen.html", {}) : QString();
}

QString PlayerNote(const QString& player)
{
    return player.isEmpty() ? "游客" : "玩家：" + Html(player);
}

} // namespace

QByteArray GamePage(const QUrlQuery& query, const QString& player, const GameMovie& movie)
{
    const QString serverId = query.queryItemValue("serverid", QUrl::FullyDecoded);
    const GameServer* server = FindGameServer(serverId);
    const QString serverName = ServerName(server, serverId);
    const ExitPrompt prompt =
        ChooseExitPrompt(server, query.queryItemValue("logout", QUrl::FullyDecoded));
    const TemplateFields fields = {
        {"server_name", Html(serverName)},
        {"player_note", PlayerNote(player)},
        {"movie", Html(movie.address)},
        {"flashvars", Html(movie.flashvars)},
        {"logout_script", LogoutScript(prompt)},
        {"fullscreen_switch",
         FullScreenSwitch(query.queryItemValue("fullscreen", QUrl::FullyDecoded))},
    };
    return RenderPage("KivoOrvane - " + serverName, Section::Game,
                      FillTemplate("game.html", fields));
}
