/*
 * Drives CTBButtonBitmap6 with mouse events and checks three things: which picture it draws, what
 * it reports, and who holds the mouse capture. Drawing goes into a QImage filled with green, so
 * the picture can be recognised and stray pixels noticed. A Fixture holds the button with its
 * owner and collects its signals as letters in order. The button reacts only where it was last
 * drawn, so a test has to draw it before feeding events. What it does without a successful
 * drawing, and after a later one fails, is tested separately.
 */
#include "skin/skinids.h"
#include "skin/skinimage.h"
#include "skin/tbbuttonbitmap6.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTest>
#include <QWidget>

namespace {

constexpr QRgb kGround = 0xff00ff00u;
constexpr QPoint kPos(100, 50);
// Ten pixels right of and below kPos, so it counts as inside only while the button is drawn there.
constexpr QPoint kInside(110, 60);
constexpr QPoint kOutside(20, 20);

QImage Picture(int id)
{
    QImage image;
    skin::LoadSkinImage(&image, id);
    return image;
}

// RGB32 matters: comparing two QImages also compares their formats, so a picture in another format
// would never match a copy from this one.
QImage Ground()
{
    QImage dc(400, 200, QImage::Format_RGB32);
    dc.fill(kGround);
    return dc;
}

// Which of the pictures the button shows at its place when drawn now.
QString Look(CTBButtonBitmap6& button)
{
    // Draws on fresh ground, so nothing from an earlier drawing can be mistaken for the present
    // look. This also renews the place where the button is hit.
    QImage dc = Ground();
    button.Draw(dc);
    // The same ids as in Fixture's constructor; the two lists have to change together.
    const QList<std::pair<int, QString>> looks{
        {201, "normal"}, {202, "hover"}, {203, "pressed"}, {204, "disabled"}};
    for (const auto& [id, name] : looks) {
        const QImage picture = Picture(id);
        if (dc.copy(QRect(kPos, picture.size())) == picture)
            return name;
    }
    // Untouched ground means that nothing was drawn, and "?" that something was drawn which is
    // none of the four pictures at kPos.
    return dc == Ground() ? QStringLiteral("nothing") : QStringLiteral("?");
}

// Runs mouse events written as "Mi Do Uo": M move, D press, U release, at i inside the
// button or o outside it; G stands for a capture that something else took.
void Feed(CTBButtonBitmap6& button, QWidget& owner, const QString& events)
{
    for (const QString& event : events.split(u' ', Qt::SkipEmptyParts)) {
        // The only event of one letter. It has to be handled before event[1] is read, and the
        // button is not told about it.
        if (event == u"G") {
            owner.grabMouse();
            continue;
        }
        // Any second letter but i means outside, and any first letter but M and D means a release,
        // so a mistyped event is not noticed.
        const QPoint point = event[1] == u'i' ? kInside : kOutside;
        const ButtonMouse mouse = event[0] == u'M'   ? ButtonMouse::Move
                                  : event[0] == u'D' ? ButtonMouse::LeftDown
                                                     : ButtonMouse::LeftUp;
        button.FilterMouse(mouse, point);
    }
}

// The owner is declared before the button and so is destroyed after it, since members go in
// reverse order.
struct Fixture {
    QWidget owner;
    CTBButtonBitmap6 button;
    // One letter for each report, in order: R a redraw request, C a click.
    QString reports;

    Fixture()
    {
        // Both signals add to one string, so their order can be compared as well as their number.
        QObject::connect(&button, &CTBButtonBitmap6::redrawRequested, [this] { reports += u'R'; });
        QObject::connect(&button, &CTBButtonBitmap6::clicked, [this] { reports += u'C'; });
        button.SetOwner(&owner);
        button.SetNormalImage(201);
        button.SetHoverImage(202);
        button.SetPressedImage(203);
        button.SetDisabledImage(204);
        button.SetPosition(kPos.x(), kPos.y());
    }

    ~Fixture()
    {
        // Rows that end with the button pressed leave the capture held. The grabber is one for the
        // whole application, and the next row compares it.
        if (QWidget::mouseGrabber() != nullptr)
            QWidget::mouseGrabber()->releaseMouse();
    }

    // The button is hit only where it was last drawn.
    void DrawOnce()
    {
        QImage dc = Ground();
        button.Draw(dc);
    }
};

} // namespace

class tst_TBButtonBitmap6 : public QObject {
    Q_OBJECT

private slots:
    void stateMachine_data();
    void stateMachine();
    void drawsThePictureOpaqueAndHitsWhereDrawn();
    void undrawnButtonIgnoresTheMouse_data();
    void undrawnButtonIgnoresTheMouse();
    void keepsItsLastPlaceUntilDrawnAgain();
};

void tst_TBButtonBitmap6::stateMachine_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("events");
    QTest::addColumn<QString>("look");
    QTest::addColumn<QString>("posted");
    QTest::addColumn<bool>("captured");

    QTest::newRow("move in") << true << false << "Mi"
                             << "hover"
                             << "R" << false;
    QTest::newRow("two moves inside, one request") << true << false << "Mi Mi"
                                                   << "hover"
                                                   << "R" << false;
    QTest::newRow("move in and out") << true << false << "Mi Mo"
                                     << "normal"
                                     << "RR" << false;
    QTest::newRow("move outside only") << true << false << "Mo Mo"
                                       << "normal"
                                       << "" << false;
    // The move gives hover, the press gives pressed and the release gives normal, one R for each;
    // the C comes after the last redraw request. The look is normal although the pointer is still
    // inside, until another move arrives.
    QTest::newRow("click") << true << false << "Mi Di Ui"
                           << "normal"
                           << "RRRC" << false;
    // The move out while pressed asks for no redraw. The release is taken wherever it happens
    // because the press inside captured the mouse.
    QTest::newRow("press, drag out, release still clicks") << true << false << "Mi Di Mo Uo"
                                                           << "normal"
                                                           << "RRRC" << false;
    QTest::newRow("moves while pressed change nothing") << true << false << "Mi Di Mo Mi Mo"
                                                        << "pressed"
                                                        << "RR" << true;
    QTest::newRow("press without a move first") << true << false << "Di"
                                                << "pressed"
                                                << "R" << true;
    QTest::newRow("hover comes back with the next move") << true << false << "Mi Di Ui Mi"
                                                         << "hover"
                                                         << "RRRCR" << false;
    QTest::newRow("press outside") << true << false << "Mi Do"
                                   << "hover"
                                   << "R" << false;
    // G gives the owner a capture without a press. The release lets it go, but there is no click,
    // no redraw request, and the hover look stays.
    QTest::newRow("release of a never pressed button only frees the capture")
        << true << false << "Mi G Ui"
        << "hover"
        << "R" << false;
    QTest::newRow("disabled ignores everything") << false << false << "Mi Di Mo Uo"
                                                 << "disabled"
                                                 << "" << false;
    QTest::newRow("checked looks pressed") << true << true << ""
                                           << "pressed"
                                           << "" << false;
    // Being checked changes only the picture: the reports are the same as for an unchecked button.
    QTest::newRow("checked still clicks") << true << true << "Mi Di Ui"
                                          << "pressed"
                                          << "RRRC" << false;
}

void tst_TBButtonBitmap6::stateMachine()
{
    QFETCH(bool, enabled);
    QFETCH(bool, checked);
    QFETCH(QString, events);
    QFETCH(QString, look);
    QFETCH(QString, posted);
    QFETCH(bool, captured);

    Fixture f;
    f.button.SetEnabled(enabled);
    f.button.SetChecked(checked);
    // Without this the button has no place yet and would ignore the events.
    f.DrawOnce();
    Feed(f.button, f.owner, events);

    QCOMPARE(f.reports, posted);
    QCOMPARE(QWidget::mouseGrabber(), captured ? &f.owner : nullptr);
    // Look comes last because it draws the button again, after the reports and the capture have
    // been compared.
    QCOMPARE(Look(f.button), look);
}

void tst_TBButtonBitmap6::drawsThePictureOpaqueAndHitsWhereDrawn()
{
    Fixture f;
    // The lobby close picture has a magenta corner: it is copied like any other colour,
    // since the see-through comes from the owner's window key.
    f.button.SetNormalImage(219);
    QImage dc = Ground();
    f.button.Draw(dc);

    const QImage picture = Picture(219);
    const QRect place(kPos, picture.size());
    QCOMPARE(dc.copy(place), picture);
    QCOMPARE(dc.pixel(place.bottomRight()), kKeyColour);
    // The picture's place is painted over with the ground colour, so the comparison below fails if
    // the button drew even one pixel outside it. The painter is a temporary and has finished by
    // then.
    QPainter(&dc).fillRect(place, QColor(kGround));
    QCOMPARE(dc, Ground());

    // Left and top edges belong to the button, right and bottom ones do not.
    QVERIFY(f.button.HitTest(place.left(), place.top()));
    // QRect's right and bottom are the last pixels inside, left + width - 1 and top + height - 1.
    // They are still hit; one further is not.
    QVERIFY(f.button.HitTest(place.right(), place.bottom()));
    QVERIFY(!f.button.HitTest(place.right() + 1, place.top()));
    QVERIFY(!f.button.HitTest(place.left(), place.bottom() + 1));
    QVERIFY(!f.button.HitTest(place.left() - 1, place.top()));
}

void tst_TBButtonBitmap6::undrawnButtonIgnoresTheMouse_data()
{
    QTest::addColumn<int>("normalImage");
    QTest::addColumn<bool>("owned");
    QTest::addColumn<bool>("visible");

    QTest::newRow("missing picture") << 4242 << true << true;
    QTest::newRow("only a bitmap of that id") << 176 << true << true;
    QTest::newRow("no owner") << 201 << false << true;
    QTest::newRow("hidden") << 201 << true << false;
}

void tst_TBButtonBitmap6::undrawnButtonIgnoresTheMouse()
{
    QFETCH(int, normalImage);
    QFETCH(bool, owned);
    QFETCH(bool, visible);

    Fixture f;
    f.button.SetNormalImage(normalImage);
    f.button.SetOwner(owned ? &f.owner : nullptr);
    f.button.SetVisible(visible);
    QImage dc = Ground();
    // The first drawing of this button, on purpose: after an earlier successful one it would keep
    // that place and still be hit.
    f.button.Draw(dc);

    QCOMPARE(dc, Ground());
    QVERIFY(!f.button.HitTest(kInside.x(), kInside.y()));
    // The full click sequence must leave no trace: no redraw request, no click and no capture.
    Feed(f.button, f.owner, "Mi Di Ui");
    QCOMPARE(f.reports, QString());
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
}

void tst_TBButtonBitmap6::keepsItsLastPlaceUntilDrawnAgain()
{
    Fixture f;
    f.DrawOnce();
    // A new position counts from the next drawing that succeeds.
    f.button.SetPosition(0, 0);
    QVERIFY(f.button.HitTest(kPos.x(), kPos.y()));
    // With a picture that cannot be loaded the drawing fails, so neither the old place is lost nor
    // the new position taken over.
    f.button.SetNormalImage(4242);
    f.DrawOnce();
    QVERIFY(f.button.HitTest(kPos.x(), kPos.y()));
    QVERIFY(!f.button.HitTest(0, 0));

    f.button.SetNormalImage(201);
    f.DrawOnce();
    QVERIFY(f.button.HitTest(0, 0));
    QVERIFY(!f.button.HitTest(kPos.x() + 148, kPos.y()));
}

// The button's owner is a QWidget, which needs a full QApplication.
QTEST_MAIN(tst_TBButtonBitmap6)
#include "tst_tbbuttonbitmap6.moc"
