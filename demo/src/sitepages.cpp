#include "sitepages.h"

#include "pagetemplate.h"

namespace {

constexpr int GemsPerYuan = 10;
const QList<int> RechargeAmounts = {10, 50, 100, 500, 1000};

QString Notice(const QString& kind, const QString& html)
{
    return "<p class=\"notice notice-" + kind + "\">" + html + "</p>";
}

// The outcome of a submitted recharge form; nothing when the form was not submitted.
QString RechargeNotice(const QUrlQuery& query, const QString& player)
{
    if (!query.hasQueryItem("amount"))
        return QString();
    bool ok = false;
    const int amount = query.queryItemValue("amount").toInt(&ok);
    if (!ok || !RechargeAmounts.contains(amount))
        return Notice("error", "请选择充值金额。");
    if (player.isEmpty())
        return Notice("error", "请先<a href=\"/lander/wex\">登录</a>后再充值。");
    return Notice("success",
                  QString("演示充值成功：账号 %1 充值 %2 元，获得 %3 元宝（未产生真实扣款）。")
                      .arg(Html(player))
                      .arg(amount)
                      .arg(amount * GemsPerYuan));
}

QString AmountChoices()
{
    QString choices;
    for (const int amount : RechargeAmounts) {
        choices +=
            QString("<label class=\"choice\"><input type=\"radio\" name=\"amount\" value=\"%1\"%2>"
                    "<span><b>%1 元</b><i>%3 元宝</i></span></label>\n")
                .arg(amount)
                .arg(amount == 100 ? " checked" : "")
                .arg(amount * GemsPerYuan);
    }
    return choices;
}

QString AccountLine(const QString& player)
{
    if (player.isEmpty())
        return "未登录（<a href=\"/lander/wex\">立即登录</a>）";
    return Html(player);
}

} // namespace

QByteArray HomePage()
{
    return RenderPage("KivoOrvane 官方网站 - 玄穹游戏", Section::Home,
                      FillTemplate("home.html", {}));
}

QByteArray RechargePage(const QUrlQuery& query, const QString& player)
{
    const TemplateFields fields = {
        {"gid", Html(query.queryItemValue("gid", QUrl::FullyDecoded))},
        {"notice", RechargeNotice(query, player)},
        {"account", AccountLine(player)},
        {"amounts", AmountChoices()},
    };
    return RenderPage("充值中心 - 玄穹游戏", Section::Recharge,
                      FillTemplate("recharge.html", fields));
}

QByteArray CustomerServicePage()
{
    return RenderPage("客服中心 - 玄穹游戏", Section::Service, FillTemplate("service.html", {}));
}

QByteArray ForumPage()
{
    return RenderPage("KivoOrvane 玩家交流区 - 玄穹论坛", Section::Forum,
                      FillTemplate("forum.html", {}));
}

QByteArray NotFoundPage(const QString& path)
{
    return RenderPage("页面不存在 - 玄穹游戏", Section::None,
                      FillTemplate("notfound.html", {{"path", Html(path)}}));
}
