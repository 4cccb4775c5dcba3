#pragma once

// Private messages to the main window and the command codes of WM_CLIENT_COMMAND: the one
// protocol every layer posts in, so every sender and handler agrees on the values.
constexpr unsigned WM_USER = 0x400;
constexpr unsigned WM_HOTKEY = 0x0312;
constexpr unsigned WM_CAPTIONBUTTON_NOTIFY = WM_USER + 101;
constexpr unsigned WM_CLIENT_COMMAND = WM_USER + 102;
constexpr unsigned WM_MULTIBUTTON_NOTIFY = WM_USER + 103;

constexpr int CMD_PREPARE_MENU = 1;
constexpr int CMD_MENU_COMMAND = 2;
constexpr int CMD_TOGGLE_VISIBLE = 3;
constexpr int CMD_TRAY_LBUTTONDOWN = 4;
constexpr int CMD_TRAY_MOUSEMOVE = 5;
constexpr int CMD_ENTER_GAME = 101;
constexpr int CMD_LEAVE_GAME = 102;
constexpr int CMD_OPEN_LANDING = 103;
constexpr int CMD_CONFIRM_RESULT = 104;
constexpr int CMD_REFRESH = 105;

// WM_HOTKEY carries one of these as its WPARAM.
constexpr int HOTKEY_ID_REFRESH = 116;
constexpr int HOTKEY_ID_HIDE = 120;
// Grabbed only while a game page is shown.
constexpr int HOTKEY_ID_SCREENSHOT = 119;

// The mouse messages that the main window's filter hands on to its skin buttons, and those
// that tray activations stand for.
constexpr unsigned WM_MOUSEMOVE = 0x0200;
constexpr unsigned WM_LBUTTONDOWN = 0x0201;
constexpr unsigned WM_LBUTTONUP = 0x0202;
constexpr unsigned WM_LBUTTONDBLCLK = 0x0203;
constexpr unsigned WM_RBUTTONUP = 0x0205;
constexpr unsigned WM_MBUTTONDOWN = 0x0207;

// Posted after a tray menu closes; it carries nothing.
constexpr unsigned WM_NULL = 0x0000;
