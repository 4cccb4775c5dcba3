#include "skin/menuex.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

const QRgb kBackground = 0xffffffff;
const QRgb kGutter = qRgb(236, 233, 216);
const QRgb kSelBorder = qRgb(49, 106, 197);
const QRgb kSelFill = qRgb(200, 220, 253);
const QRgb kSeparator = qRgb(197, 194, 184);

// A source menu as a resource or another program would hand it over.
std::unique_ptr<QMenu> SourceMenu(const QList<std::pair<unsigned, QString>>& items)
{
    auto menu = std::make_unique<PlatformMenu>();
    for (const auto& [id, text] : items)
        skin::menuhandle::InsertMenu(menu.get(), ~0u, id == 0 ? MF_SEPARATOR : MF_STRING, id, text);
    return menu;
}

// A source menu whose item 0 opens a sub-menu with the given items.
std::unique_ptr<QMenu> SourceWithSubMenu(unsigned flags,
                                         const QList<std::pair<unsigned, QString>>& subItems)
{
    auto menu = std::make_unique<PlatformMenu>();
    QMenu* subMenu = SourceMenu(subItems).release();
    subMenu->setParent(menu.get(), subMenu->windowFlags());
    skin::menuhandle::InsertMenu(menu.get(), 0, flags | MF_POPUP, subMenu,
                                 QStringLiteral("SYSTEM"));
    return menu;
}

QImage DrawnItem(CMenuEx& menu, unsigned id, unsigned state, const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    DRAWITEMSTRUCT request;
    request.itemID = id;
    request.itemState = state;
    request.hwndItem = menu.GetSafeHmenu();
    request.hDC = &painter;
    request.rcItem = QRect(QPoint(0, 0), size);
    menu.DrawItem(&request);
    return image;
}

MEASUREITEMSTRUCT Measured(CMenuEx& menu, unsigned id)
{
    MEASUREITEMSTRUCT request;
    request.itemID = id;
    menu.MeasureItem(&request);
    return request;
}

// Columns where the row has anything but the given colours.
QList<int> InkColumns(const QImage& image, int row, const QList<QRgb>& ground)
{
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        if (!ground.contains(image.pixel(x, row)))
            columns << x;
    }
    return columns;
}

} // namespace

class tst_MenuEx : public QObject {
    Q_OBJECT

private slots:
    void loadsThePopupMenuResource();
    void loadingAgainKeepsOnlyTheNewItems();
    void measuresItemsSubMenusAndSeparators();
    void itemsSharingAnIdUseTheFirstRecord();
    void modifyItemFindsTheHolder_data();
    void modifyItemFindsTheHolder();
    void copyingASubMenuItemPassesOnlyTheLowByteOfItsState();
    void failuresChangeNothing();
    void drawsStripSelectionAndText();
    void drawsSeparatorLineWithoutSelection();
    void drawsTheTickInTheGutterAndGrayedTextLighter();
    void shownMenuIsLaidOutByTheRecords();
};

void tst_MenuEx::loadsThePopupMenuResource()
{
    CMenuEx menu;
    QVERIFY(menu.LoadFromResource(IDR_POPUP_MENU));
    QCOMPARE(menu.GetItemCount(), 1);
    QVERIFY(menu.GetItem(0)->bPopup);
    QCOMPARE(menu.GetItem(0)->nID, kSubMenuItemId);
    // Popup mode off: the top level stays plain, its sub-menu is owner-drawn all the same.
    QVERIFY(!skin::menuhandle::IsOwnerDrawn(menu.GetSafeHmenu()->actions().at(0)));

    CMenuEx* subMenu = menu.GetSubMenuEx(0);
    QVERIFY(subMenu);
    // The resource holds the items' ids and order; their texts are the menu owner's to set.
    const QList<unsigned> expected = {ID_CMD_REFRESH,
                                      ID_CMD_HIDE_RESTORE,
                                      ID_CMD_CLEAR_CACHE,
                                      ID_CMD_SAVE_MANAGER,
                                      0,
                                      ID_CMD_MUTE,
                                      ID_CMD_HOTKEYS,
                                      ID_CMD_SCREENSHOT,
                                      ID_CMD_FULLSCREEN,
                                      0,
                                      ID_CMD_ZOOM_IN,
                                      ID_CMD_ZOOM_OUT,
                                      ID_CMD_ZOOM_RESET,
                                      0,
                                      ID_CMD_NEW_ACCOUNT,
                                      0,
                                      ID_CMD_EXIT};
    QCOMPARE(subMenu->GetItemCount(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(subMenu->GetItem(i)->nID, expected[i]);
        QCOMPARE(subMenu->GetItem(i)->strText, QString());
        QVERIFY(skin::menuhandle::IsOwnerDrawn(subMenu->GetSafeHmenu()->actions().at(i)));
    }
    QCOMPARE(skin::menuhandle::GetSubMenu(menu.GetSafeHmenu(), 0), subMenu->GetSafeHmenu());
    QVERIFY(menu.DestroyContents());
    QVERIFY(!menu.DestroyContents());
    QVERIFY(!menu.GetSubMenuEx(0));
}

void tst_MenuEx::loadingAgainKeepsOnlyTheNewItems()
{
    CMenuEx menu;
    menu.SetPopupMode(true);
    QVERIFY(menu.LoadFromHandle(SourceWithSubMenu(MF_STRING, {{1, QStringLiteral("a")}})));
    QVERIFY(menu.LoadFromHandle(SourceMenu({{7, QStringLiteral("x")}, {8, QStringLiteral("y")}})));
    QCOMPARE(menu.GetItemCount(), 2);
    QCOMPARE(skin::menuhandle::GetMenuItemCount(menu.GetSafeHmenu()), 2);
    QVERIFY(!menu.FindItem(kSubMenuItemId));
    QVERIFY(!menu.FindMenuHolding(1));
    QCOMPARE(menu.FindItem(8)->strText, QStringLiteral("y"));
}

void tst_MenuEx::measuresItemsSubMenusAndSeparators()
{
    CMenuEx menu;
    menu.SetPopupMode(true);
    QVERIFY(menu.LoadFromHandle(SourceMenu({{5, QString()}, {0, QString()}})));
    QVERIFY(menu.AppendItem(MF_POPUP, SourceMenu({}).release(), QString()));
    // A text measuring w is w + 30 by 22; one that opens a sub-menu w + 45 by 22.
    QCOMPARE(Measured(menu, 5).itemWidth, 30);
    QCOMPARE(Measured(menu, 5).itemHeight, 22);
    QCOMPARE(Measured(menu, kSubMenuItemId).itemWidth, 45);
    QCOMPARE(Measured(menu, kSubMenuItemId).itemHeight, 22);
    QCOMPARE(Measured(menu, 0).itemWidth, 0);
    QCOMPARE(Measured(menu, 0).itemHeight, 10);

    QVERIFY(menu.ModifyItem(5, MF_OWNERDRAW, 5, QStringLiteral("退出")));
    QVERIFY(Measured(menu, 5).itemWidth > 30);

    // Requests for other controls or unknown items are left as they came.
    MEASUREITEMSTRUCT other;
    other.CtlType = 4;
    other.itemID = 5;
    menu.MeasureItem(&other);
    QCOMPARE(other.itemWidth, 0);
    QCOMPARE(Measured(menu, 99).itemWidth, 0);
}

void tst_MenuEx::itemsSharingAnIdUseTheFirstRecord()
{
    CMenuEx both;
    both.SetPopupMode(true);
    QVERIFY(both.LoadFromHandle(
        SourceMenu({{7, QStringLiteral("first")}, {7, QStringLiteral("a much longer second")}})));
    CMenuEx firstOnly;
    firstOnly.SetPopupMode(true);
    QVERIFY(firstOnly.LoadFromHandle(SourceMenu({{7, QStringLiteral("first")}})));

    QCOMPARE(Measured(both, 7).itemWidth, Measured(firstOnly, 7).itemWidth);
    QCOMPARE(DrawnItem(both, 7, 0, {200, 22}), DrawnItem(firstOnly, 7, 0, {200, 22}));
}

void tst_MenuEx::modifyItemFindsTheHolder_data()
{
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("topText");
    QTest::addColumn<QString>("subText");

    QTest::newRow("held by this menu") << 2u << true << "changed"
                                       << "in sub";
    QTest::newRow("held only by the sub-menu") << 3u << true << "top"
                                               << "changed";
    QTest::newRow("held by no menu") << 9u << false << "top"
                                     << "in sub";
}

void tst_MenuEx::modifyItemFindsTheHolder()
{
    QFETCH(unsigned, id);
    QFETCH(bool, result);
    QFETCH(QString, topText);
    QFETCH(QString, subText);

    CMenuEx menu;
    menu.SetPopupMode(true);
    QVERIFY(menu.LoadFromHandle(SourceWithSubMenu(MF_STRING, {{3, QStringLiteral("in sub")}})));
    QVERIFY(menu.AppendItem(MF_STRING, 2, QStringLiteral("top")));

    QCOMPARE(menu.ModifyItem(id, MF_OWNERDRAW, id, QStringLiteral("changed")), result);
    QCOMPARE(menu.GetItem(1)->strText, topText);
    QCOMPARE(skin::menuhandle::GetMenuString(menu.GetSafeHmenu(), 1), topText);
    QCOMPARE(menu.GetSubMenuEx(0)->GetItem(0)->strText, subText);
    QCOMPARE(menu.GetItemCount(), 2);
    QCOMPARE(menu.GetSubMenuEx(0)->GetItemCount(), 1);
}

void tst_MenuEx::copyingASubMenuItemPassesOnlyTheLowByteOfItsState()
{
    // One sub-menu item makes the state's high byte 0x01, which as a flag would be
    // MF_OWNERDRAW; the low byte's grayed flag is the item's own.
    auto source = SourceWithSubMenu(MF_GRAYED, {{3, QStringLiteral("x")}});
    QCOMPARE(skin::menuhandle::GetMenuState(source.get(), 0), 0x100u | MF_POPUP | MF_GRAYED);

    CMenuEx menu;
    QVERIFY(menu.LoadFromHandle(std::move(source)));
    const QAction* item = menu.GetSafeHmenu()->actions().at(0);
    QVERIFY(!skin::menuhandle::IsOwnerDrawn(item));
    QVERIFY(!item->isEnabled());
    QVERIFY(item->menu());
    QCOMPARE(menu.GetSubMenuEx(0)->GetItem(0)->nID, 3u);
}

void tst_MenuEx::failuresChangeNothing()
{
    CMenuEx empty;
    QVERIFY(!empty.GetSubMenuEx(0));
    QVERIFY(!empty.GetItem(0));
    QVERIFY(!empty.LoadFromResource(9999));
    QVERIFY(!empty.GetSafeHmenu());

    CMenuEx menu;
    QVERIFY(menu.LoadFromHandle(SourceMenu({{1, QStringLiteral("one")}})));
    QVERIFY(!menu.InsertItem(0, MF_STRING, 2, QStringLiteral("not by position")));
    QVERIFY(!menu.AppendItem(MF_POPUP, MenuItemTarget(), QStringLiteral("no sub-menu")));
    QVERIFY(!menu.ModifyItem(5, MF_BYPOSITION, 2, QStringLiteral("no such position")));
    QCOMPARE(menu.GetItemCount(), 1);
    QCOMPARE(skin::menuhandle::GetMenuItemCount(menu.GetSafeHmenu()), 1);
    QCOMPARE(menu.GetItem(0)->strText, QStringLiteral("one"));
}

void tst_MenuEx::drawsStripSelectionAndText()
{
    CMenuEx menu;
    menu.SetPopupMode(true);
    QVERIFY(menu.LoadFromHandle(SourceMenu({{7, QStringLiteral("退出")}})));
    const QSize size(120, 22);

    const QImage plain = DrawnItem(menu, 7, ODS_DEFAULT, size);
    QCOMPARE(plain.pixel(0, 0), kGutter);
    QCOMPARE(plain.pixel(21, 21), kGutter);
    QCOMPARE(plain.pixel(22, 0), kBackground);
    QCOMPARE(plain.pixel(119, 21), kBackground);
    // The text starts at the indent and lies within the item's height; the default state
    // changes nothing.
    QList<int> ink;
    for (int y = 0; y < size.height(); ++y)
        ink += InkColumns(plain, y, {kGutter, kBackground});
    QVERIFY(!ink.isEmpty());
    QVERIFY(*std::min_element(ink.begin(), ink.end()) >= 30);
    QCOMPARE(plain, DrawnItem(menu, 7, 0, size));

    const QImage selected = DrawnItem(menu, 7, ODS_SELECTED, size);
    for (const QPoint& edge : {QPoint(0, 0), QPoint(119, 0), QPoint(0, 21), QPoint(119, 21),
                               QPoint(10, 0), QPoint(0, 11)})
        QCOMPARE(selected.pixel(edge), kSelBorder);
    // The box covers the strip too.
    QCOMPARE(selected.pixel(1, 1), kSelFill);
    QCOMPARE(selected.pixel(118, 20), kSelFill);
    QCOMPARE(selected.pixel(10, 11), kSelFill);
}

void tst_MenuEx::drawsSeparatorLineWithoutSelection()
{
    CMenuEx menu;
    menu.SetPopupMode(true);
    QVERIFY(menu.LoadFromHandle(SourceMenu({{0, QString()}})));
    const QImage separator = DrawnItem(menu, 0, ODS_SELECTED, {100, 10});
    for (int y = 0; y < 10; ++y) {
        QCOMPARE(separator.pixel(21, y), kGutter);
        QCOMPARE(separator.pixel(29, y), kBackground);
        QCOMPARE(separator.pixel(30, y), y == 4 ? kSeparator : kBackground);
        QCOMPARE(separator.pixel(99, y), y == 4 ? kSeparator : kBackground);
    }
}

void tst_MenuEx::drawsTheTickInTheGutterAndGrayedTextLighter()
{
    CMenuEx menu;
    menu.SetPopupMode(true);
    QVERIFY(menu.LoadFromHandle(SourceMenu({{7, QStringLiteral("静音")}})));
    const QSize size(120, 22);
    const QImage plain = DrawnItem(menu, 7, 0, size);
    const QImage checked = DrawnItem(menu, 7, ODS_CHECKED, size);

    // The tick lies in the gutter only; the text is untouched.
    QVERIFY(plain != checked);
    bool tickDrawn = false;
    for (int y = 0; y < size.height(); ++y) {
        QList<int> text = InkColumns(checked, y, {kGutter, kBackground});
        tickDrawn = tickDrawn || (!text.isEmpty() && text.first() < 22);
        text.removeIf([](int x) { return x < 22; });
        QCOMPARE(text, InkColumns(plain, y, {kGutter, kBackground}));
    }
    QVERIFY(tickDrawn);

    // Grayed text has the same shape in a lighter ink.
    const QImage grayed = DrawnItem(menu, 7, ODS_GRAYED, size);
    auto darkest = [](const QImage& image) {
        int value = 255;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 22; x < image.width(); ++x)
                value = std::min(value, qGray(image.pixel(x, y)));
        }
        return value;
    };
    for (int y = 0; y < size.height(); ++y) {
        QCOMPARE(InkColumns(grayed, y, {kGutter, kBackground}),
                 InkColumns(plain, y, {kGutter, kBackground}));
    }
    QVERIFY(darkest(grayed) > darkest(plain) + 60);
}

void tst_MenuEx::shownMenuIsLaidOutByTheRecords()
{
    CMenuEx menu;
    menu.SetPopupMode(true);
    QVERIFY(menu.LoadFromResource(IDR_POPUP_MENU));
    CMenuEx* subMenu = menu.GetSubMenuEx(0);
    // Named as the menu's owner names them before it shows.
    for (int i = 0; i < subMenu->GetItemCount(); ++i) {
        if (const unsigned id = subMenu->GetItem(i)->nID; id != 0)
            QVERIFY(subMenu->ModifyItem(id, MF_OWNERDRAW, id, QStringLiteral("实际大小(Ctrl+0)")));
    }
    QMenu* shown = subMenu->GetSafeHmenu();
    const QList<QAction*> items = shown->actions();
    const int widest = [&] {
        int width = 0;
        for (int i = 0; i < subMenu->GetItemCount(); ++i)
            width = std::max(width, Measured(*subMenu, subMenu->GetItem(i)->nID).itemWidth);
        return width;
    }();
    shown->ensurePolished();
    shown->adjustSize();
    for (int i = 0; i < items.size(); ++i) {
        const QRect item = shown->actionGeometry(items.at(i));
        QCOMPARE(item.height(), items.at(i)->isSeparator() ? 10 : 22);
        QCOMPARE(item.width(), widest);
    }

    // The menu's own picture is the records' drawing, inside a one-pixel border.
    const QImage picture = shown->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect exit = shown->actionGeometry(items.constLast());
    QCOMPARE(picture.pixel(exit.left(), exit.top()), kGutter);
    QCOMPARE(picture.pixel(exit.left() + 22, exit.top()), kBackground);
    const QRect line = shown->actionGeometry(items.at(4));
    QCOMPARE(picture.pixel(line.left() + 40, line.top() + 4), kSeparator);
    QCOMPARE(picture.pixel(0, 0), qRgb(172, 168, 153));
}

QTEST_MAIN(tst_MenuEx)
#include "tst_menuex.moc"
