#pragma once

#include <QString>

#include <array>

// The user-interface texts, filled once at start-up. What changes while the client runs (the
// server's title, the page's exit prompt, the recharge address) lives in the object that owns
// it, so every text here keeps its start-up value.
extern QString TextAppTitle;
extern QString TextConfirmStarting;
extern QString TextConfirmExitInGame;
extern QString TextHideWindow;
extern QString TextSettings;
extern QString TextMinimise;
extern QString TextMaximise;
extern QString TextClose;
extern QString TextMenuRefresh;
extern QString TextMenuHideRestore;
extern QString TextMenuClearCache;
extern QString TextMenuExit;
extern QString TextCleanerTitle;
extern QString TextCleanBrowser;
extern QString TextCleanFlash;
extern QString TextCleanWarning;
extern QString TextTypeYes;
extern QString TextStartCleaning;
extern QString TextCleaningWait;
extern QString TextGameName;
extern QString TextConfirmRefresh;
extern QString TextExitCaption;

// One text of the table: its name, where it lives, and what FillTextTable gives it. A row
// holds all three, so no name can drift from its text.
struct TextTableEntry {
    const char* name;
    QString* text;
    const char* initialText;
};

constexpr int kTextTableSize = 22;

// The entries in table order, which is also the order in which FillTextTable assigns them.
const std::array<TextTableEntry, kTextTableSize>& TextTableEntries();

// Assigns every entry its start-up text in table order.
void FillTextTable();

// The client's own texts for the dialogs a hosted page asks for; they never change.
extern const QString TextPageDialogOk;
extern const QString TextPageDialogCancel;
extern const QString TextBlockPageDialogs;
extern const QString TextLeavePageQuestion;
extern const QString TextLeavePage;

// The client's own page in place of a page that could not be shown: a heading, what happened
// and what comes next. These texts never change at run time; %1 is the address's host, %2 in
// TextPageSilentDetail the seconds waited.
extern const QString TextPageUnreachable;
extern const QString TextPageUnreachableDetail;
extern const QString TextPageSilent;
extern const QString TextPageSilentDetail;
extern const QString TextPageRetryingHint;
extern const QString TextPageCrashed;
extern const QString TextPageCrashedDetail;
extern const QString TextPageCrashedHint;
extern const QString TextRetry;

// The player's own settings in the menus and the tray: the mute item and what the tray's tip
// adds while the game is muted.
extern const QString TextMenuMute;
extern const QString TextTrayMutedSuffix;

// The menus' screenshot and full-screen items, and the tray messages after a screenshot: %1
// is the folder or the file.
extern const QString TextMenuScreenshot;
extern const QString TextMenuFullScreen;
extern const QString TextScreenshotSaved;
extern const QString TextScreenshotSavedDetail;
extern const QString TextScreenshotFailed;
extern const QString TextScreenshotFailedDetail;

// The menus' zoom items for the game page.
extern const QString TextMenuZoomIn;
extern const QString TextMenuZoomOut;
extern const QString TextMenuZoomReset;

// Accounts: the menus' item, the dialog that asks for a name, what is wrong with a name, and
// how an account is shown beside the game's title and in the tray ("%1 - %2").
extern const QString TextMenuNewAccount;
extern const QString TextNewAccountPrompt;
extern const QString TextNewAccountStart;
extern const QString TextAccountNameEmpty;
extern const QString TextAccountNameTooLong;
extern const QString TextAccountNameNotAFolder;
extern const QString TextWithAccount;

// The command line's option descriptions and the messages for a command line that cannot run.
extern const QString TextUsage;
extern const QString TextClientDescription;
extern const QString TextOptionsHeading;
extern const QString TextOptionHelp;
extern const QString TextOptionVersion;
extern const QString TextOptionAccount;
extern const QString TextOptionAccountValue;
extern const QString TextOptionLandingPage;
extern const QString TextOptionLandingPageValue;
extern const QString TextUnknownOption;
extern const QString TextMissingValue;
extern const QString TextUnwantedValue;
extern const QString TextUnexpectedArgument;
extern const QString TextBadAccountOption;
extern const QString TextBadLandingPage;
extern const QString TextSeeHelp;

// Why the client cannot show a window: no X display to connect to.
extern const QString TextNoDisplay;
extern const QString TextOnlyWayland;
extern const QString TextDisplayUnreachable;

// Why the client cannot start on its account's data folder (%1: the folder).
extern const QString TextStartFailedCaption;
extern const QString TextProfileUnwritable;
extern const QString TextProfileHolderSilent;

// The save manager and the backups taken before a Flash clean-up: %1 and %2 are counts,
// file names or folders as each says.
extern const QString TextMenuSaveManager;
extern const QString TextSavesTitle;
extern const QString TextSavesList;
extern const QString TextSavesColumnName;
extern const QString TextSavesColumnSize;
extern const QString TextSavesExportChosen;
extern const QString TextSavesExportAll;
extern const QString TextSavesImport;
extern const QString TextSavesBackups;
extern const QString TextSavesRestore;
extern const QString TextSavesBackupEntry;
extern const QString TextSavesChooseFolder;
extern const QString TextSavesChooseFiles;
extern const QString TextSavesFileFilter;
extern const QString TextSavesExported;
extern const QString TextSavesExportFailed;
extern const QString TextSavesNothingChosen;
extern const QString TextSavesImportRefused;
extern const QString TextSavesNoSavesYet;
extern const QString TextSavesImported;
extern const QString TextSavesRestored;
extern const QString TextSavesWriteFailed;
extern const QString TextSavesUnreachable;
extern const QString TextSaveBackupFailed;

// The player's choice of the system-wide keys: the menus' item, the dialog's texts, the
// actions' names there, and why a key is refused (%1: the key, %2: the action that has it).
extern const QString TextMenuHotkeys;
extern const QString TextHotkeysTitle;
extern const QString TextHotkeysHint;
extern const QString TextHotkeyRefresh;
extern const QString TextHotkeyHide;
extern const QString TextHotkeyScreenshot;
extern const QString TextHotkeyWaiting;
extern const QString TextHotkeysRestoreDefaults;
extern const QString TextHotkeyUnknownKey;
extern const QString TextHotkeyTypingKey;
extern const QString TextHotkeyOtherActionsKey;
extern const QString TextHotkeyHeldElsewhere;
