#include "skin/multibuttonbitmap.h"
#include "skin/skinbitmap.h"
#include "skin/skinids.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <utility>

namespace {

constexpr QRgb kGround = 0xff00ff00u;
constexpr QPoint kPos(200, 10);
constexpr QSize kOwnerSize(400, 100);

// An owner that keeps the rectangles it repaints.
class Recorder : public QWidget {
public:
    QList<QRect> TakeRepaints() { return std::exchange(m_repaints, {}); }

protected:
    void paintEvent(QPaintEvent* event) override { m_repaints.append(event->rect()); }

private:
    QList<QRect> m_repaints;
};

QImage Ground()
{
    QImage dc(kOwnerSize, QImage::Format_RGB32);
    dc.fill(kGround);
    return dc;
}

// Whether the slice [from, from + width) of picture lies at kPos in dc, key pixels left out.
bool ShowsSlice(const QImage& dc, const QImage& picture, int from, int width, QRgb key)
{
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = from; x < std::min(from + width, picture.width()); ++x) {
            const QRgb source = picture.pixel(x, y);
            const QRgb expected = key != 0 && source == key ? kGround : source;
            if (dc.pixel(kPos.x() + x, kPos.y() + y) != expected)
                return false;
        }
    }
    return true;
}

// One letter per part for the picture it shows: N normal, H hover, P pressed, ? none of them.
QString Look(CMultiButtonBitmap& strip, const QList<int>& widths, const QList<int>& images,
             QRgb key)
{
    QImage dc = Ground();
    strip.Draw(dc);
    QString look;
    int from = 0;
    for (const int width : widths) {
        QChar letter = u'?';
        for (qsizetype i = 0; i < images.size() && letter == u'?'; ++i) {
            if (ShowsSlice(dc, skin::LoadSkinBitmap(images[i]), from, width, key))
                letter = QStringLiteral("NHP")[i];
        }
        look += letter;
        from += width;
    }
    return look;
}

// The window buttons as the game caption has them.
struct Fixture {
    Recorder owner;
    CMultiButtonBitmap strip;
    // The parts clicked, in order.
    QString clickedParts;

    Fixture()
    {
        owner.resize(kOwnerSize);
        strip.SetTransparentColor(kKeyColour);
        strip.SetNormalImage(176);
        strip.SetHoverImage(177);
        strip.SetPressedImage(178);
        strip.SetDisabledImage(176);
        QObject::connect(&strip, &CMultiButtonBitmap::partClicked,
                         [this](int part) { clickedParts += QString::number(part); });
        strip.SetOwner(&owner);
        strip.SetPartWidths({28, 29, 33});
        strip.SetPosition(kPos.x(), kPos.y());
    }

    ~Fixture()
    {
        if (QWidget::mouseGrabber() != nullptr)
            QWidget::mouseGrabber()->releaseMouse();
    }

    // Repaints happen only on a window that is on screen.
    bool Show()
    {
        owner.show();
        const bool exposed = QTest::qWaitForWindowExposed(&owner);
        QCoreApplication::processEvents();
        owner.TakeRepaints();
        return exposed;
    }

    // The strip is hit only where it was last drawn.
    void DrawOnce()
    {
        QImage dc = Ground();
        strip.Draw(dc);
    }

    QString Look() { return ::Look(strip, {28, 29, 33}, {176, 177, 178}, kKeyColour); }
};

// Runs mouse events written as "m5 d40 u88 uo": m move, d press, u release, at that many
// pixels right of the strip's left edge in its middle row, or o well outside it; g stands
// for a capture that something else took.
void Feed(Fixture& f, const QString& events)
{
    for (const QString& event : events.split(u' ', Qt::SkipEmptyParts)) {
        if (event == u"g") {
            f.owner.grabMouse();
            continue;
        }
        const QPoint point = event.mid(1) == u"o" ? QPoint(kPos.x() - 50, kPos.y() + 14)
                                                  : kPos + QPoint(event.mid(1).toInt(), 14);
        const ButtonMouse mouse = event[0] == u'm'   ? ButtonMouse::Move
                                  : event[0] == u'd' ? ButtonMouse::LeftDown
                                                     : ButtonMouse::LeftUp;
        f.strip.FilterMouse(mouse, point);
    }
}

QString TakeClickedParts(Fixture& f)
{
    return std::exchange(f.clickedParts, {});
}

// The bounding box of the pixels where two images differ.
QRect Difference(const QImage& a, const QImage& b)
{
    QRect box;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

bool HasWhite(const QImage& image, const QRect& rect)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (image.pixel(x, y) == 0xffffffffu)
                return true;
        }
    }
    return false;
}

} // namespace

class tst_MultiButtonBitmap : public QObject {
    Q_OBJECT

private slots:
    void stateMachine_data();
    void stateMachine();
    void hitTest_data();
    void hitTest();
    void keyColourLeavesTheGroundVisible_data();
    void keyColourLeavesTheGroundVisible();
    void disabledAndCheckedParts();
    void undrawnStripIgnoresTheMouse();
    void hiddenStripNeitherDrawsNorRepaints();
    void withoutOwnerNothingIsCapturedOrReported();
    void captionSinksWithThePressedPicture();
};

void tst_MultiButtonBitmap::stateMachine_data()
{
    QTest::addColumn<QString>("events");
    QTest::addColumn<QString>("look");
    QTest::addColumn<int>("repaints");
    QTest::addColumn<QString>("posted");
    QTest::addColumn<bool>("hot");
    QTest::addColumn<bool>("captured");

    QTest::newRow("enter a part") << "m5"
                                  << "HNN" << 1 << "" << true << false;
    QTest::newRow("moves within one part repaint once") << "m5 m10 m27"
                                                        << "HNN" << 1 << "" << true << false;
    QTest::newRow("hover part changes at 28 and 57") << "m27 m28 m56 m57"
                                                     << "NNH" << 3 << "" << true << false;
    QTest::newRow("leave the strip") << "m5 mo"
                                     << "NNN" << 2 << "" << false << false;
    QTest::newRow("click minimise") << "m5 d5 u5"
                                    << "NNN" << 3 << "0" << true << false;
    QTest::newRow("click close") << "m80 d80 u80"
                                 << "NNN" << 3 << "2" << true << false;
    QTest::newRow("pressed part only looks pressed") << "m40 d40"
                                                     << "NPN" << 2 << "" << true << true;
    QTest::newRow("moves while pressed change nothing") << "m40 d40 m5 mo m80"
                                                        << "NPN" << 2 << "" << true << true;
    QTest::newRow("press minimise, release over close: minimise")
        << "m5 d5 m80 u80"
        << "NNN" << 3 << "0" << true << false;
    QTest::newRow("release outside every part posts nothing") << "m5 d5 uo"
                                                              << "NNN" << 3 << "" << true << false;
    QTest::newRow("hover comes back with the next move") << "m5 d5 u5 m6"
                                                         << "HNN" << 4 << "0" << true << false;
    QTest::newRow("press without a move first") << "d40"
                                                << "NPN" << 1 << "" << false << true;
    // The close part reaches 4 columns past the 86 of the pictures.
    QTest::newRow("move past the bounds is ignored") << "m88"
                                                     << "NNN" << 0 << "" << false << false;
    QTest::newRow("press past the bounds is ignored") << "m80 d88 u88"
                                                      << "NNH" << 1 << "" << true << false;
    QTest::newRow("release past the bounds counts") << "m80 d80 u88"
                                                    << "NNN" << 3 << "2" << true << false;
    QTest::newRow("release of a never pressed strip only frees the capture")
        << "m5 g u5"
        << "HNN" << 1 << "" << true << false;
}

void tst_MultiButtonBitmap::stateMachine()
{
    QFETCH(QString, events);
    QFETCH(QString, look);
    QFETCH(int, repaints);
    QFETCH(QString, posted);
    QFETCH(bool, hot);
    QFETCH(bool, captured);

    Fixture f;
    QVERIFY(f.Show());
    f.DrawOnce();
    Feed(f, events);

    const QList<QRect> repainted = f.owner.TakeRepaints();
    QCOMPARE(repainted.size(), repaints);
    for (const QRect& rect : repainted)
        QCOMPARE(rect, f.strip.GetBounds());
    QCOMPARE(TakeClickedParts(f), posted);
    QCOMPARE(f.strip.IsHot(), hot);
    QCOMPARE(QWidget::mouseGrabber(), captured ? &f.owner : nullptr);
    QCOMPARE(f.Look(), look);
}

void tst_MultiButtonBitmap::hitTest_data()
{
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<int>("part");

    QTest::newRow("top-left corner") << QPoint(0, 0) << 0;
    QTest::newRow("last column of minimise") << QPoint(27, 27) << 0;
    QTest::newRow("first column of maximise") << QPoint(28, 0) << 1;
    QTest::newRow("last column of maximise") << QPoint(56, 5) << 1;
    QTest::newRow("first column of close") << QPoint(57, 5) << 2;
    QTest::newRow("past the bounds, in close") << QPoint(89, 5) << 2;
    QTest::newRow("right of every part") << QPoint(90, 5) << -1;
    QTest::newRow("left of the strip") << QPoint(-1, 5) << -1;
    QTest::newRow("above") << QPoint(5, -1) << -1;
    QTest::newRow("below") << QPoint(5, 28) << -1;
}

void tst_MultiButtonBitmap::hitTest()
{
    QFETCH(QPoint, offset);
    QFETCH(int, part);

    Fixture f;
    const QPoint point = kPos + offset;
    QCOMPARE(f.strip.HitTestPart(point.x(), point.y()), -1);
    f.DrawOnce();
    QCOMPARE(f.strip.GetBounds(), QRect(kPos, QSize(86, 28)));
    QCOMPARE(f.strip.HitTestPart(point.x(), point.y()), part);
    QCOMPARE(f.strip.HitTestAny(point.x(), point.y()), part != -1);
}

void tst_MultiButtonBitmap::keyColourLeavesTheGroundVisible_data()
{
    QTest::addColumn<int>("image");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<QRgb>("key");
    QTest::addColumn<QPoint>("magentaPixel");

    QTest::newRow("window buttons, separator")
        << 176 << QList<int>{28, 29, 33} << kKeyColour << QPoint(27, 10);
    QTest::newRow("link labels, ground")
        << 190 << QList<int>{28, 29, 30, 30} << kKeyColour << QPoint(0, 0);
    QTest::newRow("no key: copied as it is")
        << 176 << QList<int>{28, 29, 33} << QRgb(0) << QPoint(57, 10);
}

void tst_MultiButtonBitmap::keyColourLeavesTheGroundVisible()
{
    QFETCH(int, image);
    QFETCH(QList<int>, widths);
    QFETCH(QRgb, key);
    QFETCH(QPoint, magentaPixel);

    const QImage picture = skin::LoadSkinBitmap(image);
    QCOMPARE(picture.pixel(magentaPixel), kKeyColour);
    CMultiButtonBitmap strip;
    strip.SetTransparentColor(key);
    strip.SetNormalImage(image);
    strip.SetHoverImage(image);
    strip.SetPressedImage(image);
    strip.SetDisabledImage(image);
    strip.SetPosition(kPos.x(), kPos.y());
    strip.SetPartWidths(widths);

    QImage dc = Ground();
    strip.Draw(dc);
    QVERIFY(ShowsSlice(dc, picture, 0, picture.width(), key));
    QCOMPARE(dc.pixel(kPos + magentaPixel), key == 0 ? kKeyColour : kGround);
    // Nothing outside the pictures' own rectangle is touched, even by a part reaching past it.
    QPainter(&dc).fillRect(QRect(kPos, picture.size()), QColor(kGround));
    QCOMPARE(dc, Ground());
}

void tst_MultiButtonBitmap::disabledAndCheckedParts()
{
    Fixture f;
    f.strip.SetDisabledImage(177);
    f.strip.SetPartEnabled(1, false);
    f.strip.SetPartChecked(2, true);
    QVERIFY(f.Show());
    f.DrawOnce();
    QCOMPARE(f.Look(), QStringLiteral("NHP"));

    // A press on a disabled part neither captures nor reports anything.
    Feed(f, "m40 d40 u40");
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
    QCOMPARE(TakeClickedParts(f), QString());
    // A checked part is still clicked like any other.
    Feed(f, "m80 d80 u80");
    QCOMPARE(TakeClickedParts(f), QStringLiteral("2"));
    QCOMPARE(f.Look(), QStringLiteral("NHP"));
}

void tst_MultiButtonBitmap::undrawnStripIgnoresTheMouse()
{
    Fixture f;
    // 176 exists only as a bitmap and 229 only as a PNG picture; 4242 as neither.
    f.strip.SetPressedImage(4242);
    QVERIFY(f.Show());
    QImage dc = Ground();
    f.strip.Draw(dc);
    QCOMPARE(dc, Ground());
    QCOMPARE(f.strip.GetBounds(), QRect());

    Feed(f, "m5 d5 u5");
    QVERIFY(!f.strip.IsHot());
    QCOMPARE(f.owner.TakeRepaints().size(), 0);
    QCOMPARE(TakeClickedParts(f), QString());

    // A strip once drawn keeps its bounds when a later drawing fails.
    f.strip.SetPressedImage(178);
    f.DrawOnce();
    f.strip.SetPosition(0, 0);
    f.strip.SetHoverImage(4242);
    f.DrawOnce();
    QCOMPARE(f.strip.GetBounds(), QRect(kPos, QSize(86, 28)));
}

void tst_MultiButtonBitmap::hiddenStripNeitherDrawsNorRepaints()
{
    Fixture f;
    QVERIFY(f.Show());
    f.DrawOnce();
    f.strip.SetVisible(false);
    QImage dc = Ground();
    f.strip.Draw(dc);
    QCOMPARE(dc, Ground());

    Feed(f, "m5 d5 u5");
    QCOMPARE(f.owner.TakeRepaints().size(), 0);
    QCOMPARE(TakeClickedParts(f), QStringLiteral("0"));
}

void tst_MultiButtonBitmap::withoutOwnerNothingIsCapturedOrReported()
{
    Fixture f;
    QVERIFY(f.Show());
    f.strip.SetOwner(nullptr);
    f.DrawOnce();
    Feed(f, "m40 d40");
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
    QCOMPARE(f.Look(), QStringLiteral("NPN"));
    Feed(f, "u40");
    QCOMPARE(f.owner.TakeRepaints().size(), 0);
    QCOMPARE(TakeClickedParts(f), QString());
}

void tst_MultiButtonBitmap::captionSinksWithThePressedPicture()
{
    // The settings button: one part cut from PNG pictures, with a caption.
    CMultiButtonBitmap strip;
    strip.SetTransparentColor(kKeyColour);
    strip.SetNormalImage(229);
    strip.SetHoverImage(230);
    strip.SetPressedImage(225);
    strip.SetDisabledImage(229);
    strip.SetPartWidths({44});
    strip.SetPosition(kPos.x(), kPos.y());
    const QRect part(kPos, QSize(44, 19));

    auto caption = [&](const QString& text) {
        strip.SetText(text);
        QImage dc = Ground();
        strip.Draw(dc);
        return dc;
    };
    const QImage normalGround = caption(QString());
    QCOMPARE(strip.GetBounds(), part);
    const QRect normalText = Difference(normalGround, caption(QStringLiteral("设置")));
    QVERIFY(part.contains(normalText));
    QVERIFY(qAbs(normalText.center().x() - part.center().x()) <= 1);
    QVERIFY(HasWhite(caption(QStringLiteral("设置")), normalText));

    strip.FilterMouse(ButtonMouse::LeftDown, part.center());
    const QImage pressedGround = caption(QString());
    const QRect pressedText = Difference(pressedGround, caption(QStringLiteral("设置")));
    QCOMPARE(pressedText, normalText.translated(1, 1));
}

QTEST_MAIN(tst_MultiButtonBitmap)
#include "tst_multibuttonbitmap.moc"
