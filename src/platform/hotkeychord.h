#pragma once

#include "platform/hotkeyid.h"

#include <QKeyCombination>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>

namespace platform {

// The modifiers a system-wide key may be held with, as X names them in a key's state.
inline constexpr std::uint16_t kModifierShift = 0x1;
inline constexpr std::uint16_t kModifierControl = 0x4;
inline constexpr std::uint16_t kModifierAlt = 0x8;
inline constexpr std::uint16_t kChordModifiers = kModifierShift | kModifierControl | kModifierAlt;

// A system-wide key as the player chooses it: the key's X keysym (its unshifted symbol) and
// the modifiers held with it.
struct HotkeyChord {
    std::uint32_t keysym = 0;
    std::uint16_t modifiers = 0;

    friend bool operator==(const HotkeyChord&, const HotkeyChord&) = default;
};

// The key of each system-wide action, indexed by HotkeyId.
using HotkeyChoice = std::array<HotkeyChord, 3>;
inline constexpr std::array<HotkeyId, 3> kHotkeyIds = {HotkeyId::Refresh, HotkeyId::Hide,
                                                       HotkeyId::Screenshot};

// F5 reloads, F9 hides and shows, F8 takes a screenshot.
HotkeyChoice DefaultHotkeys();
HotkeyChord KeyOf(const HotkeyChoice& choice, HotkeyId id);
void SetKeyOf(HotkeyChoice& choice, HotkeyId id, const HotkeyChord& chord);

// "Ctrl+Alt+F9", the modifiers always in that order: the form the player sees, the settings
// keep and the clients exchange. Empty for a key the client does not offer.
QString FormatChord(const HotkeyChord& chord);
// Exactly the form FormatChord writes; nothing for anything else.
std::optional<HotkeyChord> ParseChord(QStringView text);

// Why a key cannot be an action's.
enum class ChordProblem {
    None,
    // Not a key the client offers (a modifier alone never gets here: it is no key).
    UnknownKey,
    // A typing key without Ctrl or Alt would be taken from every program.
    TypingKey,
    // Already the key of another action.
    OtherActionsKey,
    // Another program holds it; only the X server can tell.
    HeldElsewhere,
};
// What is wrong with the key whatever action it were for: UnknownKey, TypingKey or None.
ChordProblem CheckKey(const HotkeyChord& chord);
// What is wrong with chord as the key of action id, beside the choice's other keys; the
// X server's answer is not asked here.
ChordProblem CheckChord(const HotkeyChoice& choice, HotkeyId id, const HotkeyChord& chord);
// Every key acceptable and no two the same.
bool IsValidChoice(const HotkeyChoice& choice);

// Whether the Qt key is a modifier or a lock, which the player holds with a key, not as one.
bool IsModifierKey(int qtKey);
// The X modifiers of Qt's.
std::uint16_t ChordModifiersOf(Qt::KeyboardModifiers modifiers);
// The key as Qt names it, for the desktop's shortcut service.
QKeyCombination QtKeyOf(const HotkeyChord& chord);

// A menu item's text with the key in its closing parentheses, "刷新(F5)" turned into
// "刷新(Ctrl+F12)"; a text without them gets them.
QString WithKeyName(const QString& text, const HotkeyChord& chord);

} // namespace platform
