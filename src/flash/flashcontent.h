#pragma once

class QWebEngineProfile;

namespace flash {

// Makes every page of the profile play Flash content: serves the emulator's files and the
// system's CJK font through the client's own scheme, makes the movies' requests under Flash
// Player's rules (NetworkRoute), injects the emulator into every
// document, and lets media play without a user gesture, so a game starts with its sound.
// Without the emulator's files the pages load as they are. The scheme must have been
// registered (RegisterFlashScheme) before the application object was made.
void EnableFlashContent(QWebEngineProfile* profile);

} // namespace flash
