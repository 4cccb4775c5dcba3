#include "base/texttable.h"

QString TextAppTitle;
QString TextConfirmStarting;
QString TextConfirmExitInGame;
QString TextHideWindow;
QString TextSettings;
QString TextMinimise;
QString TextMaximise;
QString TextClose;
QString TextMenuRefresh;
QString TextMenuHideRestore;
QString TextMenuClearCache;
QString TextMenuExit;
QString TextCleanerTitle;
QString TextCleanBrowser;
QString TextCleanFlash;
QString TextCleanWarning;
QString TextTypeYes;
QString TextStartCleaning;
QString TextCleaningWait;
QString TextGameName;
QString TextConfirmRefresh;
QString TextExitCaption;

const std::array<TextTableEntry, kTextTableSize>& TextTableEntries()
{
    static const std::array<TextTableEntry, kTextTableSize> entries = {{
        {"TextAppTitle", &TextAppTitle, "KivoOrvane"},
        {"TextConfirmStarting", &TextConfirmStarting, "游戏启动中，是否退出？"},
        {"TextConfirmExitInGame", &TextConfirmExitInGame, "正在游戏中，是否确认退出游戏？"},
        {"TextHideWindow", &TextHideWindow, "隐藏窗口(F9)"},
        {"TextSettings", &TextSettings, "设置"},
        {"TextMinimise", &TextMinimise, "最小化"},
        {"TextMaximise", &TextMaximise, "最大化"},
        {"TextClose", &TextClose, "关闭"},
        {"TextMenuRefresh", &TextMenuRefresh, "刷新(F5)"},
        {"TextMenuHideRestore", &TextMenuHideRestore, "隐藏/恢复(F9)"},
        {"TextMenuClearCache", &TextMenuClearCache, "清除缓存"},
        {"TextMenuExit", &TextMenuExit, "退出"},
        {"TextCleanerTitle", &TextCleanerTitle, "缓存清理工具"},
        {"TextCleanBrowser", &TextCleanBrowser, "清理浏览器缓存"},
        {"TextCleanFlash", &TextCleanFlash, "清理flash缓存"},
        {"TextCleanWarning", &TextCleanWarning, "该操作会删除缓存中的数据，是否继续清理缓存？"},
        {"TextTypeYes", &TextTypeYes, "若继续，请在输入框中输入\"YES\":"},
        {"TextStartCleaning", &TextStartCleaning, "开始清理"},
        {"TextCleaningWait", &TextCleaningWait, "请稍候，正在清理中..."},
        {"TextGameName", &TextGameName, "Orvane"},
        {"TextConfirmRefresh", &TextConfirmRefresh, "游戏运行中，确实要刷新吗？"},
        {"TextExitCaption", &TextExitCaption, "是否退出游戏？"},
    }};
    return entries;
}

void FillTextTable()
{
    for (const TextTableEntry& entry : TextTableEntries())
        *entry.text = QString::fromUtf8(entry.initialText);
}

const QString TextPageDialogOk = QStringLiteral("确定");
const QString TextPageDialogCancel = QStringLiteral("取消");
const QString TextBlockPageDialogs = QStringLiteral("阻止此页面再弹出对话框");
const QString TextLeavePageQuestion = QStringLiteral("要离开此页面吗？您所做的更改可能不会保存。");
const QString TextLeavePage = QStringLiteral("离开");

const QString TextPageUnreachable = QStringLiteral("无法连接到服务器");
const QString TextPageUnreachableDetail = QStringLiteral("无法连接到 %1。");
const QString TextPageSilent = QStringLiteral("服务器没有响应");
const QString TextPageSilentDetail = QStringLiteral("%1 在 %2 秒内没有响应。");
const QString TextPageRetryingHint = QStringLiteral("请检查网络连接，客户端会自动重试。");
const QString TextPageCrashed = QStringLiteral("页面意外终止");
const QString TextPageCrashedDetail = QStringLiteral("%1 的页面接连两次意外终止。");
const QString TextPageCrashedHint =
    QStringLiteral("可能是内存不足或页面出错，请点击“重试”重新载入。");
const QString TextRetry = QStringLiteral("重试");

const QString TextMenuMute = QStringLiteral("静音");
const QString TextTrayMutedSuffix = QStringLiteral("（已静音）");

const QString TextMenuScreenshot = QStringLiteral("截图(F8)");
const QString TextMenuFullScreen = QStringLiteral("全屏(F11)");
const QString TextScreenshotSaved = QStringLiteral("截图已保存");
const QString TextScreenshotSavedDetail = QStringLiteral("已保存到 %1\n点击此处打开文件夹。");
const QString TextScreenshotFailed = QStringLiteral("截图失败");
const QString TextScreenshotFailedDetail = QStringLiteral("无法写入 %1");

const QString TextMenuZoomIn = QStringLiteral("放大(Ctrl++)");
const QString TextMenuZoomOut = QStringLiteral("缩小(Ctrl+-)");
const QString TextMenuZoomReset = QStringLiteral("实际大小(Ctrl+0)");

const QString TextMenuNewAccount = QStringLiteral("新开账号");
const QString TextNewAccountPrompt = QStringLiteral("请输入要在新窗口中打开的账号名称：");
const QString TextNewAccountStart = QStringLiteral("打开");
const QString TextAccountNameEmpty = QStringLiteral("请输入账号名称。");
const QString TextAccountNameTooLong = QStringLiteral("账号名称不能超过 %1 个字符。");
const QString TextAccountNameNotAFolder =
    QStringLiteral("账号名称不能是“.”或“..”，也不能包含 / 、\\ 或控制字符。");
const QString TextWithAccount = QStringLiteral("%1 - %2");

const QString TextUsage = QStringLiteral("用法：vesk [选项]");
const QString TextClientDescription = QStringLiteral("KivoOrvane 游戏客户端。");
const QString TextOptionsHeading = QStringLiteral("选项：");
const QString TextOptionHelp = QStringLiteral("显示此帮助并退出。");
const QString TextOptionVersion = QStringLiteral("显示版本并退出。");
const QString TextOptionAccount = QStringLiteral("打开指定的账号（每个账号有自己的登录、缓存和存档）。");
const QString TextOptionAccountValue = QStringLiteral("名称");
const QString TextOptionLandingPage = QStringLiteral("从另一个登录页开始（例如测试其他服务器）。");
const QString TextOptionLandingPageValue = QStringLiteral("地址");
const QString TextUnknownOption = QStringLiteral("vesk：未知的选项：%1");
const QString TextMissingValue = QStringLiteral("vesk：选项缺少值：%1");
const QString TextUnwantedValue = QStringLiteral("vesk：选项不接受值：%1");
const QString TextUnexpectedArgument = QStringLiteral("vesk：多余的参数：%1");
const QString TextBadAccountOption = QStringLiteral("vesk：无法打开账号“%1”：%2");
const QString TextBadLandingPage = QStringLiteral("vesk：“%1”不是 http 或 https 网址。");
const QString TextSeeHelp = QStringLiteral("运行 vesk --help 查看用法。");

const QString TextNoDisplay =
    QStringLiteral("vesk：没有图形显示：DISPLAY 未设置，也没有 Wayland 会话。请在桌面中启动。");
const QString TextOnlyWayland =
    QStringLiteral("vesk：DISPLAY 未设置：在 Wayland 桌面上本程序需要 XWayland。");
const QString TextDisplayUnreachable = QStringLiteral("vesk：无法连接到 X 显示“%1”。");

const QString TextStartFailedCaption = QStringLiteral("无法启动");
const QString TextProfileUnwritable = QStringLiteral(
    "无法写入游戏数据文件夹，客户端无法启动：\n%1\n\n磁盘可能已满或为只读。请腾出磁盘空间后重新打开。");
const QString TextProfileHolderSilent = QStringLiteral(
    "本账号已有一个客户端在运行，但它没有响应。请稍后再试，或先关闭那个客户端。");

const QString TextMenuSaveManager = QStringLiteral("存档管理");
const QString TextSavesTitle = QStringLiteral("存档管理");
const QString TextSavesList = QStringLiteral("游戏存档：");
const QString TextSavesColumnName = QStringLiteral("存档");
const QString TextSavesColumnSize = QStringLiteral("大小");
const QString TextSavesExportChosen = QStringLiteral("导出所选");
const QString TextSavesExportAll = QStringLiteral("全部导出");
const QString TextSavesImport = QStringLiteral("导入...");
const QString TextSavesBackups = QStringLiteral("自动备份（清理前保存）：");
const QString TextSavesRestore = QStringLiteral("恢复备份");
const QString TextSavesBackupEntry = QStringLiteral("%1    %2 个存档");
const QString TextSavesChooseFolder = QStringLiteral("选择导出到的文件夹");
const QString TextSavesChooseFiles = QStringLiteral("选择要导入的存档");
const QString TextSavesFileFilter = QStringLiteral("Flash 存档 (*.sol)");
const QString TextSavesExported = QStringLiteral("已导出 %1 个存档到 %2");
const QString TextSavesExportFailed = QStringLiteral("无法写入 %1，导出未完成。");
const QString TextSavesNothingChosen = QStringLiteral("请先在列表中选择。");
const QString TextSavesImportRefused =
    QStringLiteral("“%1”不是有效的存档文件，未导入任何存档。");
const QString TextSavesNoSavesYet =
    QStringLiteral("还没有游戏存档，无法确定导入位置。请先进入一次游戏，再导入存档。");
const QString TextSavesImported = QStringLiteral("已导入 %1 个存档，游戏页面已重新载入。");
const QString TextSavesRestored = QStringLiteral("已恢复 %1 个存档，游戏页面已重新载入。");
const QString TextSavesWriteFailed = QStringLiteral("无法写入存档，请稍后再试。");
const QString TextSavesUnreachable = QStringLiteral("无法读取游戏存档，请稍后再试。");
const QString TextSaveBackupFailed =
    QStringLiteral("无法备份游戏存档，本次清理没有删除任何存档。\n备份位置：%1");

const QString TextMenuHotkeys = QStringLiteral("快捷键");
const QString TextHotkeysTitle = QStringLiteral("快捷键");
const QString TextHotkeysHint = QStringLiteral("点击一项，再按下新的按键（可同时按住 Ctrl、Alt 或 Shift）。");
const QString TextHotkeyRefresh = QStringLiteral("刷新");
const QString TextHotkeyHide = QStringLiteral("隐藏/显示");
const QString TextHotkeyScreenshot = QStringLiteral("截图");
const QString TextHotkeyWaiting = QStringLiteral("请按键…");
const QString TextHotkeysRestoreDefaults = QStringLiteral("恢复默认");
const QString TextHotkeyUnknownKey = QStringLiteral("这个键不能用作快捷键，请换一个。");
const QString TextHotkeyTypingKey =
    QStringLiteral("%1 是打字用的键，单独使用会让其他程序都无法输入它，请同时按住 Ctrl 或 Alt。");
const QString TextHotkeyOtherActionsKey = QStringLiteral("%1 已是“%2”的快捷键。");
const QString TextHotkeyHeldElsewhere = QStringLiteral("%1 已被其他程序占用，请换一个。");
