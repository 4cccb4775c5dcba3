#pragma once

class QWebEngineProfile;

// Makes every page of the profile play Flash content: starts the loopback endpoint with the
// emulator's files and the system's CJK font, injects the emulator into every document, and
// lets media play without a user gesture, so a game starts with its sound. Without the
// emulator's files the pages load as they are.
void EnableFlashContent(QWebEngineProfile* profile);
