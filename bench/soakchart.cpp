/*
 * Draws two panels over the same time axis into an image in memory, then saves it. DrawPanel picks
 * a round top for the value axis from the samples and paints shading, axes and lines in that
 * order, so that later layers stay visible. Panel::At turns minutes and values into pixels for all
 * three, so its top and minutes must be set, and not zero, before anything is drawn.
 */
#include "soakchart.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr QSize kSize(1200, 760);
constexpr int kMargin = 70;
// One colour per browser, by index; this is why the chart stops at two.
const QColor kColours[2] = {QColor(0xc0, 0x30, 0x20), QColor(0x20, 0x60, 0xc0)};

// A step of 1, 2 or 5 times a power of ten that divides top into a few parts.
double TickStep(double top)
{
    // Needs a top above zero for the logarithm. For 760, rough is 152 and power 100, so the step
    // is 200; for 35, rough is 7 and the loop finds nothing, so the step is 10.
    const double rough = top / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= rough)
            return factor * power;
    }
    return 10 * power;
}

struct Panel {
    QRect area;
    QString title;
    double top = 1;
    double minutes = 1;

    QPointF At(double minute, double value) const
    {
        // Pixel rows count downwards, so a larger value is subtracted from the bottom edge.
        return {area.left() + area.width() * minute / minutes,
                area.bottom() - area.height() * value / top};
    }
};

void DrawAxes(QPainter& painter, const Panel& panel)
{
    painter.setPen(QColor(0xd8, 0xd8, 0xd8));
    const double valueStep = TickStep(panel.top);
    // The small allowance keeps the last tick when repeated adding has drifted just past the top.
    for (double value = 0; value <= panel.top + 1e-9; value += valueStep) {
        const QPointF left = panel.At(0, value);
        painter.drawLine(left, panel.At(panel.minutes, value));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, left.y() - 10, kMargin - 8, 20),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(value));
        // Back to grey for the next grid line, after the black label.
        painter.setPen(QColor(0xd8, 0xd8, 0xd8));
    }
    const double minuteStep = TickStep(panel.minutes);
    painter.setPen(Qt::black);
    for (double minute = 0; minute <= panel.minutes + 1e-9; minute += minuteStep) {
        const QPointF bottom = panel.At(minute, 0);
        painter.drawText(QRectF(bottom.x() - 30, bottom.y() + 4, 60, 20), Qt::AlignCenter,
                         QString::number(minute));
    }
    painter.drawRect(panel.area);
    painter.drawText(QRect(panel.area.left(), panel.area.top() - 24, panel.area.width(), 20),
                     Qt::AlignLeft | Qt::AlignVCenter, panel.title);
}

// A sample's hidden flag describes the interval that ends with it, so the shade runs from the
// previous sample's time to its own.
void ShadeHidden(QPainter& painter, const Panel& panel, const QList<SoakSample>& samples)
{
    double previous = 0;
    for (const SoakSample& sample : samples) {
        if (sample.hidden) {
            painter.fillRect(QRectF(panel.At(previous, panel.top), panel.At(sample.minutes, 0)),
                             QColor(0xee, 0xee, 0xee));
        }
        previous = sample.minutes;
    }
}

// Value is any callable from a sample to a number, which lets DrawPanel pass a lambda that
// captures the browser's index.
template <typename Value>
void DrawLine(QPainter& painter, const Panel& panel, const QList<SoakSample>& samples, Value value,
              const QColor& colour)
{
    QPainterPath path;
    for (const SoakSample& sample : samples) {
        const double v = value(sample);
        // Unmeasured samples are left out; the line joins their neighbours directly.
        if (v < 0)
            continue;
        const QPointF point = panel.At(sample.minutes, v);
        if (path.elementCount() == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    painter.setPen(QPen(colour, 1.5));
    painter.drawPath(path);
}

void DrawPanel(QPainter& painter, Panel panel, const QList<SoakSample>& samples, int browsers,
               double (*value)(const SoakSample&, int))
{
    double highest = 0;
    for (const SoakSample& sample : samples) {
        for (int i = 0; i < browsers; ++i)
            highest = std::max(highest, value(sample, i));
    }
    // A tenth of headroom, and at least 1 so that TickStep never gets zero when there is nothing
    // to show.
    const double room = std::max(highest * 1.1, 1.0);
    // Rounds up to a whole step: a highest value of 300 gives room 330, step 100 and top 400.
    panel.top = std::ceil(room / TickStep(room)) * TickStep(room);
    ShadeHidden(painter, panel, samples);
    DrawAxes(painter, panel);
    for (int i = 0; i < browsers; ++i) {
        DrawLine(
            painter, panel, samples, [&](const SoakSample& s) { return value(s, i); }, kColours[i]);
    }
}

void DrawLegend(QPainter& painter, const QStringList& names)
{
    int x = kMargin;
    for (int i = 0; i < names.size() && i < 2; ++i) {
        painter.fillRect(QRect(x, 14, 24, 4), kColours[i]);
        painter.setPen(Qt::black);
        painter.drawText(QRect(x + 30, 4, 200, 24), Qt::AlignLeft | Qt::AlignVCenter, names[i]);
        x += 200;
    }
    // The shading's key follows the last browser name, in the same grey as ShadeHidden.
    painter.fillRect(QRect(x, 8, 24, 16), QColor(0xee, 0xee, 0xee));
    painter.drawText(QRect(x + 30, 4, 300, 24), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("hidden (F9 / minimised)"));
}

} // namespace

bool DrawSoakChart(const QList<SoakSample>& samples, const QStringList& names,
                   const QString& pngPath)
{
    QImage image(kSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // One minute stands in when there are no samples, as At divides by it.
    const double minutes = samples.isEmpty() ? 1 : samples.last().minutes;
    // Three margins: above, between and below the panels. That leaves (760 - 210) / 2 = 275 pixels
    // for each.
    const int height = (kSize.height() - 3 * kMargin) / 2;
    const int width = kSize.width() - 2 * kMargin + 30;
    const int browsers = int(std::min<qsizetype>(names.size(), 2));
    DrawLegend(painter, names);
    DrawPanel(painter,
              {QRect(kMargin, kMargin, width, height),
               QStringLiteral("memory: PSS of the process tree, MiB"), 1, minutes},
              samples, browsers, [](const SoakSample& s, int i) { return s.pss[i]; });
    DrawPanel(painter,
              {QRect(kMargin, 2 * kMargin + height, width, height),
               QStringLiteral("processor: % of a core over 10 s, against minutes of play"), 1,
               minutes},
              samples, browsers, [](const SoakSample& s, int i) { return s.cpu[i]; });
    // Painting has to be finished before the image is saved.
    painter.end();
    return image.save(pngPath);
}
