/*
 * Compares the text table with a written-out copy, one row per entry, after FillTextTable has run.
 * Position, name and text are checked together, so an entry that is moved, renamed or reworded
 * fails under its own name. The order matters because the table is read by index.
 */
#include "base/texttable.h"

#include <QTest>

class tst_TextTable : public QObject {
    Q_OBJECT

private slots:
    void fillsEveryEntryInOrder_data();
    void fillsEveryEntryInOrder();
};

void tst_TextTable::fillsEveryEntryInOrder_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");

    const char* const expected[][2] = {
        {"TextAppTitle", "KivoOrvane"},
        {"TextConfirmStarting", "游戏启动中，是否退出？"},
        {"TextConfirmExitInGame", "正在游戏中，是否确认退出游戏？"},
        {"TextHideWindow", "隐藏窗口(F9)"},
        {"TextSettings", "设置"},
        {"TextMinimise", "最小化"},
        {"TextMaximise", "最大化"},
        {"TextClose", "关闭"},
        {"TextMenuRefresh", "刷新(F5)"},
        {"TextMenuHideRestore", "隐藏/恢复(F9)"},
        {"TextMenuClearCache", "清除缓存"},
        {"TextMenuExit", "退出"},
        {"TextCleanerTitle", "缓存清理工具"},
        {"TextCleanBrowser", "清理浏览器缓存"},
        {"TextCleanFlash", "清理flash缓存"},
        {"TextCleanWarning", "该操作会删除缓存中的数据，是否继续清理缓存？"},
        {"TextTypeYes", "若继续，请在输入框中输入\"YES\":"},
        {"TextStartCleaning", "开始清理"},
        {"TextCleaningWait", "请稍候，正在清理中..."},
        {"TextGameName", "Orvane"},
        {"TextConfirmRefresh", "游戏运行中，确实要刷新吗？"},
        {"TextExitCaption", "是否退出游戏？"},
    };
    // Ties the list to the table's size at compile time. An entry added to only one of them stops
    // the build, and the loop below can use one bound for both.
    static_assert(std::size(expected) == kTextTableSize);
    for (int i = 0; i < kTextTableSize; ++i) {
        // The names are plain ASCII, but the texts hold Chinese characters as UTF-8; read as
        // Latin-1, each of their bytes would become a character of its own.
        QTest::newRow(expected[i][0])
            << i << QString::fromLatin1(expected[i][0]) << QString::fromUtf8(expected[i][1]);
    }
}

void tst_TextTable::fillsEveryEntryInOrder()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QString, text);

    // Filled anew for each row, so a single row can also be run alone.
    FillTextTable();

    const TextTableEntry& entry = TextTableEntries()[static_cast<std::size_t>(index)];
    QCOMPARE(QString::fromLatin1(entry.name), name);
    // An entry holds a pointer to its text, so the string is looked up only here, after the table
    // has been filled.
    QCOMPARE(*entry.text, text);
}

QTEST_GUILESS_MAIN(tst_TextTable)
#include "tst_texttable.moc"
