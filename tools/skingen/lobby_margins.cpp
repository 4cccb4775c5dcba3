// The margins right of and below the browser: lantern hooks, an inscription and the notice.
#include "colours.h"
#include "layout.h"
#include "lobby_parts.h"
#include "ornaments.h"

#include <QLinearGradient>
#include <QPainter>

namespace skingen::lobby {

namespace {

// The right edge at 966 stays 2 short of the brackets' mounting plates, which start at 968.
constexpr QRectF kInscription(912, 338, 54, 250);

// A gold bracket from the right pillar; its end rolls down into a scroll just past the hook.
void drawArm(QPainter& painter, qreal y, qreal hookX)
{
    QPainterPath arm;
    // 978 is the left edge of the right pillar. The arm runs left from there past the hook, then
    // two curves roll it down and back to end at (hookX - 8, y + 5).
    arm.moveTo(978, y);
    arm.lineTo(hookX - 6, y);
    arm.cubicTo(hookX - 14, y, hookX - 16, y + 9, hookX - 10, y + 10);
    arm.cubicTo(hookX - 5, y + 11, hookX - 4, y + 5, hookX - 8, y + 5);
    painter.setBrush(Qt::NoBrush);
    // Three strokes of one path build the bar: ink 6 wide, gold 3.5 wide that leaves a rim of 1.25
    // on each side, and a thin highlight one pixel higher.
    painter.setPen(QPen(colour(tone::ink), 6, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(arm);
    painter.setPen(QPen(colour(tone::gold), 3.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(arm);
    painter.setPen(QPen(colour(tone::goldLight), 1, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(arm.translated(0, -1));
    // Mounting plate where the bracket meets the pillar.
    painter.setPen(QPen(colour(tone::ink), 1.2));
    painter.setBrush(colour(tone::gold));
    // Spans 968 to 978, so it covers the arm's round start and ends flush with the pillar.
    painter.drawRoundedRect(QRectF(968, y - 7, 10, 14), 2, 2);
    painter.setBrush(colour(tone::lacquerBright));
    painter.drawEllipse(QPointF(973, y), 2, 2);
}

void drawCord(QPainter& painter, QPointF from, QPointF to)
{
    painter.setPen(QPen(colour(tone::ink), 3.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(from, to);
    painter.setPen(QPen(colour(tone::goldDark), 1.8, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(from, to);
    painter.setPen(QPen(colour(tone::ink), 1.5));
    painter.setBrush(colour(tone::gold));
    // Drawn after the cord to hide where it meets the arm.
    painter.drawEllipse(from, 3, 3);
}

} // namespace

void drawLanternHooks(QPainter& painter)
{
    // Both hooks are derived from the lantern positions, so they follow when the layout moves: 903
    // + 22 = 925 here and 897 + 22 = 919 below. The arm heights are fixed numbers and do not
    // follow.
    const qreal closeX = kCloseLantern.x() + kLanternSize.width() / 2.0;
    const qreal minimiseX = kMinimiseLantern.x() + kLanternSize.width() / 2.0;
    drawArm(painter, 180, closeX);
    // The cord runs 3 pixels into the lantern's area, because the button is painted over this
    // background and its cap begins at 3.5; a shorter cord would leave a gap.
    drawCord(painter, QPointF(closeX, 180), QPointF(closeX, kCloseLantern.y() + 3));
    drawArm(painter, 258, minimiseX);
    drawCord(painter, QPointF(minimiseX, 258), QPointF(minimiseX, kMinimiseLantern.y() + 3));
}

void drawInscription(QPainter& painter)
{
    QLinearGradient ground(kInscription.topLeft(), kInscription.topRight());
    ground.setColorAt(0.0, colour(tone::lacquerNight));
    ground.setColorAt(0.5, colour(tone::lacquerDeep));
    ground.setColorAt(1.0, colour(tone::lacquerNight));
    painter.setPen(Qt::NoPen);
    painter.setBrush(ground);
    painter.drawRoundedRect(kInscription, 6, 6);
    drawGoldFrame(painter, kInscription, 4, 6);

    const QString words = QStringLiteral("逍遥天地");
    // The margins of 15 above and below leave 220 for four characters, 55 each. The boxes start at
    // 353, 408, 463 and 518, and the last ends at 573.
    const qreal cell = (kInscription.height() - 30) / words.size();
    for (int i = 0; i < words.size(); ++i) {
        // Each box takes one QString unit. That is a whole character for these words, but would
        // split one that needs a surrogate pair.
        const QRectF box(kInscription.left(), kInscription.top() + 15 + i * cell,
                         kInscription.width(), cell);
        drawGoldLettering(painter, centredText(words.mid(i, 1), chineseFont(34), box), 1.6,
                          colour(tone::goldLight), colour(tone::goldDark));
    }
}

void drawNotice(QPainter& painter)
{
    // The customary health notice of online games, in two lines under the browser.
    const QStringList lines{
        QStringLiteral("抵制不良游戏，拒绝盗版游戏。注意自我保护，谨防受骗上当。"),
        QStringLiteral("适度游戏益脑，沉迷游戏伤身。合理安排时间，享受健康生活。")};
    painter.save();
    painter.setFont(chineseFont(12));
    for (int i = 0; i < lines.size(); ++i) {
        // The two lines take 568 to 586 and 586 to 604, inside a band that ends at 606, so a third
        // line would not fit.
        const QRectF box(kNoticeBand.left(), kNoticeBand.top() + 6 + i * 18, kNoticeBand.width(),
                         18);
        painter.setPen(colour(tone::ink, 200));
        // A dark copy one pixel down and right goes under the text to lift it off the lacquer.
        painter.drawText(box.translated(1, 1), Qt::AlignCenter, lines[i]);
        painter.setPen(colour(0xffc9a45c));
        painter.drawText(box, Qt::AlignCenter, lines[i]);
    }
    painter.restore();
}

} // namespace skingen::lobby
